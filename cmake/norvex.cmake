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

# norvex_fuzz(<name> SOURCES <files...> LIBS <libs...> [CORPUS <dir>])
# A libFuzzer target, built only with -DNORVEX_FUZZ=ON (clang). Registered
# with CTest under the label "fuzz": a short run over the seed corpus, if any.
# The aggregate target norvex_fuzzers builds every fuzz target.
if(NORVEX_FUZZ AND NOT TARGET norvex_fuzzers)
  add_custom_target(norvex_fuzzers)
endif()
function(norvex_fuzz name)
  if(NOT NORVEX_FUZZ)
    return()
  endif()
  cmake_parse_arguments(ARG "" "CORPUS" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  add_dependencies(norvex_fuzzers ${name})
  # A fixed seed makes every run try the same inputs in the same order.
  set(args -seed=1 -max_total_time=10 -timeout=30 -rss_limit_mb=2048 -max_len=4096)
  if(ARG_CORPUS)
    # Copy the seeds so the run never writes into the source tree.
    set(corpus ${CMAKE_CURRENT_BINARY_DIR}/${name}_corpus)
    list(JOIN args " " args_text)
    add_test(NAME ${name}
      COMMAND sh -c "rm -rf '${corpus}' && cp -r '${ARG_CORPUS}' '${corpus}' && '$<TARGET_FILE:${name}>' ${args_text} '${corpus}'")
  else()
    add_test(NAME ${name} COMMAND ${name} ${args})
  endif()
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
