add_library(classchart_engine STATIC
  engine_messages.cpp
)
target_link_libraries(classchart_engine PUBLIC rtl_core)
