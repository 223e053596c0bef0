# Writes the manual page from its template and the game's own --help, so that the two cannot
# disagree. Run with -DEXE=<drainfall> -DTEMPLATE=<drainfall.6.in> -DOUT=<drainfall.6>
# -DVERSION=<x.y> -DDATE=<yyyy-mm-dd>.

execute_process(COMMAND "${EXE}" --help OUTPUT_VARIABLE help RESULT_VARIABLE rc
                ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${EXE} --help failed (${rc}): ${err}")
endif()

# Text as roff reads it: backslashes and dashes escaped, and never a request at a line's start.
function(roff_escape out text)
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "-" "\\-" text "${text}")
  string(REGEX REPLACE "^([.'])" "\\\\&\\1" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

string(REPLACE "\n" ";" lines "${help}")
set(options "")
set(count 0)
set(in_options FALSE)
foreach(line IN LISTS lines)
  if(line MATCHES "^Options:")
    set(in_options TRUE)
  elseif(in_options AND line MATCHES "^  (-[^ ]+)( [^ ]+)?  +([^ ].*)$")
    # "  --frames INT      Stop after this many frames"
    roff_escape(name "${CMAKE_MATCH_1}")
    string(STRIP "${CMAKE_MATCH_2}" arg)
    roff_escape(text "${CMAKE_MATCH_3}")
    string(REPLACE "," "\\fR, \\fB" name "${name}")
    if(arg STREQUAL "")
      string(APPEND options ".TP\n\\fB${name}\\fR\n${text}\n")
    else()
      roff_escape(arg "${arg}")
      string(APPEND options ".TP\n\\fB${name}\\fR \\fI${arg}\\fR\n${text}\n")
    endif()
    math(EXPR count "${count} + 1")
  elseif(in_options AND line MATCHES "^   +([^ ].*)$")
    # a description carried on to the next line
    roff_escape(text "${CMAKE_MATCH_1}")
    string(APPEND options "${text}\n")
  elseif(in_options AND NOT line STREQUAL "")
    message(FATAL_ERROR "unexpected line in --help: '${line}'")
  endif()
endforeach()
if(count LESS 2)
  message(FATAL_ERROR "no options found in the output of ${EXE} --help:\n${help}")
endif()
string(REGEX REPLACE "\n$" "" OPTIONS "${options}")

file(READ "${TEMPLATE}" page)
string(CONFIGURE "${page}" page @ONLY)
file(WRITE "${OUT}.tmp" "${page}")
file(COPY_FILE "${OUT}.tmp" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.tmp")
