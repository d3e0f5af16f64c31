# Runs reel_probe on ARCHIVE (with ARGS, separated by commas) and expects exit code STATUS
# (1 by default) and an output that EXPECTED (a regular expression) matches.
if(NOT DEFINED STATUS)
  set(STATUS 1)
endif()
string(REPLACE "," ";" ARGS "${ARGS}")
execute_process(COMMAND ${PROBE} ${ARCHIVE} ${ARGS} RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT status EQUAL STATUS)
  message(FATAL_ERROR "reel_probe exited with ${status}, expected ${STATUS}: ${output}${errors}")
endif()
if(NOT output MATCHES "${EXPECTED}")
  message(FATAL_ERROR "unexpected output: ${output}")
endif()
