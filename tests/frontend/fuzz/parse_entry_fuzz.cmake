# The whole parse entry, through the class-tree engine, as tarvik takes one input. The units
# of the library fixtures and the program fixtures (statements of every form) are the seeds;
# the libraries' include directories are the fuzzer's.
set(libraries_dir "${PROJECT_SOURCE_DIR}/tests/classchart/fixtures/libraries")
norvale_add_fuzzer(frontend_parse_entry_fuzzer
  SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/parse_entry_fuzzer.cpp
  TARGETS frontend_parser frontend_scanner frontend_tree classchart_engine rtl_xml rtl_core
  INCLUDES ${LIBXML2_INCLUDE_DIRS}
  LIBS ${LIBXML2_LIBRARIES}
  DEFINES "FUZZ_INCLUDE_DIR=\"${CMAKE_CURRENT_SOURCE_DIR}/includes\""
          "FUZZ_LIBRARIES_DIR=\"${libraries_dir}\"")

norvale_add_fuzz_smoke_test(frontend_parse_entry_fuzz FUZZER frontend_parse_entry_fuzzer
  RUNS 1500
  SEEDS ${libraries_dir} ${PROJECT_SOURCE_DIR}/tests/classchart/fixtures/programs
        ${PROJECT_SOURCE_DIR}/examples ${CMAKE_CURRENT_SOURCE_DIR}/corpus)
