// SPDX-License-Identifier: MIT
// The projection every host sets for its scene: the viewport over the whole
// client area and a perspective of 45 degrees vertically with the client
// area's aspect, between the host's own near and far planes. A client
// height of 0 counts as 1, for the viewport and the aspect alike. Leaves
// matrix mode GL_MODELVIEW with the identity loaded. Each host names its
// planes in a function of its own: setViewerProjection (viewer/),
// setSaverProjection (saver/) and setOrreryProjection (scene/orrery.h).
#pragma once

#include <cstdint>

void setPerspective(int32_t width, int32_t height, double nearPlane, double farPlane);
