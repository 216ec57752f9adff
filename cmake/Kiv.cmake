# Helpers shared by the folders' CMakeLists.

# kiv_glob(<out> <pattern>...): the files of the calling folder matching the patterns.
function(kiv_glob out)
  set(files)
  foreach(g ${ARGN})
    file(GLOB f CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${g})
    list(APPEND files ${f})
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# kiv_library(<name> DIRS <dir>... [LIBS <lib>...] [PRIVATE_LIBS <lib>...])
# A shared library from every .cpp in the given folders (relative to the
# calling folder). A library with no sources yet is an interface library.
function(kiv_library name)
  cmake_parse_arguments(K "" "" "DIRS;LIBS;PRIVATE_LIBS" ${ARGN})
  set(patterns)
  foreach(d ${K_DIRS})
    list(APPEND patterns ${d}/*.cpp ${d}/*.c)
  endforeach()
  kiv_glob(srcs ${patterns})
  if(srcs)
    add_library(${name} SHARED ${srcs})
    target_link_libraries(${name} PUBLIC ${K_LIBS} PRIVATE ${K_PRIVATE_LIBS})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${K_LIBS})
  endif()
endfunction()

# kiv_tests(<prefix> GLOB <pattern>... LIBS <lib>... [LABELS <label>...])
# One GoogleTest program per matching file, registered with CTest as
# <prefix>_<file name>. Tests find their data through KIV_TEST_DATA.
function(kiv_tests prefix)
  if(NOT KIV_TESTS)
    return()
  endif()
  cmake_parse_arguments(K "" "" "GLOB;LIBS;LABELS" ${ARGN})
  kiv_glob(files ${K_GLOB})
  foreach(f ${files})
    get_filename_component(n ${f} NAME_WE)
    set(t ${prefix}_${n})
    add_executable(${t} ${f})
    target_link_libraries(${t} PRIVATE ${K_LIBS} GTest::gtest GTest::gmock GTest::gtest_main Threads::Threads)
    target_compile_definitions(${t} PRIVATE
      KIV_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/tests/data"
      KIV_BINARY_DIR="${CMAKE_BINARY_DIR}")
    add_test(NAME ${t} COMMAND ${t})
    set_tests_properties(${t} PROPERTIES TIMEOUT 600 LABELS "${K_LABELS}")
  endforeach()
endfunction()

# kiv_fuzzers(<prefix> GLOB <pattern>... LIBS <lib>...): libFuzzer programs (KIV_FUZZ only).
function(kiv_fuzzers prefix)
  if(NOT KIV_FUZZ)
    return()
  endif()
  cmake_parse_arguments(K "" "" "GLOB;LIBS" ${ARGN})
  kiv_glob(files ${K_GLOB})
  foreach(f ${files})
    get_filename_component(n ${f} NAME_WE)
    set(t fuzz_${prefix}_${n})
    add_executable(${t} ${f})
    target_link_libraries(${t} PRIVATE ${K_LIBS})
    target_link_options(${t} PRIVATE -fsanitize=fuzzer)
    # A short smoke run from the seed corpus (fuzz/corpus/<name>/ when present).
    add_test(NAME ${t} COMMAND bash ${PROJECT_SOURCE_DIR}/cmake/fuzz-smoke.sh $<TARGET_FILE:${t}>
             ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/corpus/${n})
    set_tests_properties(${t} PROPERTIES TIMEOUT 300 LABELS fuzz)
  endforeach()
endfunction()

# kiv_benchmarks(<prefix> GLOB <pattern>... LIBS <lib>...): Google Benchmark programs (KIV_BENCH only).
function(kiv_benchmarks prefix)
  if(NOT KIV_BENCH)
    return()
  endif()
  cmake_parse_arguments(K "" "" "GLOB;LIBS" ${ARGN})
  kiv_glob(files ${K_GLOB})
  foreach(f ${files})
    get_filename_component(n ${f} NAME_WE)
    add_executable(bench_${prefix}_${n} ${f})
    target_link_libraries(bench_${prefix}_${n} PRIVATE ${K_LIBS} benchmark::benchmark benchmark::benchmark_main)
  endforeach()
endfunction()
