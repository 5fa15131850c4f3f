#!/bin/bash
# SPDX-License-Identifier: MIT
# Sets up, builds and runs the viewer on the current X display, as the user
# who typed it (set-up asks sudo for apt alone).
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/clone_owner.sh "$@"
bash tools/setup.sh run
echo "== configure and build"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target mapview
exec build/bin/mapview
