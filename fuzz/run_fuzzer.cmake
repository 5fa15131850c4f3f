# SPDX-License-Identifier: MIT
# Runs the fuzzer for SECONDS on a fresh corpus made from SEEDS.
set(CORPUS ${WORK}/corpus)
set(FINDINGS ${WORK}/fuzz-findings/)
file(REMOVE_RECURSE ${CORPUS})
file(MAKE_DIRECTORY ${CORPUS} ${FINDINGS})
execute_process(
  COMMAND ${FUZZER} -max_total_time=${SECONDS} -rss_limit_mb=2048 -timeout=10 -max_len=65536
    -print_final_stats=1 -artifact_prefix=${FINDINGS} ${CORPUS} ${SEEDS}
  RESULT_VARIABLE RESULT)
if(NOT RESULT EQUAL 0)
  message(FATAL_ERROR "the fuzzer found a failing input; see ${FINDINGS}")
endif()
