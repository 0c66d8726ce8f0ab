#!/usr/bin/env bash
# Runs a Windows program of the windows preset under wine, in a wine prefix of its own under
# build/ (made on first use), so that the user's ~/.wine is never touched (REGRESE_WINEPREFIX
# names another). Used as the build's
# cross-compiling emulator:
#   scripts/wine-run.sh [--path DIR]... PROGRAM.exe [ARGUMENTS...]
# Each --path DIR (a folder of this system) is searched for the program's DLLs (Qt's, the
# compiler's runtime). Wine gives a Windows program no QT_* variable of the Unix environment (a
# Linux Qt's settings would mislead a Windows Qt); the ones set here are meant for it, so they
# are passed on as WINEQT_*, which wine hands over as QT_*.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
winepath=()
while [ "${1:-}" = --path ]; do
    winepath+=("Z:$(printf '%s' "$2" | tr / '\\')")
    shift 2
done
if [ ${#winepath[@]} -gt 0 ]; then
    WINEPATH=$(IFS=';'; printf '%s' "${winepath[*]}")${WINEPATH:+;$WINEPATH}
    export WINEPATH
fi
while IFS='=' read -r -d '' name value; do
    case $name in
        QT_*) export "WINE$name=$value" ;;
    esac
done < <(env -0)
# Wine keeps the user's locale (the decimal separator) in the prefix's registry and rewrites it
# when a program starts in another: each locale gets a prefix of its own, so that tests in
# different locales can run side by side.
export WINEPREFIX=${REGRESE_WINEPREFIX:-$top/build/wine${LC_ALL:+-$LC_ALL}}
# No menu entries or file associations of the host's desktop for what a test installs.
export WINEDEBUG=${WINEDEBUG:--all} WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d" WINEARCH=win64
wine=$(command -v wine64 || command -v wine || echo /usr/lib/wine/wine64)
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    mkdir -p "$WINEPREFIX"
    # Two tests starting at once must not both make the prefix.
    (
        flock 9
        [ -f "$WINEPREFIX/system.reg" ] || "$wine" wineboot -i >/dev/null 2>&1
    ) 9>"$WINEPREFIX.lock"
fi
exec "$wine" "$@"
