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

# Batched (unity) compilation. The files of a library, or of a folder's
# tests, are compiled a few at a time as one translation unit, which parses
# the common headers (Qt, the C++ library, GoogleTest) once per batch instead
# of once per file. cmake/kiv-groups.py picks the batches so that no file
# defines at file scope a name another file of its batch uses (helpers of
# the same name, overloads that would win elsewhere), and checks at every
# build that this still holds: when an edit breaks it, the build stops and
# the next one configures again and regroups.
find_program(KIV_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)
find_program(KIV_PYTHON python3)
set(KIV_GROUPS_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/kiv-groups.py)
set(KIV_REGROUP_STAMP ${CMAKE_BINARY_DIR}/kiv-regroup.stamp)
if(NOT EXISTS ${KIV_REGROUP_STAMP})
  file(TOUCH ${KIV_REGROUP_STAMP})
endif()
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${KIV_REGROUP_STAMP} ${KIV_GROUPS_SCRIPT})

# _kiv_group_line(<line> <program var> <batch var> <file var>): the parts of
# one "<program> <batch> <file>" line of _kiv_groups.
macro(_kiv_group_line line p b f)
  string(REPLACE " " ";" _kiv_parts "${line}")
  list(GET _kiv_parts 0 ${p})
  list(GET _kiv_parts 1 ${b})
  list(GET _kiv_parts 2 ${f})
endmacro()

# _kiv_groups(<out> [PROGRAMS] FILES <file>...): "<program> <batch> <file>"
# for every file (program always 0 without PROGRAMS, batch always its own
# without KIV_UNITY).
function(_kiv_groups out)
  cmake_parse_arguments(K "PROGRAMS" "" "FILES" ${ARGN})
  set(args)
  if(K_PROGRAMS)
    list(APPEND args --programs)
  endif()
  if(KIV_UNITY)
    list(APPEND args --batch ${KIV_UNITY_BATCH})
  else()
    list(APPEND args --batch 1)
  endif()
  execute_process(COMMAND ${KIV_PYTHON} ${KIV_GROUPS_SCRIPT} group ${args} ${K_FILES}
                  OUTPUT_VARIABLE lines RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "kiv-groups.py failed on ${K_FILES}")
  endif()
  string(STRIP "${lines}" lines)
  string(REPLACE "\n" ";" lines "${lines}")
  set(${out} ${lines} PARENT_SCOPE)
endfunction()

# _kiv_group_check(<name> <targets> [PROGRAMS] LINES <line>...): the build of
# the targets first checks that the grouping <lines> still holds, again
# whenever one of the files or a project header they include changes.
function(_kiv_group_check name targets)
  cmake_parse_arguments(K "PROGRAMS" "" "LINES" ${ARGN})
  set(args)
  set(files)
  foreach(l ${K_LINES})
    _kiv_group_line("${l}" p b f)
    list(APPEND args "${p}:${b}:${f}")
    list(APPEND files ${f})
  endforeach()
  if(K_PROGRAMS)
    list(APPEND args --programs)
  endif()
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${name}.groups)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${KIV_PYTHON} ${KIV_GROUPS_SCRIPT} check --stamp ${stamp} --depfile ${stamp}.d
            --regroup ${KIV_REGROUP_STAMP} ${args}
    DEPENDS ${files} ${KIV_GROUPS_SCRIPT} DEPFILE ${stamp}.d VERBATIM)
  add_custom_target(${name}_groups DEPENDS ${stamp})
  foreach(t ${targets})
    add_dependencies(${t} ${name}_groups)
  endforeach()
endfunction()

# _kiv_unity_on(<target> [TESTS]): the target compiled in the batches its
# files name. TESTS: a test program, whose batches hold test files: within a
# batch every file is an included one, so g++ would warn of each test fixture
# in an unnamed namespace (a class with a base or member of the unnamed
# namespace) as if a header used it.
function(_kiv_unity_on target)
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
  if("TESTS" IN_LIST ARGN AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()

# _kiv_unity(<target> <file>...): the target's files compiled in batches.
function(_kiv_unity target)
  if(NOT KIV_UNITY)
    return()
  endif()
  _kiv_groups(lines FILES ${ARGN})
  foreach(l ${lines})
    string(REPLACE " " ";" l "${l}")
    list(GET l 1 b)
    list(GET l 2 f)
    set_source_files_properties(${f} TARGET_DIRECTORY ${target} PROPERTIES UNITY_GROUP "b${b}")
  endforeach()
  _kiv_unity_on(${target})
  _kiv_group_check(${target} ${target} LINES ${lines})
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
    _kiv_unity(${name} ${srcs})
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${K_LIBS})
  endif()
endfunction()

# _kiv_add_test(<name> <file> <data dir> LIBS <lib>... [LABELS <label>...]):
# one GoogleTest program of its own registered with CTest.
function(_kiv_add_test t f data)
  cmake_parse_arguments(K "" "" "LIBS;LABELS" ${ARGN})
  _kiv_test_program(${t} "${data}" LIBS ${K_LIBS} FILES ${f})
  add_test(NAME ${t} COMMAND ${t})
  set_tests_properties(${t} PROPERTIES TIMEOUT 600 LABELS "${K_LABELS}")
  set_property(GLOBAL PROPERTY KIV_TEST_PROGRAM_${t} ${t})
endfunction()

# _kiv_test_program(<name> <data dir> LIBS <lib>... FILES <file>...): a
# GoogleTest program of the given test files (tests/kiv_test_main.cpp runs
# them all, or those of one file).
function(_kiv_test_program t data)
  cmake_parse_arguments(K "" "" "LIBS;FILES" ${ARGN})
  add_executable(${t} ${K_FILES})
  target_link_libraries(${t} PRIVATE ${K_LIBS} GTest::gtest GTest::gmock kiv_test_main Threads::Threads)
  target_compile_definitions(${t} PRIVATE
    KIV_TEST_DATA="${data}"
    KIV_BINARY_DIR="${CMAKE_BINARY_DIR}")
  if(KIV_TEST_OPT)
    target_compile_options(${t} PRIVATE ${KIV_TEST_OPT})
  endif()
endfunction()

# kiv_test_program(<out> <test>): the program that holds the CTest test <test>
# (for extra libraries or definitions a test needs).
function(kiv_test_program out test)
  get_property(p GLOBAL PROPERTY KIV_TEST_PROGRAM_${test})
  if(NOT p)
    message(FATAL_ERROR "no test ${test}")
  endif()
  set(${out} ${p} PARENT_SCOPE)
endfunction()

# _kiv_test_folder(<program> <test prefix> <data dir> FILES <file>... LIBS <lib>...
#                  [LABELS <label>...] [SEPARATE <file name>...])
# The test files of one folder as few GoogleTest programs as can safely hold
# them (normally one, <program>; see cmake/kiv-groups.py), each file still a
# CTest test of its own, <test prefix>_<file name>, that runs the tests of
# that file only. Files named in SEPARATE are programs of their own named as
# their test.
function(_kiv_test_folder program prefix data)
  cmake_parse_arguments(K "" "" "FILES;LIBS;LABELS;SEPARATE" ${ARGN})
  set(files)
  foreach(f ${K_FILES})
    get_filename_component(n ${f} NAME_WE)
    if(n IN_LIST K_SEPARATE)
      _kiv_add_test(${prefix}_${n} ${f} "${data}" LIBS ${K_LIBS} LABELS ${K_LABELS})
    else()
      list(APPEND files ${f})
    endif()
  endforeach()
  if(NOT files)
    return()
  endif()
  list(SORT files)
  _kiv_groups(lines PROGRAMS FILES ${files})
  set(programs)
  foreach(l ${lines})
    _kiv_group_line("${l}" p b f)
    if(p EQUAL 0)
      set(t ${program})
    else()
      math(EXPR n "${p} + 1")
      set(t ${program}_${n})
    endif()
    if(NOT t IN_LIST programs)
      _kiv_test_program(${t} "${data}" LIBS ${K_LIBS} FILES ${f})
      if(KIV_UNITY)
        _kiv_unity_on(${t} TESTS)
      endif()
      list(APPEND programs ${t})
    else()
      target_sources(${t} PRIVATE ${f})
    endif()
    if(KIV_UNITY)
      set_source_files_properties(${f} TARGET_DIRECTORY ${t} PROPERTIES UNITY_GROUP "b${b}")
    endif()
    get_filename_component(n ${f} NAME_WE)
    add_test(NAME ${prefix}_${n} COMMAND ${t} --kiv_test_file=${f})
    set_tests_properties(${prefix}_${n} PROPERTIES TIMEOUT 600 LABELS "${K_LABELS}")
    set_property(GLOBAL PROPERTY KIV_TEST_PROGRAM_${prefix}_${n} ${t})
  endforeach()
  _kiv_group_check(${program} "${programs}" PROGRAMS LINES ${lines})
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

# kiv_tests(<prefix> GLOB <pattern>... LIBS <lib>... [LABELS <label>...] [SEPARATE <file name>...])
# The matching files, each registered with CTest as <prefix>_<file name>, in
# a GoogleTest program <prefix>_<kind>_tests, where <kind> is what the file
# names start with ("test": <prefix>_tests, "ui": <prefix>_uitests). Tests
# find their data through KIV_TEST_DATA.
function(kiv_tests prefix)
  if(NOT KIV_TESTS)
    return()
  endif()
  cmake_parse_arguments(K "" "" "GLOB;LIBS;LABELS;SEPARATE" ${ARGN})
  kiv_glob(files ${K_GLOB})
  if(NOT files)
    return()
  endif()
  list(GET files 0 first)
  get_filename_component(kind ${first} NAME_WE)
  string(REGEX REPLACE "_.*" "" kind "${kind}")
  _kiv_program_name(program ${prefix} ${kind})
  _kiv_test_folder(${program} ${prefix} "${CMAKE_CURRENT_SOURCE_DIR}/tests/data" FILES ${files}
                   LIBS ${K_LIBS} LABELS ${K_LABELS} SEPARATE ${K_SEPARATE})
endfunction()

# _kiv_program_name(<out> <prefix> <kind>): the test program of the files
# named <kind>_*.cpp.
function(_kiv_program_name out prefix kind)
  if(kind STREQUAL "test")
    set(${out} ${prefix}_tests PARENT_SCOPE)
  elseif(kind STREQUAL "ui")
    set(${out} ${prefix}_uitests PARENT_SCOPE)
  else()
    set(${out} ${prefix}_${kind}_tests PARENT_SCOPE)
  endif()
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
    _kiv_unity(${name} ${srcs})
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
# a CTest test named <prefix>_<folder>_<file>, in the GoogleTest program of
# its folder (<prefix>_<folder>_tests, for ui_*.cpp <prefix>_<folder>_uitests);
# it finds its data in <folder>/tests/data through KIV_TEST_DATA.
function(kiv_tree_tests prefix)
  if(NOT KIV_TESTS)
    return()
  endif()
  cmake_parse_arguments(K "" "PATTERN" "LIBS;LABELS;EXCLUDE" ${ARGN})
  if(NOT K_PATTERN)
    set(K_PATTERN "test_*.cpp")
  endif()
  _kiv_tree_dirs(dirs tests EXCLUDE ${K_EXCLUDE})
  string(REGEX REPLACE "_.*" "" kind "${K_PATTERN}")
  foreach(d ${dirs})
    _kiv_tree_prefix(p ${prefix} ${d})
    kiv_glob(files ${d}/${K_PATTERN})
    if(files)
      _kiv_program_name(program ${p} ${kind})
      _kiv_test_folder(${program} ${p} "${CMAKE_CURRENT_SOURCE_DIR}/${d}/data" FILES ${files}
                       LIBS ${K_LIBS} LABELS ${K_LABELS})
    endif()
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
      _kiv_unity(${name}_ui ${uisrcs})
    else()
      add_library(${name}_ui INTERFACE)
      target_link_libraries(${name}_ui INTERFACE ${name} platform_ui ${K_UI_LIBS})
    endif()
    kiv_tree_tests(${name} PATTERN "ui_*.cpp" LIBS ${name}_ui LABELS gui)
  endif()
endfunction()

# kiv_test_server(<fixture> <script> <folder> [NAME n] [TIMEOUT s] [ENV <var>] [TESTS <test>...])
# A private server for tests: "<script> start|stop <folder>" (a bash script
# under scripts/) runs as the fixture's set-up and clean-up (tests n_start and
# n_stop, n the fixture's name unless given), and each test named requires
# the fixture; with ENV, the test is told the folder in that variable.
function(kiv_test_server fixture script folder)
  cmake_parse_arguments(S "" "NAME;TIMEOUT;ENV" "TESTS" ${ARGN})
  if(NOT S_NAME)
    set(S_NAME ${fixture})
  endif()
  if(NOT S_TIMEOUT)
    set(S_TIMEOUT 60)
  endif()
  get_property(known GLOBAL PROPERTY KIV_TEST_SERVERS)
  if(NOT ${fixture} IN_LIST known)
    set_property(GLOBAL APPEND PROPERTY KIV_TEST_SERVERS ${fixture})
    add_test(NAME ${S_NAME}_start COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/${script} start ${folder})
    add_test(NAME ${S_NAME}_stop COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/${script} stop ${folder})
    set_tests_properties(${S_NAME}_start PROPERTIES FIXTURES_SETUP ${fixture} TIMEOUT ${S_TIMEOUT})
    set_tests_properties(${S_NAME}_stop PROPERTIES FIXTURES_CLEANUP ${fixture} TIMEOUT ${S_TIMEOUT})
  endif()
  foreach(t ${S_TESTS})
    set_tests_properties(${t} PROPERTIES FIXTURES_REQUIRED ${fixture})
    if(S_ENV)
      set_tests_properties(${t} PROPERTIES ENVIRONMENT ${S_ENV}=${folder})
    endif()
  endforeach()
endfunction()
