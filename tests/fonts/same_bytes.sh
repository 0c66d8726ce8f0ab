#!/bin/sh
# same_bytes.sh PYTHON GENERATOR SOURCE_FOLDER BUILT_FOLDER: makes the face twice more and fails
# unless both makes are, byte for byte, the face the build made.
set -eu
python=$1 generator=$2 source=$3 built=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for run in 1 2; do
    "$python" "$generator" "$source" "$work/$run"
    for face in RegreseTahoma.ttf RegreseTahoma-Bold.ttf; do
        cmp "$work/$run/$face" "$built/$face"
    done
done
