# The build's version: the project's version, followed by git's description
# of the commit when the sources are a git clone and git can read it at
# configure time. From a tarball (or a clone git refuses to read) it is the
# project's version alone.
#   TESSARON_BUILD_VERSION  "2.1" or "2.1 (git a22134c5b0e1)"
#   TESSARON_SOURCE_DATE    the commit's time in seconds since 1970, or empty
set(TESSARON_BUILD_VERSION "${PROJECT_VERSION}")
set(TESSARON_SOURCE_DATE "")
find_package(Git QUIET)
if(GIT_FOUND AND EXISTS "${PROJECT_SOURCE_DIR}/.git")
    execute_process(COMMAND "${GIT_EXECUTABLE}" describe --tags --always --abbrev=12
                    WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}"
                    RESULT_VARIABLE failed OUTPUT_VARIABLE described ERROR_QUIET
                    OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT failed AND described MATCHES "^[A-Za-z0-9._+/-]+$")
        set(TESSARON_BUILD_VERSION "${PROJECT_VERSION} (git ${described})")
        execute_process(COMMAND "${GIT_EXECUTABLE}" log -1 --format=%ct
                        WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}"
                        OUTPUT_VARIABLE TESSARON_SOURCE_DATE ERROR_QUIET
                        OUTPUT_STRIP_TRAILING_WHITESPACE)
        # A commit or a checkout writes the reflog: configure again then, so
        # the description never names an older commit.
        execute_process(COMMAND "${GIT_EXECUTABLE}" rev-parse --absolute-git-dir
                        WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}"
                        OUTPUT_VARIABLE git_dir ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
        if(git_dir AND EXISTS "${git_dir}/logs/HEAD")
            set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY
                         CMAKE_CONFIGURE_DEPENDS "${git_dir}/logs/HEAD")
        endif()
    endif()
endif()
