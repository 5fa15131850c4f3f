#!/bin/bash
# SPDX-License-Identifier: MIT
# Checks that the program in a built Debian package has all of Debian's
# hardening: hardening-check must call each protection "yes", but for two
# cases where the binary alone cannot tell, which the compiler's own record
# in the debug symbols then settles:
# - stack clash protection shows only in functions whose frame is larger
#   than a page, which the program may not have ("unknown");
# - control-flow protection (CET on amd64, branch protection on arm64) is
#   marked on a program only when every object linked in carries the mark,
#   and Debian's C start files (crt1.o) carry none, so no program on Debian
#   has it, its own /usr/bin/ls included ("no"). (Debian 13's arm64 start
#   files carry the mark, and there the program has it.)
# Usage: check_hardening.sh mapview_VERSION_ARCH.deb mapview-dbgsym_VERSION_ARCH.deb
set -euo pipefail
deb=$1
dbgsym=$2
contents=$(mktemp -d)
trap 'rm -rf "$contents"' EXIT
dpkg-deb -x "$deb" "$contents"
dpkg-deb -x "$dbgsym" "$contents"
program="$contents/usr/lib/mapview/mapview"
debug_file=$(find "$contents/usr/lib/debug" -name '*.debug' | head -n 1)
# The options each object was compiled with, as the compiler recorded them.
producers=$(readelf --debug-dump=info "$debug_file" 2>/dev/null | grep -A1 DW_AT_producer | grep -o 'GNU C.*' | sort -u)
compiled_with() {
  local flag=$1 without
  without=$(grep -vF -- "$flag" <<<"$producers" || true)
  [ -n "$producers" ] && [ -z "$without" ]
}
# The control-flow protection of the package's architecture: its flag,
# and the mark it leaves on objects.
architecture=$(dpkg-deb -f "$deb" Architecture)
# hardening-check names amd64's "Control flow integrity" and arm64's
# "Branch Protection", and looks for both on either.
case "$architecture" in
  amd64) control_flow=-fcf-protection mark='x86 feature: IBT' own="Control flow integrity" other="Branch Protection" ;;
  arm64) control_flow=-mbranch-protection=standard mark='AArch64 feature: BTI' own="Branch Protection" other="Control flow integrity" ;;
  *) echo "hardening: no check for $architecture" >&2; exit 1 ;;
esac
crt_marked() { readelf -n "/usr/lib/$(dpkg-architecture -a"$architecture" -qDEB_HOST_MULTIARCH 2>/dev/null)/crt1.o" | grep -q "$mark"; }

report=$(hardening-check "$program" 2>/dev/null || true)
echo "$report"
failures=0
while IFS=: read -r name result; do
  name=${name# } result=${result# }
  case "$name:$result" in
    *:yes*) continue ;;
    "Stack clash protection:unknown"*) compiled_with -fstack-clash-protection && continue ;;
    "$other:no"*) continue ;;
    "$own:no"*) ! crt_marked && compiled_with "$control_flow" && continue ;;
  esac
  echo "hardening: FAILED: $name: $result"
  failures=$((failures + 1))
done < <(tail -n +2 <<<"$report")
echo "hardening: compiled with: $(head -n 1 <<<"$producers")"
[ "$failures" -eq 0 ]
