add_executable(test_frontend_parser
  parser_core_test.cpp
  parser_hints_test.cpp
  scanner_test_support.cpp
)
target_link_libraries(test_frontend_parser PRIVATE frontend_parser test_support GTest::gtest_main)
gtest_discover_tests(test_frontend_parser DISCOVERY_MODE PRE_TEST)
