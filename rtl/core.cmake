add_library(rtl_core STATIC
  exceptions.cpp
  program.cpp
  format.cpp
  resource_string.cpp
  mo_catalogue.cpp
  regular_file.cpp
  text_file.cpp
  dos_errors.cpp
  dos_path.cpp
  directory_listings.cpp
  string_list.cpp
)
target_include_directories(rtl_core PUBLIC ${PROJECT_SOURCE_DIR})
