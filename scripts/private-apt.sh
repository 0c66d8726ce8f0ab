# Sourced by scripts/sysroot.sh and scripts/windows-qt.sh: apt with a state, a cache and a
# sources list of its own, so that nothing of the host's apt or dpkg changes.
#   private_apt DIR    makes DIR's folders (an empty dpkg status, no sources yet: the caller puts
#                      them in DIR/etc/sources.list.d) and sets apt_opts, the options that every
#                      apt-get of the caller takes
private_apt() {
    local dir=$1
    mkdir -p "$dir"/{state/lists/partial,cache/archives/partial,etc/sources.list.d,etc/preferences.d}
    : >"$dir/state/status"
    : >"$dir/etc/sources.list"
    apt_opts=(
        -o "Dir::State=$dir/state"
        -o "Dir::State::status=$dir/state/status"
        -o "Dir::Cache=$dir/cache"
        -o "Dir::Etc::sourcelist=$dir/etc/sources.list"
        -o "Dir::Etc::sourceparts=$dir/etc/sources.list.d"
        -o "Dir::Etc::preferencesparts=$dir/etc/preferences.d"
        -o "Debug::NoLocking=1"
        -o "APT::Sandbox::User=root"
    )
}
