#!/usr/bin/env bash
# Puts together the Windows program's folder, as it is installed and as the portable .zip holds
# it: what windeployqt would copy (a cross build has none), and the program's own files.
#   packaging/windows/deploy.sh BUILD_DIR QT_PREFIX OUT_DIR
# BUILD_DIR holds regrese.exe and regrese-cli.exe (Qt's setup puts every program at its top).
# OUT_DIR is made anew:
#   regrese.exe regrese-cli.exe        the window program; the same as a console program
#   *.dll, qt.conf                     Qt's and the compiler's DLLs; qt.conf points Qt at the folder
#   platforms/ imageformats/ styles/   Qt's plugins: windows, and offscreen for --chart and tests
#   fonts/ translations/               the window's face and the chart's Liberation Sans, with
#                                      their licences; Qt's Czech texts (Windows has neither)
#   uvod.txt ... statistika.txt        the texts, beside the program, where it reads them from its
#                                      working folder: the shortcut's, or the folder of a double click
#   priklady/                          the example data sets and their stories, beside the texts
#   licenses/                          the program's licence and those of what it carries
set -euo pipefail
build=$(realpath "${1:?usage: deploy.sh BUILD_DIR QT_PREFIX OUT_DIR}")
qt=$(realpath "${2:?}")
out=${3:?}
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
triplet=x86_64-w64-mingw32
strip=$triplet-strip
runtime=$(dirname "$($triplet-g++-posix -print-file-name=libstdc++-6.dll)")

rm -rf "$out"
mkdir -p "$out"/{platforms,imageformats,styles,fonts,translations,licenses,priklady}

# The debug information stays in the build tree; the installed files are stripped.
put() { # FILE DESTINATION_FOLDER
    cp "$1" "$2/"
    case $1 in
        *.exe | *.dll) "$strip" --strip-unneeded "$2/$(basename "$1")" ;;
    esac
}
put "$build/regrese.exe" "$out"
put "$build/regrese-cli.exe" "$out"
for dll in Qt6Core Qt6Gui Qt6Widgets; do
    put "$qt/bin/$dll.dll" "$out"
done
put "$runtime/libstdc++-6.dll" "$out"
put "$runtime/libgcc_s_seh-1.dll" "$out"
put /usr/$triplet/lib/libwinpthread-1.dll "$out"
# Without offscreen, --chart stops at a "no Qt platform plugin" box that nobody sees.
put "$qt/plugins/platforms/qwindows.dll" "$out/platforms"
put "$qt/plugins/platforms/qoffscreen.dll" "$out/platforms"
for plugin in "$qt"/plugins/imageformats/*.dll; do
    put "$plugin" "$out/imageformats"
done
# Windows' own look of buttons and fields.
for plugin in "$qt"/plugins/styles/*.dll; do
    [ -f "$plugin" ] && put "$plugin" "$out/styles"
done
printf '%s\r\n' '[Paths]' 'Prefix = .' 'Plugins = .' 'Translations = translations' >"$out/qt.conf"

# No DLL the program needs may be missing: every DLL that the files name is either here or one
# of Windows' own.
missing=$(
    for f in "$out"/*.exe "$out"/*.dll "$out"/*/*.dll; do
        $triplet-objdump -p "$f" | sed -n 's/^\s*DLL Name: //p'
    done | sort -u | while read -r dll; do
        [ -f "$out/$dll" ] || case ${dll,,} in
            kernel32.dll | user32.dll | gdi32.dll | shell32.dll | ole32.dll | oleaut32.dll | advapi32.dll | \
                comdlg32.dll | imm32.dll | winmm.dll | ws2_32.dll | uxtheme.dll | dwmapi.dll | version.dll | \
                netapi32.dll | userenv.dll | msvcrt.dll | mpr.dll | shlwapi.dll | uuid.dll | wtsapi32.dll | \
                setupapi.dll | authz.dll | dwrite.dll | d3d9.dll | d3d11.dll | dxgi.dll | comctl32.dll | shcore.dll | \
                api-ms-win-*) ;;
            *) echo "$dll" ;;
        esac
    done
)
[ -z "$missing" ] || { echo "deploy.sh: DLLs missing beside the program: $missing" >&2; exit 1; }

cp "$build"/share/regrese/fonts/*.ttf "$build"/share/regrese/fonts/*.txt "$out/fonts/"
cp "$source_dir/fonts/README.fonts" "$out/fonts/README.fonts.txt"
cp /usr/share/common-licenses/LGPL-2.1 "$out/fonts/LGPL-2.1.txt"
cp "$build"/share/regrese/translations/*.qm "$out/translations/"
cp "$source_dir"/texts/*.txt "$out/"
cp "$source_dir"/texts/priklady/*.csv "$source_dir"/texts/priklady/*.txt "$out/priklady/"

cp "$source_dir/LICENSE" "$out/licenses/regrese-LICENSE.txt"
# Qt's licences and Debian's copyright files of qtbase and libjpeg-turbo (linked into the program).
for f in "$qt"/licenses/*; do
    case $f in *Commercial*) continue ;; esac
    cp "$f" "$out/licenses/$(basename "$f" .txt).txt"
done
cp /usr/share/doc/gcc-mingw-w64-base/copyright "$out/licenses/gcc-runtime-copyright.txt"
cp /usr/share/doc/mingw-w64-common/copyright "$out/licenses/mingw-w64-copyright.txt"
cp /usr/share/doc/qt6-translations-l10n/copyright "$out/licenses/qt-translations-copyright.txt"
