add_executable(test_frontend_pastree
  pastree_test_support.cpp
  pastree_failing_allocation.cpp
  pastree_element_test.cpp
  pastree_kind_text_test.cpp
  pastree_ownership_test.cpp
  pastree_container_test.cpp
  pastree_types_members_test.cpp
  pastree_expression_test.cpp
  pastree_statement_test.cpp
  pastree_handover_test.cpp
  pastree_deep_release_test.cpp
)
target_link_libraries(test_frontend_pastree PRIVATE frontend_pastree test_support GTest::gtest_main)
gtest_discover_tests(test_frontend_pastree DISCOVERY_MODE PRE_TEST TEST_PREFIX "pastree.")
