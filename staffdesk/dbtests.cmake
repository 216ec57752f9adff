# kiv_db_tests(<library>): the tests of the library's folders that talk to a
# database (tests/test_db_*.cpp) also run against the PostgreSQL server of
# the "postgres" fixture (platform/CMakeLists.txt).
function(kiv_db_tests lib)
  if(NOT KIV_TESTS)
    return()
  endif()
  file(GLOB_RECURSE files CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*/tests/test_db_*.cpp)
  foreach(f ${files})
    get_filename_component(n ${f} NAME_WE)
    get_filename_component(d ${f} DIRECTORY)
    get_filename_component(d ${d} DIRECTORY)
    get_filename_component(folder ${d} NAME)
    if(TEST ${lib}_${folder}_${n})
      set_tests_properties(${lib}_${folder}_${n} PROPERTIES FIXTURES_REQUIRED postgres)
    endif()
  endforeach()
endfunction()
