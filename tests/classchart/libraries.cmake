# tarvik charting the example units and the library fixtures end to end.
add_executable(test_tarvik_libraries library_charts_test.cpp tarvik_test_support.cpp)
target_link_libraries(test_tarvik_libraries PRIVATE test_support GTest::gtest_main)
target_compile_definitions(test_tarvik_libraries PRIVATE TARVIK_PATH="$<TARGET_FILE:tarvik>"
  LIBRARIES_DIR="${CMAKE_CURRENT_SOURCE_DIR}/fixtures/libraries"
  EXAMPLE_TREES_DIR="${CMAKE_CURRENT_SOURCE_DIR}/fixtures/examples"
  PROJECT_DIR="${PROJECT_SOURCE_DIR}")
add_dependencies(test_tarvik_libraries tarvik)
gtest_discover_tests(test_tarvik_libraries DISCOVERY_MODE PRE_TEST)
