#!/bin/bash
# SPDX-License-Identifier: MIT
# Sets up, builds and runs every test: unit, end-to-end (each in an
# Xvfb of its own) and soak tests; clang-tidy; a Release build with its unit
# tests and without BMP Suite; the Debian packages, their checks, and a
# second build of them that must give the same bytes; the same for the
# Windows build's packages, and its tests under Wine; then the
# unit and end-to-end tests under AddressSanitizer and UndefinedBehaviorSanitizer,
# and a bounded fuzz run. Warnings are errors in every build here. Runs as
# the user who typed it (set-up asks sudo for apt alone).
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/clone_owner.sh "$@"
step() { echo "== $* ($(date +%T))"; }
step "set-up"
bash tools/setup.sh test
jobs="$(nproc)"
checked=(-DMAPVIEW_TESTS=ON -DMAPVIEW_BENCH=ON -DMAPVIEW_WERROR=ON)

step "build and test (g++, RelWithDebInfo)"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo "${checked[@]}"
cmake --build build -j"$jobs"
ctest --test-dir build --no-tests=error --output-on-failure -j"$jobs"

step "static checks (clang-tidy on every program source the build compiles)"
bash tools/clang_tidy.sh build

step "Release build, unit tests without BMP Suite (g++)"
cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release "${checked[@]}" -DMAPVIEW_BMPSUITE_DIR=
cmake --build build-release -j"$jobs"
ctest --test-dir build-release --no-tests=error --output-on-failure -j"$jobs" -L unit

step "Debian package: source and binary, their checks, and a second build that must give the same bytes"
bash tools/package.sh
bash tests/package/check_package.sh build-package
bash tests/package/check_source_package.sh build-package
bash tests/package/check_reproducible.sh debian

# MAPVIEW_TEST_WINDOWS=0 leaves the Windows part out (about 5 minutes).
if [ "${MAPVIEW_TEST_WINDOWS:-1}" != 0 ]; then
  step "Windows build (mingw-w64) with its tests, and its packages"
  bash tools/package.sh windows -DMAPVIEW_TESTS=ON -DMAPVIEW_WERROR=ON
  bash tests/package/check_reproducible.sh windows
  step "static checks (clang-tidy on every program source the Windows build compiles)"
  . tools/windows_build.sh
  bash tools/clang_tidy.sh "$WINDOWS_BUILD"

  step "Windows tests under Wine"
  bash tests/wine/run_tests.sh build
fi

step "sanitizers and fuzzing (clang)"
cmake -S . -B build-check -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ \
  -DMAPVIEW_TESTS=ON -DMAPVIEW_WERROR=ON -DMAPVIEW_SANITIZE=ON -DMAPVIEW_FUZZ=ON
cmake --build build-check -j"$jobs"
ctest --test-dir build-check --no-tests=error --output-on-failure -j"$jobs" -L "unit|e2e|fuzz"
step "done"
