add_executable(test_rtl_dos
  dos_directory_test.cpp
  dos_environment_test.cpp
  dos_files_test.cpp
  dos_find_test.cpp
  dos_names_test.cpp
)
target_link_libraries(test_rtl_dos PRIVATE rtl_dos rtl_core test_support GTest::gtest_main)
gtest_discover_tests(test_rtl_dos DISCOVERY_MODE PRE_TEST)

# The DOS services while allocations fail, in a program of its own: it replaces operator new.
add_executable(test_rtl_dos_allocation
  descriptor_allocation_test.cpp
  ${PROJECT_SOURCE_DIR}/tests/frontend/tree/failing_allocation.cpp
)
target_link_libraries(test_rtl_dos_allocation PRIVATE rtl_dos rtl_core test_support GTest::gtest_main)
gtest_discover_tests(test_rtl_dos_allocation DISCOVERY_MODE PRE_TEST)
