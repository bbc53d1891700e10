add_library(frontend_scanner STATIC
  line_reader.cpp
  file_resolver.cpp
  tokens.cpp
  pascal_scanner.cpp
  scanner_directives.cpp
  pscanner_messages.cpp
)
target_include_directories(frontend_scanner PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(frontend_scanner PUBLIC rtl_core)
