# Runs right after project() in a sysroot build. ccache (CCACHE_BASEDIR) hands the compiler a
# relative --sysroot, so CMake misreads where the compiler's own headers are, and Qt's
# -isystem <sysroot>/usr/include would then come before the C++ library's headers and break
# their #include_next: name the sysroot's folders as the compiler's own.
foreach(lang C CXX)
    list(APPEND CMAKE_${lang}_IMPLICIT_INCLUDE_DIRECTORIES
         ${CMAKE_SYSROOT}/usr/include/${CMAKE_LIBRARY_ARCHITECTURE} ${CMAKE_SYSROOT}/usr/include)
endforeach()
