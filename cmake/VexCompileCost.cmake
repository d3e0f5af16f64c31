# Keeps a clean build cheap: most of its time is the compiler's back end on
# code that headers bring into every file (the standard library, GoogleTest,
# sanitizer instrumentation of both), so
# - unity builds compile a target's files in batches, each batch one
#   translation unit: the inline and template code shared by the batch is
#   parsed, instrumented and optimised once instead of once per file;
# - precompiled headers parse the standard and third-party headers once for
#   every target (one header for the libraries and apps, one for the tests);
# - test code compiles without optimisation: GoogleTest's macros expand into
#   large functions that the optimiser and the sanitizers make three times
#   dearer, and the checks gain nothing from speed. For the same reason test
#   code is not instrumented by the sanitizers (instrumentation alone makes
#   a test batch take 40 % longer): the code under test is, since it is in
#   the libraries, and the sanitizer runtime is linked into every program.
#   The code under test keeps the build type's optimisation. In a sanitizer
#   build the benchmarks are only compiled, never measured, so they are
#   treated as test code too.
# Batch sizes as measured (48 files of each kind, GCC 12, sanitizer build):
# library code, optimised and instrumented, is mostly its own code, so larger
# batches save little (12 -> 24 -> 48 files: 200 -> 192 -> 175 CPU-s) and
# cost memory (2 GB a batch at 48); test code, at -O0, spends most of a batch
# parsing and instantiating the same headers, so it gains (104 -> 87 -> 77).
option(VEX_UNITY_BUILD "Compile each target's sources in batches (unity build)" ON)
set(VEX_UNITY_BATCH_SIZE 24 CACHE STRING "Source files per unity batch of library and program code")
set(VEX_TEST_UNITY_BATCH_SIZE 48 CACHE STRING "Source files per unity batch of test code")
option(VEX_PRECOMPILED_HEADERS "Precompile the standard and third-party headers" ON)

set(VEX_STD_PCH ${CMAKE_CURRENT_LIST_DIR}/pch/VexStdPch.h)
set(VEX_TEST_PCH ${CMAKE_CURRENT_LIST_DIR}/pch/VexTestPch.h)

# vex_compile_cost(<target> PCH std|test|bench [NO_UNITY])
# The first target of each kind builds the precompiled header; later ones
# reuse it (all of them compile with the same flags and definitions).
function(vex_compile_cost target)
  cmake_parse_arguments(ARG "NO_UNITY" "PCH" "" ${ARGN})
  if(ARG_PCH STREQUAL "bench")
    # A benchmark is measured only in a build without sanitizers.
    get_property(test_host GLOBAL PROPERTY VEX_PCH_HOST_test)
    if(VEX_SANITIZE AND test_host)
      set(ARG_PCH test)
      # The tests' precompiled header was made with GoogleTest's definitions.
      target_link_libraries(${target} PRIVATE GTest::gtest)
    elseif(VEX_SANITIZE)
      target_compile_options(${target} PRIVATE -O0)
      set(ARG_PCH "")
    else()
      set(ARG_PCH std)
    endif()
  endif()
  if(ARG_PCH STREQUAL "test")
    target_compile_options(${target} PRIVATE -O0)
    if(VEX_SANITIZE)
      target_compile_options(${target} PRIVATE -fno-sanitize=all)
    endif()
  endif()
  if(VEX_UNITY_BUILD AND NOT ARG_NO_UNITY)
    if(ARG_PCH STREQUAL "test")
      set(batch ${VEX_TEST_UNITY_BATCH_SIZE})
    else()
      set(batch ${VEX_UNITY_BATCH_SIZE})
    endif()
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${batch})
  endif()
  if(NOT VEX_PRECOMPILED_HEADERS OR NOT ARG_PCH)
    return()
  endif()
  if(ARG_PCH STREQUAL "std")
    set(header ${VEX_STD_PCH})
  elseif(ARG_PCH STREQUAL "test")
    set(header ${VEX_TEST_PCH})
  else()
    message(FATAL_ERROR "vex_compile_cost: PCH is std, test or bench, not ${ARG_PCH}")
  endif()
  get_property(host GLOBAL PROPERTY VEX_PCH_HOST_${ARG_PCH})
  if(host)
    target_precompile_headers(${target} REUSE_FROM ${host})
  else()
    target_precompile_headers(${target} PRIVATE "$<$<COMPILE_LANGUAGE:CXX>:${header}>")
    set_property(GLOBAL PROPERTY VEX_PCH_HOST_${ARG_PCH} ${target})
  endif()
endfunction()
