# Runs a scenario that must fail: cmake -DRESCUE=<rescue> -DSCENARIO=<file> -P expect_failure.cmake
# It passes only when `rescue run SCENARIO` exits 1, writes a line starting with "FAIL at ", and
# ends its output with "N passed, M failed" where M >= 1; and no sanitizer reported an error.
cmake_minimum_required(VERSION 3.22)

if(NOT DEFINED RESCUE OR NOT DEFINED SCENARIO)
  message(FATAL_ERROR "usage: cmake -DRESCUE=<rescue> -DSCENARIO=<file> -P expect_failure.cmake")
endif()

execute_process(
  COMMAND "${RESCUE}" run "${SCENARIO}"
  RESULT_VARIABLE exit_code
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err)
# Shown by ctest --output-on-failure (and in the test log).
message("${out}")
if(err)
  message("${err}")
endif()

# The last non-empty line of a text, without its trailing blanks.
function(last_line text out)
  string(REGEX REPLACE "[ \t\r\n]+$" "" text "${text}")
  string(REGEX MATCH "[^\n]*$" line "${text}")
  string(STRIP "${line}" line)
  set(${out} "${line}" PARENT_SCOPE)
endfunction()

set(problems "")
if(NOT exit_code STREQUAL "1")
  list(APPEND problems "exit code ${exit_code}, expected 1")
endif()
if(NOT "\n${out}\n${err}" MATCHES "\nFAIL at ")
  list(APPEND problems "no line starting with \"FAIL at \"")
endif()
last_line("${out}" summary)
if(summary STREQUAL "")
  last_line("${err}" summary)
endif()
if(summary MATCHES "^([0-9]+) passed, ([0-9]+) failed$")
  if(CMAKE_MATCH_2 LESS 1)
    list(APPEND problems "the summary \"${summary}\" counts no failure")
  endif()
else()
  list(APPEND problems "the last line \"${summary}\" is not \"N passed, M failed\"")
endif()
if(err MATCHES "ERROR: (Address|Leak)Sanitizer|SUMMARY: UndefinedBehaviorSanitizer")
  list(APPEND problems "a sanitizer reported an error")
endif()

if(problems)
  list(JOIN problems "; " problems)
  message(FATAL_ERROR "${SCENARIO} was expected to fail as a scenario, but: ${problems}")
endif()
