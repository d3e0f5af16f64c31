# Script mode, run after a test executable is linked: writes one ctest test
# per GoogleTest suite (`--gtest_filter=<Suite>.*`) into OUT, and one per
# case (`<Suite>.<Case>`) for the suites SPLIT names.
#
# One process per suite rather than per case: a sanitizer build's test
# executable takes about half a second to start, which across every case
# cost more than the tests themselves on a two-core machine. A long suite
# is split all the same, so that no entry nears its time limit.
#
# Inputs: EXE, OUT, TIMEOUT, ENVIRONMENT (a ;-free "NAME=value", may be
# empty), SPLIT (suite names, comma-separated; a parameterised suite by its
# name without prefix or index).
cmake_policy(SET CMP0057 NEW)
execute_process(
  COMMAND "${EXE}" --gtest_list_tests
  OUTPUT_VARIABLE listing
  ERROR_VARIABLE listing_errors
  RESULT_VARIABLE result
  TIMEOUT 120)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "Listing the tests of ${EXE} failed (${result}):\n${listing_errors}")
endif()

# Suite lines start in the first column ("Suite." or "Prefix/Suite/0.  # TypeParam = ...");
# case lines are indented ("  Case" or "  Case/0  # GetParam() = ...").
string(REPLACE "," ";" split_suites "${SPLIT}")
string(REPLACE ";" "," listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(script "")
set(suite "")
set(split_suite FALSE)
macro(vex_list_add test_name filter)
  string(APPEND script "add_test([==[${test_name}]==] [==[${EXE}]==] [==[--gtest_filter=${filter}]==])\n")
  if(ENVIRONMENT)
    string(APPEND script
      "set_tests_properties([==[${test_name}]==] PROPERTIES TIMEOUT ${TIMEOUT} ENVIRONMENT [==[${ENVIRONMENT}]==])\n")
  else()
    string(APPEND script "set_tests_properties([==[${test_name}]==] PROPERTIES TIMEOUT ${TIMEOUT})\n")
  endif()
endmacro()
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ #][^ ]*)\\.")
    set(suite "${CMAKE_MATCH_1}")
    # "Prefix/Suite", "Suite/0" and "Prefix/Suite/0" are split when "Suite" is named.
    set(bare_suite "${suite}")
    if(suite MATCHES "^[^/]+/([^/]+)/[0-9]+$")
      set(bare_suite "${CMAKE_MATCH_1}")
    elseif(suite MATCHES "^([^/]+)/[0-9]+$")
      set(bare_suite "${CMAKE_MATCH_1}")
    elseif(suite MATCHES "^[^/]+/([^/]+)$")
      set(bare_suite "${CMAKE_MATCH_1}")
    endif()
    if(bare_suite IN_LIST split_suites)
      set(split_suite TRUE)
    else()
      set(split_suite FALSE)
      vex_list_add("${suite}" "${suite}.*")
    endif()
  elseif(split_suite AND line MATCHES "^  ([^ #]+)")
    vex_list_add("${suite}.${CMAKE_MATCH_1}" "${suite}.${CMAKE_MATCH_1}")
  endif()
endforeach()
file(WRITE "${OUT}" "${script}")
