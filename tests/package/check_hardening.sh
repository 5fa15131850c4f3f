#!/bin/bash
# SPDX-License-Identifier: MIT
# Checks that the program in a built Debian package has all of Debian's
# hardening, with Debian's own tools: blhc finds every compiler and linker
# command in the build's log given Debian's hardening flags, and
# hardening-check calls each protection of the program "yes". Two that
# neither can tell are settled by the compiler's own record of each object
# in the debug symbols (DW_AT_producer):
# - stack clash protection, which hardening-check sees only in functions
#   whose frame is larger than a page, which the program may not have
#   ("unknown"), and which blhc 0.13 (Debian 12) does not look for;
# - control-flow protection (CET on amd64, branch protection on arm64),
#   marked on a program only when every object linked in carries the mark,
#   the C library's start files among them, which Debian does not mark on
#   every architecture and release ("no"); blhc 0.13 does not look for it.
# Usage: check_hardening.sh BUILD_LOG mapview_VERSION_ARCH.deb mapview-dbgsym_VERSION_ARCH.deb
set -euo pipefail
log=$1 deb=$2 dbgsym=$3
failures=0
echo "hardening: blhc --all --debian $log"
blhc --all --debian "$log" || { echo "hardening: FAILED: blhc"; failures=$((failures + 1)); }

contents=$(mktemp -d)
trap 'rm -rf "$contents"' EXIT
dpkg-deb -x "$deb" "$contents"
dpkg-deb -x "$dbgsym" "$contents"
program="$contents/usr/lib/mapview/mapview"
debug_file=$(find "$contents/usr/lib/debug" -name '*.debug' | head -n 1)
producers=$(readelf --debug-dump=info "$debug_file" 2>/dev/null | grep -A1 DW_AT_producer | grep -o 'GNU C.*' | sort -u)
compiled_with() {
  local without
  without=$(grep -vF -- "$1" <<<"$producers" || true)
  [ -n "$producers" ] && [ -z "$without" ]
}
# hardening-check names amd64's "Control flow integrity" and arm64's
# "Branch Protection", and looks for both on either.
architecture=$(dpkg-deb -f "$deb" Architecture)
case "$architecture" in
  amd64) control_flow=-fcf-protection own="Control flow integrity" other="Branch Protection" ;;
  arm64) control_flow=-mbranch-protection=standard own="Branch Protection" other="Control flow integrity" ;;
  *) echo "hardening: no check for $architecture" >&2; exit 1 ;;
esac
report=$(hardening-check "$program" 2>/dev/null || true)
echo "$report"
while IFS=: read -r name result; do
  name=${name# } result=${result# }
  case "$name:$result" in
    *:yes*) continue ;;
    "Stack clash protection:unknown"*) compiled_with -fstack-clash-protection && continue ;;
    "$other:no"*) continue ;;
    "$own:no"*) compiled_with "$control_flow" && continue ;;
  esac
  echo "hardening: FAILED: $name: $result"
  failures=$((failures + 1))
done < <(tail -n +2 <<<"$report")
echo "hardening: compiled with: $(head -n 1 <<<"$producers")"
[ "$failures" -eq 0 ]
