# norvale_add_fuzzer(NAME SOURCE <file> TARGETS <library targets> [DEFINES <d>...] [LIBS <l>...]
#                    [INCLUDES <dir>...])
# Compiles SOURCE and every .cpp of the listed library targets with clang++ for libFuzzer
# and links them into ${CMAKE_CURRENT_BINARY_DIR}/bin/NAME, built by the target NAME. The
# main build uses g++, and libFuzzer comes with clang, so the objects are compiled apart.
function(norvale_add_fuzzer name)
  cmake_parse_arguments(FUZZ "" "SOURCE" "TARGETS;DEFINES;LIBS;INCLUDES" ${ARGN})
  set(sources "${FUZZ_SOURCE}")
  foreach(target_name ${FUZZ_TARGETS})
    get_target_property(target_sources ${target_name} SOURCES)
    get_target_property(target_dir ${target_name} SOURCE_DIR)
    foreach(source ${target_sources})
      if(source MATCHES "\\.cpp$")
        if(NOT IS_ABSOLUTE "${source}")
          set(source "${target_dir}/${source}")
        endif()
        list(APPEND sources "${source}")
      endif()
    endforeach()
  endforeach()

  set(flags -std=c++20 -g -O1 -fno-omit-frame-pointer ${NORVALE_WARNING_FLAGS}
      -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined)
  foreach(dir ${FUZZ_INCLUDES})
    list(APPEND flags "-I${dir}")
  endforeach()
  foreach(define ${FUZZ_DEFINES})
    list(APPEND flags "-D${define}")
  endforeach()
  set(objects)
  foreach(source ${sources})
    file(RELATIVE_PATH relative "${PROJECT_SOURCE_DIR}" "${source}")
    string(REPLACE "/" "_" object_name "${relative}")
    set(object "${CMAKE_CURRENT_BINARY_DIR}/${name}_objects/${object_name}.o")
    add_custom_command(
      OUTPUT "${object}"
      COMMAND ${NORVALE_CLANGXX} ${flags} -I${PROJECT_SOURCE_DIR}
              -MD -MF "${object}.d" -c "${source}" -o "${object}"
      DEPENDS "${source}"
      DEPFILE "${object}.d"
      COMMENT "Compiling ${relative} for ${name}"
      VERBATIM)
    list(APPEND objects "${object}")
  endforeach()

  set(fuzzer "${CMAKE_CURRENT_BINARY_DIR}/bin/${name}")
  add_custom_command(
    OUTPUT "${fuzzer}"
    COMMAND ${NORVALE_CLANGXX} -fsanitize=fuzzer,address,undefined ${objects} ${FUZZ_LIBS}
            -o "${fuzzer}"
    DEPENDS ${objects}
    COMMENT "Linking ${name}"
    VERBATIM)
  add_custom_target(${name} ALL DEPENDS "${fuzzer}")
endfunction()

# norvale_add_fuzz_smoke_test(NAME FUZZER <target> RUNS <n> SEEDS <dir>...)
# One deterministic run of the fuzzer as a test (smoke_run.cmake).
function(norvale_add_fuzz_smoke_test name)
  cmake_parse_arguments(SMOKE "" "FUZZER;RUNS" "SEEDS" ${ARGN})
  string(REPLACE ";" "|" seeds "${SMOKE_SEEDS}")
  add_test(NAME ${name}
           COMMAND ${CMAKE_COMMAND}
                   "-DFUZZER=${CMAKE_CURRENT_BINARY_DIR}/bin/${SMOKE_FUZZER}"
                   "-DRUNS=${SMOKE_RUNS}"
                   "-DWORK_DIR=${CMAKE_CURRENT_BINARY_DIR}/${SMOKE_FUZZER}_corpus"
                   "-DSEED_DIRS=${seeds}"
                   "-DARTIFACT_PREFIX=${CMAKE_CURRENT_BINARY_DIR}/${SMOKE_FUZZER}-"
                   -P "${CMAKE_CURRENT_SOURCE_DIR}/smoke_run.cmake")
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "ASAN_OPTIONS=detect_leaks=1" TIMEOUT 120)
endfunction()
