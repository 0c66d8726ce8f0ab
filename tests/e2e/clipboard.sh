#!/usr/bin/env bash
# The clipboard asked once and with a bound: an owner that never answers gets "Schránka
# neodpovídá." within the program's wait while the window keeps answering the window manager's
# ping well within 5 s, and a text larger than a data file may be is refused; an answering owner
# of a large text (sent in parts) is pasted. A drag whose source never hands over its data is
# given up after the same wait, the window answering the ping meanwhile.
#
#   clipboard.sh REGRESE TEXTS_DIR
set -euo pipefail

program=$1 texts=$2
source "$(dirname "$0")/lib.sh"

need Xvfb xdotool xwininfo xclip dbus-run-session
need_pyatspi
own_session "$@"

start_work
start_display
export LC_ALL=C.UTF-8 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 HOME=$work/home
mkdir -p "$HOME"
"$python" -c 'import pyatspi; pyatspi.Registry.getDesktop(0)'
probe() { "$python" "$e2e_dir/selection.py" "$@"; }

(cd "$texts" && exec "$program") &
app=$!
started $app
window=$(find_window "$main_title") || fail "no window titled Lineární regrese"
read -r wx wy _ < <(geometry "$window")
paste_keys() {
    xdotool mousemove $((wx + 560)) $((wy + 300)) click 1
    sleep 0.2
    xdotool key --clearmodifiers ctrl+shift+v
}
# wait_box: the id of the error box, which is closed again; fails after 10 s
wait_box() {
    local box
    box=$(find_window '^regrese$') || fail "no box: $1"
    echo "box for $1"
    ask_to_close "$box"
    for _ in $(seq 100); do xdotool search --onlyvisible --name '^regrese$' >/dev/null || return 0; sleep 0.05; done
    fail "the box for $1 did not close"
}

echo "== an owner that never answers"
probe silent CLIPBOARD >"$work/owner" &
owner=$!
started $owner
for _ in $(seq 100); do [[ -s $work/owner ]] && break; sleep 0.05; done
[[ $(cat "$work/owner") == ready ]] || fail "the silent owner did not start"
start=$(now_ms)
paste_keys
ping=$(probe ping "$window") || fail "the window did not answer the ping while the clipboard was silent"
echo "ping answered in $ping ms"
(( ping < 5000 )) || fail "ping answered after $ping ms"
wait_box "a silent owner"
# The figure, not a bound: it includes the probes' own start on a busy machine.
echo "box after $(( $(now_ms) - start )) ms"
kill "$owner"

echo "== a text larger than a data file may be"
head -c $((5 << 20)) /dev/zero | tr '\0' ';' >"$work/big.txt"
xclip -quiet -loops 1 -selection clipboard -i "$work/big.txt" 2>/dev/null &
started $!
sleep 0.3
paste_keys
wait_box "a large text"

echo "== a large text in parts"
"$python" -c '
import sys
rows = "".join(" " * 50 + str(i) + "\t" + str(2 * i) + " " * 50 + "\r\n" for i in range(9000))
sys.stdout.write("X\tY\r\n" + rows)' >"$work/rows.txt"
xclip -quiet -loops 1 -selection clipboard -i "$work/rows.txt" 2>/dev/null &
started $!
sleep 0.3
paste_keys
for _ in $(seq 100); do
    shown=$(fields "Položka číslo" "Hodnota položky X")
    [[ $shown == $'Položka číslo=9000 z 9000\nHodnota položky X=8999' ]] && break
    sleep 0.1
done
echo "$shown"
[[ $shown == $'Položka číslo=9000 z 9000\nHodnota položky X=8999' ]] || fail "the rows were not pasted"
echo "== a drag source that never answers"
probe drop "$window" $((wx + 100)) $((wy + 300)) >"$work/drop" &
started $!
for _ in $(seq 200); do [[ -s $work/drop ]] && break; sleep 0.05; done
[[ $(cat "$work/drop") == dropped ]] || fail "the drop did not happen: $(cat "$work/drop")"
ping=$(probe ping "$window") || fail "the window did not answer the ping after the drop"
echo "ping answered in $ping ms"
(( ping < 5000 )) || fail "ping answered after $ping ms"
sleep 2.5
[[ $(fields "Položka číslo") == "Položka číslo=9000 z 9000" ]] || fail "the list changed"
kill -0 $app || fail "the program ended"
echo PASS
