# Included by the toolchain files of the whole-program cross builds: the target's Qt and C/C++
# libraries come from build/sysroot/<arch>, which scripts/sysroot.sh makes without touching the
# host's packages; moc, uic and rcc come from the host's Qt of the same version.
#   regrese_use_sysroot(DEBIAN_ARCH MULTIARCH_TRIPLET)
# Sets REGRESE_SYSROOT_LIBS to the sysroot's library folders, for a loader that runs the tests.
macro(regrese_use_sysroot Arch Triplet)
    get_filename_component(regrese_sysroot "${CMAKE_CURRENT_LIST_DIR}/../build/sysroot/${Arch}" ABSOLUTE)
    if(DEFINED ENV{REGRESE_SYSROOT})
        set(regrese_sysroot "$ENV{REGRESE_SYSROOT}")
    endif()
    if(NOT EXISTS "${regrese_sysroot}/.regrese-sysroot")
        message(STATUS "Making the ${Arch} sysroot (scripts/sysroot.sh ${Arch})")
        execute_process(COMMAND "${CMAKE_CURRENT_LIST_DIR}/../scripts/sysroot.sh" ${Arch} COMMAND_ERROR_IS_FATAL ANY)
    endif()

    set(CMAKE_SYSROOT "${regrese_sysroot}")
    set(CMAKE_FIND_ROOT_PATH "${regrese_sysroot}")
    set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
    set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
    set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
    set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
    set(CMAKE_LIBRARY_ARCHITECTURE ${Triplet})
    set(REGRESE_DEB_ARCHITECTURE ${Arch})
    set(CMAKE_PROJECT_INCLUDE ${CMAKE_CURRENT_LIST_DIR}/SysrootProject.cmake)

    # The host's Qt tools; its version is checked against the target's by Qt's own packages.
    set(QT_HOST_PATH /usr CACHE PATH "")
    set(QT_HOST_PATH_CMAKE_DIR /usr/lib/${CMAKE_HOST_SYSTEM_PROCESSOR}-linux-gnu/cmake CACHE PATH "")

    # pkg-config, where a package asks it, reads the target's files.
    set(ENV{PKG_CONFIG_SYSROOT_DIR} "${regrese_sysroot}")
    set(ENV{PKG_CONFIG_LIBDIR} "${regrese_sysroot}/usr/lib/${Triplet}/pkgconfig:${regrese_sysroot}/usr/share/pkgconfig")

    set(REGRESE_SYSROOT_LIBS "${regrese_sysroot}/lib/${Triplet}:${regrese_sysroot}/usr/lib/${Triplet}")
endmacro()
