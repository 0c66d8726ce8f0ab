# Cross-compiling the whole program for 64-bit ARM Linux with Debian's g++-aarch64-linux-gnu
# against the arm64 sysroot; the programs and tests run under qemu-user, which looks up every
# absolute path (the loader, libraries, Qt's plugins, fonts) in the sysroot first.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

include(${CMAKE_CURRENT_LIST_DIR}/Sysroot.cmake)
regrese_use_sysroot(arm64 aarch64-linux-gnu)

# Qt finds no plugin folder of its own under qemu: it is named. fontconfig's caches of the
# sysroot's fonts stay in the build tree, away from the host's.
set(CMAKE_CROSSCOMPILING_EMULATOR
    env QT_PLUGIN_PATH=${regrese_sysroot}/usr/lib/aarch64-linux-gnu/qt6/plugins XDG_CACHE_HOME=${regrese_sysroot}/.cache
    qemu-aarch64 -L ${regrese_sysroot})
