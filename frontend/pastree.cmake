add_library(frontend_pastree STATIC
  pas_element.cpp
  pas_declarations.cpp
  pas_types.cpp
  pas_members.cpp
  pas_expressions.cpp
  pas_statements.cpp
  pas_tree_container.cpp
  pastree_messages.cpp
)
target_include_directories(frontend_pastree PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(frontend_pastree PUBLIC rtl_core)
