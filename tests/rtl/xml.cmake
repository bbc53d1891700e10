add_executable(test_rtl_xml
  xml_document_test.cpp
  xml_reader_test.cpp
  xml_writer_test.cpp
)
target_link_libraries(test_rtl_xml PRIVATE rtl_xml test_support GTest::gtest_main)
gtest_discover_tests(test_rtl_xml DISCOVERY_MODE PRE_TEST)

# The reader with one chosen allocation failing: its own executable, since it replaces the
# program's operator new.
add_executable(test_rtl_xml_memory
  xml_reader_memory_test.cpp
  ${PROJECT_SOURCE_DIR}/tests/frontend/tree/failing_allocation.cpp
)
target_link_libraries(test_rtl_xml_memory PRIVATE rtl_xml test_support GTest::gtest_main)
gtest_discover_tests(test_rtl_xml_memory DISCOVERY_MODE PRE_TEST)
