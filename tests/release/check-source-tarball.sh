#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes the source tarball from a configured build folder (cpack --config
# BUILD_DIR/CPackSourceConfig.cmake), checks that it holds the source files
# and no build folders or git files, then unpacks it and configures, builds
# and runs the normal tests there with no network: in a network namespace of
# its own (unshare), where only a loopback device exists.
#
#   check-source-tarball.sh BUILD_DIR WORK_DIR
# WORK_DIR is emptied and holds the tarball and its build; it is removed
# again when every check passes.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
. "$root/tests/install/lib.sh"
build=${1:?usage: check-source-tarball.sh BUILD_DIR WORK_DIR}
work=$(realpath -m "${2:?usage: check-source-tarball.sh BUILD_DIR WORK_DIR}")
if [ "$work" = "$root" ] || [ "$work" = / ]; then
  echo "check-source-tarball: $work cannot be the work folder" >&2
  exit 2
fi
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
name=orrelia-$version
rm -rf "$work"
mkdir -p "$work"

if ! cpack --config "$build/CPackSourceConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log" >&2
  fail "cpack --config $build/CPackSourceConfig.cmake"
  finish
fi
tarball=$work/$name.tar.gz
if [ ! -f "$tarball" ]; then
  fail "no $name.tar.gz: $(ls "$work")"
  finish
fi
echo "made $name.tar.gz, $(stat -c %s "$tarball") bytes"

# Contents: everything under $name/, the files git would commit from this
# tree (tracked, or new and not ignored), nothing else.
tar -tzf "$tarball" >"$work/listing"
grep -v "^$name/" "$work/listing" >&2 && fail "entries outside $name/"
grep -E "^$name/(\.git|build[^/]*|_CPack_Packages)(/|$)" "$work/listing" >&2 &&
  fail "git files or build folders in the tarball"
if [ "$(git -C "$root" rev-parse --show-toplevel 2>/dev/null)" = "$root" ]; then
  grep -v '/$' "$work/listing" | sed "s|^$name/||" | sort >"$work/packed"
  git -C "$root" ls-files --cached --others --exclude-standard | sort >"$work/expected"
  if diff -u "$work/expected" "$work/packed" >"$work/list.diff"; then
    pass "the tarball holds the $(wc -l <"$work/expected") files of the source tree"
  else
    fail "tarball contents differ from the source tree (- missing, + unexpected):"
    sed -n '3,$p' "$work/list.diff" >&2
  fi
fi

# The network namespace: as root directly, otherwise as a mapped root in a
# user namespace where the kernel allows that.
isolate=()
if unshare --net true 2>/dev/null; then
  isolate=(unshare --net)
elif unshare --user --map-root-user --net true 2>/dev/null; then
  isolate=(unshare --user --map-root-user --net)
else
  fail "cannot make a network namespace (needs root, or user namespaces)"
  finish
fi

tar -xzf "$tarball" -C "$work"
source_dir=$work/$name
cat >"$work/offline.sh" <<'SCRIPT'
set -euo pipefail
cd "$1"
# /proc/net/dev lists the devices of this process's namespace.
devices=$(awk -F: 'NR > 2 { gsub(/ /, "", $1); printf "%s ", $1 }' /proc/net/dev)
echo "network devices: $devices"
[ "$devices" = "lo " ] || { echo "more than a loopback device: $devices" >&2; exit 1; }
cmake --preset default >build.log 2>&1 || { cat build.log; exit 1; }
cmake --build --preset default -j "$(nproc)" >>build.log 2>&1 || { tail -40 build.log; exit 1; }
echo "built with no network"
ctest --preset default -j "$(nproc)"
SCRIPT
echo "--- ${isolate[*]}: configure, build and test $name"
if "${isolate[@]}" bash "$work/offline.sh" "$source_dir" >"$work/offline.log" 2>&1; then
  grep -E "^network devices|^built with no network|tests passed|Total Test time" "$work/offline.log"
  pass "$name.tar.gz builds and passes its tests with no network"
else
  tail -60 "$work/offline.log" >&2
  fail "$name.tar.gz did not build and pass its tests with no network (whole log: $work/offline.log)"
fi

if [ "$failures" -eq 0 ]; then rm -rf "$work"; fi
finish
