# Runs a program and compares its standard output with a file, line for line:
#   cmake -DPROGRAM=<exe> -DARGUMENTS=<a;b;...> -DEXPECTED=<file> -P VexExpectOutput.cmake
# Fails (non-zero exit) when the program fails or the output differs.
execute_process(COMMAND ${PROGRAM} ${ARGUMENTS}
  OUTPUT_VARIABLE actual ERROR_VARIABLE errors RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} exited with ${status}:\n${errors}")
endif()
file(READ ${EXPECTED} expected)
if(NOT actual STREQUAL expected)
  message(FATAL_ERROR "output differs from ${EXPECTED}\n--- expected\n${expected}--- actual\n${actual}")
endif()
