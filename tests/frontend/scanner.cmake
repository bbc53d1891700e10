add_executable(test_frontend_scanner
  scanner_tokens_test.cpp
  scanner_literals_test.cpp
  scanner_directives_test.cpp
  scanner_include_test.cpp
  scanner_resolver_test.cpp
  scanner_test_support.cpp
)
target_link_libraries(test_frontend_scanner PRIVATE frontend_scanner test_support GTest::gtest_main)
gtest_discover_tests(test_frontend_scanner DISCOVERY_MODE PRE_TEST)

add_subdirectory(fuzz)
