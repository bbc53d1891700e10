add_library(classchart_main STATIC
  tarvik_command_line.cpp
  chart_all_inputs.cpp
  chart_input.cpp
)
target_link_libraries(classchart_main PUBLIC classchart_charts classchart_engine frontend_parser rtl_xml rtl_core)

add_executable(tarvik tarvik_main.cpp)
target_link_libraries(tarvik PRIVATE classchart_main)
