#!/bin/bash
# SPDX-License-Identifier: MIT
# Runs a command as from a desktop terminal: with DISPLAY naming a live X
# server of the caller's. The tests start X servers of their own and must
# leave the caller's alone, so any client that connects to it fails the run
# (the server reports every connection).
#
#   tests/support/with_callers_display.sh bash tools/test.sh
set -uo pipefail
[ $# -gt 0 ] || { echo "usage: $0 COMMAND..." >&2; exit 2; }
connections=$(mktemp)
exec {server_out}< <(exec Xvfb -displayfd 1 -audit 2 -nolisten tcp 2>"$connections")
server=$!
trap 'kill "$server" 2>/dev/null; rm -f "$connections"' EXIT
if ! read -r -t 20 number <&"$server_out"; then
  echo "callers-display: the X server did not start" >&2
  exit 1
fi
echo "callers-display: DISPLAY=:$number, a live server no test may touch"
DISPLAY=":$number" "$@"
status=$?
if grep "connected" "$connections"; then
  echo "callers-display: FAILED: a client connected to the caller's display :$number" >&2
  exit 1
fi
echo "callers-display: no client connected to :$number"
exit "$status"
