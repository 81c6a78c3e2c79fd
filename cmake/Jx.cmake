# jx_testy(<name> [OKNA] SOURCES ... LIBS ...): one GoogleTest executable for a folder,
# registered with CTest as a whole, run from a temporary working folder. OKNA: the tests
# open windows and get the shared (offscreen) Qt application environment.
function(jx_testy nazwa)
  if(NOT JX_TESTY)
    return()
  endif()
  cmake_parse_arguments(T "OKNA" "" "SOURCES;LIBS" ${ARGN})
  # The layers' test programs (outside/, podstawy/) also run in the sanitizer build. When the
  # same run makes both builds (CI), the normal build leaves them out of its default target and
  # CTest lists them as not run here: they are compiled once, under the sanitizers, and run there.
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  set(tylko_z_sanitizerami OFF)
  if(JX_TESTY_WARSTW_Z_SANITIZERAMI AND NOT JX_SANITIZE AND folder MATCHES "^(outside|podstawy)(/|$)")
    set(tylko_z_sanitizerami ON)
    add_executable(${nazwa} EXCLUDE_FROM_ALL ${T_SOURCES})
  else()
    add_executable(${nazwa} ${T_SOURCES})
  endif()
  # The tests' own code is compiled without optimisation: it runs little, and optimising it is
  # a third of its compile time (more under the sanitizers); the code under test keeps its level.
  target_compile_options(${nazwa} PRIVATE -O0)
  # Each test holds one today from its start to its end (compiled once for all test programs).
  if(NOT TARGET jx_jeden_dzien_testu)
    add_library(jx_jeden_dzien_testu OBJECT ${PROJECT_SOURCE_DIR}/outside/runtime/tests/JedenDzienTestu.cpp)
    target_link_libraries(jx_jeden_dzien_testu PRIVATE jx_runtime GTest::gtest)
  endif()
  if(T_OKNA)
    target_sources(${nazwa} PRIVATE ${PROJECT_SOURCE_DIR}/outside/rdzen/tests/SrodowiskoQt.cpp)
    target_include_directories(${nazwa} PRIVATE ${PROJECT_SOURCE_DIR}/outside/rdzen/tests)
  endif()
  target_link_libraries(${nazwa} PRIVATE ${T_LIBS} jx_jeden_dzien_testu jx_runtime GTest::gtest GTest::gtest_main)
  add_test(NAME ${nazwa} COMMAND ${nazwa})
  # Without the disk syncs, which cost milliseconds each and change nothing a test reads (see
  # outside/funkcje/tests/BezSynchronizacji.c); the power-cut tests record real ones.
  set_tests_properties(${nazwa} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" ENVIRONMENT_MODIFICATION
    "LD_PRELOAD=path_list_prepend:$<TARGET_FILE:jx_bez_synchronizacji>;ASAN_OPTIONS=string_append::verify_asan_link_order=0")
  if(tylko_z_sanitizerami)
    set_tests_properties(${nazwa} PROPERTIES DISABLED TRUE)
  endif()
endfunction()
