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
here=$(cd "$(dirname "$0")" && pwd)

for tool in Xvfb xdotool xwininfo xprop import convert python3; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
if [[ $mode == openbox ]] && ! command -v openbox >/dev/null; then
    echo "SKIP: openbox is not installed"; exit 77
fi

work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }

# A free display of our own.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
pids+=($!)
for _ in $(seq 100); do [[ -s $work/display ]] && break; sleep 0.05; done
[[ -s $work/display ]] || fail "Xvfb did not start"
export DISPLAY=:$(head -n1 "$work/display")
export XDG_RUNTIME_DIR=$work/runtime XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache
mkdir -p -m 700 "$XDG_RUNTIME_DIR"

if [[ $mode == openbox ]]; then
    openbox --sm-disable >/dev/null 2>&1 &
    pids+=($!)
    for _ in $(seq 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
        sleep 0.05
    done
fi

folder=$texts
if [[ $mode == nointro ]]; then
    folder=$work/texts
    mkdir "$folder"
fi

(cd "$folder" && exec "$program") &
app=$!
pids+=($app)

find_window() { # title regex → window id, waiting up to 10 s
    local id
    for _ in $(seq 200); do
        id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1 || true)
        [[ -n $id ]] && { echo "$id"; return 0; }
        sleep 0.05
    done
    return 1
}
geometry() { # window id → "x y width height" of the client area, absolute
    xwininfo -id "$1" | awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF}
        /^  Width/{w=$NF} /^  Height/{h=$NF} END{print x, y, w, h}'
}

if [[ $mode == nointro ]]; then
    box=$(find_window '^regrese$') || fail "no error box"
    if xdotool search --onlyvisible --name '^Line.*rn.* regrese$' >/dev/null 2>&1; then
        fail "the window showed before the error box was answered"
    fi
    python3 "$here/wm_delete.py" "$box"
fi

window=$(find_window '^Line.*rn.* regrese$') || fail "no window titled Lineární regrese"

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

python3 "$here/wm_delete.py" "$window"
for _ in $(seq 100); do kill -0 "$app" 2>/dev/null || break; sleep 0.05; done
kill -0 "$app" 2>/dev/null && fail "the program did not end after WM_DELETE_WINDOW"
set +e
wait "$app"
rc=$?
set -e
echo "exit code $rc"
(( rc == 0 )) || fail "exit code $rc"
echo PASS
