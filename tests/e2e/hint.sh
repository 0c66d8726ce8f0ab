#!/usr/bin/env bash
# A hint takes no click. The hint of "Uložit položku" opens 20 px below the pointer, over
# "Odebrat položku"; a click there while it shows must reach the button beneath and remove the
# current item.
#
#   hint.sh REGRESE TEXTS_DIR
set -euo pipefail

program=$1 texts=$2
source "$(dirname "$0")/lib.sh"

need Xvfb xdotool xwininfo dbus-run-session
need_pyatspi
own_session "$@"

start_work
start_display
export LC_ALL=C.UTF-8 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
"$python" -c 'import pyatspi; pyatspi.Registry.getDesktop(0)'

(cd "$texts" && exec_program "$program") &
started $!

window=$(find_window "$main_title") || fail "no window titled Lineární regrese"
read -r wx wy _ < <(geometry "$window")
sleep 0.5

wait_for_count() { # "k z N"
    for _ in $(seq 50); do
        [[ $(fields "Položka číslo") == "Položka číslo=$1" ]] && return 0
        sleep 0.1
    done
    fail "Položka číslo is $(fields "Položka číslo"), not $1"
}

# Two items added; the pointer then rests on the memo, which has no hint.
for _ in 1 2; do
    xdotool mousemove $((wx + 304)) $((wy + 59)) click 1 mousemove $((wx + 560)) $((wy + 300))
    sleep 0.15
done
wait_for_count "2 z 2"

# The pointer on the lower edge of "Uložit položku" (x 255–353, y 78–102): the hint opens at
# (304, 118) and covers the top of "Odebrat položku" (y 109–133).
xdotool mousemove $((wx + 304)) $((wy + 98))
hint=
for _ in $(seq 100); do
    hint=$(xwininfo -root -children | awk -v at="+$((wx + 304))+$((wy + 118))" 'index($0, at) && /[0-9]+x[0-9]+\+/ {print $1; exit}')
    [[ -n $hint ]] && break
    sleep 0.05
done
[[ -n $hint ]] || fail "no hint opened under the pointer"
read -r hx hy hw hh < <(geometry "$hint")
echo "hint at $hx,$hy ${hw}x$hh"
(( hy <= wy + 122 && hy + hh > wy + 122 )) || fail "the hint does not cover Odebrat položku"

# One click on the hint where it covers the button, at once, before the hint has hidden.
xdotool mousemove $((wx + 310)) $((wy + 122)) click 1
wait_for_count "1 z 1"
echo PASS
