// SPDX-License-Identifier: MIT
#include "platform/drawable_size.h"

#include <GL/gl.h>

#include <cmath>

namespace {

// 2^26 is 67,108,864 pixels, for example a square of 8192 x 8192.
constexpr int64_t largestArea = int64_t{1} << 26;
int32_t largestWidth = 16384;
int32_t largestHeight = 16384;

}  // namespace

void noteGlViewportLimit() {
  GLint dimensions[2] = {0, 0};
  glGetIntegerv(GL_MAX_VIEWPORT_DIMS, dimensions);
  // Only a positive value below the current limit is taken. A context that reports 0, or more than
  // 16384, never raises the limit.
  if (dimensions[0] > 0 && dimensions[0] < largestWidth) largestWidth = dimensions[0];
  if (dimensions[1] > 0 && dimensions[1] < largestHeight) largestHeight = dimensions[1];
}

void limitDrawableSize(int32_t* width, int32_t* height) {
  double scale = 1.0;
  if (*width > largestWidth) scale = static_cast<double>(largestWidth) / *width;
  if (*height > largestHeight) scale = std::fmin(scale, static_cast<double>(largestHeight) / *height);
  const double area = static_cast<double>(*width) * *height * scale * scale;
  // One factor shrinks both sides, so the shape stays. For 32705 x 32705, the sides give about
  // 0.501 and the area is still four times the cap. The factor then halves to about 0.25, giving
  // roughly 8192 x 8192.
  if (area > static_cast<double>(largestArea)) scale *= std::sqrt(static_cast<double>(largestArea) / area);
  if (scale >= 1.0) return;
  *width = static_cast<int32_t>(std::fmax(1.0, std::floor(*width * scale)));
  *height = static_cast<int32_t>(std::fmax(1.0, std::floor(*height * scale)));
}
