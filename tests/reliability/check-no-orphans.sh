#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks that a test which fails, or whose program crashes, leaves none of
# the processes it started behind (orphan_guard_test.cpp lists them).
#
#   check-no-orphans.sh TEST_BINARY FAILED_RUN_PIDS
#
# FAILED_RUN_PIDS is the list written by the run ctest expected to fail.
# The crash is run here, as ctest cannot expect a crash.
set -uo pipefail
binary=${1:?usage: check-no-orphans.sh TEST_BINARY FAILED_RUN_PIDS}
failedList=${2:?usage: check-no-orphans.sh TEST_BINARY FAILED_RUN_PIDS}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
status=0

# Waits (up to a minute: only a hang takes that long) until no process of
# the list is left, then says which are.
checkGone() {
  local list=$1 what=$2 left=""
  if [ ! -s "$list" ]; then
    echo "FAIL: $what: no processes were listed" >&2
    status=1
    return
  fi
  for _ in $(seq 600); do
    left=""
    while read -r pid; do
      if [ -e "/proc/$pid" ] && [ "$(awk '{ print $3 }' "/proc/$pid/stat" 2>/dev/null)" != Z ]; then
        left="$left $pid($(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null))"
      fi
    done <"$list"
    [ -z "$left" ] && break
    sleep 0.1
  done
  if [ -n "$left" ]; then
    echo "FAIL: $what left running:$left" >&2
    for pid in $(cat "$list"); do kill -KILL "$pid" 2>/dev/null; done
    status=1
  else
    echo "ok: $what: all $(wc -l <"$list") processes are gone"
  fi
}

checkGone "$failedList" "a failed assertion"

ORRELIA_ORPHAN_PIDS=$scratch/crash.pids ORRELIA_ORPHAN_CRASH=1 "$binary" >"$scratch/crash.log" 2>&1
code=$?
if [ "$code" -ne 134 ]; then
  echo "FAIL: the crashing run ended with $code, not by SIGABRT (134):" >&2
  cat "$scratch/crash.log" >&2
  status=1
fi
checkGone "$scratch/crash.pids" "a crash of the test program"
exit "$status"
