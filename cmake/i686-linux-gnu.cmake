# The whole program as 32-bit x86 Linux (i386), with Debian's g++-i686-linux-gnu against the i386
# sysroot. long double is the x87 format here too, on a second ABI. The tests run natively on
# the x86-64 host, started by the sysroot's own loader, as the host has no 32-bit libraries.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(CMAKE_C_COMPILER i686-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER i686-linux-gnu-g++)

include(${CMAKE_CURRENT_LIST_DIR}/Sysroot.cmake)
regrese_use_sysroot(i386 i386-linux-gnu)

set(CMAKE_CROSSCOMPILING_EMULATOR
    env QT_PLUGIN_PATH=${regrese_sysroot}/usr/lib/i386-linux-gnu/qt6/plugins
    ${regrese_sysroot}/lib/ld-linux.so.2 --library-path ${REGRESE_SYSROOT_LIBS})
