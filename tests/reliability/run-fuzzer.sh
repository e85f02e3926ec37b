#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# One libFuzzer run from the committed seeds. New inputs stay in the build
# tree's corpus. A failing input is kept in FAILURES: commit it to the
# target's folder in tests/reliability/fuzz_regressions/ with the fix, and
# every build replays it from then on.
#
#   run-fuzzer.sh BINARY SEEDS CORPUS FAILURES MAX_LENGTH SECONDS
set -uo pipefail
if [ $# -ne 6 ]; then
  echo "usage: run-fuzzer.sh BINARY SEEDS CORPUS FAILURES MAX_LENGTH SECONDS" >&2
  exit 2
fi
binary=$1 seeds=$2 corpus=$3 failures=$4 length=$5 seconds=$6
name=$(basename "$binary")
mkdir -p "$corpus" "$failures"
log=$corpus.log
"$binary" -max_total_time="$seconds" -max_len="$length" -timeout=10 -rss_limit_mb=1024 -print_final_stats=1 \
  -artifact_prefix="$failures/$name-" "$corpus" "$seeds" >"$log" 2>&1
status=$?
grep -E "^stat::number_of_executed_units|^stat::new_units_added|^Done|INFO: seed corpus" "$log"
echo "$name: corpus now $(ls "$corpus" | wc -l) inputs"
if [ "$status" -ne 0 ]; then
  tail -50 "$log"
  echo "$name found failing inputs: $(ls "$failures")" >&2
fi
exit "$status"
