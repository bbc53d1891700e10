add_library(purgo_lib STATIC
  purgo_console.cpp
  purgo_exit.cpp
  purgo_main.cpp
  purgo_messages.cpp
  purgo_options.cpp
  purgo_settings.cpp
  purgo_wait.cpp
  purgo_walk.cpp
)
target_include_directories(purgo_lib PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(purgo_lib PUBLIC rtl_dos rtl_core)

add_executable(purgo main.cpp)
target_link_libraries(purgo PRIVATE purgo_lib)
set_target_properties(purgo PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
