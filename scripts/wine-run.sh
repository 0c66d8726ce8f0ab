#!/usr/bin/env bash
# Runs a Windows program of the windows preset under wine, in a wine prefix of its own under
# build/ (made on first use), so that the user's ~/.wine is never touched. Used as the build's
# cross-compiling emulator: scripts/wine-run.sh PROGRAM.exe [ARGUMENTS...]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
export WINEPREFIX=${REGRESE_WINEPREFIX:-$top/build/wine}
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINEARCH=win64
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
