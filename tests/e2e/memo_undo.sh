#!/usr/bin/env bash
# Ctrl+Z with the memo focused, in a real X server: the program's texts in the memo have no undo
# of their own, so the key takes back the list's last step. Items opened with Ctrl+O through the
# real file dialog and its question, over a list from the command line; one Ctrl+Z brings the old
# list back, Ctrl+Shift+Z the opened one again; typing into the memo is taken back first. Under
# openbox, which gives the focus back to the window when the dialogs close, as a desktop does.
#
#   memo_undo.sh REGRESE TEXTS_DIR
# Screenshots are kept in $E2E_SHOT_DIR (memo-undo.png) when that is set.
set -euo pipefail

program=$1 texts=$2
source "$(dirname "$0")/lib.sh"

need Xvfb xdotool xwininfo import dbus-run-session openbox
need_pyatspi
own_session "$@"

start_work
start_display
start_openbox
# The point as decimal separator; the dialogs start in a home of the test's own.
export LC_ALL=C.UTF-8 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 HOME=$work/home
mkdir -p "$HOME"
"$python" -c 'import pyatspi; pyatspi.Registry.getDesktop(0)'

printf 'X;Y\r\n1;2\r\n2;3\r\n3;5\r\n' >"$work/first.csv"
printf 'X;Y\r\n7;8\r\n9;10\r\n' >"$work/second.csv"
first=$'Položka číslo=3 z 3\nHodnota položky X=3\nHodnota položky Y=5'
second=$'Položka číslo=2 z 2\nHodnota položky X=9\nHodnota položky Y=10'
item=("Položka číslo" "Hodnota položky X" "Hodnota položky Y")

(cd "$texts" && exec_program "$program" "$work/first.csv") &
app=$!
started $app
window=$(find_window "$main_title") || fail "no window titled Lineární regrese"
read -r wx wy _ < <(geometry "$window")
wait_fields "$first" "${item[@]}" || fail "the first file's items are not shown"
# A click into the memo's text, as to scroll it: the focus is the memo's.
xdotool mousemove $((wx + 560)) $((wy + 300)) click 1
sleep 0.2

echo "== Ctrl+O through the file dialog, Ano to the question"
xdotool key --clearmodifiers ctrl+o
find_window '^Otev.*t polo.*ky$' >/dev/null || fail "no file dialog"
sleep 0.5
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 20 "$work/second.csv"
xdotool key --clearmodifiers Return
box=$(find_window '^regrese$') || fail "no question before the list is replaced"
sleep 0.3
xdotool windowfocus --sync "$box" 2>/dev/null || true
# "Ne" is the default; Shift+Tab goes to "Ano".
xdotool key --clearmodifiers shift+Tab space
wait_fields "$second" "${item[@]}" || fail "the second file's items are not shown"
for _ in $(seq 50); do
    [[ $(xdotool getwindowfocus 2>/dev/null) == "$window" ]] && break
    sleep 0.1
done
[[ $(xdotool getwindowfocus 2>/dev/null) == "$window" ]] || fail "the focus did not come back to the window"

echo "== Ctrl+Z with the memo focused: the list as before the open"
xdotool key --clearmodifiers ctrl+z
wait_fields "$first" "${item[@]}" || fail "Ctrl+Z in the memo did not bring the old list back"
import -window root "$work/shot.png"
[[ -n ${E2E_SHOT_DIR:-} ]] && cp "$work/shot.png" "$E2E_SHOT_DIR/memo-undo.png"
xdotool key --clearmodifiers ctrl+shift+z
wait_fields "$second" "${item[@]}" || fail "Ctrl+Shift+Z in the memo did not open the list again"

echo "== typing in the memo goes back first"
xdotool mousemove $((wx + 560)) $((wy + 300)) click 1
xdotool type --delay 20 "xyz"
sleep 0.2
xdotool key --clearmodifiers ctrl+z
sleep 0.5
wait_fields "$second" "${item[@]}" || fail "Ctrl+Z took back the list before the memo's typing"
xdotool key --clearmodifiers ctrl+z
wait_fields "$first" "${item[@]}" || fail "a second Ctrl+Z did not reach the list"
kill "$app"
echo PASS
