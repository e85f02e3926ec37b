#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The project's own scripts, each copied into a scratch tree with the
# programs it calls replaced by small stand-ins on PATH:
#
# - tools/run-tests.sh refuses a stage name it does not know, names the
#   stages it knows and runs nothing; known names still run.
# - tools/run-viewer.sh takes its X server down when the server fails to
#   start (here: it closes its output without giving a display number).
# - tools/setup-debian.sh gives apt-get DEBIAN_FRONTEND=noninteractive
#   through sudo, whose env_reset drops what was set before it.
# - The install checks (tests/install/lib.sh) take a server's address only
#   once its whole line is written.
#
# Usage: check-tool-scripts.sh SOURCE_DIR
set -uo pipefail
source=$1
# fail, pass, finish, waitFor and wholeFirstLine.
# shellcheck source=../install/lib.sh
. "$source/tests/install/lib.sh"
scratch=$(mktemp -d)
stubPid=
cleanUp() {
  if [ -n "$stubPid" ] && kill -0 "$stubPid" 2>/dev/null; then kill -KILL "$stubPid" 2>/dev/null; fi
  rm -rf "$scratch"
}
trap cleanUp EXIT

# Writes an executable stand-in: stub NAME FOLDER BODY.
stub() {
  mkdir -p "$2"
  printf '#!/bin/bash\n%s\n' "$3" >"$2/$1"
  chmod +x "$2/$1"
}

# A scratch tree $1 with tools/$2 copied from the source.
tree() {
  mkdir -p "$1/tools"
  cp "$source/tools/$2" "$1/tools/$2"
}

checkRunTestsRefusesUnknownStages() {
  local t=$scratch/run-tests bin=$scratch/run-tests/bin
  tree "$t" run-tests.sh
  mkdir -p "$t/tools/test-stages"
  stub setup-debian.sh "$t/tools" "echo setup >>'$t/ran'"
  for stage in 10-one 20-two; do stub "$stage.sh" "$t/tools/test-stages" "echo $stage >>'$t/ran'"; done
  # No test user here, whatever this machine has.
  stub id "$bin" 'exit 1'
  local arguments status
  for arguments in "no-such-stage" "10-one no-such-stage"; do
    rm -f "$t/ran"
    # shellcheck disable=SC2086
    PATH="$bin:$PATH" bash "$t/tools/run-tests.sh" $arguments >"$t/out" 2>"$t/err"
    status=$?
    if [ "$status" -eq 0 ]; then fail "run-tests.sh $arguments: status 0"; fi
    if [ -e "$t/ran" ]; then fail "run-tests.sh $arguments ran: $(tr '\n' ' ' <"$t/ran")"; fi
    if grep -q "all test stages passed" "$t/out"; then fail "run-tests.sh $arguments said all stages passed"; fi
    if grep -q "no-such-stage" "$t/err" && grep -q "10-one" "$t/err" && grep -q "20-two" "$t/err"; then
      pass "run-tests.sh $arguments: status $status, $(cat "$t/err")"
    else
      fail "run-tests.sh $arguments did not name the unknown stage and the known ones: $(cat "$t/err")"
    fi
  done
  rm -f "$t/ran"
  PATH="$bin:$PATH" bash "$t/tools/run-tests.sh" 20-two >"$t/out" 2>"$t/err"
  status=$?
  if [ "$status" -eq 0 ] && [ "$(tr '\n' ' ' <"$t/ran")" = "setup 20-two " ]; then
    pass "run-tests.sh 20-two runs that stage alone"
  else
    fail "run-tests.sh 20-two: status $status, ran $(tr '\n' ' ' <"$t/ran" 2>/dev/null): $(cat "$t/err")"
  fi
}

checkRunViewerTakesAFailedServerDown() {
  local t=$scratch/run-viewer bin=$scratch/run-viewer/bin
  tree "$t" run-viewer.sh
  stub setup-debian.sh "$t/tools" 'exit 0'
  stub cmake "$bin" 'exit 0'
  # A server that starts, never gives a display number and stays.
  stub Xvfb "$bin" "echo \$\$ >'$t/server.pid'; exec >&-; exec sleep 300"
  local status
  env -u DISPLAY PATH="$bin:$PATH" bash "$t/tools/run-viewer.sh" >"$t/out" 2>"$t/err"
  status=$?
  stubPid=$(cat "$t/server.pid" 2>/dev/null)
  if [ "$status" -eq 0 ] || ! grep -q "Xvfb did not start" "$t/err"; then
    fail "run-viewer.sh with a server that gives no display: status $status, $(cat "$t/err")"
  fi
  if [ -z "$stubPid" ]; then
    fail "run-viewer.sh did not start the server"
    return
  fi
  # The script has ended: its server must be going or gone (a zombie of
  # nobody's counts as gone).
  if waitFor 300 eval '! kill -0 "$stubPid" 2>/dev/null || [ "$(awk "{ print \$3 }" "/proc/$stubPid/stat")" = Z ]'; then
    pass "run-viewer.sh takes down a server that failed to start"
  else
    fail "run-viewer.sh left its server (pid $stubPid) running after a failed start"
  fi
}

checkSetupGivesTheFrontendThroughSudo() {
  local t=$scratch/setup bin=$scratch/setup/bin uid
  tree "$t" setup-debian.sh
  mkdir -p "$t/tools/packages"
  echo "alpha beta  # two packages" >"$t/tools/packages/test.txt"
  stub dpkg-query "$bin" 'exit 1'
  # sudo with env_reset: the command gets a fresh environment.
  stub sudo "$bin" 'exec env -i PATH="$PATH" "$@"'
  stub apt-get "$bin" "echo \"DEBIAN_FRONTEND=\${DEBIAN_FRONTEND:-unset} \$*\" >>'$t/apt.log'"
  for uid in 1000 0; do
    rm -f "$t/apt.log"
    stub id "$bin" "echo $uid"
    PATH="$bin:$PATH" bash "$t/tools/setup-debian.sh" >"$t/out" 2>&1 || fail "setup-debian.sh as uid $uid: $(cat "$t/out")"
    if grep -q "^DEBIAN_FRONTEND=noninteractive install .*alpha beta" "$t/apt.log" 2>/dev/null; then
      pass "setup-debian.sh as uid $uid: $(grep install "$t/apt.log")"
    else
      fail "setup-debian.sh as uid $uid: apt-get install ran as: $(cat "$t/apt.log" 2>/dev/null)"
    fi
  done
}

checkAddressesAreReadWhole() {
  local file=$scratch/address line
  rm -f "$file"
  if wholeFirstLine "$file" >/dev/null; then fail "wholeFirstLine read a file that is not there"; fi
  : >"$file"
  if wholeFirstLine "$file" >/dev/null; then fail "wholeFirstLine read an empty file"; fi
  printf 'unix:path=/tmp/dbus-test' >"$file"
  if line=$(wholeFirstLine "$file"); then fail "wholeFirstLine read the half-written line '$line'"; fi
  printf ',guid=0123\nmore\n' >>"$file"
  line=$(wholeFirstLine "$file")
  if [ "$line" = "unix:path=/tmp/dbus-test,guid=0123" ]; then
    pass "wholeFirstLine waits for the whole line: $line"
  else
    fail "wholeFirstLine read '$line'"
  fi
}

checkRunTestsRefusesUnknownStages
checkRunViewerTakesAFailedServerDown
checkAddressesAreReadWhole
checkSetupGivesTheFrontendThroughSudo
finish
