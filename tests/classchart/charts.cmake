add_executable(test_classchart_charts
  chart_lines.cpp
  chart_walk_test.cpp
  chart_output_test.cpp
  chart_properties_test.cpp
  chart_dot_test.cpp
  merge_saved_tree_test.cpp
)
target_link_libraries(test_classchart_charts PRIVATE classchart_charts test_class_tree GTest::gtest_main)
gtest_discover_tests(test_classchart_charts DISCOVERY_MODE PRE_TEST)
