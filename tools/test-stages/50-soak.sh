#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A checked build whose clock starts 10 s below its 2^32 wrap: both savers
# soak for ORRELIA_SOAK_MINUTES (2 by default) at their 5 ms tick, crossing
# the wrap, and the fault and rebuild tests run against it with their
# checked-build reports: GL errors, complete texture sets, the clock's steps
# across a pause and a wrap, frames per tick.
set -euo pipefail
cd "$ORRELIA_ROOT"
cmake --preset checked -DORRELIA_SOAK_MINUTES="${ORRELIA_SOAK_MINUTES:-2}" >/dev/null
cmake --build --preset checked
ctest --preset checked
