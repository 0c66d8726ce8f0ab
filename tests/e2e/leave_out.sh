#!/usr/bin/env bash
# "Co když bod vynecháme" in a real X server: Anscombe's third set opened from a file, the chart
# window opened with Ctrl+G, the context menu of the item off the line asked for with the right
# button and its first entry taken. The chart shows the line without the item (dashed, in brown)
# while the main window's fields, the items and their fit stay as they were; the
# menu's "Zobrazit přímku se všemi body" takes the line away again.
#
#   leave_out.sh REGRESE TEXTS_DIR
# A screenshot is kept in $E2E_SHOT_DIR/leave_out.png when that is set.
set -euo pipefail

program=$1 texts=$2
source "$(dirname "$0")/lib.sh"

need Xvfb xdotool xwininfo import dbus-run-session
need_pyatspi
own_session "$@"

start_work
start_display
export LC_ALL=C.UTF-8 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
"$python" -c 'import pyatspi; pyatspi.Registry.getDesktop(0)'

printf 'X;Y\r\n10;7.46\r\n8;6.77\r\n13;12.74\r\n9;7.11\r\n11;7.81\r\n14;8.84\r\n6;6.08\r\n4;5.39\r\n12;8.15\r\n7;6.42\r\n5;5.73\r\n' \
    >"$work/items.csv"
(cd "$texts" && exec_program "$program" "$work/items.csv") &
started $!

window=$(find_window "$main_title") || fail "no window titled Lineární regrese"
sleep 0.5
xdotool windowfocus --sync "$window" 2>/dev/null || true
names=("Položka číslo" "Hodnota položky X" "Hodnota položky Y" "Parametr a" "Parametr b" "Koeficient determinace R²")
wait_fields $'Položka číslo=11 z 11' "Položka číslo" || fail "the file's items did not arrive"
before=$(fields "${names[@]}")
echo "$before"

xdotool key --clearmodifiers ctrl+g
# Titled with the file the items came from.
chart=$(find_window '^Graf regrese .* items\.csv$') || fail "Ctrl+G opened no window titled Graf regrese – items.csv"
read -r cx cy cw ch < <(geometry "$chart")
sleep 0.5
mapfile -t found < <("$python" "$e2e_dir/chart_markers.py" "$cx" "$cy" "$cw" "$ch")
((${#found[@]} == 11)) || fail "the chart shows ${#found[@]} markers, not the file's eleven"
dashed() { "$python" "$e2e_dir/leave_out.py" "$cx" "$cy" "$cw" "$ch"; }
base=$(dashed)
echo "brown pixels before: $base"
base=$(dashed)
echo "brown pixels before: $base"
import -window root "$work/before.png"
[[ -n ${E2E_SHOT_DIR:-} ]] && cp "$work/before.png" "$E2E_SHOT_DIR/before.png"
(($(dashed) == 0)) || fail "a line without an item before one was left out"

echo "== the context menu of item 3 (x = 13, the tenth from the left)"
read -r mx my <<<"${found[9]}"
xdotool mousemove "$mx" "$my" click 3
sleep 0.5
xdotool key Down Return
shown=0
for _ in $(seq 30); do
    shown=$(dashed)
    ((shown > 100)) && break
    sleep 0.1
done
echo "brown pixels: $shown"
((shown > 100)) || fail "no line without the item after its menu entry"
import -window root "$work/shot.png"
[[ -n ${E2E_SHOT_DIR:-} ]] && cp "$work/shot.png" "$E2E_SHOT_DIR/leave_out.png"
after=$(fields "${names[@]}")
[[ $after == "$before" ]] || fail "the main window changed: $after"
# Nothing unsaved either: the title has no mark.
find_window '^Graf regrese .* items\.csv$' >/dev/null || fail "the chart window's title marks unsaved items"

echo "== back to the line of every item"
xdotool mousemove "$mx" "$my" click 3
sleep 0.5
xdotool key Down Down Return
for _ in $(seq 30); do
    (($(dashed) == 0)) && break
    sleep 0.1
done
(($(dashed) == 0)) || fail "the line without the item stayed"
[[ $(fields "${names[@]}") == "$before" ]] || fail "the main window changed"
mapfile -t again < <("$python" "$e2e_dir/chart_markers.py" "$cx" "$cy" "$cw" "$ch")
[[ "${again[*]}" == "${found[*]}" ]] || fail "the markers moved: ${again[*]}"
echo PASS
