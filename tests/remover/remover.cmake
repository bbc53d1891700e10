add_executable(test_remover
  purgo_exit_test.cpp
  purgo_host_root_test.cpp
  purgo_options_test.cpp
  purgo_protection_test.cpp
  purgo_retry_test.cpp
  purgo_search_only_test.cpp
  purgo_swap_test.cpp
  purgo_wait_test.cpp
  purgo_walk_test.cpp
)
target_link_libraries(test_remover PRIVATE purgo_lib rtl_dos rtl_core test_support GTest::gtest_main)
target_compile_definitions(test_remover PRIVATE PURGO_PATH="$<TARGET_FILE:purgo>")
target_compile_options(test_remover PRIVATE -Wno-missing-field-initializers)
add_dependencies(test_remover purgo)
gtest_discover_tests(test_remover DISCOVERY_MODE PRE_TEST)
