# The whole program as 32-bit x86 Linux (i386), with Debian's g++-i686-linux-gnu against the i386
# sysroot. long double is the x87 format here too, on a second ABI. The tests run natively on
# the x86-64 host, started by the sysroot's own loader, as the host has no 32-bit libraries; on a
# kernel built without 32-bit support (exec fails with "Exec format error") under qemu-i386.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(CMAKE_C_COMPILER i686-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER i686-linux-gnu-g++)
# doubles in SSE2 registers, rounded to 53 bits after every operation as on x86-64; on the x87 unit
# they would keep 64 bits until spilled, and the bit-exact results would depend on the register
# allocator. long double stays on the x87 unit.
set(CMAKE_C_FLAGS_INIT "-msse2 -mfpmath=sse")
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse")

include(${CMAKE_CURRENT_LIST_DIR}/Sysroot.cmake)
regrese_use_sysroot(i386 i386-linux-gnu)

execute_process(COMMAND ${regrese_sysroot}/lib/ld-linux.so.2 --version RESULT_VARIABLE regrese_loader_result
                OUTPUT_QUIET ERROR_QUIET)
if(regrese_loader_result EQUAL 0)
    set(regrese_runner ${regrese_sysroot}/lib/ld-linux.so.2 --library-path ${REGRESE_SYSROOT_LIBS})
else()
    set(regrese_runner qemu-i386 -L ${regrese_sysroot})
endif()
set(CMAKE_CROSSCOMPILING_EMULATOR
    env QT_PLUGIN_PATH=${regrese_sysroot}/usr/lib/i386-linux-gnu/qt6/plugins XDG_CACHE_HOME=${regrese_sysroot}/.cache
    ${regrese_runner})
