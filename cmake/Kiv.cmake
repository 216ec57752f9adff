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

# _kiv_add_test(<name> <file> <data dir> LIBS <lib>... [LABELS <label>...]):
# one GoogleTest program registered with CTest.
function(_kiv_add_test t f data)
  cmake_parse_arguments(K "" "" "LIBS;LABELS" ${ARGN})
  add_executable(${t} ${f})
  target_link_libraries(${t} PRIVATE ${K_LIBS} GTest::gtest GTest::gmock GTest::gtest_main Threads::Threads)
  target_compile_definitions(${t} PRIVATE
    KIV_TEST_DATA="${data}"
    KIV_BINARY_DIR="${CMAKE_BINARY_DIR}")
  add_test(NAME ${t} COMMAND ${t})
  set_tests_properties(${t} PROPERTIES TIMEOUT 600 LABELS "${K_LABELS}")
endfunction()

# _kiv_add_fuzzer(<name> <file> <seed dir> LIBS <lib>...): one libFuzzer
# program with a short smoke run from its seeds.
function(_kiv_add_fuzzer t f seeds)
  cmake_parse_arguments(K "" "" "LIBS" ${ARGN})
  add_executable(${t} ${f})
  target_link_libraries(${t} PRIVATE ${K_LIBS})
  target_link_options(${t} PRIVATE -fsanitize=fuzzer)
  add_test(NAME ${t} COMMAND bash ${PROJECT_SOURCE_DIR}/cmake/fuzz-smoke.sh $<TARGET_FILE:${t}> ${seeds})
  set_tests_properties(${t} PROPERTIES TIMEOUT 300 LABELS fuzz)
endfunction()

# _kiv_add_benchmark(<name> <file> LIBS <lib>...): one Google Benchmark program.
function(_kiv_add_benchmark t f)
  cmake_parse_arguments(K "" "" "LIBS" ${ARGN})
  add_executable(${t} ${f})
  target_link_libraries(${t} PRIVATE ${K_LIBS} benchmark::benchmark benchmark::benchmark_main)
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
    _kiv_add_test(${prefix}_${n} ${f} "${CMAKE_CURRENT_SOURCE_DIR}/tests/data" LIBS ${K_LIBS} LABELS ${K_LABELS})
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
    # Seeds in fuzz/corpus/<name>/ when present.
    _kiv_add_fuzzer(fuzz_${prefix}_${n} ${f} ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/corpus/${n} LIBS ${K_LIBS})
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
    _kiv_add_benchmark(bench_${prefix}_${n} ${f} LIBS ${K_LIBS})
  endforeach()
endfunction()

# Libraries spread over a tree of folders, one folder per concept.
#
# kiv_tree_library(<name> [EXCLUDE <folder>...] [LIBS <lib>...] [PRIVATE_LIBS <lib>...])
# A shared library from every .cpp below the calling folder, except those in
# tests/, fuzz/, bench/, data/ and corpus/ folders and in the excluded folders
# (for example ui, which becomes a library of its own). New folders are picked
# up at the next build.
function(kiv_tree_library name)
  cmake_parse_arguments(K "" "" "EXCLUDE;LIBS;PRIVATE_LIBS" ${ARGN})
  file(GLOB_RECURSE all CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  set(srcs)
  foreach(f ${all})
    string(REPLACE "/" ";" parts "${f}")
    list(REMOVE_AT parts -1)
    set(keep TRUE)
    foreach(c ${parts})
      if(c MATCHES "^(tests|fuzz|bench|data|corpus)$" OR c IN_LIST K_EXCLUDE)
        set(keep FALSE)
      endif()
    endforeach()
    if(keep)
      list(APPEND srcs ${CMAKE_CURRENT_SOURCE_DIR}/${f})
    endif()
  endforeach()
  if(srcs)
    add_library(${name} SHARED ${srcs})
    target_link_libraries(${name} PUBLIC ${K_LIBS} PRIVATE ${K_PRIVATE_LIBS})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${K_LIBS})
  endif()
endfunction()

# _kiv_tree_dirs(<out> <kind> [EXCLUDE <folder>...]): the folders named <kind>
# (tests, fuzz, bench) below the calling folder, relative to it, outside the
# excluded folders.
function(_kiv_tree_dirs out kind)
  cmake_parse_arguments(K "" "" "EXCLUDE" ${ARGN})
  file(GLOB_RECURSE all CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  set(dirs)
  foreach(f ${all})
    get_filename_component(d "${f}" DIRECTORY)
    get_filename_component(last "${d}" NAME)
    if(last STREQUAL kind)
      string(REPLACE "/" ";" parts "${d}")
      set(keep TRUE)
      foreach(c ${parts})
        if(c IN_LIST K_EXCLUDE)
          set(keep FALSE)
        endif()
      endforeach()
      if(keep)
        list(APPEND dirs "${d}")
      endif()
    endif()
  endforeach()
  list(REMOVE_DUPLICATES dirs)
  set(${out} ${dirs} PARENT_SCOPE)
endfunction()

# _kiv_tree_prefix(<out> <prefix> <dir>): "material" + "wall/tests" -> "material_wall".
function(_kiv_tree_prefix out prefix dir)
  get_filename_component(parent "${dir}" DIRECTORY)
  if(parent)
    string(REPLACE "/" "_" p "${parent}")
    set(${out} "${prefix}_${p}" PARENT_SCOPE)
  else()
    set(${out} "${prefix}" PARENT_SCOPE)
  endif()
endfunction()

# kiv_tree_tests(<prefix> [PATTERN <glob>] LIBS <lib>... [LABELS <label>...] [EXCLUDE <folder>...])
# Every <folder>/tests/<glob> below the calling folder (default test_*.cpp) is
# a GoogleTest program named <prefix>_<folder>_<file>; it finds its data in
# <folder>/tests/data through KIV_TEST_DATA.
function(kiv_tree_tests prefix)
  if(NOT KIV_TESTS)
    return()
  endif()
  cmake_parse_arguments(K "" "PATTERN" "LIBS;LABELS;EXCLUDE" ${ARGN})
  if(NOT K_PATTERN)
    set(K_PATTERN "test_*.cpp")
  endif()
  _kiv_tree_dirs(dirs tests EXCLUDE ${K_EXCLUDE})
  foreach(d ${dirs})
    _kiv_tree_prefix(p ${prefix} ${d})
    kiv_glob(files ${d}/${K_PATTERN})
    foreach(f ${files})
      get_filename_component(n ${f} NAME_WE)
      _kiv_add_test(${p}_${n} ${f} "${CMAKE_CURRENT_SOURCE_DIR}/${d}/data" LIBS ${K_LIBS} LABELS ${K_LABELS})
    endforeach()
  endforeach()
endfunction()

# kiv_tree_fuzzers(<prefix> LIBS <lib>... [EXCLUDE <folder>...]): every
# <folder>/fuzz/*.cpp is a libFuzzer program fuzz_<prefix>_<folder>_<file>,
# smoke-run from <folder>/fuzz/corpus/<file>/ (KIV_FUZZ only).
function(kiv_tree_fuzzers prefix)
  if(NOT KIV_FUZZ)
    return()
  endif()
  cmake_parse_arguments(K "" "" "LIBS;EXCLUDE" ${ARGN})
  _kiv_tree_dirs(dirs fuzz EXCLUDE ${K_EXCLUDE})
  foreach(d ${dirs})
    _kiv_tree_prefix(p ${prefix} ${d})
    kiv_glob(files ${d}/*.cpp)
    foreach(f ${files})
      get_filename_component(n ${f} NAME_WE)
      _kiv_add_fuzzer(fuzz_${p}_${n} ${f} ${CMAKE_CURRENT_SOURCE_DIR}/${d}/corpus/${n} LIBS ${K_LIBS})
    endforeach()
  endforeach()
endfunction()

# kiv_tree_benchmarks(<prefix> LIBS <lib>... [EXCLUDE <folder>...]): every
# <folder>/bench/*.cpp is a Google Benchmark program (KIV_BENCH only).
function(kiv_tree_benchmarks prefix)
  if(NOT KIV_BENCH)
    return()
  endif()
  cmake_parse_arguments(K "" "" "LIBS;EXCLUDE" ${ARGN})
  _kiv_tree_dirs(dirs bench EXCLUDE ${K_EXCLUDE})
  foreach(d ${dirs})
    _kiv_tree_prefix(p ${prefix} ${d})
    kiv_glob(files ${d}/*.cpp)
    foreach(f ${files})
      get_filename_component(n ${f} NAME_WE)
      _kiv_add_benchmark(bench_${p}_${n} ${f} LIBS ${K_LIBS})
    endforeach()
  endforeach()
endfunction()

# kiv_tree(<name> LIBS <lib>... [PRIVATE_LIBS <lib>...] [UI_LIBS <lib>...])
# The usual shape of a deliverable folder: the headless library <name> from
# every folder but ui/; with KIV_UI its widgets as <name>_ui from ui/ (and
# folders below it); tests, fuzzers and benchmarks from every folder. Test
# files named ui_*.cpp need a display and link the ui library.
function(kiv_tree name)
  cmake_parse_arguments(K "" "" "LIBS;PRIVATE_LIBS;UI_LIBS" ${ARGN})
  kiv_tree_library(${name} EXCLUDE ui LIBS ${K_LIBS} PRIVATE_LIBS ${K_PRIVATE_LIBS})
  kiv_tree_tests(${name} LIBS ${name} EXCLUDE ui)
  kiv_tree_fuzzers(${name} LIBS ${name} EXCLUDE ui)
  kiv_tree_benchmarks(${name} LIBS ${name} EXCLUDE ui)
  if(KIV_UI)
    file(GLOB_RECURSE uisrcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/ui/*.cpp)
    list(FILTER uisrcs EXCLUDE REGEX "/(tests|fuzz|bench)/")
    if(uisrcs)
      add_library(${name}_ui SHARED ${uisrcs})
      target_link_libraries(${name}_ui PUBLIC ${name} platform_ui ${K_UI_LIBS})
      target_include_directories(${name}_ui PUBLIC ${PROJECT_SOURCE_DIR})
    else()
      add_library(${name}_ui INTERFACE)
      target_link_libraries(${name}_ui INTERFACE ${name} platform_ui ${K_UI_LIBS})
    endif()
    kiv_tree_tests(${name} PATTERN "ui_*.cpp" LIBS ${name}_ui LABELS gui)
  endif()
endfunction()
