add_executable(test_tarvik_cli tarvik_cli_test.cpp tarvik_catalogue_test.cpp tarvik_chart_test.cpp tarvik_test_support.cpp
  merge_hostile_test.cpp tarvik_program_test.cpp tarvik_word_names_test.cpp)
target_link_libraries(test_tarvik_cli PRIVATE test_support GTest::gtest_main)
target_compile_definitions(test_tarvik_cli PRIVATE TARVIK_PATH="$<TARGET_FILE:tarvik>"
  EXAMPLES_DIR="${PROJECT_SOURCE_DIR}/examples"
  PROGRAM_FIXTURES_DIR="${CMAKE_CURRENT_SOURCE_DIR}/fixtures/programs")
add_dependencies(test_tarvik_cli tarvik)
gtest_discover_tests(test_tarvik_cli DISCOVERY_MODE PRE_TEST)
