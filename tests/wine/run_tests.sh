#!/bin/bash
# SPDX-License-Identifier: MIT
# The Windows build's tests under Wine, in a prefix of the tests' own
# (BUILD/wine-prefix), which wine_e2e_tests makes and runs everything in:
# the unit tests, then the end-to-end tests, which run the viewer and the
# installer in X servers of their own.
#   run_tests.sh BUILD WINDOWS_BUILD
# BUILD is the Linux build with wine_e2e_tests; WINDOWS_BUILD the Windows
# build with unit_tests.exe, whose packages tools/package.sh windows made.
set -euo pipefail
build=$(realpath "$1")
windows_build=$(realpath "$2")
MAPVIEW_WINDOWS_BUILD="$windows_build" MAPVIEW_UNDER_TEST="$windows_build/bin/mapview.exe" \
  exec "$build/bin/wine_e2e_tests" --gtest_brief=1
