#!/usr/bin/env bash
# Installs every Debian package that building, testing and running regrese needs.
# Idempotent; runs as root or through sudo.
set -euo pipefail

packages=(
    # toolchain and test tools
    g++ clang cmake ninja-build git libgtest-dev libgmock-dev libbenchmark-dev clang-format
    # the arm64 cross build and its tests under emulation (GoogleTest built from libgtest-dev's sources)
    g++-aarch64-linux-gnu qemu-user
    # libraries
    qt6-base-dev qt6-qpa-plugins libjpeg-dev liblcms2-dev
    # fonts the layout was designed for (metric-compatible stand-ins)
    fonts-wine fonts-liberation
    # real-window tests
    xvfb xdotool imagemagick openbox x11-utils xclip
    # packaging checks
    desktop-file-utils appstream dpkg-dev file
    # reading the installed program's memo through its accessibility interface
    python3-pyatspi at-spi2-core dbus
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
"${sudo[@]}" apt-get update
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing[@]}"
