# Project-wide warnings and the one way a test executable is added.
include(GoogleTest)

# Where the build's extended type is the x87 unit's, the model and the fit are built a second time
# over the software type (regrese_model_soft, regrese_regression_soft), so that one benchmark run
# measures both.
set(REGRESE_SOFT_BESIDE OFF)
if(REGRESE_BUILD_BENCH AND NOT REGRESE_SOFT_EXTENDED AND CMAKE_SYSTEM_PROCESSOR MATCHES "x86_64|AMD64|i.86")
    set(REGRESE_SOFT_BESIDE ON)
endif()

# Qt, GoogleTest and Google Benchmark come in through imported targets, whose headers CMake
# includes as system headers, so these flags judge only our own code.
function(regrese_warnings Target)
    target_compile_options(${Target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion)
endfunction()

# regrese_add_test(Name SOURCES ... [LIBS ...] [LABELS ...] [ENVIRONMENT ...])
# GUI suites pass LABELS ui and get the offscreen platform.
function(regrese_add_test Name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;LABELS;ENVIRONMENT" ${ARGN})
    add_executable(${Name} ${ARG_SOURCES})
    regrese_warnings(${Name})
    target_link_libraries(${Name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
    set(env ${ARG_ENVIRONMENT})
    if("ui" IN_LIST ARG_LABELS)
        list(APPEND env QT_QPA_PLATFORM=offscreen)
    endif()
    set(props)
    if(ARG_LABELS)
        list(APPEND props LABELS "${ARG_LABELS}")
    endif()
    if(env)
        list(APPEND props ENVIRONMENT "${env}")
    endif()
    # A cross build lists the tests when ctest runs, not in every build under the emulator.
    set(mode POST_BUILD)
    if(CMAKE_CROSSCOMPILING)
        set(mode PRE_TEST)
    endif()
    gtest_discover_tests(${Name} DISCOVERY_TIMEOUT 60 DISCOVERY_MODE ${mode} PROPERTIES ${props})
endfunction()

# Fails the configuration when a target of ours compiles without regrese_warnings(), so that no
# code escapes the flags. Called once, at the end of the top-level CMakeLists.txt.
function(regrese_check_warnings Dir)
    get_property(targets DIRECTORY ${Dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
        get_target_property(type ${target} TYPE)
        if(type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
            get_target_property(options ${target} COMPILE_OPTIONS)
            if(NOT "-Wshadow" IN_LIST options)
                message(FATAL_ERROR "${target} is built without regrese_warnings()")
            endif()
        endif()
    endforeach()
    get_property(subdirs DIRECTORY ${Dir} PROPERTY SUBDIRECTORIES)
    foreach(subdir IN LISTS subdirs)
        # Third-party sources built alongside (GoogleTest in a cross build) keep their own flags.
        cmake_path(IS_PREFIX PROJECT_SOURCE_DIR "${subdir}" NORMALIZE ours)
        if(ours)
            regrese_check_warnings(${subdir})
        endif()
    endforeach()
endfunction()

# regrese_program_path(OUT PATH): a folder of the build machine as the built program names it.
# Under wine the machine's files are on drive Z:, and a path without a drive would be looked
# for on the drive of the program's working folder.
function(regrese_program_path Out Path)
    if(WIN32 AND CMAKE_HOST_UNIX)
        set(${Out} "Z:${Path}" PARENT_SCOPE)
    else()
        set(${Out} "${Path}" PARENT_SCOPE)
    endif()
endfunction()
