#!/bin/bash
# SPDX-License-Identifier: MIT
# Sets up, builds a Release build in build-package/ and makes the Debian
# package there: build-package/mapview_<version>_amd64.deb. Runs as the
# user who typed it (set-up asks sudo for apt alone).
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/clone_owner.sh "$@"
bash tools/setup.sh package
cmake -S . -B build-package -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr >/dev/null
cmake --build build-package -j"$(nproc)"
(cd build-package && cpack -G DEB)
