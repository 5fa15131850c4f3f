#!/bin/bash
# SPDX-License-Identifier: MIT
# Installs the Debian package that tools/package.sh made, with apt-get as a
# user would, and runs the viewer from PATH in an X server: its window shows
# the tiles, and its application title is still "mapview". Changes the
# system it runs on: meant for a fresh root (tools/fresh-root.sh), after the
# test command has built the end-to-end tests. apt runs as root: through
# sudo for a user.
set -euo pipefail
cd "$(dirname "$0")/../.."
debs=(build-package/mapview_*_amd64.deb)
as_root=()
[ "$(id -u)" = 0 ] || as_root=(sudo)
echo "installed: ${as_root[*]} apt-get install ./${debs[0]}"
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "./${debs[0]}" >/dev/null
program=$(command -v mapview)
echo "installed: $program -> $(readlink -f "$program")"
MAPVIEW_UNDER_TEST=$program bash tests/support/run_selected_tests.sh build/bin/e2e_tests \
  WindowTest.OpensTheFixedWindowAndShowsTheStatusLine DragTest.ClientAreaShowsTheTilesAtTheReportedOffset
