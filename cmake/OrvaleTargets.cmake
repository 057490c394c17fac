# Helpers shared by every CMakeLists of the tree.

# orvale_add_gtest(NAME SOURCES a.cpp b.cpp LIBS lib1 lib2 [LABELS l1 l2] [FIXTURES f1])
# One GoogleTest executable; its cases are discovered at test time.  Every test
# runs with the offscreen Qt platform, and the shared test main gives it a
# QApplication and a fresh temporary machine root (ORVALE_ROOT).  Tests
# labelled "display" need a real X display: scripts/test runs them apart,
# under xvfb-run, and the others without one.  FIXTURES names CTest fixtures
# the cases need (the install's prefix, say).
function(orvale_add_gtest name)
  if(NOT ORVALE_TESTS)
    return()
  endif()
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;LABELS;FIXTURES" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} orvale_testmain GTest::gtest GTest::gmock)
  set(labels unit)
  if(T_LABELS)
    set(labels ${T_LABELS})
  endif()
  set(fixtures "")
  if(T_FIXTURES)
    set(fixtures FIXTURES_REQUIRED "${T_FIXTURES}")
  endif()
  # A test that starts a sound server of its own runs with a /dev/shm of its
  # own (scripts/private-shm says why).
  if("orvale_jacktestserver" IN_LIST T_LIBS)
    set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR "${PROJECT_SOURCE_DIR}/scripts/private-shm")
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "ORVALE_SOURCE_DIR=${PROJECT_SOURCE_DIR}" LABELS "${labels}" ${fixtures})
endfunction()

# orvale_add_fuzzer(NAME SOURCES a.cpp LIBS lib1)
function(orvale_add_fuzzer name)
  if(NOT ORVALE_FUZZ)
    return()
  endif()
  cmake_parse_arguments(F "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${F_SOURCES})
  target_link_libraries(${name} PRIVATE ${F_LIBS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
endfunction()

# orvale_add_bench(NAME SOURCES a.cpp LIBS lib1)
function(orvale_add_bench name)
  if(NOT ORVALE_BENCH)
    return()
  endif()
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE ${B_LIBS} orvale_bench_goals benchmark::benchmark)
endfunction()
