#!/bin/bash
# SPDX-License-Identifier: MIT
# The viewer on arm64, on an amd64 machine: cross-built with its unit
# tests in build-arm64/, the unit tests run under qemu's user-mode
# emulation, and the arm64 viewer, under qemu, driven by the build
# machine's end-to-end tests in an Xvfb of their own: it shows its tiles,
# follows a drag and ends with exit code 0 when its window is closed; and
# the arm64 Debian package (tools/package.sh arm64), with its checks.
# Set-up adds the arm64 architecture beside the machine's own (`bash
# tools/setup.sh remove` takes it away again).
set -euo pipefail
cd "$(dirname "$0")/../.."
. tools/clone_owner.sh "$@"
step() { echo "== $* ($(date +%T))"; }
step "set-up"
bash tools/setup.sh arm64
jobs="$(nproc)"

step "arm64 build, and its unit tests under qemu"
cmake -S . -B build-arm64 -DCMAKE_TOOLCHAIN_FILE=tools/aarch64-linux-gnu.cmake -DCMAKE_BUILD_TYPE=Release \
  -DMAPVIEW_TESTS=ON -DMAPVIEW_WERROR=ON
cmake --build build-arm64 -j"$jobs"
ctest --test-dir build-arm64 --no-tests=error --output-on-failure -j"$jobs" -L unit

step "the arm64 viewer under qemu, driven by this machine's end-to-end tests"
# A build of this machine's own for the tests, apart from the developer's.
cmake -S . -B build-arm64/host -DMAPVIEW_TESTS=ON >/dev/null
cmake --build build-arm64/host -j"$jobs" --target e2e_tests
# Beside the viewer, where the tests find the tiles it shows.
under_qemu=$(pwd)/build-arm64/bin/mapview-under-qemu
printf '#!/bin/sh\nexec qemu-aarch64 %q "$@"\n' "$(pwd)/build-arm64/bin/mapview" >"$under_qemu"
chmod 755 "$under_qemu"
MAPVIEW_UNDER_TEST=$under_qemu bash tests/support/run_selected_tests.sh build-arm64/host/bin/e2e_tests \
  WindowTest.OpensTheFixedWindowAndShowsTheStatusLine WindowTest.ClosingTheWindowEndsTheProgramWithExitCodeZero \
  DragTest.LeftDragFollowsThePointerClampsAndGoesOnOutsideTheWindow DragTest.ClientAreaShowsTheTilesAtTheReportedOffset \
  MonitorsTest/MonitorsTest.WindowSitsAtTheDefinedPlaceOnThePrimaryMonitor/0

step "arm64 Debian package and its checks"
bash tools/package_arm64.sh
bash tests/package/check_package.sh build-arm64-package
step "done"
