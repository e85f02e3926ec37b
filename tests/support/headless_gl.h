// SPDX-License-Identifier: MIT
// Tests use the platform's headless GL context.
#pragma once
#include <GL/gl.h>

#include "platform/headless_gl.h"

// One integer of the current context's state (glGetIntegerv).
inline GLint glInteger(GLenum name) {
  GLint value = 0;
  glGetIntegerv(name, &value);
  return value;
}
