# One deterministic fuzz run of the scanner: cmake -DFUZZER=... -DWORK_DIR=... -DSEED_DIR=...
# -DARTIFACT_PREFIX=... -P smoke_run.cmake. The work directory is emptied first, so every run
# starts from the seed corpus alone; with the fixed seed and run count it then mutates the
# same inputs in the same order. The mutations guided by compared values are off: their
# tables are keyed by code addresses, which differ from run to run.
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
execute_process(
  COMMAND "${FUZZER}" -seed=1 -runs=30000 -reload=0 -use_cmp=0 -use_memmem=0 -timeout=10 -rss_limit_mb=2048
          -print_final_stats=1 "-artifact_prefix=${ARTIFACT_PREFIX}" "${WORK_DIR}" "${SEED_DIR}"
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the scanner fuzzer failed (${result})")
endif()
