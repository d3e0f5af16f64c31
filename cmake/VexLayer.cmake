# One static library per layer; its sources are every .cpp under its folders
# (src/<name> unless FOLDERS names others). Its headers are reached through an
# include folder of its own, <build>/layers/<name>, which holds links to its
# folders only: a layer sees its own headers and those of the layers it links,
# so an include of a layer above fails to compile ("No such file"), and
# tools/layers/check_includes.py (the ctest test LayerIncludes) names the file
# and line in words.
function(vex_layer name)
  cmake_parse_arguments(ARG "" "" "FOLDERS;DEPS" ${ARGN})
  if(NOT ARG_FOLDERS)
    set(ARG_FOLDERS ${name})
  endif()
  set(include_root ${CMAKE_BINARY_DIR}/layers/${name})
  file(MAKE_DIRECTORY ${include_root})
  set(sources)
  foreach(folder ${ARG_FOLDERS})
    file(GLOB_RECURSE folder_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${folder}/*.cpp)
    list(APPEND sources ${folder_sources})
    # Made anew at each configure, so a checkout that moved is followed.
    file(REMOVE ${include_root}/${folder})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${folder} ${include_root}/${folder} SYMBOLIC)
  endforeach()
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${include_root})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    vex_compile_cost(${name} PCH std)
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${include_root})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
  # The layer table the include check reads: name, folders, the layers linked.
  set(layer_deps)
  foreach(dep ${ARG_DEPS})
    if(dep MATCHES "^[a-z0-9_]+$")
      list(APPEND layer_deps ${dep})
    endif()
  endforeach()
  string(REPLACE ";" "," folders_text "${ARG_FOLDERS}")
  string(REPLACE ";" "," deps_text "${layer_deps}")
  set_property(GLOBAL APPEND PROPERTY VEX_LAYER_TABLE "${name}:${folders_text}:${deps_text}")
endfunction()

# The seeds of the shuffled runs (below); empty for none.
set(VEX_SHUFFLE_SEEDS "1;2;3" CACHE STRING "Seeds of the test programs' shuffled runs (empty: none)")

# One test executable per layer: every .cpp under tests/<layer> (or under the
# FOLDERS of tests/ that a program of several layers gathers). The suites
# named by SPLIT run as one ctest test per case: a suite that takes half a
# minute alone would near its time limit on a loaded machine.
#
# Besides one process per suite, the program runs in one process per seed of
# VEX_SHUFFLE_SEEDS with --gtest_shuffle (ctest label "shuffled",
# <name>_shuffled_<seed>): a test that leaves state behind fails whatever
# comes after it there. SHUFFLED WHOLE (the default) runs every test at each
# seed; SHUFFLED SHARED gives each seed its own share of the tests (gtest's
# sharding: every test once, among a third of the others for three seeds),
# for the programs whose whole run costs minutes of CPU; SHUFFLED NONE leaves
# them out (a program whose tests each drive programs of their own).
function(vex_tests name)
  cmake_parse_arguments(ARG "" "SHUFFLED" "DEPS;SPLIT;FOLDERS" ${ARGN})
  # FOLDERS: the folders of tests/ (relative to it) whose sources make the
  # program, when they are not just the calling list's own folder.
  if(ARG_FOLDERS)
    set(patterns "")
    foreach(folder ${ARG_FOLDERS})
      list(APPEND patterns ${PROJECT_SOURCE_DIR}/tests/${folder}/*.cpp)
    endforeach()
  else()
    set(patterns ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${patterns})
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} vex_test_support GTest::gtest GTest::gmock GTest::gtest_main)
  vex_compile_cost(${name} PCH test)
  # A sanitizer build's executables are large; linked as position-dependent
  # code they start in about half the time (no millions of relocations to
  # apply), which matters when ctest starts one per suite.
  target_link_options(${name} PRIVATE -no-pie)
  vex_suite_tests(${name} TIMEOUT 300 SPLIT ${ARG_SPLIT})
  if(NOT ARG_SHUFFLED)
    set(ARG_SHUFFLED WHOLE)
  endif()
  if(ARG_SHUFFLED STREQUAL "NONE")
    return()
  elseif(NOT ARG_SHUFFLED MATCHES "^(WHOLE|SHARED)$")
    message(FATAL_ERROR "vex_tests(${name}): SHUFFLED is WHOLE, SHARED or NONE, not ${ARG_SHUFFLED}")
  endif()
  list(LENGTH VEX_SHUFFLE_SEEDS seed_count)
  set(share 0)
  foreach(seed IN LISTS VEX_SHUFFLE_SEEDS)
    set(test_name ${name}_shuffled_${seed})
    add_test(NAME ${test_name} COMMAND ${name} --gtest_shuffle --gtest_random_seed=${seed})
    set_tests_properties(${test_name} PROPERTIES LABELS shuffled TIMEOUT 600)
    if(ARG_SHUFFLED STREQUAL "SHARED")
      set_tests_properties(${test_name} PROPERTIES
        ENVIRONMENT "GTEST_TOTAL_SHARDS=${seed_count};GTEST_SHARD_INDEX=${share}")
    endif()
    math(EXPR share "${share} + 1")
  endforeach()
endfunction()

# Registers one ctest test per GoogleTest suite of a test executable, listed
# after each link (cmake/VexListSuites.cmake).
function(vex_suite_tests name)
  cmake_parse_arguments(ARG "" "TIMEOUT;ENVIRONMENT" "SPLIT" ${ARGN})
  string(REPLACE ";" "," split_text "${ARG_SPLIT}")
  set(suites_file "${CMAKE_CURRENT_BINARY_DIR}/${name}_suites.cmake")
  set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${name}_include.cmake")
  add_custom_command(TARGET ${name} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -D "EXE=$<TARGET_FILE:${name}>" -D "OUT=${suites_file}"
            -D "TIMEOUT=${ARG_TIMEOUT}" -D "ENVIRONMENT=${ARG_ENVIRONMENT}" -D "SPLIT=${split_text}"
            -P ${PROJECT_SOURCE_DIR}/cmake/VexListSuites.cmake
    BYPRODUCTS ${suites_file}
    VERBATIM)
  file(WRITE ${include_file}
    "if(EXISTS [==[${suites_file}]==])\n"
    "  include([==[${suites_file}]==])\n"
    "else()\n"
    "  add_test(${name}_NOT_BUILT ${name}_NOT_BUILT)\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()
