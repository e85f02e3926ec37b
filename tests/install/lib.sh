# SPDX-License-Identifier: MIT
# Helpers shared by the install checks; sourced, not run.

failures=0

appId=org.orrelia.PlanetViewer
savers=(planet-saver orrery-saver)
iconSizes=(32 48 64 128 256)

# What an install puts under its prefix, and nothing more.
expectedFiles() {
  echo bin/planet-viewer
  echo bin/orrelia-xscreensaver-setup
  for saver in "${savers[@]}"; do
    echo "libexec/xscreensaver/$saver"
    echo "share/xscreensaver/config/$saver.xml"
    echo "share/applications/screensavers/$saver.desktop"
    echo "share/man/man6/$saver.6.gz"
  done
  echo "share/applications/$appId.desktop"
  echo "share/metainfo/$appId.metainfo.xml"
  echo share/man/man1/planet-viewer.1.gz
  echo share/man/man1/orrelia-xscreensaver-setup.1.gz
  echo share/doc/orrelia/copyright
  for size in "${iconSizes[@]}"; do echo "share/icons/hicolor/${size}x$size/apps/$appId.png"; done
}

# Prints a failed check and counts it; the checks go on, so one run shows
# every fault.
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

pass() { echo "ok: $*"; }

# Ends the script as skipped (status 77, as ctest is told) when a tool it
# needs is not installed: tools/setup-debian.sh installs them all.
requireTools() {
  local tool
  for tool in "$@"; do
    if ! command -v "$tool" >/dev/null; then
      echo "skipped: $tool is not installed (tools/setup-debian.sh installs it)"
      exit 77
    fi
  done
}

# Ends the script with the count of failed checks.
finish() {
  if [ "$failures" -gt 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
  fi
  echo "all checks passed"
}

# Prints the first line of file $1 once that line is whole (its newline
# written); fails while it is missing, empty or still being written. A
# server that prints where it listens may be read between two writes.
wholeFirstLine() {
  local line
  IFS= read -r line <"$1" 2>/dev/null || return 1
  [ -n "$line" ] || return 1
  printf '%s\n' "$line"
}

# Starts a private Xvfb on a free display number and exports DISPLAY.
# Sets xvfbPid. Needs a scratch folder in $scratch.
startXvfb() {
  rm -f "$scratch/display"
  Xvfb -displayfd 9 -screen 0 1280x1024x24 -noreset -nolisten tcp 9>"$scratch/display" 2>"$scratch/xvfb.log" &
  xvfbPid=$!
  local number=
  if waitFor 300 eval 'number=$(wholeFirstLine "$scratch/display")'; then
    export DISPLAY=":$number"
    return 0
  fi
  echo "Xvfb did not start:" >&2
  cat "$scratch/xvfb.log" >&2
  return 1
}

stopXvfb() {
  if [ -n "${xvfbPid:-}" ]; then
    kill "$xvfbPid" 2>/dev/null || true
    wait "$xvfbPid" 2>/dev/null || true
    xvfbPid=
  fi
}

# Waits up to $2 tenths of a second for the command in "$@" (after the
# count) to succeed.
waitFor() {
  local tenths=$1
  shift
  for _ in $(seq "$tenths"); do
    if "$@"; then return 0; fi
    sleep 0.1
  done
  return 1
}

# The id of the first window named $1, searched through the whole tree.
findWindow() {
  xwininfo -root -tree | awk -v name="\"$1\":" '$2 == name { print $1; exit }'
}

# True when the middle eighth of a screenshot (of the screen or of a
# window) shows a lit, warm sun: both scenes put their sun at the centre,
# yellow in one and orange in the other, and a black or failed screen shows
# neither. Measured: mean red 0.2 to 0.54, at least 0.17 above blue.
centreShowsSun() {
  local means
  means=$(convert "$1" -gravity center -crop 12.5%x12.5%+0+0 +repage -format '%[fx:mean.r] %[fx:mean.b]' info:)
  echo "middle eighth of $(basename "$1"): mean red, blue = $means"
  echo "$means" | awk '{ exit !($1 >= 0.1 && $1 >= $2 + 0.08) }'
}

# Prints "ACROSS TALL": how many pixels the warm Sun covers along the middle
# row and the middle column of a screenshot, counted out from its middle.
# Both scenes put their Sun there; a picture drawn with the right aspect
# shows it round, so the two are alike.
sunExtent() {
  local file=$1 width height
  read -r width height < <(identify -format '%w %h' "$file")
  reach() {
    awk -v middle="$2" -F'[(),]' 'NR > 1 { warm[NR - 2] = ($3 >= 120 && $3 >= $5 + 60) }
      END { n = 0; for (i = middle; i in warm && warm[i]; i--) n++; for (i = middle + 1; i in warm && warm[i]; i++) n++; print n }'
  }
  local across tall
  across=$(convert "$file" -crop "${width}x1+0+$((height / 2))" +repage -depth 8 txt:- | reach - $((width / 2)))
  tall=$(convert "$file" -crop "1x${height}+$((width / 2))+0" +repage -depth 8 txt:- | reach - $((height / 2)))
  echo "$across $tall"
}

# True when the Sun of a screenshot is round: its extents across and tall
# differ by at most a tenth.
sunIsRound() {
  local across tall
  read -r across tall < <(sunExtent "$1")
  echo "Sun of $(basename "$1"): $across pixels across, $tall tall"
  awk -v a="$across" -v t="$tall" 'BEGIN { exit !(a > 8 && t > 8 && (a - t) ^ 2 <= (t / 10) ^ 2) }'
}
