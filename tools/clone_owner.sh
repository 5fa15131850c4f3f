# SPDX-License-Identifier: MIT
# Sourced by the commands in tools/ first thing, from the clone's top
# folder, with the command's own arguments. The build, the tests and the
# viewer run as the user who owns the clone, so that no file of it ever
# belongs to anyone else:
# - started through sudo in a clone that the calling user owns, the command
#   starts again as that user (set-up asks sudo itself where apt needs it);
#   files that an earlier run through sudo left to root are given back;
# - run by a user in a clone that holds files of root's, it says how to
#   give them back, rather than fail later inside the build.
# A clone that root owns (a root shell, CI) is root's to use.
owner=$(stat -c %u .)
if [ "$(id -u)" = 0 ] && [ -n "${SUDO_USER:-}" ] && [ "${SUDO_UID:-0}" != 0 ] && [ "$owner" = "$SUDO_UID" ]; then
  chown -R --from=0 "$SUDO_UID:$SUDO_GID" .
  echo "mapview: started through sudo; going on as $SUDO_USER, who owns this clone"
  # The command as it was typed: a relative path is from where it was typed,
  # which the command's own cd to the top folder left in OLDPWD.
  command_path=$0
  [[ $command_path == /* ]] || command_path="$OLDPWD/$command_path"
  exec runuser -u "$SUDO_USER" -- "$BASH" "$command_path" "$@"
fi
if [ "$(id -u)" != 0 ] && [ -n "$(find . -user 0 -print -quit)" ]; then
  echo "mapview: files in this clone belong to root (from a run through sudo); give them back with:" >&2
  echo "  sudo chown -R $(id -un): $(pwd)" >&2
  exit 1
fi
unset owner
