// SPDX-License-Identifier: MIT
#include "scene/perspective.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include "scene/programs.h"

void setPerspective(int32_t width, int32_t height, double nearPlane, double farPlane) {
  if (height == 0) height = 1;  // a window dragged down to no client area
  glViewport(0, 0, width, height);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // Aspect is computed in double after the zero-height guard, so an 800x600 client gives 1.333 and
  // a 0-high one gives the width itself.
  gluPerspective(45.0, static_cast<double>(width) / static_cast<double>(height), nearPlane, farPlane);
  glMatrixMode(GL_MODELVIEW);
  // Callers then build their camera straight onto the identity in modelview mode.
  glLoadIdentity();
}

void setProgramProjection(const Program& program, int32_t width, int32_t height) {
  // Only the record's near and far planes differ between programs; the angle stays at 45 degrees.
  setPerspective(width, height, program.planes.nearPlane, program.planes.farPlane);
}
