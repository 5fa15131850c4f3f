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
# autopkgtest asks apt for what the tests depend on, which marks each of
# those packages as installed by hand where set-up had them installed as
# dependencies; they get their mark back, so that set-up can remove them.
apt-mark showauto | LC_ALL=C sort >"$out/auto-before"
give_marks_back() {
  local taken
  taken=$(apt-mark showmanual | LC_ALL=C sort | LC_ALL=C comm -12 "$out/auto-before" -)
  if [ -n "$taken" ]; then
    # shellcheck disable=SC2086
    "${as_root[@]}" apt-mark auto $taken >/dev/null
  fi
  "${as_root[@]}" rm -rf "$out"
}
trap give_marks_back EXIT
echo "installed: ${as_root[*]} autopkgtest ${as_user[*]} ${changes[0]} -- null"
"${as_root[@]}" autopkgtest "${as_user[@]}" --output-dir "$out/results" "${changes[0]}" -- null
