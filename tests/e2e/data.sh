#!/usr/bin/env bash
# Items in and out of the real window: `regrese FILE` shows the file's items, the clipboard (set
# with xclip) is pasted with Ctrl+Shift+V, Ctrl+S writes the file again under its own column
# names, Ctrl+Shift+S saves through the real file dialog and `regrese --fit` reads the saved file
# back to the window's own a, b and R². A bad file gives its box and an empty list; Qt's own options are refused; the program ends cleanly when its X server
# goes away.
#
#   data.sh REGRESE TEXTS_DIR
set -euo pipefail

program=$1 texts=$2
source "$(dirname "$0")/lib.sh"

need Xvfb xdotool xwininfo import convert dbus-run-session xclip
need_pyatspi
own_session "$@"

start_work
start_display
# The point as decimal separator; the dialogs start in a home of the test's own.
export LC_ALL=C.UTF-8 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 HOME=$work/home
mkdir -p "$HOME"
"$python" -c 'import pyatspi; pyatspi.Registry.getDesktop(0)'

echo "== regrese FILE"
printf 'výška (cm);hmotnost (kg)\r\n1;2\r\n2;3\r\n3;5\r\n' >"$work/example.csv"
(cd "$texts" && exec "$program" "$work/example.csv") &
app=$!
started $app
window=$(find_window "$main_title") || fail "no window titled Lineární regrese"
read -r wx wy _ < <(geometry "$window")
wait_fields $'Položka číslo=3 z 3\nParametr a=1.5\nParametr b=0.333333333333333' \
    "Položka číslo" "Parametr a" "Parametr b" || fail "the file's items are not shown"
sleep 0.3 # the chart reaches the screen with the next paint
import -window root "$work/shot.png"
[[ -n ${E2E_SHOT_DIR:-} ]] && cp "$work/shot.png" "$E2E_SHOT_DIR/data.png"
# Markers of (1, 2), (2, 3), (3, 5), as commands.sh finds them after typing the same items.
for centre in "130 110" "230 90" "330 50"; do
    read -r cx cy <<<"$centre"
    colour=$(convert "$work/shot.png" -format "%[pixel:p{$((wx + 8 + cx + 1)),$((wy + 374 + cy - 1))}]" info:)
    echo "marker at $cx,$cy: $colour"
    [[ $colour == "srgb(0,128,0)" ]] || fail "no green marker at $cx,$cy"
done

echo "== Ctrl+Shift+V"
printf 'X\tY\n4\t6\n' >"$work/clip.txt"
xclip -quiet -loops 1 -selection clipboard -i "$work/clip.txt" 2>/dev/null &
started $!
sleep 0.3
# A click into the memo makes the window active and puts the focus where typing would go.
xdotool mousemove $((wx + 560)) $((wy + 300)) click 1
sleep 0.2
xdotool key --clearmodifiers ctrl+shift+v
wait_fields $'Položka číslo=4 z 4\nHodnota položky X=4\nHodnota položky Y=6' \
    "Položka číslo" "Hodnota položky X" "Hodnota položky Y" || fail "the clipboard was not pasted"

echo "== Ctrl+S into the file the items came from"
saved=$(printf 'výška (cm),hmotnost (kg)\r\n1,2\r\n2,3\r\n3,5\r\n4,6\r\n')
xdotool key --clearmodifiers ctrl+s
for _ in $(seq 50); do [[ $(<"$work/example.csv") == "$saved" ]] && break; sleep 0.1; done
[[ $(<"$work/example.csv") == "$saved" ]] || fail "Ctrl+S wrote: $(od -c "$work/example.csv")"

echo "== Ctrl+Shift+S through the file dialog"
xdotool key --clearmodifiers ctrl+shift+s
dialog=$(find_window '^Ulo.*it polo.*ky$') || fail "no file dialog"
sleep 0.5
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 20 "$work/saved.csv"
xdotool key --clearmodifiers Return
for _ in $(seq 50); do [[ -s $work/saved.csv ]] && break; sleep 0.1; done
cmp -s "$work/saved.csv" "$work/example.csv" ||
    fail "saved file: $(od -c "$work/saved.csv")"
shown=$(fields "Parametr a" "Parametr b" "Koeficient determinace R²")
fitted=$("$program" --fit "$work/saved.csv")
echo "$fitted"
[[ $fitted == "$(sed 's/^Parametr \(.\)=/\1 = /; s/^Koeficient determinace R²=/R2 = /' <<<"$shown")" ]] ||
    fail "--fit of the saved file differs from the window: $shown"
close_window "$window" "$app"

echo "== regrese BADFILE"
printf '1;2\nabc;3\n' >"$work/bad.csv"
(cd "$texts" && exec "$program" "$work/bad.csv") &
app=$!
started $app
box=$(find_window '^regrese$') || fail "no error box for a bad file"
window=$(find_window "$main_title") || fail "no window after a bad file"
ask_to_close "$box"
wait_fields "Položka číslo=---" "Položka číslo" || fail "the list is not left empty"
close_window "$window" "$app"

echo "== Qt's own options are refused"
rc=0
"$program" -reverse >"$work/out" 2>"$work/err" || rc=$?
(( rc == 2 )) || fail "-reverse: exit code $rc"
[[ ! -s $work/out ]] || fail "-reverse wrote to standard output"
grep -q '^regrese: unknown option -reverse$' "$work/err" || fail "-reverse: $(cat "$work/err")"
grep -q '^Usage: regrese' "$work/err" || fail "-reverse: no usage"
if find_window "$main_title" $(( $(now_ms) + 500 )) >/dev/null; then fail "-reverse opened a window"; fi

echo "== the X server goes away"
mkdir "$work/texts"
cp "$texts"/*.txt "$work/texts/"
before=$(ls -A "$work/texts")
(cd "$work/texts" && exec "$program" >"$work/out" 2>"$work/err") &
app=$!
started $app
window=$(find_window "$main_title") || fail "no window for the X server test"
sleep 0.3
kill "${e2e_pids[0]}" # Xvfb, started first
rc=0
for _ in $(seq 100); do kill -0 "$app" 2>/dev/null || break; sleep 0.05; done
wait "$app" || rc=$?
echo "exit code $rc; standard error: $(cat "$work/err")"
(( rc == 1 )) || fail "exit code $rc after the X server went away"
[[ ! -s $work/out ]] || fail "something written to standard output"
# Qt's one line, in either of its forms, or nothing when Xlib met the broken connection first.
[[ $(wc -l <"$work/err") -le 1 && ( ! -s $work/err || $(cat "$work/err") == "The X11 connection broke"* ) ]] ||
    fail "more than Qt's message on standard error"
[[ $(ls -A "$work/texts") == "$before" ]] || fail "left behind: $(ls -A "$work/texts")"
echo PASS
