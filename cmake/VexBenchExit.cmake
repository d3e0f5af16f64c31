# Script mode, the ctest test of one benchmark program: runs each of its
# benchmarks briefly (a few iterations), within a memory limit, and fails
# unless the program exits 0 - a crash at exit, a benchmark that fails or
# one whose memory runs away all show here, where a timing run would only
# show them to whoever reads its output.
#
# Inputs: PROGRAM; SELECT (a ;-list of arguments that go first: bench_runner's
# --program=<Name>); ARGUMENTS (a ;-list, instead of the benchmark flags, for
# a program that is no Google Benchmark program or a narrower filter);
# LIMIT_MB (default 2048);
# SANITIZED (ON: the limit is AddressSanitizer's resident-memory limit,
# since its shadow memory needs terabytes of address space; otherwise the
# limit is on the address space).
if(NOT LIMIT_MB)
  set(LIMIT_MB 2048)
endif()
if(NOT ARGUMENTS)
  # min_time in seconds: one iteration of every benchmark, or a few of the fast ones.
  set(ARGUMENTS "--benchmark_filter=." "--benchmark_min_time=0.001")
endif()
if(SANITIZED)
  set(ENV{ASAN_OPTIONS} "$ENV{ASAN_OPTIONS}:hard_rss_limit_mb=${LIMIT_MB}")
  set(command "${PROGRAM}" ${SELECT} ${ARGUMENTS})
else()
  math(EXPR limit_kb "${LIMIT_MB} * 1024")
  set(command sh -c "ulimit -v ${limit_kb} && exec \"$0\" \"$@\"" "${PROGRAM}" ${SELECT} ${ARGUMENTS})
endif()
execute_process(
  COMMAND ${command}
  OUTPUT_VARIABLE output
  ERROR_VARIABLE output
  RESULT_VARIABLE result)
if(NOT result STREQUAL "0")
  message(FATAL_ERROR "${PROGRAM} ${SELECT} exited with ${result} (memory limit ${LIMIT_MB} MB):\n${output}")
endif()
message(STATUS "${PROGRAM} ${SELECT} exited 0")
