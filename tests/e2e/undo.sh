#!/usr/bin/env bash
# Nothing typed is lost, in a real X server: two items typed and saved, the second removed with
# "Odebrat položku", Ctrl+Z brings it back; closing the window then asks about the unsaved items,
# and Escape ("Zrušit") keeps the window open.
#
#   undo.sh REGRESE TEXTS_DIR
# No window manager: the client area is the whole window. Screenshots are kept in $E2E_SHOT_DIR
# (undo.png, undo-question.png) when that is set.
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

for item in "1 2" "2 3"; do
    read -r x y <<<"$item"
    add
    type_into 160 88 "$x" # Hodnota položky X
    type_into 221 88 "$y" # Hodnota položky Y
    wait_fields "Hodnota položky X=$x"$'\n'"Hodnota položky Y=$y" "Hodnota položky X" "Hodnota položky Y" ||
        fail "typing did not reach the fields"
    sleep 0.8 # the save blink ends, as in commands.sh
    save
done
wait_fields $'Položka číslo=2 z 2\nHodnota položky X=2\nHodnota položky Y=3' \
    "Položka číslo" "Hodnota položky X" "Hodnota položky Y" || fail "the items were not saved"

echo "== Odebrat položku, then Ctrl+Z"
sleep 0.8
remove
wait_fields $'Položka číslo=1 z 1\nHodnota položky X=1' "Položka číslo" "Hodnota položky X" ||
    fail "the item was not removed"
# The focus is on the button just clicked, outside the text fields: Ctrl+Z is the list's.
xdotool key --clearmodifiers ctrl+z
wait_fields $'Položka číslo=2 z 2\nHodnota položky X=2\nHodnota položky Y=3' \
    "Položka číslo" "Hodnota položky X" "Hodnota položky Y" || fail "Ctrl+Z did not bring the item back"
sleep 0.3
import -window root "$work/shot.png"
[[ -n ${E2E_SHOT_DIR:-} ]] && cp "$work/shot.png" "$E2E_SHOT_DIR/undo.png"

echo "== closing with unsaved items asks; Zrušit keeps the window"
ask_to_close "$window"
box=$(find_window '^regrese$') || fail "no question before closing unsaved items"
sleep 0.3
import -window root "$work/question.png"
[[ -n ${E2E_SHOT_DIR:-} ]] && cp "$work/question.png" "$E2E_SHOT_DIR/undo-question.png"
xdotool windowfocus --sync "$box" 2>/dev/null || true
xdotool key --clearmodifiers Escape
for _ in $(seq 50); do
    xdotool search --onlyvisible --name '^regrese$' >/dev/null 2>&1 || break
    sleep 0.1
done
xdotool search --onlyvisible --name '^regrese$' >/dev/null 2>&1 && fail "Escape did not close the question"
sleep 0.5
kill -0 "$app" 2>/dev/null || fail "the program ended after Zrušit"
find_window "$main_title" $(( $(now_ms) + 1000 )) >/dev/null || fail "the window closed after Zrušit"
wait_fields $'Položka číslo=2 z 2' "Položka číslo" || fail "the items changed after Zrušit"
echo PASS
