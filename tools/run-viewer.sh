#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Sets the machine up, builds planet-viewer and runs it. On a desktop it runs
# on $DISPLAY as usual. With no display it starts a private X server, answers
# the start-up question with No, waits a few seconds, writes a screenshot and
# prints its path, then presses Esc.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build

bash "$root/tools/setup-debian.sh"
cd "$root"
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" --target planet-viewer
viewer="$build/viewer/planet-viewer"

if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  exec "$viewer"
fi

shots="$build/screenshots"
mkdir -p "$shots"
exec 3< <(Xvfb -displayfd 1 -screen 0 1280x1024x24 -noreset -nolisten tcp 2>/dev/null)
# The server goes with the script however it ends, a failed start included.
server=$!
trap 'kill "$server" 2>/dev/null || true' EXIT
read -r -t 10 number <&3 || { echo "run-viewer: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$number"

# Finds a mapped window by its title and prints its id.
findWindow() {
  for _ in $(seq 1 1200); do
    id=$(xwininfo -root -tree 2>/dev/null | grep -F "\"$1\":" | awk '{ print $1; exit }')
    if [ -n "$id" ]; then echo "$id"; return 0; fi
    sleep 0.05
  done
  return 1
}
# Focuses a window and holds a key down until the command after the key
# succeeds: the viewer looks at its keys once per frame, however long that
# takes on this machine.
holdKeyUntil() {
  local window=$1 key=$2
  shift 2
  xdotool windowfocus --sync "$window" keydown "$key"
  for _ in $(seq 600); do
    if "$@"; then break; fi
    sleep 0.1
  done
  xdotool keyup "$key" 2>/dev/null || true
}

"$viewer" &
viewerPid=$!
box=$(findWindow "Start FullScreen?") || { echo "run-viewer: no start-up question" >&2; exit 1; }
xdotool windowfocus --sync "$box" key Escape
window=$(findWindow "Orrelia") || { echo "run-viewer: no viewer window" >&2; exit 1; }
sleep 4
import -window "$window" "$shots/planet-viewer.png"
# Ended (a zombie until waited for) or gone.
viewerEnded() { ! ps -o stat= -p "$viewerPid" | grep -q -v Z; }
holdKeyUntil "$window" Escape viewerEnded
wait "$viewerPid"
echo "planet-viewer ran headless; screenshot: $shots/planet-viewer.png"
