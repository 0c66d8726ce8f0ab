#!/usr/bin/env bash
# The Windows program as a school gets it: the installer regrese-VERSION-setup-x64.exe and the
# portable regrese-VERSION-x64.zip, both from one deployed folder (deploy.sh).
#   packaging/windows/package.sh BUILD_DIR QT_PREFIX VERSION
# Writes both into BUILD_DIR and prints their paths.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(realpath "${1:?usage: package.sh BUILD_DIR QT_PREFIX VERSION}")
qt=${2:?}
version=${3:?}
name=regrese-$version-x64
stage=$build/$name

"$here/deploy.sh" "$build" "$qt" "$stage"

# The installer's lists of files: each file put in, and taken out again by the uninstaller,
# folders last (RMDir removes a folder only when empty).
win() { printf '%s' "$1" | tr / '\\'; }
{
    find "$stage" -type d | sort | while read -r dir; do
        rel=${dir#"$stage"}
        echo "SetOutPath \"\$INSTDIR$(win "$rel")\""
        find "$dir" -maxdepth 1 -type f | sort | while read -r f; do
            echo "File \"$f\""
        done
    done
} >"$stage.install.nsh"
{
    (cd "$stage" && find . -type f | sort) | while read -r f; do
        echo "Delete \"\$INSTDIR\\$(win "${f#./}")\""
    done
    (cd "$stage" && find . -mindepth 1 -type d | sort -r) | while read -r d; do
        echo "RMDir \"\$INSTDIR\\$(win "${d#./}")\""
    done
} >"$stage.uninstall.nsh"

size_kb=$(du -sk "$stage" | cut -f1)
setup=$build/regrese-$version-setup-x64.exe
makensis -V2 -INPUTCHARSET UTF8 -DVERSION="$version" -DSTAGE="$stage" -DOUT="$setup" \
    -DICON="$build/packaging/windows/regrese.ico" -DSIZE_KB="$size_kb" "$here/regrese.nsi" >&2

zip=$build/$name.zip
rm -f "$zip"
(cd "$build" && zip -q -r -X "$zip" "$name")
echo "$setup"
echo "$zip"
