# Runs reel_probe on ARCHIVE and expects exit code 1 and a failure text.
execute_process(COMMAND ${PROBE} ${ARCHIVE} RESULT_VARIABLE status OUTPUT_VARIABLE output)
if(NOT status EQUAL 1)
  message(FATAL_ERROR "reel_probe exited with ${status}, expected 1")
endif()
if(NOT output STREQUAL "Expected an atlas 'atlas0', but it wasn't in the zip\n")
  message(FATAL_ERROR "unexpected output: ${output}")
endif()
