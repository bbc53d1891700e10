add_library(classchart_engine STATIC
  quillet_translation.cpp
  quillet_link_node.cpp
  quillet_doc_node.cpp
  quillet_engine.cpp
  quillet_links.cpp
  quillet_descriptions.cpp
  quillet_content_file.cpp
  order_label_list.cpp
  class_tree_name_index.cpp
  class_tree_engine.cpp
)
target_link_libraries(classchart_engine PUBLIC frontend_tree rtl_xml rtl_core)
