#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a command while N other processes keep the processors busy, as on a
# build machine shared with other work, and ends them afterwards, whatever
# way the command ends. The exit status is the command's.
#
#   cpu-load.sh N COMMAND [ARGUMENT...]
set -uo pipefail
if [ $# -lt 2 ] || ! [[ "$1" =~ ^[0-9]+$ ]]; then
  echo "usage: cpu-load.sh N COMMAND [ARGUMENT...]" >&2
  exit 2
fi
count=$1
shift
busy=()
stopLoad() {
  if [ ${#busy[@]} -gt 0 ]; then
    kill "${busy[@]}" 2>/dev/null
    wait "${busy[@]}" 2>/dev/null
  fi
  busy=()
}
trap stopLoad EXIT
trap 'exit 130' INT TERM
for ((i = 0; i < count; i++)); do
  # A plain busy loop: all processor, no memory, no input or output.
  bash -c 'while :; do :; done' &
  busy+=($!)
done
echo "cpu-load: $count busy processes (${busy[*]}) while running: $*"
"$@"
status=$?
stopLoad
exit "$status"
