#!/bin/bash
# SPDX-License-Identifier: MIT
# Checks the Debian packages that tools/package.sh built into a folder:
# lintian, pedantic and with its informational tags, on the binary and the
# source package: no tag but those the README lists with their reasons;
# the program's hardening (check_hardening.sh); the desktop entry and the
# AppStream metadata it installs are valid; it depends on the X libraries it
# was built with and a font; it holds the files a desktop program has.
# Usage: check_package.sh FOLDER (build-package, build-arm64-package)
set -euo pipefail
folder=$1
debs=("$folder"/mapview_*.deb)
deb=${debs[0]}
dbgsyms=("$folder"/mapview-dbgsym_*.deb)
# A build for another architecture has no source package of its own.
sources=()
for dsc in "$folder"/mapview_*.dsc; do [ -e "$dsc" ] && sources+=("$dsc"); done
contents=$(mktemp -d)
trap 'rm -rf "$contents"' EXIT
dpkg-deb -x "$deb" "$contents"
passes=0
failures=0
run() {
  echo "package: $*"
  if "$@"; then
    passes=$((passes + 1))
  else
    echo "package: FAILED: $*"
    failures=$((failures + 1))
  fi
}
# Debian 13's lintian finds the Standards-Version older than its newest;
# Debian 12's warns about any newer than the one declared (README).
accepted_tags=(out-of-date-standards-version)
lintian_clean() {
  local output status=0 tags unexplained
  output=$(lintian --pedantic --display-info --fail-on error,warning "$@" 2>&1) || status=$?
  echo "$output"
  tags=$(sed -n 's/^[EWIPXO]: [^:]*: \([^ ]*\).*/\1/p' <<<"$output" | sort -u)
  unexplained=$(grep -vxF -f <(printf '%s\n' "${accepted_tags[@]}") <<<"$tags" || true)
  [ -n "$unexplained" ] && echo "package: tags with no reason given: $unexplained"
  [ "$status" -eq 0 ] && [ -z "$unexplained" ]
}
# Xlib, as dpkg-shlibdeps finds it in the program; Pango, as it finds it in
# the module the program loads for its message boxes' text; and a font for
# that text.
depends_on_x_libraries_and_a_font() {
  local depends
  depends=$(dpkg-deb -f "$deb" Depends)
  echo "package: Depends: $depends"
  [[ "$depends," =~ (^|\ )libx11-6[\ ,] && "$depends," =~ (^|\ )libpangoxft-1.0-0[\ ,] \
    && "$depends," =~ (^|\ )fonts-dejavu-core[\ ,] ]]
}
run lintian_clean "$deb" "${dbgsyms[0]}" "${sources[@]}"
run bash "$(dirname "$0")/check_hardening.sh" "$folder"/mapview_*.build "$deb" "${dbgsyms[0]}"
run depends_on_x_libraries_and_a_font
run desktop-file-validate "$contents"/usr/share/applications/*.desktop
run appstreamcli validate --no-net "$contents"/usr/share/metainfo/*.metainfo.xml
for file in usr/bin/mapview usr/lib/mapview/mapview-box-text.so usr/lib/mapview/images/0.bmp usr/share/mapview/images/2.bmp \
  usr/share/man/man1/mapview.1.gz usr/share/doc/mapview/copyright usr/share/doc/mapview/changelog.gz \
  usr/share/icons/hicolor/16x16/apps/mapview.png usr/share/icons/hicolor/256x256/apps/mapview.png; do
  run test -e "$contents/$file"
done
echo "$passes passed, $failures failed"
[ "$failures" -eq 0 ]
