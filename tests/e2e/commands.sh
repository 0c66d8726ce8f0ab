#!/usr/bin/env bash
# The item commands in a real X server, used as a person uses them: the worked example's three
# items typed into "Hodnota položky X" and "Hodnota položky Y" with the keyboard and saved with
# "Uložit položku"; then a, b and R² read back through the accessibility bus and the markers
# found on a screenshot of the chart.
#
#   commands.sh REGRESE TEXTS_DIR
# No window manager: the client area is the whole window. A screenshot is kept in
# $E2E_SHOT_DIR/commands.png when that is set.
set -euo pipefail

program=$1 texts=$2
source "$(dirname "$0")/lib.sh"

need Xvfb xdotool xwininfo import convert dbus-run-session
need_pyatspi
own_session "$@"

start_work
start_display
# The point as decimal separator, whatever the machine's locale, unless the test names a locale
# for the program (exec_program in lib.sh); then the fields show that locale's separator.
export LC_ALL=C.UTF-8 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
sep=$(LC_ALL=${REGRESE_E2E_LOCALE:-C.UTF-8} locale decimal_point)
# Start the accessibility registry before the program, so that the program finds it.
"$python" -c 'import pyatspi; pyatspi.Registry.getDesktop(0)'

(cd "$texts" && exec_program "$program") &
started $!

window=$(find_window "$main_title") || fail "no window titled Lineární regrese"
read -r wx wy _ < <(geometry "$window")
sleep 0.5
xdotool windowfocus --sync "$window" 2>/dev/null || true

for item in "1 2" "2 3" "3 5"; do
    read -r x y <<<"$item"
    add
    type_into 160 88 "$x" # Hodnota položky X
    type_into 221 88 "$y" # Hodnota položky Y
    # Typing makes "Uložit položku" blink for about 0.6 s, disabled half of that time; a click
    # then would be lost. So wait until the program has taken the keys, then for the blink to
    # end, as a person would.
    for _ in $(seq 50); do
        [[ $(fields "Hodnota položky X" "Hodnota položky Y") == $'Hodnota položky X='"$x"$'\nHodnota položky Y='"$y" ]] && break
        sleep 0.1
    done
    sleep 0.8
    save
done
sleep 0.3

expected=$'Položka číslo=3 z 3\nHodnota položky X=3\nHodnota položky Y=5\nParametr a=1'"$sep"$'5
Parametr b=0'"$sep"$'333333333333333\nKoeficient determinace R²=0'"$sep"964285714285714
for _ in $(seq 50); do
    shown=$(fields "Položka číslo" "Hodnota položky X" "Hodnota položky Y" \
        "Parametr a" "Parametr b" "Koeficient determinace R²")
    [[ $shown == "$expected" ]] && break
    sleep 0.1
done
echo "$shown"
[[ $shown == "$expected" ]] || fail "fields differ from the worked example's fit"

sleep 0.3 # the chart drawn by the last save reaches the screen with the next paint
import -window root "$work/shot.png"
[[ -n ${E2E_SHOT_DIR:-} ]] && cp "$work/shot.png" "$E2E_SHOT_DIR/commands.png"
# Markers of (1, 2), (2, 3), (3, 5) centred at (130, 110), (230, 90), (330, 50) of the chart,
# which stands at (8, 374); the pixel beside each centre is off the lines drawn over them.
for centre in "130 110" "230 90" "330 50"; do
    read -r cx cy <<<"$centre"
    px=$((wx + 8 + cx + 1)) py=$((wy + 374 + cy - 1))
    colour=$(convert "$work/shot.png" -format "%[pixel:p{$px,$py}]" info:)
    echo "marker at $cx,$cy: $colour"
    [[ $colour == "srgb(0,128,0)" ]] || fail "no green marker at $cx,$cy"
done
echo PASS
