#!/usr/bin/env bash
# The window on the accessibility bus: Xvfb, a private D-Bus session, Qt's AT-SPI bridge on.
#   accessible.sh REGRESE TEXTS_DIR
set -euo pipefail
program=$1 texts=$2
here=$(cd "$(dirname "$0")" && pwd)

for tool in Xvfb dbus-run-session; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || { echo "SKIP: python3-pyatspi is not installed"; exit 77; }

work=$(mktemp -d)
xvfb=
trap '[[ -n $xvfb ]] && kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 100); do [[ -s $work/display ]] && break; sleep 0.05; done
export DISPLAY=:$(head -n1 "$work/display")
export XDG_RUNTIME_DIR=$work/runtime XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 NO_AT_BRIDGE=0

dbus-run-session -- bash -c '
    (cd "$2" && exec "$1") 2>/dev/null &
    app=$!
    /usr/bin/python3 "$3/accessible.py"
    rc=$?
    kill $app 2>/dev/null
    wait $app 2>/dev/null
    exit $rc
' _ "$program" "$texts" "$here"
