#!/bin/bash
# SPDX-License-Identifier: MIT
# Inside a fresh root, as root, as in a root shell, where set-up runs apt
# itself: the arm64 tests and package (tests/arm64/run_tests.sh), the
# amd64 package's own tests (debian/tests) through autopkgtest, then `bash
# tools/setup.sh remove`, which must leave the packages and architectures
# the machine had before.
set -euo pipefail
say() { echo "root-shell: $* ($(date +%T))"; }
packages() { dpkg-query -W -f='${db:Status-Abbrev} ${binary:Package}\n' | awk '$1 != "un" { print $2 }' | sort; }
packages >/var/tmp/packages-before
architectures_before=$(dpkg --print-foreign-architectures)

say "bash tests/arm64/run_tests.sh"
bash tests/arm64/run_tests.sh
say "bash tools/package.sh, and the package's own tests through autopkgtest"
bash tools/package.sh
bash tests/package/run_autopkgtest.sh

say "the package purged; bash tools/setup.sh remove"
DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq mapview >/dev/null
bash tools/setup.sh remove
left=$(packages | comm -13 /var/tmp/packages-before -)
if [ -n "$left" ] || [ "$(dpkg --print-foreign-architectures)" != "$architectures_before" ]; then
  echo "root-shell: FAILED: set-up's packages or architecture are still there:" $left $(dpkg --print-foreign-architectures) >&2
  exit 1
fi
say "the machine has the packages and architectures it had before set-up"
