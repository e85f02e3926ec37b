// SPDX-License-Identifier: MIT
// The projection every program sets for its scene, the one place it is set
// up: the viewport over the whole client area and a perspective of 45
// degrees vertically with the client area's aspect, between the near and far
// planes of the program's record (scene/programs.h). A client height of 0
// counts as 1, for the viewport and the aspect alike. Leaves matrix mode
// GL_MODELVIEW with the identity loaded.
#pragma once

#include <cstdint>

struct Program;

// The program's projection for a client area of width x height: set by the
// viewer's window on every build and resize, by the planet saver's window
// procedure (setSaverProjection, saver/saver_glue.h), and by the orrery's
// set-up and on every resize of its window.
void setProgramProjection(const Program& program, int32_t width, int32_t height);

void setPerspective(int32_t width, int32_t height, double nearPlane, double farPlane);
