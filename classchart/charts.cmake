add_library(classchart_charts STATIC
  tarvik_messages.cpp
  class_chart_formatter.cpp
  chart_output.cpp
  text_chart_formatter.cpp
  postscript_chart.cpp
  graphviz_chart.cpp
  merge_saved_tree.cpp
)
target_include_directories(classchart_charts PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(classchart_charts PUBLIC rtl_core rtl_xml)
