# Installs the build into a folder of its own and checks what a desktop
# needs of it: the program and its manual (share/tessaron/manual beside the
# folder of the executable, where the program looks), the launcher and the
# metainfo (both pass their validators), the file types, the icons in every
# size, and a manual page that names every option of --help.
# cmake -DBUILD=<build folder> -DPREFIX=<empty folder> -DID=<desktop id> -P install_layout.cmake
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${PREFIX}"
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${result}")
endif()

set(sizes 16 22 24 32 48 64 128 256)
set(expected
    bin/tessaron
    share/tessaron/manual/index.html
    share/tessaron/manual/articles.html
    share/applications/${ID}.desktop
    share/metainfo/${ID}.metainfo.xml
    share/mime/packages/${ID}.xml
    share/icons/hicolor/scalable/apps/${ID}.svg
    share/man/man1/tessaron.1.gz)
foreach(size IN LISTS sizes)
    list(APPEND expected share/icons/hicolor/${size}x${size}/apps/${ID}.png)
endforeach()
foreach(file IN LISTS expected)
    if(NOT EXISTS "${PREFIX}/${file}")
        message(FATAL_ERROR "not installed: ${file}")
    endif()
endforeach()
# Nothing else: a file installed by mistake would go into the package too.
file(GLOB_RECURSE installed RELATIVE "${PREFIX}" "${PREFIX}/*")
list(REMOVE_ITEM installed ${expected})
if(installed)
    message(FATAL_ERROR "installed but not expected: ${installed}")
endif()
# The build folder's own copy, for the program run from there.
if(NOT EXISTS "${BUILD}/share/tessaron/manual/index.html" OR
   NOT EXISTS "${BUILD}/share/tessaron/manual/articles.html")
    message(FATAL_ERROR "the build folder has no copy of the manual")
endif()

# Each PNG is as large as its folder says (width and height of its IHDR).
foreach(size IN LISTS sizes)
    file(READ "${PREFIX}/share/icons/hicolor/${size}x${size}/apps/${ID}.png" header
         LIMIT 24 HEX)
    math(EXPR hex "${size}" OUTPUT_FORMAT HEXADECIMAL)
    string(SUBSTRING "${hex}" 2 -1 hex)
    string(LENGTH "${hex}" digits)
    while(digits LESS 8)
        string(PREPEND hex 0)
        math(EXPR digits "${digits} + 1")
    endwhile()
    if(NOT header MATCHES "^89504e470d0a1a0a0000000d49484452${hex}${hex}$")
        message(FATAL_ERROR "the ${size}x${size} icon is not a ${size} x ${size} PNG: ${header}")
    endif()
endforeach()

# A tool of the check, or a clear failure when scripts/install-deps was not run.
function(tool variable name package)
    find_program(${variable} ${name})
    if(NOT ${variable})
        message(FATAL_ERROR "${name} is missing (package ${package}: run scripts/install-deps)")
    endif()
endfunction()
tool(DESKTOP_FILE_VALIDATE desktop-file-validate desktop-file-utils)
tool(APPSTREAMCLI appstreamcli appstream)
tool(UPDATE_MIME_DATABASE update-mime-database shared-mime-info)
tool(GZIP gzip gzip)

# The launcher: valid, started with the files to open, and offering every
# file type the program declares.
set(desktop "${PREFIX}/share/applications/${ID}.desktop")
execute_process(COMMAND "${DESKTOP_FILE_VALIDATE}" "${desktop}"
                RESULT_VARIABLE result OUTPUT_VARIABLE said ERROR_VARIABLE said)
# Its only hint: Science and Education are both main categories, as asked.
string(REGEX REPLACE "[^\n]*hint: value \"Science;Biology;Education;\"[^\n]*\n?" "" said "${said}")
if(NOT result EQUAL 0 OR said)
    message(FATAL_ERROR "desktop-file-validate ${desktop}:\n${said}")
endif()
file(STRINGS "${desktop}" exec REGEX "^Exec=")
if(NOT exec STREQUAL "Exec=tessaron %F")
    message(FATAL_ERROR "the launcher does not start 'tessaron %F': ${exec}")
endif()
file(READ "${desktop}" entry)
string(REGEX MATCH "\nMimeType=[^\n]*" offered "${entry}")
file(READ "${PREFIX}/share/mime/packages/${ID}.xml" types)
string(REGEX MATCHALL "<mime-type type=\"[^\"]+\"" declared "${types}")
foreach(type IN LISTS declared text/plain)
    string(REGEX REPLACE "^<mime-type type=\"|\"$" "" type "${type}")
    if(NOT offered MATCHES "[=;]${type};")
        message(FATAL_ERROR "the launcher does not offer ${type}: ${offered}")
    endif()
endforeach()

# The metainfo: valid without asking the network.
execute_process(COMMAND "${APPSTREAMCLI}" validate --no-net --explain
                        "${PREFIX}/share/metainfo/${ID}.metainfo.xml"
                RESULT_VARIABLE result OUTPUT_VARIABLE said ERROR_VARIABLE said)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "appstreamcli validate:\n${said}")
endif()

# The file types: shared-mime-info builds its database from them beside its own.
set(mime "${PREFIX}/mime-check/mime")
file(MAKE_DIRECTORY "${mime}/packages")
file(COPY "${PREFIX}/share/mime/packages/${ID}.xml" DESTINATION "${mime}/packages")
execute_process(COMMAND "${UPDATE_MIME_DATABASE}" "${mime}"
                RESULT_VARIABLE result OUTPUT_VARIABLE said ERROR_VARIABLE said)
if(NOT result EQUAL 0 OR said MATCHES "[Ee]rror|[Ww]arning")
    message(FATAL_ERROR "update-mime-database:\n${said}")
endif()
foreach(type IN LISTS declared)
    string(REGEX REPLACE "^<mime-type type=\"|\"$" "" type "${type}")
    if(NOT EXISTS "${mime}/${type}.xml")
        message(FATAL_ERROR "update-mime-database made nothing of ${type}")
    endif()
endforeach()

# The manual page names every option that --help prints, and the workbooks.
execute_process(COMMAND "${PREFIX}/bin/tessaron" --help
                RESULT_VARIABLE result OUTPUT_VARIABLE help ERROR_VARIABLE said)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "tessaron --help failed (${result}): ${said}")
endif()
execute_process(COMMAND "${GZIP}" -dc "${PREFIX}/share/man/man1/tessaron.1.gz"
                RESULT_VARIABLE result OUTPUT_VARIABLE page)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "the manual page is not a gzip file")
endif()
# As a reader sees it: roff's minus signs and font changes undone.
string(REPLACE "\\-" "-" page "${page}")
string(REGEX REPLACE "\\\\f[A-Z]|\\\\f\\(..|\\\\[,/]" "" page "${page}")
string(REGEX MATCHALL "(^|[ \n])--[a-z][a-z0-9-]*" options "${help}")
list(TRANSFORM options STRIP)
list(REMOVE_DUPLICATES options)
list(LENGTH options count)
if(count LESS 10)
    message(FATAL_ERROR "--help names only ${count} options: ${help}")
endif()
foreach(option IN LISTS options)
    string(REGEX REPLACE "([+?.*])" "\\\\\\1" pattern "${option}")
    if(NOT page MATCHES "(^|[^a-z-])${pattern}([^a-z0-9-]|$)")
        message(FATAL_ERROR "the manual page does not name ${option}")
    endif()
endforeach()
foreach(name TsrProperties TsrArrangements)
    if(NOT page MATCHES "${name}")
        message(FATAL_ERROR "the manual page does not name the workbook ${name}")
    endif()
endforeach()

file(REMOVE_RECURSE "${PREFIX}")
