# Writes a man page from an executable's own --help, so the page and the help never differ.
#   cmake -DEXECUTABLE=path -DNAME=fourfold -DSECTION=6 -DVERSION=0.1.0 -DSUMMARY="..."
#         [-DEXTRA=file.troff] -DOUTPUT=fourfold.6 -P ManPage.cmake
# The help's text before "Usage:" becomes DESCRIPTION, each option of "Options:" an entry of
# OPTIONS; EXTRA, when given, is troff appended as it stands (FILES, SIGNALS, ...). The help is
# taken with HOME=~ and no XDG folders, so defaults that name the user's folders read as ~/...
# and not as the builder's home.

foreach(required EXECUTABLE NAME SECTION VERSION SUMMARY OUTPUT)
    if(NOT DEFINED ${required})
        message(FATAL_ERROR "ManPage.cmake: ${required} is not set")
    endif()
endforeach()

execute_process(
    COMMAND ${CMAKE_COMMAND} -E env --unset=XDG_CONFIG_HOME --unset=XDG_DATA_HOME HOME=~
            COLUMNS=1000 ${EXECUTABLE} --help
    OUTPUT_VARIABLE help
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "ManPage.cmake: ${EXECUTABLE} --help failed (${result})")
endif()

# Text as troff reads it: backslashes escaped, hyphens as minus signs (options are typed with
# them), and no line that starts with a control character.
function(troff_escape text out)
    string(REPLACE "\\" "\\e" text "${text}")
    string(REPLACE "-" "\\-" text "${text}")
    if(text MATCHES "^[.']")
        set(text "\\&${text}")
    endif()
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

string(TOUPPER "${NAME}" title)
troff_escape("${SUMMARY}" summary)
troff_escape("${NAME}" name)
set(page ".TH ${title} ${SECTION} \"\" \"Fourfold ${VERSION}\" \"Games\"\n")
string(APPEND page ".SH NAME\n${name} \\- ${summary}\n")
string(APPEND page ".SH SYNOPSIS\n.B ${name}\n[\\fIOPTIONS\\fR]\n.SH DESCRIPTION\n")

# The help, line by line (a CMake list would split at the help's own semicolons and brackets).
set(part description)
set(entry_open FALSE)
string(APPEND help "\n")
while(NOT help STREQUAL "")
    string(FIND "${help}" "\n" end)
    string(SUBSTRING "${help}" 0 ${end} line)
    math(EXPR next "${end} + 1")
    string(SUBSTRING "${help}" ${next} -1 help)
    if(line MATCHES "^Usage:")
        set(part usage)
    elseif(line STREQUAL "Options:")
        string(APPEND page ".SH OPTIONS\n")
        set(part options)
    elseif(part STREQUAL "description" AND NOT line STREQUAL "")
        troff_escape("${line}" text)
        string(APPEND page ".PP\n${text}\n")
    elseif(part STREQUAL "options" AND line MATCHES "^  (-[^ ].*)$")
        set(option "${CMAKE_MATCH_1}")
        set(text "")
        if(option MATCHES "^(.*[^ ])  +([^ ].*)$")
            set(option "${CMAKE_MATCH_1}")
            set(text "${CMAKE_MATCH_2}")
        endif()
        troff_escape("${option}" option)
        troff_escape("${text}" text)
        string(APPEND page ".TP\n.B ${option}\n${text}\n")
    elseif(part STREQUAL "options" AND line MATCHES "^   +([^ ].*)$")
        troff_escape("${CMAKE_MATCH_1}" text)
        string(APPEND page "${text}\n")
    endif()
endwhile()

if(DEFINED EXTRA AND NOT EXTRA STREQUAL "")
    file(READ "${EXTRA}" extra)
    string(APPEND page "${extra}")
endif()
file(WRITE "${OUTPUT}" "${page}")
