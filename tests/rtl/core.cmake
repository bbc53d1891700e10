# A tiny program whose body the tests choose, to see RunProgram's report and exit codes from outside.
add_executable(rtl_program_probe program_probe.cpp)
target_link_libraries(rtl_program_probe PRIVATE rtl_core)

add_executable(test_rtl_core
  exceptions_test.cpp
  format_test.cpp
  dos_errors_test.cpp
  dos_path_test.cpp
  case_blind_lookup_test.cpp
  string_list_test.cpp
  text_file_test.cpp
  console_test.cpp
  mo_catalogue_test.cpp
  resource_string_test.cpp
  program_test.cpp
  mo_builder.cpp
)
target_link_libraries(test_rtl_core PRIVATE rtl_core test_support GTest::gtest_main)
target_compile_definitions(test_rtl_core PRIVATE PROGRAM_PROBE_PATH="$<TARGET_FILE:rtl_program_probe>")
add_dependencies(test_rtl_core rtl_program_probe)
gtest_discover_tests(test_rtl_core DISCOVERY_MODE PRE_TEST)
