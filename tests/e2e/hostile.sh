#!/usr/bin/env bash
# The built program started in a hostile folder: the error box must come at once, show the
# folder's name as it is, and leave the window to come up after it.
#
#   hostile.sh REGRESE MODE
#   MODE: markup  the folder is named "<img src=x.png>" and holds x.png, a magenta square, but no
#                 uvod.txt: the box shows the literal path, and no magenta pixel is ever drawn
#         fifo    uvod.txt is a FIFO that nobody writes: the box comes, where reading it would block
#                 for ever (the time it takes is printed, not asserted)
set -euo pipefail

program=$1 mode=$2
source "$(dirname "$0")/lib.sh"

need Xvfb xdotool import convert

start_work
start_display

case $mode in
markup)
    folder=$work/'<img src=x.png>'
    mkdir "$folder"
    convert -size 64x64 xc:'#ff00ff' "$folder/x.png"
    ;;
fifo)
    folder=$work/texts
    mkdir "$folder"
    mkfifo "$folder/uvod.txt"
    ;;
*) fail "unknown mode $mode" ;;
esac

start=$(now_ms)
(cd "$folder" && exec "$program") &
app=$!
started $app

box=$(find_window '^regrese$' $((start + 5000))) || fail "no error box"
echo "error box after $(( $(now_ms) - start )) ms"

if [[ $mode == markup ]]; then
    # Wait until the box has painted its text.
    read -r bx by bw bh < <(geometry "$box")
    for _ in $(seq 100); do
        import -window root "$work/shot.png"
        colours=$(convert "$work/shot.png" -crop "${bw}x${bh}+${bx}+${by}" +repage -format '%k' info:)
        (( colours > 2 )) && break
        sleep 0.05
    done
    echo "box ${bw}x${bh}: $colours colours"
    (( colours > 2 )) || fail "the box never painted"
    [[ -n ${E2E_SHOT_DIR:-} ]] && cp "$work/shot.png" "$E2E_SHOT_DIR/markup.png"
    magenta=$(convert "$work/shot.png" -alpha off -fill black +opaque '#ff00ff' -fill white -opaque '#ff00ff' \
        -format '%[fx:round(mean*w*h)]' info:)
    echo "magenta pixels: $magenta"
    (( magenta == 0 )) || fail "the picture named in the folder's name was drawn"
fi

ask_to_close "$box"
window=$(find_window "$main_title") || fail "no window after the box"
close_window "$window" "$app"
echo PASS
