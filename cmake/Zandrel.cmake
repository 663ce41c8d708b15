# Helpers shared by the folder libraries, the tests and the benchmarks.

# zandrel_library(<name> LINKS <targets...>)
# One static library per source folder, made of the folder's own .cpp/.h files.
function(zandrel_library name)
  cmake_parse_arguments(ARG "" "" "LINKS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_LINKS})
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
endfunction()

# zandrel_tests(<prefix> LINKS <targets...>)
# Every *_test.cpp of the folder becomes its own test program, so one broken
# test file never hides the others. The folder's other .cpp files are shared
# helpers: compiled once into an object library that every program links, which
# also carries the precompiled headers the programs reuse.
function(zandrel_tests prefix)
  cmake_parse_arguments(ARG "" "" "LINKS" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  file(GLOB support CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  list(FILTER support EXCLUDE REGEX "_test\\.cpp$")
  set(common ${prefix}_testcommon)
  add_library(${common} OBJECT ${support} ${PROJECT_SOURCE_DIR}/cmake/TestCommon.cpp)
  target_link_libraries(${common} PUBLIC ${ARG_LINKS} zandrel_testsupport GTest::gtest GTest::gmock)
  set_target_properties(${common} PROPERTIES AUTOMOC ON)
  target_precompile_headers(${common} PRIVATE <gtest/gtest.h> <QByteArray> <QString> <QList> <QObject>)
  foreach(test_source IN LISTS tests)
    get_filename_component(stem ${test_source} NAME_WE)
    set(target ${prefix}_${stem})
    add_executable(${target} ${test_source})
    # Object libraries hand their objects only to the programs that name them.
    target_link_libraries(${target} PRIVATE ${common} zandrel_testsupport GTest::gtest_main)
    target_precompile_headers(${target} REUSE_FROM ${common})
    set_target_properties(${target} PROPERTIES AUTOMOC ON)
    gtest_discover_tests(${target}
      DISCOVERY_TIMEOUT 60
      PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 120)
  endforeach()
endfunction()
