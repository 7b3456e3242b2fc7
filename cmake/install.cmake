# `cmake --install <build> --prefix DIR` lays out a portable folder that the user owns and runs
# from: the program reads and writes its data files in its own folder, so the example files, the
# icon, a menu entry and the lessons' file type (shared-mime-info) go beside it.
#
# Included twice: by the top-level CMakeLists at configure time, and by the install script, with
# VORNIK5_DESKTOP_STAGE set, to write the menu entry for the prefix actually installed to.

if(DEFINED VORNIK5_DESKTOP_STAGE)
    # A desktop entry's Exec quotes the path and escapes ", `, $ and \ inside the quotes; the
    # string rule then doubles every backslash, for Exec, Path and Icon alike. % is doubled too.
    function(vornik5_desktop_string out value)
        string(REPLACE "\\" "\\\\" value "${value}")
        set(${out} "${value}" PARENT_SCOPE)
    endfunction()
    file(REAL_PATH "${CMAKE_INSTALL_PREFIX}" prefix EXPAND_TILDE)
    set(program "${prefix}/vornik5")
    string(REGEX REPLACE "([\"`$\\\\])" "\\\\\\1" quoted "${program}")
    string(REPLACE "%" "%%" quoted "${quoted}")
    vornik5_desktop_string(VORNIK5_DESKTOP_EXEC "\"${quoted}\"")
    vornik5_desktop_string(VORNIK5_DESKTOP_PATH "${prefix}")
    vornik5_desktop_string(VORNIK5_DESKTOP_ICON "${prefix}/vornik5.png")
    configure_file("${VORNIK5_DESKTOP_TEMPLATE}" "${VORNIK5_DESKTOP_STAGE}" @ONLY)
    file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}" TYPE FILE FILES "${VORNIK5_DESKTOP_STAGE}")
    return()
endif()

# By default a folder in the user's home, never a system folder the program could not write to.
if(CMAKE_INSTALL_PREFIX_INITIALIZED_TO_DEFAULT AND DEFINED ENV{HOME})
    set(CMAKE_INSTALL_PREFIX "$ENV{HOME}/vornik5" CACHE PATH "Folder of the portable install" FORCE)
endif()

# The program links its own code statically; at run time it needs only the system's Qt 6 Widgets
# and the DejaVu fonts, so nothing else is copied.
install(TARGETS vornik5 RUNTIME DESTINATION .)
# The example data files only where the folder holds none of that name (the user's own results).
install(CODE "
    set(VORNIK5_EXAMPLES_INSTALL ON)
    set(VORNIK5_EXAMPLES \"${CMAKE_CURRENT_SOURCE_DIR}/examples\")
    include(\"${CMAKE_CURRENT_LIST_DIR}/examples.cmake\")
")
install(FILES
    ${CMAKE_CURRENT_SOURCE_DIR}/examples/README.md
    ${CMAKE_CURRENT_SOURCE_DIR}/resources/vornik5.png
    ${CMAKE_CURRENT_SOURCE_DIR}/resources/vornik5.svg
    ${CMAKE_CURRENT_SOURCE_DIR}/resources/vornik5-lesson.xml
    DESTINATION .)
install(CODE "
    set(VORNIK5_DESKTOP_TEMPLATE \"${CMAKE_CURRENT_SOURCE_DIR}/resources/vornik5.desktop.in\")
    set(VORNIK5_DESKTOP_STAGE \"${CMAKE_CURRENT_BINARY_DIR}/vornik5.desktop\")
    include(\"${CMAKE_CURRENT_LIST_FILE}\")
")

# The install test runs this very install into a temporary folder.
if(BUILD_TESTING AND TARGET test_install)
    target_compile_definitions(test_install PRIVATE
        VORNIK5_BUILD_DIR="${CMAKE_BINARY_DIR}"
        VORNIK5_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}"
        VORNIK5_CMAKE="${CMAKE_COMMAND}"
        VORNIK5_PROGRAM_DIR="$<TARGET_FILE_DIR:vornik5>")
    add_dependencies(test_install vornik5)
endif()
