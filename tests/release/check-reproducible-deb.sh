#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian package twice with tools/make-deb.sh, from a clean build
# folder at the same path each time, and checks that the two are the same
# byte for byte. When they differ it shows which members and files do.
#
#   check-reproducible-deb.sh BUILD_DIR
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:?usage: check-reproducible-deb.sh BUILD_DIR}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

for run in 1 2; do
  echo "--- build $run in $build"
  if ! bash "$root/tools/make-deb.sh" "$build" >"$scratch/run$run.out"; then
    echo "FAIL: tools/make-deb.sh (build $run)" >&2
    exit 1
  fi
  cat "$scratch/run$run.out"
  mv "$(sed -n 2p "$scratch/run$run.out")" "$scratch/run$run.deb"
done

if cmp -s "$scratch/run1.deb" "$scratch/run2.deb"; then
  echo "ok: two builds give the same package, $(stat -c %s "$scratch/run1.deb") bytes," \
       "SHA-256 $(sha256sum "$scratch/run1.deb" | cut -d' ' -f1)"
  exit 0
fi

echo "FAIL: the two builds differ" >&2
for run in 1 2; do
  mkdir -p "$scratch/$run"
  (cd "$scratch/$run" && ar x "../run$run.deb" && mkdir control data &&
    tar -xf control.tar.* -C control && tar -xf data.tar.* -C data)
done
for member in debian-binary control.tar data.tar; do
  cmp -s "$scratch"/1/$member* "$scratch"/2/$member* || echo "  member $member differs" >&2
done
diff <(tar -tvf "$scratch"/1/data.tar.*) <(tar -tvf "$scratch"/2/data.tar.*) >&2
diff -r "$scratch/1/control" "$scratch/2/control" >&2
diff -rq "$scratch/1/data" "$scratch/2/data" >&2
exit 1
