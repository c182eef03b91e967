# Writes one manual page with help2man from a program's --help (cmake -P; see Install.cmake).
# help2man is told the version, so programs without --version work too. With SUBCOMMANDS,
# each one's own --help becomes an entry of a COMMANDS section.
set(include_file ${INCLUDE})
if(SUBCOMMANDS)
  string(REPLACE "," ";" SUBCOMMANDS "${SUBCOMMANDS}")
  file(READ ${INCLUDE} text)
  string(APPEND text "\n[commands]\n")
  foreach(command IN LISTS SUBCOMMANDS)
    execute_process(COMMAND ${PROGRAM} ${command} --help OUTPUT_VARIABLE usage
                    RESULT_VARIABLE result OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT result EQUAL 0)
      message(FATAL_ERROR "${NAME} ${command} --help failed")
    endif()
    string(REGEX REPLACE "^usage: " "" usage "${usage}")
    string(REPLACE "\\" "\\\\" usage "${usage}")
    string(REPLACE "-" "\\-" usage "${usage}")
    string(REPLACE "\n" "\n.br\n" usage "${usage}")
    string(APPEND text ".TP\n.B ${command}\n${usage}\n")
  endforeach()
  set(include_file ${OUT}.h2m)
  file(WRITE ${include_file} "${text}")
endif()
execute_process(
  COMMAND ${HELP2MAN} --no-info --no-discard-stderr --section=6 --version-string=${VERSION}
          --include=${include_file} --output=${OUT} ${PROGRAM}
  RESULT_VARIABLE result
  ERROR_VARIABLE error)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "help2man failed for ${NAME}: ${error}")
endif()
