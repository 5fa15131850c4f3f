#!/bin/bash
# SPDX-License-Identifier: MIT
# Sets up and makes the program's packages. Runs as the user who typed it
# (set-up asks sudo for apt alone).
#   package.sh          the Debian source package (debian/) and, from it,
#                       the binary package, in build-package/:
#                       mapview_<version>+deb<release>.dsc and .tar.xz,
#                       mapview_<version>+deb<release>_amd64.deb
#   package.sh windows [CMAKE_OPTION...]
#                       the Windows build (tools/windows_build.sh) and,
#                       there, the zip
#                       mapview-<version>-win64.zip (mapview.exe and images/)
#                       and the installer mapview-<version>-setup.exe (NSIS)
#   package.sh arm64    the Debian package cross-built for arm64
#                       (tools/package_arm64.sh)
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/clone_owner.sh "$@"
case "${1:-}" in
  windows) shift; exec bash tools/package_windows.sh "$@" ;;
  arm64) exec bash tools/package_arm64.sh ;;
  "") ;;
  *) echo "usage: $0 [windows [CMAKE_OPTION...]|arm64]" >&2; exit 2 ;;
esac
bash tools/setup.sh package
bash tools/debian_package.sh build-package
