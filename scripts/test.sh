#!/usr/bin/env bash
# Fresh machine to green tests: install what is missing, configure, build, run every test.
#   scripts/test.sh [PRESET]   PRESET is a workflow preset: default (the default), or ci, which
#                              also turns every compiler warning into an error.
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-default}
scripts/install-deps.sh
cmake --workflow --preset "$preset"
