# Runs at install time: Path= and Exec= name the folders of the prefix actually installed
# into (a .deb is staged under /usr, a plain `cmake --install` may use any prefix).
# Expects REGRESE_DESKTOP_IN, REGRESE_DESKTOP_OUT, REGRESE_BINDIR and REGRESE_DATADIR.
foreach(dir BINDIR DATADIR)
    if(IS_ABSOLUTE "${REGRESE_${dir}}")
        set(full_${dir} "${REGRESE_${dir}}")
    else()
        set(full_${dir} "${CMAKE_INSTALL_PREFIX}/${REGRESE_${dir}}")
    endif()
endforeach()

set(REGRESE_TEXTS_DIR "${full_DATADIR}/regrese/texts")
set(REGRESE_DESKTOP_EXEC "${full_BINDIR}/regrese")
# Exec= splits at spaces unless the argument is quoted; quoting the rarer characters
# would need two levels of escaping, so such a prefix is refused instead.
if(REGRESE_DESKTOP_EXEC MATCHES "[\"`$\\]")
    message(FATAL_ERROR "The desktop entry cannot name ${REGRESE_DESKTOP_EXEC}: choose a prefix without \" ` $ \\")
elseif(REGRESE_DESKTOP_EXEC MATCHES "[ \t]")
    set(REGRESE_DESKTOP_EXEC "\"${REGRESE_DESKTOP_EXEC}\"")
endif()

configure_file("${REGRESE_DESKTOP_IN}" "${REGRESE_DESKTOP_OUT}" @ONLY)
file(INSTALL DESTINATION "${full_DATADIR}/applications" TYPE FILE FILES "${REGRESE_DESKTOP_OUT}")
