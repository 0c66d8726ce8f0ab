# What the real-window tests share: a display of their own, the program's window found and
# closed, and everything they started ended again. Source it after `set -euo pipefail`.
e2e_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# The title of the main window, "Lineární regrese", whatever the locale makes of its "á".
main_title='^Line.*rn.* regrese$'
# The system's Python starts at once and has pyatspi; a version manager's wrapper may not.
python=python3
[[ -x /usr/bin/python3 ]] && python=/usr/bin/python3

fail() { echo "FAIL: $*"; exit 1; }

# The program runs in the locale a test names in REGRESE_E2E_LOCALE (cs_CZ.UTF-8 for the decimal
# comma), else in the test's own; the tools around it keep the test's own, so that the numbers
# they print keep their decimal point.
if [[ -n ${REGRESE_E2E_LOCALE:-} ]] &&
    ! locale -a | sed 's/\.utf8$/.UTF-8/' | grep -qxF "$REGRESE_E2E_LOCALE"; then
    fail "locale $REGRESE_E2E_LOCALE is not generated (scripts/install-deps.sh makes it)"
fi
exec_program() { # program [argument...]: exec'd in the program's locale
    if [[ -n ${REGRESE_E2E_LOCALE:-} ]]; then
        LC_ALL=$REGRESE_E2E_LOCALE LANG=$REGRESE_E2E_LOCALE exec "$@"
    fi
    exec "$@"
}
now_ms() { echo $(( $(date +%s%N) / 1000000 )); }

need() { # tool... → skip the test when one is missing
    for tool; do
        command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
    done
}

need_pyatspi() { # skip the test when the Python has no accessibility client
    "$python" -c 'import pyatspi' 2>/dev/null || { echo "SKIP: pyatspi is not installed"; exit 77; }
}

# Runs this script again inside a D-Bus session of its own, which the accessibility bus needs.
# The scratch folder is made first, so that the services the session starts keep their sockets
# in it too, apart from those of tests running beside this one.
own_session() {
    [[ -n ${REGRESE_E2E_WORK:-} ]] && return 0
    need dbus-run-session
    start_work
    trap - EXIT # the script run again removes it
    REGRESE_E2E_WORK=$work exec dbus-run-session -- bash "$0" "$@" 2> >(grep -v '^dbus-daemon' >&2)
}

e2e_pids=()
stop_started() { # the newest first: the program before its window manager and X server
    local i
    for ((i = ${#e2e_pids[@]} - 1; i >= 0; i--)); do kill "${e2e_pids[i]}" 2>/dev/null || true; done
    wait 2>/dev/null || true
}
# start_work [FOLDER]: the scratch folder $work, with the runtime, config and cache folders of
# everything started from here on. Without FOLDER a new one, removed with everything started
# when the script ends.
start_work() {
    if [[ -n ${1:-} ]]; then
        work=$1
    else
        work=${REGRESE_E2E_WORK:-$(mktemp -d)}
        trap 'stop_started; rm -rf "$work"' EXIT
    fi
    export XDG_RUNTIME_DIR=$work/runtime XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache \
        XDG_DATA_HOME=$work/data
    mkdir -p -m 700 "$XDG_RUNTIME_DIR"
}
started() { e2e_pids+=("$1"); } # pid: ended by stop_started

# A free display of our own. Without -noreset Xvfb resets each time its last client leaves, and a
# client that connects meanwhile (the program while xdotool polls for its window) is turned away:
# "no display", as seen when tests run side by side and each step is slower.
start_display() {
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
    started $!
    for _ in $(seq 200); do [[ -s $work/display ]] && break; sleep 0.05; done
    [[ -s $work/display ]] || fail "Xvfb did not start"
    export DISPLAY=:$(head -n1 "$work/display")
}

start_openbox() { # and wait until it manages the screen
    openbox --sm-disable >/dev/null 2>&1 &
    started $!
    for _ in $(seq 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
        sleep 0.05
    done
}

# find_window TITLE_REGEX [UNTIL_MS [xdotool search option...]] → the id of the first visible
# window so titled, looked for until UNTIL_MS of the epoch (20 s from now by default: a start on a
# busy machine can take that long).
find_window() {
    local title=$1 until=${2:-$(( $(now_ms) + 20000 ))} id
    shift $(( $# < 2 ? $# : 2 ))
    while :; do
        id=$(xdotool search --onlyvisible "$@" --name "$title" 2>/dev/null | head -n1 || true)
        [[ -n $id ]] && { echo "$id"; return 0; }
        (( $(now_ms) < until )) || return 1
        sleep 0.02
    done
}

geometry() { # window id → "x y width height" of the client area, absolute
    xwininfo -id "$1" | awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF}
        /^  Width/{w=$NF} /^  Height/{h=$NF} END{print x, y, w, h}'
}

ask_to_close() { "$python" "$e2e_dir/x11.py" close "$1"; } # window id: as a window manager does

# close_window WINDOW PID: asks the window to close; the program must then end with status 0.
close_window() {
    ask_to_close "$1"
    for _ in $(seq 200); do kill -0 "$2" 2>/dev/null || break; sleep 0.05; done
    kill -0 "$2" 2>/dev/null && fail "the program did not end after WM_DELETE_WINDOW"
    local rc=0
    wait "$2" || rc=$?
    echo "exit code $rc"
    (( rc == 0 )) || fail "exit code $rc"
}

# The main window as a person uses it, once wx and wy hold its client area's corner.
fields() { "$python" "$e2e_dir/commands_fields.py" "$@"; } # name... → "name=text" lines
# wait_fields EXPECTED NAME...: until the named fields read EXPECTED ("name=text" lines)
wait_fields() {
    local expected=$1
    shift
    for _ in $(seq 50); do
        shown=$(fields "$@")
        [[ $shown == "$expected" ]] && return 0
        sleep 0.1
    done
    echo "$shown"
    return 1
}
# Centres of the controls in the client area. After each click the pointer rests on the memo,
# which has no hint, so that no hint window stands over the next control when it is clicked.
click() {
    xdotool mousemove $((wx + $1)) $((wy + $2)) click 1 mousemove $((wx + 560)) $((wy + 300))
    sleep 0.15
}
add() { click 304 59; }     # Přidat položku
save() { click 304 90; }    # Uložit položku
remove() { click 304 121; } # Odebrat položku
type_into() {               # centre x, centre y, text
    click "$1" "$2"
    xdotool key --clearmodifiers ctrl+a
    xdotool type --delay 30 "$3"
}
