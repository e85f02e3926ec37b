#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The default test preset once more, with both cores kept busy by two other
# processes, as on a packager's build machine: no test may depend on how
# fast the machine is.
set -euo pipefail
cd "$ORRELIA_ROOT"
cmake --preset default >/dev/null
cmake --build --preset default
bash tools/cpu-load.sh 2 ctest --preset default
