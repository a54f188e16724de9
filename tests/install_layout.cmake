# Installs the build into a folder of its own and checks that the manual
# lands where the installed program looks for it: share/tessaron/manual
# beside the folder of the executable.
# cmake -DBUILD=<build folder> -DPREFIX=<empty folder> -P install_layout.cmake
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${PREFIX}"
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${result}")
endif()
foreach(file bin/tessaron share/tessaron/manual/index.html)
    if(NOT EXISTS "${PREFIX}/${file}")
        message(FATAL_ERROR "not installed: ${file}")
    endif()
endforeach()
# The build folder's own copy, for the program run from there.
if(NOT EXISTS "${BUILD}/share/tessaron/manual/index.html")
    message(FATAL_ERROR "the build folder has no copy of the manual")
endif()
file(REMOVE_RECURSE "${PREFIX}")
