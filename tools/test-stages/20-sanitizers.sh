#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The whole default test suite a second time, built with AddressSanitizer,
# UndefinedBehaviorSanitizer and LeakSanitizer in a checked build (GL errors
# read every frame, texture sets reported). The real programs the tests start
# inherit the sanitizer options of the asan test preset, so a leak or a fault
# in any of them fails its test. llvmpipe renders on the calling thread there
# (LP_NUM_THREADS=0): LeakSanitizer stops every thread for its check at exit,
# and its tracer was seen to crash while llvmpipe's worker threads were ending.
set -euo pipefail
cd "$ORRELIA_ROOT"
cmake --workflow --preset asan
