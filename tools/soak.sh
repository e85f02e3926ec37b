#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Soak: both screen savers run side by side, neither window covering the
# other, at their 5 ms tick in a private X server for a number of minutes
# (10 by default), in a checked build that reads glGetError every frame,
# whose clock starts 10 s below its 2^32 wrap, and which says every 10 s how
# much heap it holds. Passes when both are still running at the end, drew at
# least a frame a second, end with status 0 on SIGTERM, report no GL error,
# and hold no more heap at the end than at halfway: the least heap of the
# last three samples exceeds the least of the three from halfway on by less
# than 1 MiB. Taking the least of three leaves out what a frame holds while it
# is drawn; a leak raises even the least. The resident size (sampled every
# 10 s) is printed as well but only judged against a coarse 16 MiB: it also
# grows when freed memory stays with the C library or library code is paged
# in late, which no leak of ours causes.
#
#   bash tools/soak.sh [--minutes N] [--build DIR]
#
# Without --build it configures and builds the checked build in
# build-checked/. Figures go to stdout and to DIR/soak/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
minutes=10
build=""
while [ $# -gt 0 ]; do
  case "$1" in
    --minutes) minutes=$2; shift 2 ;;
    --build) build=$2; shift 2 ;;
    *) echo "usage: soak.sh [--minutes N] [--build DIR]" >&2; exit 2 ;;
  esac
done
if ! [[ "$minutes" =~ ^[0-9]+$ ]] || [ "$minutes" -lt 1 ]; then
  echo "soak.sh: --minutes takes a whole number of minutes, 1 or more" >&2
  exit 2
fi
if [ -z "$build" ]; then
  build=$root/build-checked
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORRELIA_CHECKED_BUILD=ON -DORRELIA_CLOCK_NEAR_WRAP=ON
  cmake --build "$build" -j "$(nproc)" --target planet-saver orrery-saver
fi
out=$build/soak
mkdir -p "$out"
savers=(planet-saver orrery-saver)

server=""
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill -9 "$pid" 2>/dev/null || true; done
  if [ -n "$server" ]; then kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; fi
  rm -f "$out/display"
}
trap cleanup EXIT

# A private server; -displayfd picks a free display number.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -noreset -nolisten tcp 3>"$out/display" 2>"$out/xvfb.log" &
server=$!
for _ in $(seq 100); do grep -q . "$out/display" 2>/dev/null && break; sleep 0.1; done
export DISPLAY=:$(head -1 "$out/display")
unset XSCREENSAVER_WINDOW

# Each --window saver opens at the top left, and a saver whose window is
# covered draws nothing, so each window is moved to its own place before the
# next saver starts: the savers stand side by side, both in sight.
x=0
for saver in "${savers[@]}"; do
  "$build/saver/$saver" --window 2>"$out/$saver.log" &
  pids+=($!)
  window=""
  for _ in $(seq 600); do
    window=$(xdotool search --name "^$saver\$" 2>/dev/null | head -1 || true)
    [ -n "$window" ] && break
    kill -0 "${pids[-1]}" 2>/dev/null || break
    sleep 0.1
  done
  if [ -z "$window" ]; then
    echo "$saver showed no window" >&2
    cat "$out/$saver.log" >&2
    exit 1
  fi
  xdotool windowmove "$window" "$x" 0
  x=$((x + 640))
done

seconds=$((minutes * 60))
warmup=$((seconds / 2))
echo "time_s ${savers[*]}" > "$out/resident-kib.txt"
for ((elapsed = 10; elapsed <= seconds; elapsed += 10)); do
  sleep 10
  line="$elapsed"
  for pid in "${pids[@]}"; do line="$line $(ps -o rss= -p "$pid" 2>/dev/null | tr -d ' ' || echo gone)"; done
  echo "$line" >> "$out/resident-kib.txt"
done

# The least heap, in KiB, of three "heap in use" samples of a saver's log:
# the first three at or after second $2, or with "last" the last three.
leastHeap() {
  local log=$1 from=$2
  sed -n 's/.*: heap in use \([0-9]*\) KiB at \([0-9]*\) s, .*/\2 \1/p' "$log" |
    if [ "$from" = last ]; then tail -3; else awk -v t="$from" '$1 >= t' | head -3; fi |
    awk 'NR == 1 || $2 < least { least = $2 } END { if (NR == 3) print least }'
}

failed=0
printf '%-14s %8s %10s %10s %10s %10s %10s %12s %12s\n' saver minutes frames "GL errors" "heap half" "heap end" \
  growth "KiB halfway" "KiB at end"
for i in "${!savers[@]}"; do
  saver=${savers[$i]}
  pid=${pids[$i]}
  column=$((i + 2))
  at_warmup=$(awk -v t="$warmup" -v c="$column" 'NR > 1 && $1 >= t { print $c; exit }' "$out/resident-kib.txt")
  at_end=$(tail -1 "$out/resident-kib.txt" | awk -v c="$column" '{ print $c }')
  status=running
  if ! kill -0 "$pid" 2>/dev/null; then status=gone; fi
  kill -TERM "$pid" 2>/dev/null || true
  code=0
  wait "$pid" || code=$?
  report=$(grep "checked build:" "$out/$saver.log" || true)
  frames=$(echo "$report" | sed -n 's/.*: \([0-9]*\) frames.*/\1/p')
  errors=$(echo "$report" | sed -n 's/.*, \([0-9]*\) GL errors.*/\1/p')
  heap_half=$(leastHeap "$out/$saver.log" "$warmup")
  heap_end=$(leastHeap "$out/$saver.log" last)
  heap_growth=$(( ${heap_end:-0} - ${heap_half:-0} ))
  printf '%-14s %8s %10s %10s %10s %10s %10s %12s %12s\n' "$saver" "$minutes" "${frames:-?}" "${errors:-?}" \
    "${heap_half:-?}" "${heap_end:-?}" "$heap_growth" "${at_warmup:-?}" "${at_end:-?}"
  if [ "$status" != running ]; then echo "$saver ended during the soak" >&2; failed=1; fi
  if [ "$code" -ne 0 ]; then echo "$saver ended with status $code on SIGTERM" >&2; failed=1; fi
  # A saver in sight draws about 200 frames a second; fewer than one a second
  # means it stopped drawing (hidden, or stuck), however busy the machine.
  if ! [[ "${frames:-x}" =~ ^[0-9]+$ ]] || [ "$frames" -lt "$seconds" ]; then
    echo "$saver drew ${frames:-no} frames in $seconds s" >&2
    failed=1
  fi
  if [ "${errors:-x}" != 0 ]; then echo "$saver reported GL errors (or no report):" >&2; cat "$out/$saver.log" >&2; failed=1; fi
  if ! [[ "$heap_half" =~ ^[0-9]+$ && "$heap_end" =~ ^[0-9]+$ ]]; then
    echo "$saver: too few heap samples in its log" >&2
    failed=1
  elif [ "$heap_growth" -ge 1024 ]; then
    echo "$saver: holds more heap at the end than at halfway ($heap_half KiB -> $heap_end KiB)" >&2
    failed=1
  fi
  if ! [[ "$at_end" =~ ^[0-9]+$ && "$at_warmup" =~ ^[0-9]+$ ]] || [ $((at_end - at_warmup)) -ge 16384 ]; then
    echo "$saver: resident memory grew by 16 MiB or more ($at_warmup KiB -> $at_end KiB)" >&2
    failed=1
  fi
done
pids=()
echo "heap samples: $out/<saver>.log; resident memory samples: $out/resident-kib.txt"
exit "$failed"
