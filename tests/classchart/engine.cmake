add_executable(test_classchart_engine
  engine_test_support.cpp
  quillet_nodes_test.cpp
  quillet_engine_test.cpp
  quillet_links_test.cpp
  quillet_descriptions_test.cpp
  quillet_content_file_test.cpp
  quillet_translation_test.cpp
  order_label_list_test.cpp
  gathered_class_list_test.cpp
  class_tree_engine_test.cpp
  class_tree_engine_random_test.cpp
  engine_parsed_test.cpp
  engine_lookup_random_test.cpp
  engine_lifetime_test.cpp
)
target_link_libraries(test_classchart_engine PRIVATE classchart_engine classchart_charts frontend_parser test_class_tree
  GTest::gtest_main)
target_compile_definitions(test_classchart_engine PRIVATE
  ENGINE_FIXTURE_DIR="${CMAKE_CURRENT_SOURCE_DIR}/fixtures")
gtest_discover_tests(test_classchart_engine DISCOVERY_MODE PRE_TEST)
