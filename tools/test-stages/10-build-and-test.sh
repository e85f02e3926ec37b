#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The normal build and every test of the default test preset: logic against
# the scripted platform, headless GL, the real programs in private X servers,
# the install layout.
set -euo pipefail
cd "$ORRELIA_ROOT"
cmake --workflow --preset default
