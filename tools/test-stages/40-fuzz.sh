#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# libFuzzer on the four readers of outside input: the picture reader, the
# screen-saver command line, window ids and the xscreensaver setup's
# handling of home folders, each for ORRELIA_FUZZ_SECONDS
# (90 by default) from its committed seeds. A failing input is kept under
# build-fuzz/fuzz-failures: commit it to the target's folder in
# tests/reliability/fuzz_regressions/ with the fix, and every build replays it.
set -euo pipefail
cd "$ORRELIA_ROOT"
cmake --preset fuzz -DORRELIA_FUZZ_SECONDS="${ORRELIA_FUZZ_SECONDS:-90}" >/dev/null
cmake --build --preset fuzz
ctest --preset fuzz
