# Puts the example data files Vornik_graf1.dat and Vornik_plan1.dat and the example lesson into a
# folder, each only where no file (nor link) of that name is: students fill these very files with
# their own results (and teachers edit the lesson), so neither a build nor a second install may
# replace one.
#
#   cmake -DVORNIK5_EXAMPLES=<examples folder> -DVORNIK5_EXAMPLES_TO=<folder> -P examples.cmake
# after a build, beside the program; the install script includes it with VORNIK5_EXAMPLES_INSTALL
# set, so that the files it adds are installed (and listed in the install manifest).

foreach(name Vornik_graf1.dat Vornik_plan1.dat first-lesson.v5lesson)
    if(VORNIK5_EXAMPLES_INSTALL)
        set(target "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${name}")
    else()
        set(target "${VORNIK5_EXAMPLES_TO}/${name}")
    endif()
    if(EXISTS "${target}" OR IS_SYMLINK "${target}")
        if(VORNIK5_EXAMPLES_INSTALL)
            message(STATUS "Kept (not replaced): ${target}")
        endif()
    elseif(VORNIK5_EXAMPLES_INSTALL)
        file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}" TYPE FILE FILES "${VORNIK5_EXAMPLES}/${name}")
    else()
        file(COPY_FILE "${VORNIK5_EXAMPLES}/${name}" "${target}")
    endif()
endforeach()
