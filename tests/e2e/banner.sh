#!/usr/bin/env bash
# The credits banner in a real X server: within a second of the program's start the first
# character of the line stands on the window, at (434, 552) of the client area.
#
#   banner.sh REGRESE TEXTS_DIR
# No window manager, so the client area is the whole 800 × 600 window. A full screenshot is kept
# in $E2E_SHOT_DIR/banner.png when that is set.
set -euo pipefail

program=$1 texts=$2
source "$(dirname "$0")/lib.sh"

need Xvfb xdotool xwininfo import "$python"

start_work
start_display

start=$(now_ms)
(cd "$texts" && exec_program "$program") &
started $!

window=$(find_window "$main_title" $((start + 1000))) || fail "no window within a second of the start"
read -r x y _ < <(geometry "$window")
echo "window at $x,$y, found $(( $(now_ms) - start )) ms after the start"

"$python" "$e2e_dir/cell_ink.py" "$start" 1000 "$x" "$y" || fail "the first banner character did not appear in time"

if [[ -n ${E2E_SHOT_DIR:-} ]]; then
    sleep 3 # a pass and a half of the line
    import -silent -window root "$E2E_SHOT_DIR/banner.png"
fi
echo PASS
