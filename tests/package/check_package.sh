#!/bin/bash
# SPDX-License-Identifier: MIT
# Checks a built Debian package of the viewer: lintian reports no error or
# warning, and the desktop entry and the AppStream metadata it installs are
# valid; it depends on the X libraries it was built with and a font.
# Usage: check_package.sh mapview_VERSION_amd64.deb
set -euo pipefail
deb=$1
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
# Xlib and Xft, as dpkg-shlibdeps finds them in the program, and a font
# for the message boxes' text.
depends_on_x_libraries_and_a_font() {
  local depends
  depends=$(dpkg-deb -f "$deb" Depends)
  echo "package: Depends: $depends"
  [[ "$depends," =~ (^|\ )libx11-6[\ ,] && "$depends," =~ (^|\ )libxft2[\ ,] \
    && "$depends," =~ (^|\ )fonts-dejavu-core[\ ,] ]]
}
run lintian --fail-on error,warning "$deb"
run depends_on_x_libraries_and_a_font
run desktop-file-validate "$contents"/usr/share/applications/*.desktop
run appstreamcli validate --no-net "$contents"/usr/share/metainfo/*.metainfo.xml
for file in usr/bin/mapview usr/lib/mapview/images/0.bmp usr/share/man/man1/mapview.1.gz \
  usr/share/doc/mapview/copyright usr/share/icons/hicolor/16x16/apps/mapview.png \
  usr/share/icons/hicolor/256x256/apps/mapview.png; do
  run test -e "$contents/$file"
done
echo "$passes passed, $failures failed"
[ "$failures" -eq 0 ]
