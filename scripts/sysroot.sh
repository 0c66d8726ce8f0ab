#!/usr/bin/env bash
# Builds build/sysroot/ARCH: Debian's Qt 6 and everything the program links and reads at run time,
# for another architecture, without touching the host's packages. apt runs with a state, a cache
# and a package list of its own (the host's sources, the target's architecture only); the
# downloaded .debs are unpacked with dpkg -x, which runs no maintainer script and records nothing
# in the host's dpkg database.
#   scripts/sysroot.sh ARCH      ARCH is a Debian architecture: arm64, i386, s390x
# Idempotent: a sysroot whose package list is unchanged is left as it is; a changed one is
# rebuilt from the cached .debs, downloading only what is new. Prints the sysroot's path.
set -euo pipefail
cd "$(dirname "$0")/.."

arch=${1:?usage: scripts/sysroot.sh ARCH}
case $arch in
    arm64 | i386 | s390x | armhf | ppc64el | riscv64) ;;
    *) echo "sysroot.sh: unknown architecture $arch" >&2; exit 2 ;;
esac

# What the window, its tests and the package need: Qt's libraries, headers and the offscreen
# platform; the C and C++ libraries to link against; the fonts the chart's pixels were drawn in;
# Boost's headers for the statistics, libxcb for the clipboard reader.
packages=(
    qt6-base-dev qt6-qpa-plugins libjpeg-dev libboost-dev libxcb1-dev
    libc6-dev libstdc++-12-dev
    fonts-wine fonts-liberation
)

top=$PWD/build/sysroot
root=$top/$arch
# The downloaded .debs outlive the tree: every clone on this machine shares them.
apt_dir=${REGRESE_SYSROOT_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/regrese-sysroot}/apt-$arch
stamp=$root/.regrese-sysroot
want=$(printf '%s\n' "$arch" "${packages[@]}" | sha256sum | cut -d' ' -f1)

if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$want" ]; then
    echo "$root"
    exit 0
fi

source scripts/private-apt.sh
private_apt "$apt_dir"
mkdir -p "$apt_dir/none"
# The host's sources (deb822 or one-line), nothing else of its configuration.
for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] && cp "$f" "$apt_dir/etc/sources.list.d/"
done
opts=(
    "${apt_opts[@]}"
    -o "APT::Architecture=$arch"
    -o "APT::Architectures::=$arch"
    -o "APT::Install-Recommends=0"
)
lists_stamp=$apt_dir/state/lists/.updated
if [ ! -f "$lists_stamp" ]; then
    apt-get "${opts[@]}" -qq update
    touch "$lists_stamp"
fi
apt-get "${opts[@]}" -qq -y --download-only install "${packages[@]}" >/dev/null

# Only the versions this resolution chose, so a cache that outlived an update unpacks no stale
# copy beside the new one. (apt names only what is not in its archives folder: an empty one.)
mapfile -t debs < <(apt-get "${opts[@]}" -o "Dir::Cache::archives=$apt_dir/none" -qq -y --print-uris install "${packages[@]}" |
    sed -n "s/^'[^']*' \([^ ]*\.deb\) .*/\1/p")
[ ${#debs[@]} -gt 0 ] || { echo "sysroot.sh: apt chose no package for $arch" >&2; exit 1; }

rm -rf "$root.new"
mkdir -p "$root.new"
for deb in "${debs[@]}"; do
    dpkg -x "$apt_dir/cache/archives/$deb" "$root.new"
done

# Links that point at absolute paths would lead out of the sysroot, into the host's files: make
# them relative to where they stand.
while IFS= read -r -d '' link; do
    target=$(readlink "$link")
    case $target in
        /*) ln -sfn "$(realpath -m --relative-to="$(dirname "$link")" "$root.new$target")" "$link" ;;
    esac
done < <(find "$root.new" -type l -print0)

printf '%s\n' "${debs[@]}" >"$root.new/.regrese-packages"
echo "$want" >"$root.new/.regrese-sysroot"
rm -rf "$root"
mv "$root.new" "$root"
echo "$root"
