#!/usr/bin/env bash
# Installs every Debian package that building, testing and running regrese needs.
# Idempotent; runs as root or through sudo.
set -euo pipefail

packages=(
    # toolchain and test tools
    g++ clang cmake ninja-build git libgtest-dev libgmock-dev libbenchmark-dev clang-format ccache
    # the cross builds (GoogleTest built from libgtest-dev's sources): arm64 and s390x under
    # emulation, i386 natively, Windows under wine; the sysroots are scripts/sysroot.sh's
    g++-aarch64-linux-gnu g++-i686-linux-gnu g++-s390x-linux-gnu g++-mingw-w64-x86-64 qemu-user wine64
    # the Windows program: its Qt is cross-built by scripts/windows-qt.sh with the posix-thread
    # compilers (std::thread, and Qt's own threads, need them); wine runs it and its installer,
    # which NSIS makes; zip packs the portable copy
    g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix wine nsis zip unzip xz-utils patch perl
    # libraries
    qt6-base-dev qt6-qpa-plugins libjpeg-dev liblcms2-dev libxcb1-dev
    # Boost.Math's t and F distributions (header-only); exact rationals and t at 50 digits for
    # the statistics tests' independent values
    libboost-dev python3-mpmath
    # fonts the layout was designed for (metric-compatible stand-ins); the window's face is made
    # from wine's Tahoma with fontTools at build time
    fonts-wine fonts-liberation python3-fonttools
    # Qt's own texts (file dialog, context menus, standard buttons) in Czech
    qt6-translations-l10n
    # real-window tests
    xvfb xdotool imagemagick openbox x11-utils xclip
    # packaging checks
    desktop-file-utils appstream dpkg-dev file
    # reading the installed program's memo through its accessibility interface
    python3-pyatspi at-spi2-core dbus
    # the tools the class chart's tests read its SVG and PDF pictures back with
    poppler-utils librsvg2-bin
    # the Czech locale, whose decimal comma the tests also run under
    locales
    # checks run by CI
    clang-tidy lintian
)
# R computes, by hand and once, the reference values that tests/stats/influence_r.R checks in;
# the build and the tests never need it.
if [ "${REGRESE_REFERENCE_TOOLS:-}" = 1 ]; then
    packages+=(r-base-core)
fi

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
if [ ${#missing[@]} -gt 0 ]; then
    "${sudo[@]}" apt-get update
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing[@]}"
fi

# cs_CZ.UTF-8, generated only when it is not there yet.
if ! locale -a | grep -qx 'cs_CZ\.utf8'; then
    "${sudo[@]}" sed -i 's/^# *\(cs_CZ\.UTF-8 UTF-8\)$/\1/' /etc/locale.gen
    grep -qx 'cs_CZ\.UTF-8 UTF-8' /etc/locale.gen || echo 'cs_CZ.UTF-8 UTF-8' | "${sudo[@]}" tee -a /etc/locale.gen >/dev/null
    "${sudo[@]}" locale-gen
fi
