#!/usr/bin/env bash
# clang-tidy with the checks of .clang-tidy over the project's own sources, read from a build's
# compile_commands.json; generated files (moc, uic, rcc) in the build tree are left out.
#   scripts/clang-tidy.sh BUILD-DIR [FOLDER...]
# FOLDER... limits the run to those top-level folders (default: every folder of our sources).
# Exits non-zero on any finding.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=$1
shift
folders=("$@")
[ ${#folders[@]} -gt 0 ] || folders=(model regression stats activities textfile chartscale datafile cli document fonts chart classchart worksheets app tests bench fuzz tools)
[ -f "$build/compile_commands.json" ] || { echo "no $build/compile_commands.json" >&2; exit 1; }
list=$(IFS='|'; echo "${folders[*]}")
run-clang-tidy -quiet -p "$build" -j "${REGRESE_TIDY_JOBS:-2}" \
    -header-filter="^$root/(model|regression|stats|activities|textfile|chartscale|datafile|cli|document|fonts|chart|classchart|worksheets|app|tests|bench|fuzz|tools)/" \
    "^$root/($list)/.*\.cpp\$"
