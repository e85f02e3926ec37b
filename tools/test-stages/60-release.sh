#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The release: the Debian package built twice from clean build folders at
# the same path gives the same bytes (tools/make-deb.sh), and the source
# tarball holds the source and builds and passes the normal tests with no
# network (tests/release/).
set -euo pipefail
release=${ORRELIA_RELEASE_BUILD:-$ORRELIA_BUILD-release}
bash "$ORRELIA_ROOT/tests/release/check-reproducible-deb.sh" "$release"
bash "$ORRELIA_ROOT/tests/release/check-source-tarball.sh" "$release" "$ORRELIA_BUILD-tarball"
