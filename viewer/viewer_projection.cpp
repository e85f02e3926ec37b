// SPDX-License-Identifier: MIT
// The viewer's projection, apart from its window code so that tests and the
// benchmark set the very same one.
#include "scene/perspective.h"
#include "viewer/viewer.h"

void setViewerProjection(int32_t width, int32_t height) { setPerspective(width, height, 1.0, 200.0); }
