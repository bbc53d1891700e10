# One deterministic fuzz run: cmake -DFUZZER=... -DRUNS=... -DWORK_DIR=... -DSEED_DIRS=a|b
# -DARTIFACT_PREFIX=... -P smoke_run.cmake. The work directory is emptied first, so every run
# starts from the seed corpus alone; with the fixed seed and run count it then mutates the
# same inputs in the same order. The mutations guided by compared values are off: their
# tables are keyed by code addresses, which differ from run to run.
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
string(REPLACE "|" ";" seed_dirs "${SEED_DIRS}")
execute_process(
  COMMAND "${FUZZER}" -seed=1 -runs=${RUNS} -reload=0 -use_cmp=0 -use_memmem=0 -timeout=10
          -rss_limit_mb=2048 -print_final_stats=1 "-artifact_prefix=${ARTIFACT_PREFIX}"
          "${WORK_DIR}" ${seed_dirs}
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  get_filename_component(fuzzer_name "${FUZZER}" NAME)
  message(FATAL_ERROR "${fuzzer_name} failed (${result})")
endif()
