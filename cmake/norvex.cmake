# norvex_test(<name> SOURCES <files...> LIBS <libs...> [LABELS <labels...>])
# Builds one GoogleTest executable and registers it with CTest under <name>.
function(norvex_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} norvex_testing GTest::gtest GTest::gmock GTest::gtest_main)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
    ENVIRONMENT "NORVEX_SOURCE_DIR=${CMAKE_SOURCE_DIR};NORVEX_BINARY_DIR=${CMAKE_BINARY_DIR}")
  if(ARG_LABELS)
    set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABELS}")
  endif()
endfunction()

# norvex_fuzz(<name> SOURCES <files...> LIBS <libs...> [CORPUS <dirs...>])
# A libFuzzer target, built only with -DNORVEX_FUZZ=ON (clang). Its seeds are
# the CORPUS directories and <build>/fuzz_seeds/<name>, which the seed writer
# of i18n/input/engine/t13n/fuzz fills at build time (norvex_fuzz_seeds).
# Registered with CTest under the label "fuzz": a short run over the seeds
# through tools/fuzz_target.sh (fixed seed, -max_len twice the largest seed).
# <build>/fuzz_targets/<name>.txt lists the binary and the seed directories
# for tools/fuzz.sh. The aggregate target norvex_fuzzers builds every fuzz
# target and the seeds.
if(NORVEX_FUZZ AND NOT TARGET norvex_fuzzers)
  add_custom_target(norvex_fuzzers)
endif()
function(norvex_fuzz name)
  if(NOT NORVEX_FUZZ)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;CORPUS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  add_dependencies(norvex_fuzzers ${name})
  set(seeds ${ARG_CORPUS} ${CMAKE_BINARY_DIR}/fuzz_seeds/${name})
  list(JOIN seeds "\n" seeds_text)
  file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/fuzz_targets/${name}.txt
    CONTENT "$<TARGET_FILE:${name}>\n${seeds_text}\n")
  # The run works on a copy of the seeds, never in the source tree.
  add_test(NAME ${name}
    COMMAND ${CMAKE_SOURCE_DIR}/tools/fuzz_target.sh $<TARGET_FILE:${name}> 10
      ${CMAKE_CURRENT_BINARY_DIR}/${name}_run ${seeds})
  set_tests_properties(${name} PROPERTIES LABELS fuzz)
endfunction()

# norvex_deferred_sources(<library> <files...>)
# Adds sources to a library that the top-level file makes once every folder
# has been read: norvex_aux (subsystem 7, whose code lies in strings/, util/
# and i18n/languages/), norvex_decoder (subsystem 5) and norvex_jni
# (subsystem 6), whose folders add code in any order. Targets may name these
# libraries before they exist.
function(norvex_deferred_sources library)
  foreach(source ${ARGN})
    get_filename_component(path ${source} ABSOLUTE)
    set_property(GLOBAL APPEND PROPERTY NORVEX_DEFERRED_SOURCES_${library} ${path})
  endforeach()
endfunction()

# norvex_benchmark(<name> SOURCES <files...> LIBS <libs...>)
# A Google Benchmark program beside the code it measures (`*_benchmark.cc`).
# Registered with CTest under the label "bench" as a smoke run: every
# benchmark once, for the shortest time, so that they keep working;
# tools/bench.sh runs them for real.
function(norvex_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark benchmark::benchmark_main)
  add_test(NAME ${name} COMMAND ${name} --benchmark_min_time=0)
  set_tests_properties(${name} PROPERTIES
    LABELS bench
    WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
    ENVIRONMENT "NORVEX_SOURCE_DIR=${CMAKE_SOURCE_DIR};NORVEX_BINARY_DIR=${CMAKE_BINARY_DIR}")
endfunction()
