#!/usr/bin/env bash
# The credits banner in a real X server: within a second of the program's start the first
# character of the line stands on the window, at (434, 552) of the client area.
#
#   banner.sh REGRESE TEXTS_DIR
# No window manager, so the client area is the whole 800 × 600 window. A full screenshot is kept
# in $E2E_SHOT_DIR/banner.png when that is set.
set -euo pipefail

program=$1 texts=$2
here=$(cd "$(dirname "$0")" && pwd)

for tool in Xvfb xdotool xwininfo import python3; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
# The system's Python starts at once; a version manager's wrapper may take longer than the check.
python=python3
[[ -x /usr/bin/python3 ]] && python=/usr/bin/python3

work=$(mktemp -d)
pids=()
cleanup() {
    # The program first, then its X server.
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }
now_ms() { echo $(( $(date +%s%N) / 1000000 )); }

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
pids+=($!)
for _ in $(seq 100); do [[ -s $work/display ]] && break; sleep 0.05; done
[[ -s $work/display ]] || fail "Xvfb did not start"
export DISPLAY=:$(head -n1 "$work/display")
export XDG_RUNTIME_DIR=$work/runtime XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache
mkdir -p -m 700 "$XDG_RUNTIME_DIR"

start=$(now_ms)
(cd "$texts" && exec "$program") &
pids+=($!)

window=
while (( $(now_ms) - start < 1000 )); do
    window=$(xdotool search --onlyvisible --name '^Line.*rn.* regrese$' 2>/dev/null | head -n1 || true)
    [[ -n $window ]] && break
    sleep 0.02
done
[[ -n $window ]] || fail "no window within a second of the start"
read -r x y < <(xwininfo -id "$window" | awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF}
    END{print x, y}')
echo "window at $x,$y, found $(( $(now_ms) - start )) ms after the start"

"$python" "$here/cell_ink.py" "$start" 1000 "$x" "$y" || fail "the first banner character did not appear in time"

if [[ -n ${E2E_SHOT_DIR:-} ]]; then
    sleep 3 # a pass and a half of the line
    import -silent -window root "$E2E_SHOT_DIR/banner.png"
fi
echo PASS
