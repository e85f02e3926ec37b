// SPDX-License-Identifier: MIT
// planet-saver's projection, apart from the saver glue so that tests and the
// benchmark set the very same one. The near plane is the single-precision
// 0.1 widened to double.
#include "saver/saver_glue.h"
#include "scene/perspective.h"

void setSaverProjection(int32_t width, int32_t height) {
  setPerspective(width, height, static_cast<double>(0.1f), 200.0);
}
