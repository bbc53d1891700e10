add_library(classchart_engine STATIC
  engine_messages.cpp
  link_node.cpp
  doc_node.cpp
  quillet_engine.cpp
  class_tree_name_index.cpp
  class_tree_engine.cpp
)
target_link_libraries(classchart_engine PUBLIC frontend_tree rtl_xml rtl_core)
