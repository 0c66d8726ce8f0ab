#!/usr/bin/env bash
# "Model:" in a real X server: items that grow exponentially opened from a file, the statistics
# window (Ctrl+T) and the class chart (Ctrl+G) opened, the model switched to the exponential in
# the chart window by its keys (Alt+E, Down). The chart's straight line becomes a curve, and the
# statistics window's table, copied with "Kopírovat", shows the model and its c as --fit --model
# exp prints them.
#
#   model.sh REGRESE TEXTS_DIR
set -euo pipefail

program=$1 texts=$2
source "$(dirname "$0")/lib.sh"

need Xvfb xdotool xwininfo xclip dbus-run-session
need_pyatspi
own_session "$@"

start_work
start_display
export LC_ALL=C.UTF-8 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
sep=$(LC_ALL=${REGRESE_E2E_LOCALE:-C.UTF-8} locale decimal_point)
"$python" -c 'import pyatspi; pyatspi.Registry.getDesktop(0)'

printf 'teplota;tlak\r\n0;0.0002\r\n40;0.006\r\n80;0.09\r\n120;0.75\r\n160;4.2\r\n200;17.3\r\n240;57\r\n280;157\r\n320;376\r\n' \
    >"$work/items.csv"
(cd "$texts" && exec_program "$program" "$work/items.csv") &
started $!

window=$(find_window "$main_title") || fail "no window titled Lineární regrese"
sleep 0.5
xdotool windowfocus --sync "$window" 2>/dev/null || true
wait_fields $'Položka číslo=9 z 9' "Položka číslo" || fail "the file's items did not arrive"

echo "== Ctrl+T, then Ctrl+G"
xdotool key --clearmodifiers ctrl+t
find_window '^Statistika regrese( – .*)?$' >/dev/null || fail "Ctrl+T opened no statistics window"
xdotool windowfocus --sync "$window" 2>/dev/null || true
xdotool key --clearmodifiers ctrl+g
chart=$(find_window '^Graf regrese( – .*)?$') || fail "Ctrl+G opened no window titled Graf regrese"
read -r cx cy cw ch < <(geometry "$chart")
sleep 0.5
bend() { "$python" "$e2e_dir/model_curve.py" "$cx" "$cy" "$cw" "$ch"; }
straight=$(bend)
echo "the line bends by $straight px"
((straight <= 2)) || fail "the straight line bends by $straight px"

echo "== Alt+E, Down: the exponential"
xdotool windowfocus --sync "$chart" 2>/dev/null || true
xdotool key --clearmodifiers alt+e
sleep 0.2
xdotool key --clearmodifiers Down
curved=
for _ in $(seq 50); do
    curved=$(bend)
    ((curved > 40)) && break
    sleep 0.1
done
echo "the curve bends by $curved px"
((curved > 40)) || fail "the chart still shows a straight line (bend $curved px)"

echo "== the statistics window's table, copied"
"$python" - <<'PY' || fail "Kopírovat could not be pressed"
import pyatspi
for app in pyatspi.Registry.getDesktop(0):
    if app is not None and app.name == "regrese":
        button = pyatspi.findDescendant(app, lambda n: n is not None and n.name == "Kopírovat")
        button.queryAction().doAction(0)
        break
else:
    raise SystemExit("no regrese on the accessibility bus")
PY
expected_c=$(LC_ALL=C.UTF-8 "$program" --fit "$work/items.csv" --model exp | sed -n 's/^c = //p')
copied=
for _ in $(seq 50); do
    copied=$(xclip -selection clipboard -o 2>/dev/null | tr -d '\r' || true)
    [[ $copied == *$'\nc\t'* ]] && break
    sleep 0.1
done
printf '%s\n' "$copied" | head -n 6
[[ $copied == $'Model\texponenciála y = c·e^(k·x)\n'* ]] || fail "the table does not begin with the model"
grep -qxF "c	${expected_c/./$sep}" <<<"$copied" || fail "c is not ${expected_c/./$sep}, as --fit --model exp prints it"
import -window root "$work/shot.png"
[[ -n ${E2E_SHOT_DIR:-} ]] && cp "$work/shot.png" "$E2E_SHOT_DIR/model.png"
echo PASS
