#!/usr/bin/env bash
# Builds the .deb, installs it into this machine, checks the installed desktop entry and
# metainfo, starts the installed program the way the desktop entry does under its own Xvfb,
# checks the window and the introduction in the memo, closes the window and removes the
# package again, whatever happened in between.
#
#   deb_install_test.sh BUILD-DIR SOURCE-DIR
#
# Exit 77 (skipped) when not root: installing a package needs it.
set -euo pipefail

build_dir=$(realpath "$1")
source_dir=$(realpath "$2")
here=$(dirname "$(realpath "$0")")
e2e_lib=$here/../e2e/lib.sh
source "$e2e_lib"
python=/usr/bin/python3 # Debian's, which has pyatspi
texts=(uvod.txt PP.txt UP.txt OP.txt N.txt D.txt G.txt V.txt statistika.txt)

step() { echo "== $*"; }

if [ "$(id -u)" -ne 0 ]; then
    echo "SKIP: installing the .deb into the machine needs root"
    exit 77
fi
for tool in apt-get dpkg-deb cpack lintian desktop-file-validate appstreamcli Xvfb xdotool xwininfo xprop \
    import dbus-run-session "$python"; do
    command -v "$tool" >/dev/null || fail "$tool is missing (scripts/install-deps.sh installs it)"
done

work=$build_dir/packaging-test
rm -rf "$work"
mkdir -p "$work"

installed=no
cleanup() {
    local status=$?
    if [ -s "$work/program.pid" ]; then
        kill "$(cat "$work/program.pid")" 2>/dev/null || true
    fi
    stop_started
    if [ "$installed" = yes ]; then
        step "removing the package"
        DEBIAN_FRONTEND=noninteractive apt-get remove -y -o DPkg::Lock::Timeout=300 regrese >"$work/remove.log" 2>&1 ||
            { cat "$work/remove.log"; status=1; }
        if dpkg-query -W -f='${Status}' regrese 2>/dev/null | grep -q "install ok installed"; then
            echo "FAIL: regrese is still installed" >&2
            status=1
        fi
    fi
    exit $status
}
trap cleanup EXIT
trap "exit 143" TERM INT

step "building the program and the package"
cmake --build "$build_dir" --target regrese regrese_changelog --parallel 2
CMAKE_BUILD_PARALLEL_LEVEL=2 cpack --config "$build_dir/CPackConfig.cmake" -G DEB -B "$work" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log"; fail "cpack failed"; }
debs=("$work"/regrese_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "expected one regrese_*.deb in $work"
deb=${debs[0]}
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for package in libqt6widgets6 libqt6gui6 libqt6core6 libjpeg62-turbo fonts-liberation qt6-translations-l10n libc6 libstdc++6; do
    [[ ", $depends," == *", $package"[\ ,]* ]] || fail "the package does not depend on $package"
done
# The window's face is the package's own, made from wine's at build time.
[[ ", $depends," != *", fonts-wine"[\ ,]* ]] || fail "the package still depends on fonts-wine"

step "lintian"
# Any error or warning fails. The manual page comes with its own change; until
# packaging/regrese.1 exists, its absence is the one warning let through.
lintian_args=(--fail-on error,warning)
[ -f "$source_dir/packaging/regrese.1" ] || lintian_args+=(--suppress-tags no-manual-page)
lintian_status=0
lintian "${lintian_args[@]}" "$deb" >"$work/lintian.log" 2>&1 || lintian_status=$?
grep -v "running with root privileges" "$work/lintian.log" || true
[ "$lintian_status" -eq 0 ] || fail "lintian reports errors or warnings"
# The documentation Debian asks for, and the changelog compressed the same way every time.
dpkg-deb -c "$deb" >"$work/contents"
grep -q ' \./usr/share/doc/regrese/copyright$' "$work/contents" || fail "no copyright file in the package"
for file in RegreseTahoma.ttf RegreseTahoma-Bold.ttf README.fonts LGPL-2.1.txt; do
    grep -q " \./usr/share/regrese/fonts/$file\$" "$work/contents" || fail "the package lacks share/regrese/fonts/$file"
done
grep -q ' \./usr/share/doc/regrese/changelog\.gz$' "$work/contents" || fail "no changelog.gz in the package"
cmp -s <(gzip -9nc "$source_dir/packaging/changelog") "$build_dir/packaging/changelog.gz" ||
    fail "changelog.gz is not packaging/changelog compressed with gzip -9n"

step "installing $(basename "$deb")"
installed=yes # from here on the trap removes it, also after a half-done install
DEBIAN_FRONTEND=noninteractive apt-get install -y -o DPkg::Lock::Timeout=300 "$deb" >"$work/install.log" 2>&1 ||
    { cat "$work/install.log"; fail "apt-get install failed"; }

step "checking the installed files"
files=$(dpkg -L regrese)
installed_file() {
    grep -m 1 -E "$1" <<<"$files" || true
}
binary=$(installed_file '/bin/regrese$')
desktop=$(installed_file '^/usr/share/applications/.*\.desktop$')
metainfo=$(installed_file '^/usr/share/metainfo/.*\.metainfo\.xml$')
[ -x "$binary" ] || fail "no executable bin/regrese in the package"
[ -f "$desktop" ] || fail "no desktop entry in the package"
[ -f "$metainfo" ] || fail "no metainfo in the package"
desktop-file-validate "$desktop" || fail "desktop-file-validate rejects $desktop"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli rejects $metainfo"

# The desktop entry's keys, read as a launcher reads them.
entry_value() {
    awk -v key="$1" '/^\[/ { group = $0 }
        group == "[Desktop Entry]" && index($0, key "=") == 1 { print substr($0, length(key) + 2); exit }' "$desktop"
}
icon=$(entry_value Icon)
for size in 16x16 32x32; do
    [ -f "/usr/share/icons/hicolor/$size/apps/$icon.png" ] || fail "no $size icon named $icon"
done
wm_class=$(entry_value StartupWMClass)
path=$(entry_value Path)
exec_line=$(entry_value Exec)
echo "Path=$path"
echo "Exec=$exec_line"
[ -d "$path" ] || fail "Path= $path is not a folder"
for text in "${texts[@]}" $(cd "$source_dir/texts" && ls priklady/*); do
    [ -f "$path/$text" ] || fail "$text is not installed in $path"
    cmp -s "$path/$text" "$source_dir/texts/$text" || fail "$path/$text differs from texts/$text"
done
# One field code, a trailing %f for the file "Open with" passes; otherwise a plain command, quotes
# taken off.
exec_line=${exec_line//\"/}
[[ "$exec_line" == *" %f" ]] || fail "Exec= does not end in %f: $exec_line"
exec_line=${exec_line% %f}
[[ "$exec_line" != *%* ]] || fail "Exec= has other field codes: $exec_line"
[ "$(realpath "$exec_line")" = "$(realpath "$binary")" ] || fail "Exec= does not start the installed $binary"

step "starting the installed program under Xvfb"
start_work "$work"
start_display
unset QT_QPA_PLATFORM
xdotool mousemove 1020 760 # away from the window, so that no hint opens

# One D-Bus session for the program and the checks, as in a desktop session; the
# accessibility bus is up before the program starts so that it registers with it.
export -f step
export work path exec_line wm_class python here e2e_lib
dbus-run-session -- bash -c '
set -euo pipefail
source "$e2e_lib"
python=/usr/bin/python3
"$python" "$here/installed_window.py" registry
cd "$path"
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$exec_line" >"$work/program.log" 2>&1 &
app_pid=$!
echo "$app_pid" >"$work/program.pid"
finish() {
    kill "$app_pid" 2>/dev/null || true
}
trap finish EXIT

window=$(find_window "$main_title" "" --pid "$app_pid") || fail "no visible window of the program appeared"

title=$(xprop -id "$window" _NET_WM_NAME)
echo "$title"
[ "$title" = "_NET_WM_NAME(UTF8_STRING) = \"Lineární regrese\"" ] || fail "wrong window title"
# Docks and task bars tie the window to its menu entry by this class.
class=$(xprop -id "$window" WM_CLASS)
echo "$class"
[[ "$class" == *", \"$wm_class\"" ]] || fail "the window class is not StartupWMClass=$wm_class"

size=
for _ in $(seq 50); do
    read -r _ _ w h < <(geometry "$window")
    size=${w}x$h
    [ "$size" = 800x600 ] && break
    sleep 0.1
done
echo "window $size"
[ "$size" = 800x600 ] || fail "the window is $size, not 800x600"

[ "$(readlink "/proc/$app_pid/cwd")" = "$path" ] || fail "the program does not run in $path"

# Only the main window: a missing text would have opened an error box beside it.
root=$(xwininfo -root | sed -n "s/^xwininfo: Window id: \(0x[0-9a-f]*\).*/\1/p")
windows=$(xdotool search --onlyvisible --pid "$app_pid" "" 2>/dev/null | grep -vx "$((root))" || true)
if [ "$(wc -l <<<"$windows")" -ne 1 ]; then
    for w in $windows; do
        xwininfo -id "$w" | sed -n "s/^xwininfo: //p;s/^  Width: /  width /p;s/^  Height: /  height /p"
    done
    fail "the program shows more than its window"
fi

if ! "$python" "$here/installed_window.py" memo "$app_pid" "$path/uvod.txt"; then
    import -window root "$work/window.png"
    fail "the memo does not show the installed introduction (screenshot $work/window.png)"
fi
import -window root "$work/window.png"

echo "closing the window"
close_window "$window" "$app_pid"
trap - EXIT
' 2> >(grep -v "^dbus-daemon" >&2)

step "done; screenshot in $work/window.png"
