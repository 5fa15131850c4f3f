#!/bin/bash
# SPDX-License-Identifier: MIT
# Sets up, builds and runs every test: unit, end-to-end (each in an Xvfb of
# its own) and soak tests; clang-tidy; then the unit and end-to-end tests
# under AddressSanitizer and UndefinedBehaviorSanitizer, and a bounded fuzz
# run.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
jobs="$(nproc)"

echo "== build and test (g++)"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$jobs"
(cd build && ctest --output-on-failure -j"$jobs")

echo "== static checks (clang-tidy)"
ls platform/*.cpp platform/bmp/*.cpp platform/x11/*.cpp mapview/*.cpp shell/*.cpp \
  | xargs -P"$jobs" -n4 clang-tidy -p build --quiet --warnings-as-errors='*' \
    --checks='-*,bugprone-*,performance-*,-bugprone-easily-swappable-parameters,-bugprone-narrowing-conversions' 2>/dev/null

echo "== sanitizers and fuzzing (clang)"
cmake -S . -B build-check -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ \
  -DMAPVIEW_SANITIZE=ON -DMAPVIEW_FUZZ=ON -DMAPVIEW_BENCH=OFF >/dev/null
cmake --build build-check -j"$jobs"
(cd build-check && ctest --output-on-failure -j"$jobs" -L "unit|e2e|fuzz")
