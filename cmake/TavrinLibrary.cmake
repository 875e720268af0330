# tavrin_library(<name> DEPS <targets...>)
# Builds src/<name>/*.cpp (tests excluded) into the static library tavrin_<name>. The directory's
# *_test.cpp files become the test binary <name>_test, so each library builds and tests on its
# own.
function(tavrin_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  if(tests)
    list(REMOVE_ITEM sources ${tests})
  endif()
  add_library(tavrin_${name} STATIC ${sources})
  target_link_libraries(tavrin_${name} PUBLIC tavrin_options ${ARG_DEPS})
  if(tests AND TAVRIN_TESTS)
    add_executable(${name}_test ${tests})
    target_link_libraries(${name}_test PRIVATE tavrin_${name} tavrin_testing GTest::gmock
                                               GTest::gtest_main)
    gtest_discover_tests(${name}_test DISCOVERY_TIMEOUT 60)
  endif()
endfunction()
