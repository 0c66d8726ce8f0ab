# The Windows program's resources: the icon made from the window's own pictures, the manifest
# (the system's version 6 common controls, the user's own rights) and the version.
#   regrese_windows_resources(TARGET...)
# windres runs as a step of its own, not as CMake's RC language, which would hand it the compiler
# warnings every target of ours carries.
find_package(Python3 REQUIRED COMPONENTS Interpreter)

function(regrese_windows_resources)
    set(dir ${CMAKE_BINARY_DIR}/packaging/windows)
    set(REGRESE_ICO ${dir}/regrese.ico)
    set(REGRESE_MANIFEST ${dir}/regrese.manifest)
    set(REGRESE_VERSION4 ${PROJECT_VERSION}.0)
    string(REPLACE "." "," REGRESE_VERSION_COMMAS ${REGRESE_VERSION4})
    set(pictures ${PROJECT_SOURCE_DIR}/assets/icon-16.png ${PROJECT_SOURCE_DIR}/assets/icon-32.png
                 ${PROJECT_SOURCE_DIR}/assets/icon-128.png)
    add_custom_command(OUTPUT ${REGRESE_ICO}
        COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/packaging/windows/make_ico.py ${REGRESE_ICO} ${pictures}
        DEPENDS ${PROJECT_SOURCE_DIR}/packaging/windows/make_ico.py ${pictures}
        COMMENT "Making the program's icon"
        VERBATIM)
    configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/regrese.manifest ${REGRESE_MANIFEST} @ONLY)
    configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/regrese.rc.in ${dir}/regrese.rc @ONLY)
    # The file is UTF-8 (the Czech captions): windres is told so.
    add_custom_command(OUTPUT ${dir}/regrese-resources.o
        COMMAND ${CMAKE_RC_COMPILER} -c 65001 -O coff -i ${dir}/regrese.rc -o ${dir}/regrese-resources.o
        DEPENDS ${dir}/regrese.rc ${REGRESE_ICO} ${REGRESE_MANIFEST}
        COMMENT "Compiling the program's Windows resources"
        VERBATIM)
    set_source_files_properties(${dir}/regrese-resources.o PROPERTIES EXTERNAL_OBJECT TRUE GENERATED TRUE)
    foreach(target IN LISTS ARGN)
        target_sources(${target} PRIVATE ${dir}/regrese-resources.o)
    endforeach()
endfunction()
