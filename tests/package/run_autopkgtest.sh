#!/bin/bash
# SPDX-License-Identifier: MIT
# Runs the package's own tests (debian/tests) against the package that
# tools/package.sh made, as Debian's CI runs them: autopkgtest installs it
# (and what its tests depend on) on this machine, through sudo for a user,
# and runs the tests as that user. Changes the system it runs on: meant
# for a fresh root (tools/fresh-root.sh), after the test command or the
# arm64 check has installed the tests' packages.
set -euo pipefail
cd "$(dirname "$0")/../.."
changes=(build-package/mapview_*_amd64.changes)
out=$(mktemp -d)
as_root=() as_user=()
if [ "$(id -u)" != 0 ]; then
  as_root=(sudo)
  as_user=(--user "$(id -un)")
fi
trap '"${as_root[@]}" rm -rf "$out"' EXIT
echo "installed: ${as_root[*]} autopkgtest ${as_user[*]} ${changes[0]} -- null"
"${as_root[@]}" autopkgtest "${as_user[@]}" --output-dir "$out/results" "${changes[0]}" -- null
