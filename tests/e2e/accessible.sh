#!/usr/bin/env bash
# The window on the accessibility bus: Xvfb, a private D-Bus session, Qt's AT-SPI bridge on.
#   accessible.sh REGRESE TEXTS_DIR
set -euo pipefail
program=$1 texts=$2
source "$(dirname "$0")/lib.sh"

need Xvfb dbus-run-session
need_pyatspi
own_session "$@"

start_work
start_display
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 NO_AT_BRIDGE=0

(cd "$texts" && exec_program "$program") 2>/dev/null &
started $!
"$python" "$e2e_dir/accessible.py"
