#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The installed savers under the real screen-saver hosts, in a private Xvfb,
# each run as an unprivileged user (as root xscreensaver will not launch
# hacks):
#
# - the xscreensaver daemon with the ~/.xscreensaver that the installed
#   orrelia-xscreensaver-setup writes (xscreensaver's own list and ours):
#   after `xscreensaver-command -select` the saver runs from
#   /usr/libexec/xscreensaver, found by name, and the screen shows its
#   scene; after `-deactivate` the saver has exited.
# - xscreensaver on two monitors (xrandr --setmonitor on one Xvfb screen):
#   one saver per monitor, each drawing its own monitor with a round Sun in
#   its middle (the right aspect for a tall 640 x 1024 monitor).
# - the MATE screen saver in a D-Bus session of its own: both savers are
#   found through its menu of screen savers (chosen by their theme ids),
#   `mate-screensaver-command --activate` runs the installed saver and the
#   screen shows its scene; `--deactivate` ends it.
# - xsecurelock's saver_xscreensaver module with the variables the README
#   gives: it runs the saver from the same list.
#
# Needs root (to run the hosts as the test user) and the savers installed
# in /usr/libexec/xscreensaver, as the Debian package puts them.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"
testUser=orrelia-test
saverDir=/usr/libexec/xscreensaver
scratch=$(mktemp -d)
chmod 755 "$scratch"
hostPid=
busPid=
cleanUp() {
  stopHost
  stopBus
  stopXvfb
  rm -rf "$scratch"
}
trap cleanUp EXIT

if [ "$(id -u)" -ne 0 ]; then
  echo "check-saver-hosts.sh needs root (to run the hosts as $testUser)" >&2
  exit 1
fi
for saver in "${savers[@]}"; do
  [ -x "$saverDir/$saver" ] || { echo "$saverDir/$saver is not installed" >&2; exit 1; }
done
id -u "$testUser" >/dev/null 2>&1 || useradd --create-home --shell /usr/sbin/nologin "$testUser"

# A home of the test's own, so a real ~/.xscreensaver is never touched.
home="$scratch/home"
mkdir "$home"
chown "$testUser": "$home"

# A runtime folder of the test user's own, as a login gives one.
runtime="$scratch/runtime"
mkdir -m 700 "$runtime"
chown "$testUser": "$runtime"
session=()  # the D-Bus session's address, once one runs

# Runs a command as the test user with a plain environment.
asUser() {
  runuser -u "$testUser" -- env -i DISPLAY="$DISPLAY" HOME="$home" USER="$testUser" LOGNAME="$testUser" \
    XDG_RUNTIME_DIR="$runtime" XDG_CURRENT_DESKTOP=MATE PATH=/usr/local/bin:/usr/bin:/bin "${session[@]}" "$@"
}

# Starts a host program as the test user in a process group of its own.
startHost() {
  setsid runuser -u "$testUser" -- env -i DISPLAY="$DISPLAY" HOME="$home" USER="$testUser" LOGNAME="$testUser" \
    XDG_RUNTIME_DIR="$runtime" XDG_CURRENT_DESKTOP=MATE PATH=/usr/local/bin:/usr/bin:/bin "${session[@]}" \
    "$@" >"$scratch/host.log" 2>&1 &
  hostPid=$!
}

# A D-Bus session bus of the test user's, as a desktop session has. Its
# address counts once its whole line is written (a half-written one once
# made gsettings fail with "The given address is empty"), and the bus once
# it answers the test user.
startBus() {
  setsid runuser -u "$testUser" -- env -i HOME="$home" XDG_RUNTIME_DIR="$runtime" PATH=/usr/bin:/bin \
    dbus-daemon --session --nofork --print-address=1 >"$scratch/bus.address" 2>"$scratch/bus.log" &
  busPid=$!
  local address=
  if waitFor 300 eval 'address=$(wholeFirstLine "$scratch/bus.address")'; then
    session=("DBUS_SESSION_BUS_ADDRESS=$address")
    if waitFor 300 asUser dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
      org.freedesktop.DBus.GetId >/dev/null 2>&1; then
      return 0
    fi
  fi
  fail "no D-Bus session answering at '$address': $(cat "$scratch/bus.log")"
  session=()
  return 1
}

stopBus() {
  if [ -n "$busPid" ]; then
    kill -TERM -- "-$busPid" 2>/dev/null
    wait "$busPid" 2>/dev/null
    busPid=
  fi
  # Services the bus started (dconf, the accessibility bus) go with the user's session.
  pkill -KILL -u "$testUser" 2>/dev/null
  session=()
}

stopHost() {
  if [ -n "$hostPid" ]; then
    kill -TERM -- "-$hostPid" 2>/dev/null
    waitFor 50 eval '! kill -0 "$hostPid" 2>/dev/null'
    kill -KILL -- "-$hostPid" 2>/dev/null
    wait "$hostPid" 2>/dev/null
    hostPid=
  fi
  # Hosts put the savers they start in process groups of their own.
  local saver pid
  for saver in "${savers[@]}"; do
    for pid in $(pgrep -u "$testUser" -x "$saver"); do kill -KILL "$pid" 2>/dev/null; done
  done
  waitFor 300 eval '[ -z "$(runningSavers planet-saver)$(runningSavers orrery-saver)" ]'
}

# The test user's running (not ended) processes of saver $1.
runningSavers() {
  local pid
  for pid in $(pgrep -u "$testUser" -x "$1"); do hasEnded "$pid" || echo "$pid"; done
}

# True once process $1 has ended (gone, or a zombie waiting for its parent).
hasEnded() { [ ! -e "/proc/$1" ] || [ "$(awk '{ print $3 }' "/proc/$1/stat" 2>/dev/null)" = Z ]; }

# The running saver is the installed one with --root, and the screen (or
# the window given, for a host that runs one saver a monitor) shows its
# scene, once the saver has drawn it.
checkRunningSaver() {
  local saver=$1 host=$2 pid=$3 window=${4:-root}
  local exe arguments shot
  # A host may start its saver again (the MATE screen saver does as its
  # window settles): look at the one that runs now.
  hasEnded "$pid" && pid=$(waitForSavers "$saver" | head -n 1)
  exe=$(readlink "/proc/$pid/exe")
  arguments=$(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null)
  [ "$exe" = "$saverDir/$saver" ] || fail "$host ran $exe, not $saverDir/$saver"
  [ "$arguments" = "$saverDir/$saver --root " ] || [ "$arguments" = "$saver --root " ] ||
    fail "$host ran '$arguments', not $saver --root"
  shot="$scratch/$host-$saver-$window.png"
  if [ "$window" = root ]; then
    waitFor 600 eval 'import -window root "$shot" && centreShowsSun "$shot" >/dev/null'
  else
    waitFor 600 eval 'import -window "$window" "$shot" && centreShowsSun "$shot" >/dev/null'
  fi
  if centreShowsSun "$shot"; then
    pass "$host runs the installed $saver and $window shows its scene"
  else
    fail "$host: $window does not show $saver's scene"
  fi
}

# The list orrelia-xscreensaver-setup writes for the test user, with the
# settings a test needs added: no splash, fade or lock, and one saver only.
# With "own", the user has a list of their own first, its key in capitals
# (xscreensaver reads the key in any case; a second list of ours would
# override theirs).
writeSetupList() {
  rm -f "$home/.xscreensaver" "$home/.xscreensaver.orrelia-backup"
  if [ "${1:-}" = own ]; then
    printf 'Programs: \\\n\t\tqix --root \\n\\\n\t\tmaze --root \\n\n' >"$home/.xscreensaver"
    chown "$testUser": "$home/.xscreensaver"
  fi
  asUser orrelia-xscreensaver-setup >"$scratch/setup.log" 2>&1 ||
    fail "orrelia-xscreensaver-setup: $(cat "$scratch/setup.log")"
  cat >>"$home/.xscreensaver" <<SETTINGS
timeout: 1:00:00
lock: False
splash: False
fade: False
unfade: False
mode: one
SETTINGS
}

# Where the list of ~/.xscreensaver runs $1, counted from 1 as
# xscreensaver-command -select counts, every line of the list counting.
listPosition() {
  awk -v saver="$1" '
    tolower($0) ~ /^programs:/ { inList = 1; next }
    inList && /\\n/ { ++n; if (index($0, " " saver " --root")) { print n; exit } }
    inList && !/\\$/ { inList = 0 }' "$home/.xscreensaver"
}

startXscreensaver() {
  startHost xscreensaver -no-splash -verbose
  if ! waitFor 300 asUser xscreensaver-command -version >/dev/null 2>&1; then
    fail "the xscreensaver daemon did not start: $(cat "$scratch/host.log")"
    stopHost
    return 1
  fi
}

# Waits for the saver's first $2 processes (default 1); prints their pids.
waitForSavers() {
  local saver=$1 count=${2:-1} pids=
  waitFor 300 eval 'pids=$(runningSavers "$saver"); [ "$(echo "$pids" | grep -c .)" -ge "$count" ]'
  echo "$pids"
}

# The saver a host was just asked to run: it runs as a saver should, and
# ends when the host's own command (given with its arguments) deactivates it.
# $1 the saver, $2 the host's process, $3 what failing to run it means, then
# the command.
checkHostRunsAndEndsSaver() {
  local saver=$1 host=$2 notRun=$3 pid
  shift 3
  pid=$(waitForSavers "$saver")
  if [ -z "$pid" ]; then
    fail "$notRun; its log:"
    cat "$scratch/host.log" >&2
    return 1
  fi
  checkRunningSaver "$saver" "$host" "$pid"
  asUser "$@" >/dev/null 2>&1 || fail "$*"
  if waitFor 300 eval '[ -z "$(runningSavers "$saver")" ]'; then
    pass "$saver has exited after $*"
  else
    fail "$saver still runs 30 s after $*"
  fi
}

checkXscreensaver() {
  local saver=$1
  writeSetupList "${2:-}"
  local position
  position=$(listPosition "$saver")
  [ -n "$position" ] || { fail "orrelia-xscreensaver-setup did not list $saver"; return; }
  grep -q "maze --root" "$home/.xscreensaver" || fail "the list lost xscreensaver's own savers"
  startXscreensaver || return
  asUser xscreensaver-command -select "$position" >/dev/null 2>&1 || fail "xscreensaver-command -select $position"
  if checkHostRunsAndEndsSaver "$saver" xscreensaver "xscreensaver did not start $saver (line $position of the list)" \
    xscreensaver-command -deactivate; then
    asUser xscreensaver-command -exit >/dev/null 2>&1
  fi
  stopHost
}

# Two monitors side by side on one screen: xscreensaver runs a saver on
# each, in a window of that monitor's size and place.
checkXscreensaverTwoMonitors() {
  local saver=$1
  xrandr --setmonitor left 640/0x1024/0+0+0 screen >/dev/null &&
    xrandr --setmonitor right 640/0x1024/0+640+0 none >/dev/null || { fail "xrandr --setmonitor"; return; }
  writeSetupList
  startXscreensaver || return
  asUser xscreensaver-command -select "$(listPosition "$saver")" >/dev/null 2>&1 || fail "xscreensaver-command -select"
  local pids pid window geometry places=""
  pids=$(waitForSavers "$saver" 2)
  if [ "$(echo "$pids" | grep -c .)" -ne 2 ]; then
    fail "two monitors: xscreensaver started $(echo "$pids" | grep -c .) $saver, not 2; its log:"
    cat "$scratch/host.log" >&2
  fi
  for pid in $pids; do
    window=$(tr '\0' '\n' <"/proc/$pid/environ" | sed -n 's/^XSCREENSAVER_WINDOW=//p')
    geometry=$(xwininfo -id "$window" | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
      /Width:/ { w = $NF } /Height:/ { h = $NF } END { print w "x" h "+" x "+" y }')
    places="$places $geometry"
    checkRunningSaver "$saver" "xscreensaver-monitor-$geometry" "$pid" "$window"
    # A planet passing before the Sun hides part of it: wait for a frame
    # where none does (a wrong aspect never gives one).
    local shot="$scratch/aspect-$geometry.png"
    if waitFor 300 eval 'import -window "$window" "$shot" && sunIsRound "$shot" >/dev/null' && sunIsRound "$shot"; then
      pass "the saver on the monitor at $geometry draws with that monitor's aspect"
    else
      fail "the saver on the monitor at $geometry draws with the wrong aspect"
    fi
  done
  case "$(echo $places | tr ' ' '\n' | sort | tr '\n' ' ')" in
    "640x1024+0+0 640x1024+640+0 ") pass "two monitors: one $saver on each ($places)" ;;
    *) fail "two monitors: $saver windows at$places, not one on each monitor" ;;
  esac
  asUser xscreensaver-command -deactivate >/dev/null 2>&1
  for pid in $pids; do waitFor 300 hasEnded "$pid" || fail "$saver $pid still runs after -deactivate"; done
  asUser xscreensaver-command -exit >/dev/null 2>&1
  stopHost
  xrandr --delmonitor left >/dev/null
  xrandr --delmonitor right >/dev/null
}

# Sets the test user's GSettings key $1 $2 to $3 and waits until it reads
# back as $4: gsettings can warn and still end with 0 when dconf took nothing.
setSetting() {
  local schema=$1 key=$2 value=$3 shown=$4
  waitFor 300 eval 'asUser gsettings set "$schema" "$key" "$value" 2>>"$scratch/gsettings.log" &&
    [ "$(asUser gsettings get "$schema" "$key" 2>/dev/null)" = "$shown" ]'
}

# The MATE screen saver finds the savers through its menu of screen savers
# (every Categories=Screensaver entry under applications/screensavers/),
# as theme screensavers-<entry name>, and runs the one chosen.
checkMate() {
  local saver=$1
  startBus || return
  setSetting org.mate.screensaver mode single "'single'" &&
    setSetting org.mate.screensaver themes "['screensavers-$saver']" "['screensavers-$saver']" &&
    setSetting org.mate.screensaver lock-enabled false false ||
    fail "gsettings for the MATE screen saver: $(cat "$scratch/gsettings.log")"
  startHost mate-screensaver --no-daemon
  if ! waitFor 300 asUser mate-screensaver-command --query >/dev/null 2>&1; then
    fail "the MATE screen saver did not start: $(cat "$scratch/host.log")"
    stopHost
    stopBus
    return
  fi
  asUser mate-screensaver-command --activate >/dev/null 2>&1 || fail "mate-screensaver-command --activate"
  checkHostRunsAndEndsSaver "$saver" mate-screensaver "the MATE screen saver did not run $saver (theme screensavers-$saver)" \
    mate-screensaver-command --deactivate
  stopHost
  stopBus
}

# xsecurelock runs its saver module with XSCREENSAVER_WINDOW set to its
# own window; here the root window stands in for it.
checkXsecurelockModule() {
  local saver=$1
  local module=/usr/libexec/xsecurelock/saver_xscreensaver
  [ -x "$module" ] || { fail "xsecurelock's $module is not installed"; return; }
  writeSetupList
  local root
  root=$(xwininfo -root | awk '/Window id:/ { print $4 }')
  # With mode one, the module runs the saver selected in the list.
  echo "selected: $(($(listPosition "$saver") - 1))" >>"$home/.xscreensaver"
  startHost XSCREENSAVER_WINDOW="$root" XSECURELOCK_SAVER=saver_xscreensaver \
    XSECURELOCK_XSCREENSAVER_PATH="$saverDir" "$module"
  local pid
  pid=$(waitForSavers "$saver")
  if [ -z "$pid" ]; then
    fail "xsecurelock's saver_xscreensaver did not start $saver: $(cat "$scratch/host.log")"
  else
    checkRunningSaver "$saver" xsecurelock "$pid"
  fi
  stopHost
}

startXvfb || { fail "no Xvfb"; finish; }
checkXscreensaver planet-saver
checkXscreensaver orrery-saver own
checkXscreensaverTwoMonitors planet-saver
for saver in "${savers[@]}"; do checkMate "$saver"; done
checkXsecurelockModule planet-saver
finish
