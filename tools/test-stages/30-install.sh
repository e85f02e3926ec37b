#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The desktop integration (tests labelled install): the install layout in
# scratch DESTDIRs, then, as root, the Debian package installed with dpkg -i
# and the savers under the real screen-saver hosts (tests/install/). Without
# root those skip.
set -euo pipefail
cd "$ORRELIA_ROOT"
cmake --preset default >/dev/null
cmake --build --preset default
if [ "$(id -u)" -eq 0 ]; then
  ctest --preset install
elif sudo -n true 2>/dev/null; then
  sudo --preserve-env=CTEST_PARALLEL_LEVEL ctest --preset install
else
  ctest --preset install
fi
