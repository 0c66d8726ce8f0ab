#!/usr/bin/env bash
# Rebuilds the asset generator and redraws every picture in assets/.
# The theory page as the window shows it (424 x 505) and enlarged copies of the
# small pictures land in build/assets-tools/tools/preview for a look.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build/assets-tools}"
cd "$root"
cmake --preset tools -B "$build" >/dev/null
cmake --build "$build" --target assets -j2
