add_library(frontend_parser STATIC
  pas_parser.cpp
  pparser_messages.cpp
  word_char_table.cpp
)
target_include_directories(frontend_parser PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(frontend_parser PUBLIC frontend_scanner frontend_pastree)
