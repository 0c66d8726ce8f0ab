#!/usr/bin/env bash
# Builds the Qt that the Windows program links against: Debian's own qtbase source, cross-built with
# MinGW-w64, and libjpeg-turbo for MinGW from Debian's source as well. Debian packages no Qt for
# MinGW; its qt6-base source of the host Qt's version is built here, so that the host's moc, rcc, uic
# and CMake files serve the cross build (QT_HOST_PATH).
#   scripts/windows-qt.sh        prints the prefix (bin/ lib/ plugins/ include/ ...)
# The prefix is kept in the machine's cache, shared by every clone, under a name made of the
# sources' versions and a hash of this script's settings and patches: a second run prints it and
# does nothing else. The sources come through an apt state, cache and sources list of the script's
# own (the host's suites as deb-src), unpacked with dpkg-source, which applies Debian's patches;
# nothing of the host's packages or apt configuration changes.
# REGRESE_WINDOWS_QT_JOBS sets the number of compile jobs (the machine's cores by default; a job
# needs up to 0.8 GB).
set -euo pipefail
cd "$(dirname "$0")/.."
top=$PWD

cache=${REGRESE_WINDOWS_QT_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/regrese-windows-qt}
jobs=${REGRESE_WINDOWS_QT_JOBS:-$(nproc)}
triplet=x86_64-w64-mingw32
cc=$triplet-gcc-posix
cxx=$triplet-g++-posix

# The sources are those of the host's own Qt and libjpeg: the host's tools must be of the same
# Qt version, and the program's JPEG files come out the same on both systems.
version_of() {
    dpkg-query -W -f '${source:Version}' "$1" 2>/dev/null ||
        { echo "windows-qt.sh: $1 is not installed (scripts/install-deps.sh)" >&2; exit 1; }
}
qt_version=$(version_of qt6-base-dev)
jpeg_version=$(version_of libjpeg62-turbo-dev)
command -v "$cxx" >/dev/null || { echo "windows-qt.sh: no $cxx (scripts/install-deps.sh)" >&2; exit 1; }

# What is built. Everything the program does not use is off: it saves a third of the build time
# and keeps the DLLs beside the program few. Problems met with other settings:
# - opengl: -DFEATURE_opengl=OFF alone still lets the windows plugin ask for the dynamic OpenGL
#   loader; INPUT_opengl=no and opengl_dynamic off keep every OpenGL piece out.
# - direct2d off needs directwrite3 off too: Qt 6.4's qwindows.dll otherwise fails to link, with
#   QWindowsDirectWriteFontDatabase undefined (it is only built with direct2d).
# - tabletevent: the windows plugin's tablet support needs wintab's header, which Debian's tarball
#   does not carry.
# - zstd: Debian's host rcc compresses resources with zstd by default; this Qt cannot read them,
#   so the program's resources are made with rcc --no-zstd (its CMake files say so).
# - icu, and every system library: the Windows program has no system to take them from, so the
#   copies in qtbase's 3rdparty folder are built in (zlib, libpng, libjpeg, FreeType, HarfBuzz,
#   PCRE2). FreeType is on for Qt's FreeType font engine, which draws the program's fonts as on
#   Linux (-platform windows:fontengine=freetype, set by the program itself).
# - The offscreen platform plugin is built beside the windows one: the tests and --chart run on
#   it; without it they stop at a "no Qt platform plugin" message box nobody can close.
qt_settings=(
    -DCMAKE_BUILD_TYPE=Release
    -DBUILD_SHARED_LIBS=ON
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
    -DQT_QMAKE_TARGET_MKSPEC=win32-g++
    -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_xml=OFF
    -DFEATURE_concurrent=OFF -DFEATURE_printsupport=OFF
    -DFEATURE_opengl=OFF -DINPUT_opengl=no -DFEATURE_opengl_dynamic=OFF -DFEATURE_vulkan=OFF
    -DFEATURE_direct2d=OFF -DFEATURE_directwrite3=OFF
    -DFEATURE_tabletevent=OFF -DFEATURE_icu=OFF -DFEATURE_zstd=OFF
    -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF
    -DFEATURE_system_freetype=OFF -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_pcre2=OFF
    -DFEATURE_freetype=ON -DFEATURE_fontconfig=OFF
    -DFEATURE_testlib=ON -DFEATURE_widgets=ON -DFEATURE_gui=ON
)
# libjpeg as a static library, linked into the program; no SIMD, which would need nasm (the
# integer DCT the program uses gives the same bytes either way).
jpeg_settings=(
    -DCMAKE_BUILD_TYPE=Release
    -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF -DWITH_SIMD=OFF
    -DCMAKE_POSITION_INDEPENDENT_CODE=ON
)
patches=(scripts/windows-qt/*.patch)

key=$(
    {
        echo "$qt_version $jpeg_version $($cxx -dumpfullversion)"
        printf '%s\n' "${qt_settings[@]}" "${jpeg_settings[@]}"
        cat "${patches[@]}"
    } | sha256sum | cut -c1-12
)
prefix=$cache/qt-${qt_version//:/_}-jpeg-${jpeg_version//:/_}-$key
stamp=$prefix/.regrese-windows-qt

if [ -f "$stamp" ]; then
    echo "$prefix"
    exit 0
fi

mkdir -p "$cache"
exec 9>"$cache/.lock"
# Two clones building at once would write one prefix twice: the second waits, then finds it made.
flock 9
if [ -f "$stamp" ]; then
    echo "$prefix"
    exit 0
fi

# The sources: downloaded once into the cache, through apt's own verification of what the
# archive's signed lists say.
apt_dir=$cache/apt
src_dir=$cache/sources
source scripts/private-apt.sh
private_apt "$apt_dir"
mkdir -p "$src_dir"
rm -f "$apt_dir"/etc/sources.list.d/*
for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] && sed -n 's/^deb \(.*\)$/deb-src \1/p' "$f" >"$apt_dir/etc/sources.list.d/$(basename "$f")"
done
for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] && sed 's/^Types:.*$/Types: deb-src/' "$f" >"$apt_dir/etc/sources.list.d/$(basename "$f")"
done
fetch() { # PACKAGE VERSION: the .dsc's path
    local dsc=$src_dir/${1}_${2#*:}.dsc
    if [ ! -f "$dsc" ]; then
        if [ ! -f "$apt_dir/state/lists/.updated" ]; then
            apt-get "${apt_opts[@]}" -qq update >&2
            touch "$apt_dir/state/lists/.updated"
        fi
        (cd "$src_dir" && apt-get "${apt_opts[@]}" -qq source --download-only "$1=$2" >&2)
    fi
    echo "$dsc"
}
qt_dsc=$(fetch qt6-base "$qt_version")
jpeg_dsc=$(fetch libjpeg-turbo "$jpeg_version")

work=$top/build/windows-qt
rm -rf "$work" "$prefix"
mkdir -p "$work"
echo "windows-qt.sh: building Qt $qt_version and libjpeg-turbo $jpeg_version into $prefix" >&2
# dpkg-source says it cannot check the .dsc's signature (the host has no debian-keyring): apt has
# checked every file already, against the archive's signed lists.
dpkg-source -q -x "$qt_dsc" "$work/qtbase" >&2
dpkg-source -q -x "$jpeg_dsc" "$work/libjpeg-turbo" >&2
for p in "${patches[@]}"; do
    patch -s -p1 -d "$work/qtbase" <"$p"
done

cross=(
    -DCMAKE_SYSTEM_NAME=Windows -DCMAKE_SYSTEM_PROCESSOR=AMD64
    -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_RC_COMPILER=$triplet-windres
    -DCMAKE_FIND_ROOT_PATH="/usr/$triplet;$prefix"
    -DCMAKE_FIND_ROOT_PATH_MODE_PROGRAM=NEVER -DCMAKE_FIND_ROOT_PATH_MODE_LIBRARY=ONLY
    -DCMAKE_FIND_ROOT_PATH_MODE_INCLUDE=ONLY -DCMAKE_FIND_ROOT_PATH_MODE_PACKAGE=ONLY
    -DCMAKE_INSTALL_PREFIX="$prefix"
)

cmake -S "$work/libjpeg-turbo" -B "$work/jpeg-build" -G Ninja "${cross[@]}" "${jpeg_settings[@]}" >"$work/jpeg.log"
cmake --build "$work/jpeg-build" -j"$jobs" >>"$work/jpeg.log"
cmake --install "$work/jpeg-build" >>"$work/jpeg.log"

cmake -S "$work/qtbase" -B "$work/qtbase-build" -G Ninja "${cross[@]}" "${qt_settings[@]}" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="/usr/lib/$(uname -m)-linux-gnu/cmake" >"$work/qtbase.log"
cmake --build "$work/qtbase-build" -j"$jobs" >>"$work/qtbase.log"
cmake --install "$work/qtbase-build" >>"$work/qtbase.log"

# The licences travel with the DLLs.
mkdir -p "$prefix/licenses"
cp "$work/qtbase/LICENSES/"* "$prefix/licenses/" 2>/dev/null || true
cp "$work/qtbase/debian/copyright" "$prefix/licenses/qtbase-copyright"
cp "$work/libjpeg-turbo/debian/copyright" "$prefix/licenses/libjpeg-turbo-copyright"

printf '%s\n' "$qt_version" "$jpeg_version" >"$stamp"
rm -rf "$work"
echo "$prefix"
