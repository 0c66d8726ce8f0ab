#!/usr/bin/env bash
# "Příklady dat…" in a real X server: opened from the main window's context menu, the fifth set
# (cars) opened with Enter fills the main window as an open does, Ctrl+Z in the examples window
# takes the whole open back in one step and Ctrl+Shift+Z does it again; "Anscombeho kvartet"
# opens its window. A screenshot is kept in $E2E_SHOT_DIR/examples.png when that is set.
#
#   examples.sh REGRESE TEXTS_DIR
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

(cd "$texts" && exec_program "$program") &
app=$!
started $app
window=$(find_window "$main_title") || fail "no window titled Lineární regrese"
read -r wx wy _ < <(geometry "$window")
sleep 0.5
xdotool windowfocus --sync "$window" 2>/dev/null || true

echo "== the context menu's second entry"
xdotool mousemove $((wx + 100)) $((wy + 450)) click 3
sleep 0.5
xdotool key --clearmodifiers Down Down Return
examples=$(find_window '^P.*klady dat$') || fail "no window titled Příklady dat"
sleep 0.5
xdotool windowfocus --sync "$examples" 2>/dev/null || true

echo "== cars opened with Enter"
xdotool key --clearmodifiers Down Down Down Down Return
wait_fields $'Položka číslo=50 z 50\nHodnota položky X=25\nHodnota položky Y=85' \
    "Položka číslo" "Hodnota položky X" "Hodnota položky Y" || fail "the example's items are not shown"

echo "== Ctrl+Z, Ctrl+Shift+Z"
xdotool key --clearmodifiers ctrl+z
wait_fields 'Položka číslo=0 z 0' "Položka číslo" || fail "Ctrl+Z did not take the open back in one step"
xdotool key --clearmodifiers ctrl+shift+z
wait_fields 'Položka číslo=50 z 50' "Položka číslo" || fail "Ctrl+Shift+Z did not open the example again"

echo "== Anscombeho kvartet"
xdotool key --clearmodifiers alt+a
find_window '^Anscombeho kvartet$' >/dev/null || fail "no window titled Anscombeho kvartet"
sleep 0.5
import -window root "$work/shot.png"
[[ -n ${E2E_SHOT_DIR:-} ]] && cp "$work/shot.png" "$E2E_SHOT_DIR/examples.png"
close_window "$window" "$app"
echo PASS
