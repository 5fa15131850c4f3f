#!/bin/bash
# SPDX-License-Identifier: MIT
# The Windows build's tests under Wine, in a prefix of the tests' own
# (BUILD/wine-prefix): the unit tests, then the end-to-end tests, which run
# the viewer and the installer in X servers of their own.
#   run_tests.sh BUILD WINDOWS_BUILD
# BUILD is the Linux build with wine_e2e_tests; WINDOWS_BUILD the Windows
# build with unit_tests.exe, whose packages tools/package.sh windows made.
set -euo pipefail
build=$(realpath "$1")
windows_build=$(realpath "$2")
# As wine_prefix.cpp runs it: quiet, without the runtimes it would offer to
# fetch, and without touching the user's own desktop menu and file types.
export WINEPREFIX="$build/wine-prefix" WINEARCH=win64 WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export XDG_DATA_HOME="$WINEPREFIX/xdg/data" XDG_CONFIG_HOME="$WINEPREFIX/xdg/config"
# No display here: the unit tests open no window, and a prefix's session
# begun on a display would outlive it.
unset DISPLAY
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "wine: making the tests' prefix in $WINEPREFIX"
  wineboot --init >/dev/null 2>&1 || true
  wineserver -w
  [ -f "$WINEPREFIX/system.reg" ] || { echo "wine: could not make a prefix in $WINEPREFIX" >&2; exit 1; }
fi
status=0
# The BMP Suite and the fuzz corpora are read through Wine's Z: drive.
wine "$windows_build/bin/unit_tests.exe" --gtest_brief=1 || status=1
wineserver -k || true
wineserver -w
installer=$(ls "$windows_build"/mapview-*-setup.exe 2>/dev/null | head -1)
MAPVIEW_UNDER_TEST="$windows_build/bin/mapview.exe" MAPVIEW_WINDOW_FACTS="$windows_build/bin/window_facts.exe" \
  MAPVIEW_INSTALLER="$installer" "$build/bin/wine_e2e_tests" --gtest_brief=1 || status=1
exit $status
