#!/usr/bin/env bash
# The Windows installer under wine, as a school's IT runs it: silently per machine (/S) and per
# user (/S /CurrentUser), in a wine prefix of its own. The installed program is started as its
# Start menu entry starts it, in the entry's working folder, shows its window and reads its
# texts (no error box); the uninstaller then leaves nothing behind: no file, no entry, no key.
#   windows_install_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$(realpath "$1") source_dir=$(realpath "$2")
source "$source_dir/tests/e2e/lib.sh"
need Xvfb xdotool xwininfo import "$python"

setup=$build/regrese-1.0.0-setup-x64.exe
[ -f "$setup" ] || fail "no $setup (cmake --build --preset windows --target windows-package)"

start_work
start_display
export REGRESE_WINEPREFIX=$work/wine
# The prefix's wineserver writes the registry out when it ends: it ends before the scratch folder
# is removed.
trap 'WINEPREFIX=$REGRESE_WINEPREFIX wineserver -k 2>/dev/null; WINEPREFIX=$REGRESE_WINEPREFIX wineserver -w; stop_started; rm -rf "$work"' EXIT
wine() { "$source_dir/scripts/wine-run.sh" "$@"; }
unix_path() { # a Windows path of the prefix's drive C: as a path of this system
    local p=${1#[Cc]:}
    printf '%s' "$REGRESE_WINEPREFIX/drive_c$(printf '%s' "$p" | tr '\\' /)"
}
wait_wine() { WINEPREFIX=$REGRESE_WINEPREFIX wineserver -w; }
user=$(id -un) # the name wine gives the Windows user
shortcut_name='Lineární regrese.lnk'

wine wineboot -i >/dev/null 2>&1
wait_wine
before=$(cd "$REGRESE_WINEPREFIX" && find drive_c -print | sort)

for mode in AllUsers CurrentUser; do
    echo "-- /S /$mode"
    if [ $mode = AllUsers ]; then
        folder='C:\Program Files\regrese'
        menu='C:\ProgramData\Microsoft\Windows\Start Menu\Programs'
        hive=HKLM
    else
        folder='C:\users\'"$user"'\AppData\Local\Programs\regrese'
        menu='C:\users\'"$user"'\AppData\Roaming\Microsoft\Windows\Start Menu\Programs'
        hive=HKCU
    fi
    wine "$setup" /S /$mode
    wait_wine
    installed=$(unix_path "$folder")
    for f in regrese.exe regrese-cli.exe uninstall.exe qt.conf uvod.txt statistika.txt Qt6Widgets.dll \
        platforms/qwindows.dll platforms/qoffscreen.dll fonts/RegreseTahoma.ttf translations/qtbase_cs.qm \
        licenses/regrese-LICENSE.txt priklady/05-cars.csv priklady/05-cars.txt; do
        [ -f "$installed/$f" ] || fail "$mode: $folder\\$f is not installed"
    done
    link=$(unix_path "$menu")/$shortcut_name
    [ -f "$link" ] || fail "$mode: no Start menu entry $menu\\$shortcut_name"
    working=$("$python" "$source_dir/tests/packaging/lnk_working_folder.py" "$link")
    echo "shortcut's working folder: $working"
    [ "${working,,}" = "${folder,,}" ] || fail "$mode: the shortcut starts in \"$working\", not in \"$folder\""
    key='Software\Microsoft\Windows\CurrentVersion\Uninstall\regrese'
    # reg prints in the console's code page: the name is matched as the window's title is.
    wine reg query "$hive\\$key" /v DisplayName 2>/dev/null | tr -d '\r' | LC_ALL=C grep -aq 'DisplayName.*Line.*rn.* regrese$' ||
        fail "$mode: no \"Lineární regrese\" in $hive\\$key"

    # Started in the shortcut's working folder: the window, and no error box for a missing text.
    (cd "$(unix_path "$working")" && exec "$source_dir/scripts/wine-run.sh" "$folder\\regrese.exe") &
    app=$!
    started $app
    window=$(find_window "$main_title" $(( $(now_ms) + 60000 ))) || fail "$mode: no window titled Lineární regrese"
    sleep 1
    if find_window '^regrese$' $(( $(now_ms) + 1000 )) >/dev/null; then
        fail "$mode: an error box: the program did not find its texts"
    fi
    import -window root "$work/$mode.png"
    cp "$work/$mode.png" "$build/installed-$mode.png"
    ask_to_close "$window"
    for _ in $(seq 200); do kill -0 "$app" 2>/dev/null || break; sleep 0.05; done
    kill -0 "$app" 2>/dev/null && fail "$mode: the program did not end when its window was closed"
    wait_wine

    # Uninstalled silently, as "Aplikace a funkce" would.
    wine "$folder\\uninstall.exe" /$mode /S
    wait_wine
    [ ! -e "$installed" ] || fail "$mode: left behind: $(cd "$installed" && find . | head)"
    [ ! -e "$link" ] || fail "$mode: the Start menu entry is left behind"
    if wine reg query "$hive\\$key" >/dev/null 2>&1; then
        fail "$mode: the uninstall key is left behind"
    fi
    if wine reg query "$hive\\Software\\regrese" >/dev/null 2>&1; then
        fail "$mode: the key Software\\regrese is left behind"
    fi
done

# Only the program's own settings (the recovery file's folder) may stay, in the user's profile,
# and the user's programs folder, a folder of Windows' own (FOLDERID_UserProgramFiles) that the
# per-user installation made when it was not there yet.
after=$(cd "$REGRESE_WINEPREFIX" && find drive_c -print | sort)
left=$(comm -13 <(echo "$before") <(echo "$after") |
    grep -v -i -e '/AppData/Roaming/regrese' -e '/Temp/' -e '/AppData/Local/Programs$' || true)
[ -z "$left" ] || fail "files left behind: $left"
echo "installed, started and uninstalled cleanly"
