#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian package so that it can be built again to the same bytes:
# a clean build folder, the release configuration without the tests, and
# SOURCE_DATE_EPOCH (the time stamp of every file in the package) taken from
# the last commit, or, in a source tarball with no git, from the newest entry
# of packaging/debian/changelog. A SOURCE_DATE_EPOCH already set is kept.
# Two runs give the same package only in the same build folder: the
# programs' build ids hash their debug information, which names its path.
# Prints the package's path and its SHA-256.
#
#   tools/make-deb.sh [BUILD_DIR]        (default: build-deb in the source folder)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:-$root/build-deb}")

# The folder is emptied first: refuse anything that is not a build folder.
if [ "$build" = "$root" ] || [ "$build" = / ]; then
  echo "make-deb: $build is not a build folder" >&2
  exit 2
fi
if [ -d "$build" ] && [ -n "$(ls -A "$build")" ] && [ ! -f "$build/CMakeCache.txt" ]; then
  echo "make-deb: $build holds files but no CMakeCache.txt; not emptying it" >&2
  exit 2
fi

if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  if [ "$(git -C "$root" rev-parse --show-toplevel 2>/dev/null)" = "$root" ]; then
    SOURCE_DATE_EPOCH=$(git -C "$root" log -1 --format=%ct)
  else
    SOURCE_DATE_EPOCH=$(dpkg-parsechangelog -l "$root/packaging/debian/changelog" -S Timestamp)
  fi
fi
export SOURCE_DATE_EPOCH
# Modes of the staged folders follow the umask; sort orders follow the locale.
umask 022
export LC_ALL=C.UTF-8

rm -rf "$build"
mkdir -p "$build"
log=$build/make-deb.log
if ! { cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF &&
       cmake --build "$build" -j "$(nproc)" && (cd "$build" && cpack -G DEB); } >"$log" 2>&1; then
  tail -40 "$log" >&2
  echo "make-deb: the build failed; whole output in $log" >&2
  exit 1
fi
deb=$(ls "$build"/orrelia_*.deb)
echo "SOURCE_DATE_EPOCH=$SOURCE_DATE_EPOCH ($(date -u -d "@$SOURCE_DATE_EPOCH" '+%Y-%m-%d %H:%M:%S UTC'))"
echo "$deb"
sha256sum "$deb" | cut -d' ' -f1
