#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds (Release) and runs the benchmark: prints the table and what a
# minute of each saver costs, writes the JSON, the plot data and (with
# gnuplot) the plot to build-bench/. Needs no display and no GPU: the scenes
# draw headless through EGL, on Mesa's llvmpipe where there is no GPU driver.
# Extra arguments go to orrelia-bench (--frames N, --runs R).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build-bench
bash "$root/tools/setup-debian.sh"
cd "$root"
cmake --preset bench >/dev/null
cmake --build --preset bench -j "$(nproc)" >/dev/null
echo "machine: $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg) before the run"
"$build/bench/orrelia-bench" --json "$build/bench-results.json" --plot-data "$build/bench-frames.dat" "$@"
echo "load average $(cut -d' ' -f1-3 /proc/loadavg) after the run"
if command -v gnuplot >/dev/null; then
  gnuplot -e "data='$build/bench-frames.dat'; out='$build/performance.png'" "$root/bench/plot.gnuplot"
  echo "plot written to $build/performance.png"
fi
