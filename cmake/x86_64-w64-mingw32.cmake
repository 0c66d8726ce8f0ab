# The whole program for 64-bit Windows with Debian's g++-mingw-w64-x86-64 (POSIX threads), against
# the Qt that scripts/windows-qt.sh builds from Debian's sources (its prefix is kept in the
# machine's cache; REGRESE_WINDOWS_QT names another). The tests run under wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

if(NOT REGRESE_WINDOWS_QT)
    if(DEFINED ENV{REGRESE_WINDOWS_QT})
        set(regrese_qt "$ENV{REGRESE_WINDOWS_QT}")
    else()
        execute_process(COMMAND ${CMAKE_CURRENT_LIST_DIR}/../scripts/windows-qt.sh
                        OUTPUT_VARIABLE regrese_qt OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    endif()
    set(REGRESE_WINDOWS_QT "${regrese_qt}" CACHE PATH "Prefix of the Qt for Windows (scripts/windows-qt.sh)")
endif()
# Checks of the compiler see the same prefix without running the script again.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES REGRESE_WINDOWS_QT)

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32 ${REGRESE_WINDOWS_QT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The host's Qt tools, of the same version as the Qt built for Windows.
set(QT_HOST_PATH /usr CACHE PATH "")
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/${CMAKE_HOST_SYSTEM_PROCESSOR}-linux-gnu/cmake CACHE PATH "")

# The compiler's runtime is linked as a DLL, the one Qt's DLLs use too, so that the program and
# Qt share one C++ runtime (one heap of operator new, one set of exception types); the program's
# folder carries it (the deploy step), and the tests find it on WINEPATH.
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libstdc++-6.dll
                OUTPUT_VARIABLE regrese_stdcxx OUTPUT_STRIP_TRAILING_WHITESPACE)
get_filename_component(REGRESE_MINGW_RUNTIME_DIR "${regrese_stdcxx}" DIRECTORY)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run.sh
    --path ${REGRESE_WINDOWS_QT}/bin --path ${REGRESE_MINGW_RUNTIME_DIR} --path /usr/x86_64-w64-mingw32/lib)
