#!/usr/bin/env bash
# The unsaved items survive every ending that can be caught, in a real X server: one item added,
# then SIGTERM, SIGHUP, SIGINT, SIGQUIT, or the X server killed under the program; each time the
# item is in the recovery file, and the next start offers it.
#
#   recovery.sh REGRESE TEXTS_DIR
# No window manager. The question's screenshot is kept in $E2E_SHOT_DIR (recovery.png) when that
# is set.
set -euo pipefail

program=$1 texts=$2
source "$(dirname "$0")/lib.sh"

need Xvfb xdotool xwininfo import dbus-run-session
need_pyatspi
own_session "$@"

start_work
export LC_ALL=C.UTF-8 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
folder=$XDG_DATA_HOME/regrese

start_program() { # → app, window, wx, wy
    (cd "$texts" && exec_program "$program") &
    app=$!
    started $app
    window=$(find_window "$main_title") || fail "no window titled Lineární regrese"
    read -r wx wy _ < <(geometry "$window")
    sleep 0.5
}

start_display
"$python" -c 'import pyatspi; pyatspi.Registry.getDesktop(0)'
display_pid=${e2e_pids[-1]}
# Each ending with the exit code it gives: a signal the user sent to end the program ends it
# normally once the items are kept; SIGQUIT, which asks for an abnormal end, as a shell reports
# it; a lost display as Qt ends on it.
for ending in TERM:0 HUP:0 INT:0 QUIT:131 display:1; do
    name=${ending%:*} code=${ending#*:}
    echo "== $name"
    rm -f "$folder"/neulozene-polozky*
    start_program
    recovery=$folder/neulozene-polozky-$app.csv
    add
    wait_fields 'Položka číslo=1 z 1' "Položka číslo" || fail "the item was not added"
    if [[ $name == display ]]; then
        kill "$display_pid"
    else
        kill -s "$name" "$app"
    fi
    rc=0
    wait "$app" || rc=$?
    (( rc == code )) || fail "exit code $rc after $name, not $code"
    [[ -f $recovery ]] || fail "no recovery file after $name"
    [[ $(cat "$recovery") == *0*0* ]] || fail "the recovery file after $name holds: $(cat "$recovery")"
    [[ $(stat -c %a "$recovery") == 600 && $(stat -c %a "$folder") == 700 ]] ||
        fail "the recovery file or its folder is not the user's alone"
done

echo "== the next start offers the items"
start_display
"$python" -c 'import pyatspi; pyatspi.Registry.getDesktop(0)'
(cd "$texts" && exec_program "$program") &
app=$!
started $app
box=$(find_window '^regrese$') || fail "the next start offered nothing"
asked=""
for _ in $(seq 50); do
    asked=$("$python" - <<'PY'
import pyatspi
for app in pyatspi.Registry.getDesktop(0):
    if app is not None and app.name == "regrese":
        for obj in pyatspi.findAllDescendants(app, lambda o: o.getRoleName() == "label"):
            print(obj.name)
PY
    )
    [[ $asked == *"Obnovit položky z minula?"* ]] && break
    sleep 0.1
done
[[ $asked == *"Obnovit položky z minula?"* ]] || fail "the question reads: $asked"
sleep 0.3
import -window root "$work/shot.png"
[[ -n ${E2E_SHOT_DIR:-} ]] && cp "$work/shot.png" "$E2E_SHOT_DIR/recovery.png"
echo PASS
