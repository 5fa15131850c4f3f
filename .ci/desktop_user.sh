#!/bin/bash
# SPDX-License-Identifier: MIT
# Inside a fresh root, as root: makes it a desktop user's machine and runs
# the README's commands as that user, as a person at the desktop would.
# - a user with sudo rights and a password, a clone that user owns in the
#   home folder, BMP Suite beside it;
# - an X server that asks for the user's cookie (~/.Xauthority, as a
#   display manager sets it up), with openbox, and DISPLAY naming it in the
#   user's terminal;
# - `bash tools/run.sh`: its window must show the status line, and closing
#   it ends the command with exit code 0;
# - `bash tools/test.sh`, which must leave that display alone;
# - no file of the clone may belong to root afterwards;
# - the package installed with sudo and run from PATH;
# - the package purged, `bash tools/setup.sh remove` must leave exactly the
#   packages the machine had before.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
user=desktop
export DESKTOP_PASSWORD=mapview-ci-password
export DEBIAN_FRONTEND=noninteractive
say() { echo "desktop-user: $* ($(date +%T))"; }

say "the desktop: sudo, an X server, openbox"
apt-get update -qq
apt-get install -y -qq --no-install-recommends sudo xvfb xauth openbox expect xdotool >/dev/null
# The packages the machine holds, installed or with their settings kept.
packages() { dpkg-query -W -f='${db:Status-Abbrev} ${Package}\n' | awk '$1 != "un" { print $2 }' | sort; }
packages >/var/tmp/packages-before
# A machine's own name resolves, as on an installed system (sudo asks).
echo "127.0.1.1 $(hostname)" >>/etc/hosts
useradd --create-home --shell /bin/bash --groups sudo "$user"
echo "$user:$DESKTOP_PASSWORD" | chpasswd
home=/home/$user
cp -a /work/main "$home/mapview"
[ -d /work/shared ] && cp -a /work/shared "$home/shared"
chown -R "$user:" "$home"

cookie=$(mcookie)
: >/var/tmp/server.auth
xauth -q -f /var/tmp/server.auth add :0 . "$cookie"
connections=/var/tmp/x-connections
exec {numbers}< <(exec Xvfb -displayfd 1 -auth /var/tmp/server.auth -nolisten tcp -audit 2 2>"$connections")
read -r -t 20 number <&"$numbers" || { echo "desktop-user: the X server did not start" >&2; exit 1; }
display=":$number"
as_user() { runuser -u "$user" -- env -i HOME="$home" USER="$user" LOGNAME="$user" LANG=C.UTF-8 TERM=xterm \
  PATH=/usr/local/bin:/usr/bin:/bin DISPLAY="$display" DESKTOP_PASSWORD="$DESKTOP_PASSWORD" "$@"; }
as_user touch "$home/.Xauthority"
as_user xauth -q add "$display" . "$cookie"
as_user openbox --sm-disable >/dev/null 2>&1 &
terminal() { as_user expect -f "$here/desktop_terminal.exp" "cd ~/mapview && $1"; }

# As on a desktop that has just started, another apt (unattended upgrades)
# holds apt's locks when set-up begins: set-up says it waits, and goes on
# once they are free.
say "another apt holds apt's locks"
exec {holder_out}< <(exec perl -MFcntl -e 'for my $p (@ARGV) {
    open(my $f, ">>", $p) or die "$p: $!";
    my $lock = pack("ssx4qqix4", F_WRLCK, 0, 0, 0, 0); # struct flock on amd64
    fcntl($f, F_SETLK, $lock) or die "$p: $!";
    push @held, $f;
  } $| = 1; print "held\n"; sleep' /var/lib/dpkg/lock-frontend /var/lib/dpkg/lock /var/lib/apt/lists/lock)
holder=$!
read -r -t 20 held <&"$holder_out" && [ "$held" = held ] || { echo "desktop-user: could not take apt's locks" >&2; exit 1; }

say "bash tools/run.sh"
run_output=/var/tmp/run-output
terminal "bash tools/run.sh" > >(tee "$run_output") &
running=$!
timeout 600 bash -c "until grep -q \"another apt holds apt's lock\" '$run_output'; do sleep 1; done" \
  || { echo "desktop-user: set-up did not say it waits for apt's lock" >&2; exit 1; }
kill "$holder"
say "apt's locks are free again"
window=$(as_user timeout 1200 xdotool search --sync --onlyvisible --name '^StarX=' | head -n 1)
[ -n "$window" ] || { echo "desktop-user: the viewer's window never showed" >&2; exit 1; }
say "the window shows: $(as_user xdotool getwindowname "$window"); closing it with Alt+F4"
as_user xdotool windowactivate --sync "$window" key alt+F4
wait "$running" || { echo "desktop-user: tools/run.sh ended with $?" >&2; exit 1; }
added() { packages | comm -13 /var/tmp/packages-before - | wc -l; }
say "set-up has added $(added) packages"

say "bash tools/test.sh"
before=$(grep -c connected "$connections" || true)
terminal "bash tools/test.sh"
if [ "$(grep -c connected "$connections" || true)" != "$before" ]; then
  echo "desktop-user: FAILED: the tests connected to the user's display $display:" >&2
  grep connected "$connections" | tail -n +"$((before + 1))" >&2
  exit 1
fi

say "set-up has added $(added) packages"
owned_by_root=$(find "$home/mapview" -user 0 | head)
if [ -n "$owned_by_root" ]; then
  echo "desktop-user: FAILED: files of the clone belong to root:" >&2
  echo "$owned_by_root" >&2
  exit 1
fi
say "no file of the clone belongs to root"

say "the package's own tests (debian/tests), through autopkgtest with sudo, run as the user"
terminal "bash tests/package/run_autopkgtest.sh"

# Many machines let their user in without a password (NOPASSWD, beside the
# sudo group's rule): set-up then asks for none, also with no terminal.
say "the package purged; bash tools/setup.sh remove, with sudo that asks no password, from no terminal"
apt-get purge -y -qq mapview >/dev/null
echo "$user ALL=(ALL) NOPASSWD: ALL" >/etc/sudoers.d/desktop-nopasswd
chmod 440 /etc/sudoers.d/desktop-nopasswd
as_user bash -c 'cd ~/mapview && bash tools/setup.sh remove' </dev/null
rm /etc/sudoers.d/desktop-nopasswd
left=$(packages | comm -13 /var/tmp/packages-before -)
if [ -n "$left" ]; then
  echo "desktop-user: FAILED: packages that set-up added are still there:" >&2
  dpkg-query -W -f='  ${db:Status-Abbrev} ${Package}\n' $left >&2
  exit 1
fi
say "the machine has the packages it had before set-up"
