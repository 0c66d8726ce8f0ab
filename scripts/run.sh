#!/usr/bin/env bash
# Fresh machine to a running window: install what is missing, build, start in texts/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default --target regrese
cd texts
exec ../build/default/app/regrese
