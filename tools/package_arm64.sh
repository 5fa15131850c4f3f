#!/bin/bash
# SPDX-License-Identifier: MIT
# The Debian package cross-built for arm64 from the same source package
# (tools/package.sh arm64 calls it), in build-arm64-package/:
# mapview_<version>+deb<release>_arm64.deb. Set-up adds the arm64
# architecture beside the machine's own; `setup.sh remove` takes it away.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh arm64
bash tools/debian_package.sh build-arm64-package --host-arch arm64 -b
