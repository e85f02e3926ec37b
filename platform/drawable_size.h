// SPDX-License-Identifier: MIT
// The largest drawable the window-system backends make, whatever size a
// window is given from outside (a host window of a preview, a user or a
// client resizing ours): no side beyond what the GL takes
// (GL_MAX_VIEWPORT_DIMS, 16384 until a context has told), and at most 2^26
// pixels, so that a buffer of 4 bytes a pixel (256 MiB) stays far below the
// 4 GiB where llvmpipe's 32-bit offsets overflow (it crashed drawing into
// 32705 x 32705). That covers two 8K monitors side by side.
#pragma once

#include <cstdint>

// Reads GL_MAX_VIEWPORT_DIMS from the current GL context.
void noteGlViewportLimit();
// Shrinks a size beyond the limits to one within them, keeping its shape;
// a size within them is kept.
void limitDrawableSize(int32_t* width, int32_t* height);
