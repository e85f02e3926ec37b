#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Sets the machine up, builds everything and runs every test stage in
# tools/test-stages/ in order: the normal build with its unit, headless GL,
# real-program and install-layout tests first, then the same under load, then
# the stages that need their own builds or run longer. Each stage is a thin
# call of a CMake preset (CMakePresets.json). Give stage names (e.g.
# 10-build-and-test) to run only those.
#
# After each stage, nothing the stage started may still run: a program of
# ours, an X server, a screen-saver host or a dialog left behind fails it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
export ORRELIA_ROOT=$root
export ORRELIA_BUILD=$root/build
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
export CTEST_PARALLEL_LEVEL=${CTEST_PARALLEL_LEVEL:-$(nproc)}

# Every process this run starts carries a mark in its environment; hosts
# that a check starts with a clean environment run as its test user.
export ORRELIA_TEST_RUN="$$-$(date +%s%N)"
ourProcesses() {
  local entry pid
  for entry in /proc/[0-9]*; do
    pid=${entry#/proc/}
    if [ "$pid" != $$ ] && grep -qzx "ORRELIA_TEST_RUN=$ORRELIA_TEST_RUN" "$entry/environ" 2>/dev/null; then
      echo "$pid"
    fi
  done
  if id -u orrelia-test >/dev/null 2>&1; then pgrep -u orrelia-test || true; fi
}

# Fails when processes of ours that were not there before the stage are
# still there a while after it (only a hang takes that long), and ends them.
checkNothingLeft() {
  local before=$1 left="" pid
  for _ in $(seq 300); do
    left=$(comm -13 "$before" <(ourProcesses | sort) | while read -r pid; do [ -e "/proc/$pid" ] && echo "$pid"; done)
    [ -z "$left" ] && return 0
    sleep 0.1
  done
  echo "left running after the stage:" >&2
  for pid in $left; do
    echo "  $pid: $(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null)" >&2
    kill -KILL "$pid" 2>/dev/null || true
  done
  return 1
}

# Every stage asked for must exist: a name that matches none would run
# nothing and pass.
known=()
for stage in "$root"/tools/test-stages/*.sh; do known+=("$(basename "$stage" .sh)"); done
for name in "$@"; do
  if [[ ! " ${known[*]} " =~ " $name " ]]; then
    echo "run-tests: there is no test stage '$name'; the stages are: ${known[*]}" >&2
    exit 2
  fi
done

bash "$root/tools/setup-debian.sh"
snapshot=$(mktemp)
trap 'rm -f "$snapshot"' EXIT
failed=()
for stage in "$root"/tools/test-stages/*.sh; do
  name=$(basename "$stage" .sh)
  if [ $# -gt 0 ] && [[ ! " $* " =~ " $name " ]]; then continue; fi
  echo "=== test stage $name"
  ourProcesses | sort >"$snapshot"
  started=$(date +%s)
  if ! bash "$stage"; then failed+=("$name"); fi
  if ! checkNothingLeft "$snapshot"; then failed+=("$name (left processes running)"); fi
  echo "=== test stage $name took $(($(date +%s) - started)) s"
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "failed test stages: ${failed[*]}" >&2
  exit 1
fi
echo "all test stages passed"
