# SPDX-License-Identifier: MIT
# Runs the fuzzer for SECONDS on a fresh corpus made from SEEDS.
foreach(SEED_DIR ${SEEDS})
  if(NOT IS_DIRECTORY ${SEED_DIR})
    message(FATAL_ERROR "the seed folder ${SEED_DIR} does not exist")
  endif()
endforeach()
set(CORPUS ${WORK}/corpus)
set(FINDINGS ${WORK}/fuzz-findings/)
file(REMOVE_RECURSE ${CORPUS} ${FINDINGS})
file(MAKE_DIRECTORY ${CORPUS} ${FINDINGS})
execute_process(
  COMMAND ${FUZZER} -max_total_time=${SECONDS} -rss_limit_mb=2048 -timeout=10 -max_len=65536
    -print_final_stats=1 -artifact_prefix=${FINDINGS} ${CORPUS} ${SEEDS}
  RESULT_VARIABLE RESULT)
if(NOT RESULT EQUAL 0)
  # libFuzzer writes each failing input (crash, leak, time-out, memory) as
  # an artifact; without one, the fuzzer itself did not run through.
  file(GLOB FOUND ${FINDINGS}*)
  if(FOUND)
    message(FATAL_ERROR "the fuzzer found a failing input: ${FOUND}")
  endif()
  message(FATAL_ERROR "the fuzzer stopped with ${RESULT} without a finding; see its output above")
endif()
