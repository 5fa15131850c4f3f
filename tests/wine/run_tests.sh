#!/bin/bash
# SPDX-License-Identifier: MIT
# The Windows build's tests under Wine, in a prefix of the tests' own
# (BUILD/wine-prefix), which wine_e2e_tests makes and runs everything in:
# the unit tests, then the end-to-end tests, which run the viewer and the
# installer in X servers of their own.
#   run_tests.sh BUILD
# BUILD is the Linux build with wine_e2e_tests. The Windows build it tests
# is the one that build was configured with (MAPVIEW_WINDOWS_BUILD, the
# folder tools/windows_build.sh names by default), with unit_tests.exe and
# the packages tools/package.sh windows made; MAPVIEW_WINDOWS_BUILD in the
# environment names another.
set -euo pipefail
exec "$(realpath "${1:?usage: $0 BUILD}")/bin/wine_e2e_tests" --gtest_brief=1
