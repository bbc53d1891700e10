add_library(rtl_dos STATIC
  dos_clock.cpp
  dos_directory.cpp
  dos_environment.cpp
  dos_files.cpp
  dos_find.cpp
  dos_names.cpp
)
target_include_directories(rtl_dos PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(rtl_dos PUBLIC rtl_core)
