#!/bin/bash
# SPDX-License-Identifier: MIT
# Runs the named tests of a GoogleTest program, and fails unless every one
# of them ran and passed: GoogleTest passes a filter that matches nothing
# ("0 tests ran"), so a renamed test would otherwise be checked by no one.
# Usage: run_selected_tests.sh PROGRAM TEST...
set -euo pipefail
program=$1
shift
filter=$(IFS=:; echo "$*")
output=$(mktemp)
trap 'rm -f "$output"' EXIT
status=0
"$program" --gtest_filter="$filter" 2>&1 | tee "$output" || status=$?
ran=$(sed -n 's/^\[==========\] \([0-9][0-9]*\) tests\{0,1\} from .* ran\..*/\1/p' "$output" | tail -1)
if [ "${ran:-0}" != "$#" ]; then
  echo "run_selected_tests: ${ran:-0} of the $# tests named ran" >&2
  exit 1
fi
exit "$status"
