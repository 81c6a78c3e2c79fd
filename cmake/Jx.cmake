# jx_testy(<name> SOURCES ... LIBS ...): one GoogleTest executable for a folder,
# registered with CTest as a whole, run from a temporary working folder.
function(jx_testy nazwa)
  if(NOT JX_TESTY)
    return()
  endif()
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${nazwa} ${T_SOURCES})
  target_link_libraries(${nazwa} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  add_test(NAME ${nazwa} COMMAND ${nazwa})
  set_tests_properties(${nazwa} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
