#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Records the animated previews in docs/ that the README shows: runs the real
# programs one at a time on a private Xvfb (planet-viewer with its start-up
# question answered No, the savers with --window), grabs a frame of each
# program's window ten times a second for a few seconds, and writes
# docs/<program>.gif at 320 x 240, each frame shown as long as it took to
# record, optimised by gifsicle. The frames stay in BUILD/previews/<program>/.
#
#   tools/make-previews.sh [--seconds N] [--build BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ORRELIA_BUILD_DIR:-$root/build}
seconds=4
while [ $# -gt 0 ]; do
  case $1 in
    --seconds) seconds=${2:?}; shift 2 ;;
    --build) build=${2:?}; shift 2 ;;
    *) echo "usage: make-previews.sh [--seconds N] [--build BUILD_DIR]" >&2; exit 2 ;;
  esac
done
if ! [[ "$seconds" =~ ^[1-9][0-9]?$ ]]; then
  echo "make-previews: --seconds takes a whole number from 1 to 99" >&2
  exit 2
fi

# The savers of the program list (scene/programs.cmake), a name a line.
savers=$(sed -n 's/^ *"\([a-z-]*\)|saver|.*/\1/p' "$root/scene/programs.cmake")

bash "$root/tools/setup-debian.sh"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
# shellcheck disable=SC2086 # one target a saver
cmake --build "$build" -j "$(nproc)" --target planet-viewer $savers >/dev/null

scratch=$(mktemp -d)
serverPid=
programPid=
# Each program runs in a process group of its own (setsid), so that what it
# starts (the viewer's question box runs in a child) ends with it.
# endProgram: waits up to 10 s for the program to end by itself, then kills
# its group. Fails when the program did not end with status 0.
endProgram() {
  local status=0
  for _ in $(seq 100); do
    kill -0 "$programPid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$programPid" 2>/dev/null; then
    kill -KILL -- "-$programPid" 2>/dev/null || true
    status=1
  fi
  wait "$programPid" || status=$?
  programPid=
  return "$status"
}
cleanUp() {
  if [ -n "$programPid" ]; then kill -TERM -- "-$programPid" 2>/dev/null || true; endProgram || true; fi
  if [ -n "$serverPid" ]; then kill "$serverPid" 2>/dev/null || true; wait "$serverPid" 2>/dev/null || true; fi
  rm -rf "$scratch"
}
trap cleanUp EXIT

Xvfb -displayfd 9 -screen 0 1280x1024x24 -noreset -nolisten tcp 9>"$scratch/display" 2>"$scratch/xvfb.log" &
serverPid=$!
for _ in $(seq 100); do [ -s "$scratch/display" ] && break; sleep 0.1; done
[ -s "$scratch/display" ] || { echo "make-previews: Xvfb did not start: $(cat "$scratch/xvfb.log")" >&2; exit 1; }
export DISPLAY=":$(head -n 1 "$scratch/display")"

# Prints the id of the first window titled $1, waiting up to 10 s for it.
findWindow() {
  local id
  for _ in $(seq 200); do
    id=$(xwininfo -root -tree 2>/dev/null | grep -F "\"$1\":" | awk '{ print $1; exit }')
    if [ -n "$id" ]; then echo "$id"; return 0; fi
    sleep 0.05
  done
  echo "make-previews: no window titled '$1'" >&2
  return 1
}

nowMs() { echo $(( $(date +%s%N) / 1000000 )); }

# record NAME WINDOW: grabs the window every 100 ms for $seconds seconds into
# $build/previews/NAME/ and writes docs/NAME.gif.
record() {
  local name=$1 window=$2
  local frames=$build/previews/$name
  rm -rf "$frames"
  mkdir -p "$frames"
  # Let the first frames after the textures load go by.
  sleep 1
  local count=$((seconds * 10)) start
  start=$(nowMs)
  local stamps=()
  for i in $(seq 0 $((count - 1))); do
    local due=$((start + i * 100)) now
    now=$(nowMs)
    if [ "$now" -lt "$due" ]; then sleep "$(printf '0.%03d' $((due - now)))"; fi
    stamps+=("$(nowMs)")
    import -window "$window" "$(printf '%s/frame-%03d.png' "$frames" "$i")"
  done
  stamps+=("$(nowMs)")
  # Each frame stays up until the next was taken, in hundredths of a second.
  local args=()
  for i in $(seq 0 $((count - 1))); do
    local delay=$(( (stamps[i + 1] - stamps[i] + 5) / 10 ))
    args+=(-delay "$delay" "$(printf '%s/frame-%03d.png' "$frames" "$i")")
  done
  convert "${args[@]}" -resize 320x240 -loop 0 "$scratch/$name.gif"
  gifsicle -O3 --colors 256 "$scratch/$name.gif" -o "$root/docs/$name.gif"
  echo "docs/$name.gif: $count frames in $(( stamps[count] - stamps[0] )) ms, $(stat -c %s "$root/docs/$name.gif") bytes"
}

setsid "$build/viewer/planet-viewer" >"$scratch/planet-viewer.log" 2>&1 &
programPid=$!
box=$(findWindow "Start FullScreen?")
xdotool windowfocus --sync "$box" key Escape
window=$(findWindow "Orrelia")
record planet-viewer "$window"
xdotool windowfocus --sync "$window" key Escape
endProgram || { echo "make-previews: planet-viewer failed: $(cat "$scratch/planet-viewer.log")" >&2; exit 1; }

for saver in $savers; do
  setsid "$build/saver/$saver" --window >"$scratch/$saver.log" 2>&1 &
  programPid=$!
  window=$(findWindow "$saver")
  record "$saver" "$window"
  kill -TERM "$programPid"
  endProgram || { echo "make-previews: $saver failed: $(cat "$scratch/$saver.log")" >&2; exit 1; }
done
