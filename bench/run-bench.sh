#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds (Release) and runs the benchmark: prints the table, writes the JSON
# and the plot data to build-bench/. Needs no display and no GPU: the scenes
# draw headless through EGL, on Mesa's llvmpipe where there is no GPU driver.
# Extra arguments go to orrelia-bench (--frames N, --runs R).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build-bench
bash "$root/tools/setup-debian.sh"
cd "$root"
cmake --preset bench >/dev/null
cmake --build --preset bench -j "$(nproc)" >/dev/null
"$build/bench/orrelia-bench" --json "$build/bench-results.json" --plot-data "$build/bench-frames.dat" "$@"
