#!/usr/bin/env bash
# The built program in a real X server: window found by its title, size checked against the frame,
# chart and memo read back from a screenshot, closed the way a window manager closes it.
#
#   window.sh REGRESE TEXTS_DIR MODE
#   MODE: bare     no window manager; the client area is 800 × 600
#         openbox  a real frame; client plus _NET_FRAME_EXTENTS is 800 × 600
#         nointro  started without uvod.txt: the error box "regrese" comes first
set -euo pipefail

program=$1 texts=$2 mode=$3
source "$(dirname "$0")/lib.sh"

need Xvfb xdotool xwininfo xprop import convert "$python"
[[ $mode == openbox ]] && need openbox

start_work
start_display
[[ $mode == openbox ]] && start_openbox

folder=$texts
if [[ $mode == nointro ]]; then
    folder=$work/texts
    mkdir "$folder"
fi

(cd "$folder" && exec_program "$program") &
app=$!
started $app

if [[ $mode == nointro ]]; then
    box=$(find_window '^regrese$') || fail "no error box"
    if xdotool search --onlyvisible --name "$main_title" >/dev/null 2>&1; then
        fail "the window showed before the error box was answered"
    fi
    ask_to_close "$box"
fi

window=$(find_window "$main_title") || fail "no window titled Lineární regrese"

# With a frame the window gives up the frame's share once the frame is known.
for _ in $(seq 100); do
    read -r x y w h < <(geometry "$window")
    left=0 right=0 top=0 bottom=0
    if [[ $mode == openbox ]]; then
        extents=$(xprop -id "$window" _NET_FRAME_EXTENTS | sed -n 's/.*= //p' | tr -d ' ')
        [[ -n $extents ]] && IFS=, read -r left right top bottom <<<"$extents"
    fi
    (( w + left + right == 800 && h + top + bottom == 600 )) && [[ $mode != openbox || $top -gt 0 ]] && break
    sleep 0.05
done
echo "client ${w}x${h} at $x,$y; frame $left,$right,$top,$bottom"
(( w + left + right == 800 && h + top + bottom == 600 )) || fail "outer size $((w + left + right))x$((h + top + bottom))"
if [[ $mode == openbox ]]; then
    (( top > 0 )) || fail "openbox gave no frame"
else
    (( w == 800 && h == 600 )) || fail "client ${w}x${h} without a frame"
fi

sleep 0.5 # let the first frames paint
import -window root "$work/shot.png"
[[ -n ${E2E_SHOT_DIR:-} ]] && cp "$work/shot.png" "$E2E_SHOT_DIR/$mode.png"

# The chart surface: a white 342 × 184 rectangle at (8, 374).
read -r colours mean < <(convert "$work/shot.png" -crop "342x184+$((x + 8))+$((y + 374))" +repage \
    -format '%k %[fx:mean]\n' info:)
echo "chart: $colours colours, mean $mean"
[[ $colours == 1 && $mean == 1 ]] || fail "chart area is not plain white"

# The memo's inside at (360, 8): white ground, with text unless it was left empty.
read -r colours mean < <(convert "$work/shot.png" -crop "390x480+$((x + 364))+$((y + 12))" +repage \
    -format '%k %[fx:mean]\n' info:)
echo "memo: $colours colours, mean $mean"
if [[ $mode == nointro ]]; then
    [[ $colours == 1 ]] || fail "memo should be empty"
else
    (( colours > 1 )) || fail "memo shows no text"
fi
awk -v m="$mean" 'BEGIN { exit !(m > 0.8) }' || fail "memo ground is not white"

close_window "$window" "$app"
echo PASS
