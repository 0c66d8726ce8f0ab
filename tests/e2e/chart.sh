#!/usr/bin/env bash
# "Graf regrese" in a real X server: the worked example's three items opened from a file, the
# chart window opened with Ctrl+G over the main window, the middle marker dragged upward with the
# mouse. While the button is held the main window shows the item as it was; on the release its
# fields and its fit follow as after "Uložit položku", and the marker stays where it was dropped;
# the drag, straight up, keeps X exactly. Then the keys: the arrows with nothing picked up change
# nothing (a presentation clicker sends them); Enter picks the point up, Up moves it, Enter puts
# it down, and Ctrl+Z in the chart window takes that step back.
#
#   chart.sh REGRESE TEXTS_DIR
# No window manager: the newest window lies on top. A screenshot is kept in $E2E_SHOT_DIR/chart.png
# when that is set.
set -euo pipefail

program=$1 texts=$2
source "$(dirname "$0")/lib.sh"

need Xvfb xdotool xwininfo import dbus-run-session
need_pyatspi
own_session "$@"

start_work
start_display
export LC_ALL=C.UTF-8 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
sep=$(LC_ALL=${REGRESE_E2E_LOCALE:-C.UTF-8} locale decimal_point)
"$python" -c 'import pyatspi; pyatspi.Registry.getDesktop(0)'

printf 'X;Y\r\n1;2\r\n2;3\r\n3;5\r\n' >"$work/items.csv"
(cd "$texts" && exec_program "$program" "$work/items.csv") &
started $!

window=$(find_window "$main_title") || fail "no window titled Lineární regrese"
sleep 0.5
xdotool windowfocus --sync "$window" 2>/dev/null || true

wait_fields $'Položka číslo=3 z 3\nParametr a=1'"$sep"5 "Položka číslo" "Parametr a" ||
    fail "the file's items did not arrive"

echo "== Ctrl+G"
xdotool key --clearmodifiers ctrl+g
# Titled with the file the items came from.
chart=$(find_window '^Graf regrese .* items\.csv$') || fail "Ctrl+G opened no window titled Graf regrese – items.csv"
read -r cx cy cw ch < <(geometry "$chart")
sleep 0.5
markers() { "$python" "$e2e_dir/chart_markers.py" "$cx" "$cy" "$cw" "$ch"; }
mapfile -t found < <(markers)
printf 'marker at %s\n' "${found[@]}"
((${#found[@]} == 3)) || fail "the chart shows ${#found[@]} markers, not the file's three"
read -r mx my <<<"${found[1]}"

echo "== the middle marker dragged 48 pixels up"
xdotool mousemove "$mx" "$my" mousedown 1
for step in 1 2 3 4 5 6; do
    xdotool mousemove "$mx" $((my - 8 * step))
    sleep 0.05
done
sleep 0.3
# The press makes the item current; nothing is written before the release.
held=$'Položka číslo=2 z 3\nHodnota položky X=2\nHodnota položky Y=3\nParametr a=1'"$sep"5
wait_fields "$held" "Položka číslo" "Hodnota položky X" "Hodnota položky Y" "Parametr a" ||
    fail "the main window changed while the marker was held"
xdotool mouseup 1

echo "== released: the main window follows"
# The dragged item is in no file yet: the title says so.
find_window '^Graf regrese .* items\.csv \*$' >/dev/null || fail "the chart window's title has no mark of unsaved items"
names=("Položka číslo" "Hodnota položky X" "Hodnota položky Y" "Parametr a" "Parametr b" "Koeficient determinace R²")
for _ in $(seq 50); do
    shown=$(fields "${names[@]}")
    [[ $shown != *"Hodnota položky Y=3"$'\n'* ]] && break
    sleep 0.1
done
echo "$shown"
# The item moved up and stayed the second of three; a, b and R² are the fit of the items now.
"$python" - "$sep" "$shown" <<'EOF' || fail "the main window does not show the dragged item and its fit"
import sys

sep, shown = sys.argv[1], sys.argv[2]
values = dict(line.split("=", 1) for line in shown.splitlines())
number = lambda name: float(values[name].replace(sep, "."))
x, y = number("Hodnota položky X"), number("Hodnota položky Y")
assert values["Položka číslo"] == "2 z 3", values["Položka číslo"]
assert x == 2 and y > 3.25, (x, y)
xs, ys = [1, x, 3], [2, y, 5]
n, sx, sy = 3, sum(xs), sum(ys)
sxx, sxy, syy = sum(v * v for v in xs), sum(u * v for u, v in zip(xs, ys)), sum(v * v for v in ys)
a = (n * sxy - sx * sy) / (n * sxx - sx * sx)
b = (sy - a * sx) / n
r2 = (n * sxy - sx * sy) ** 2 / ((n * sxx - sx * sx) * (n * syy - sy * sy))
for name, expected in (("Parametr a", a), ("Parametr b", b), ("Koeficient determinace R²", r2)):
    assert abs(number(name) - expected) <= 1e-12 * max(1, abs(expected)), (name, number(name), expected)
EOF

sleep 0.3
mapfile -t found < <(markers)
printf 'marker at %s\n' "${found[@]}"
((${#found[@]} == 3)) || fail "the chart shows ${#found[@]} markers after the drag"
read -r nx ny <<<"${found[1]}"
((nx - mx <= 2 && mx - nx <= 2 && ny - (my - 48) <= 2 && my - 48 - ny <= 2)) ||
    fail "the marker is at $nx,$ny, not where it was dropped ($mx,$((my - 48)))"
import -window root "$work/shot.png"
[[ -n ${E2E_SHOT_DIR:-} ]] && cp "$work/shot.png" "$E2E_SHOT_DIR/chart.png"

echo "== the arrows with nothing picked up"
xdotool windowfocus --sync "$chart" 2>/dev/null || true
dragged=$(fields "${names[@]}")
xdotool key --clearmodifiers Right Right Right Up Up Left Down Next Prior
sleep 0.5
[[ $(fields "${names[@]}") == "$dragged" ]] || fail "the arrows changed an item with nothing picked up"

echo "== Enter, Up, Up, Enter; then Ctrl+Z in the chart window"
xdotool key --clearmodifiers Return Up Up Return
for _ in $(seq 50); do
    shown=$(fields "${names[@]}")
    [[ $shown != "$dragged" ]] && break
    sleep 0.1
done
echo "$shown"
[[ $(grep 'Hodnota položky X' <<<"$shown") == "Hodnota položky X=2" ]] || fail "moving up changed X"
[[ $shown != "$dragged" ]] || fail "the point put down did not move"
xdotool key --clearmodifiers ctrl+z
for _ in $(seq 50); do
    [[ $(fields "${names[@]}") == "$dragged" ]] && break
    sleep 0.1
done
[[ $(fields "${names[@]}") == "$dragged" ]] || fail "Ctrl+Z in the chart window did not take the step back"
echo PASS
