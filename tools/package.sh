#!/bin/bash
# SPDX-License-Identifier: MIT
# Sets up and makes the program's packages. Runs as the user who typed it
# (set-up asks sudo for apt alone).
#   package.sh          a Release build in build-package/ and the Debian
#                       package there: build-package/mapview_<version>_amd64.deb
#   package.sh windows  a Release build for Windows (mingw-w64) in
#                       build-windows/ and, there, the zip
#                       mapview-<version>-win64.zip (mapview.exe and images/)
#                       and the installer mapview-<version>-setup.exe (NSIS)
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/clone_owner.sh "$@"
if [ "${1:-}" = windows ]; then
  exec bash tools/package_windows.sh
fi
bash tools/setup.sh package
cmake -S . -B build-package -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr >/dev/null
cmake --build build-package -j"$(nproc)"
(cd build-package && cpack -G DEB)
