// SPDX-License-Identifier: MIT
// The saver's GL context and planet-saver's projection, apart from the
// skeleton so that tests and the benchmark use the very same ones.
#include "saver/saver_glue.h"

#include "scene/perspective.h"
#include "scene/programs.h"

GlContext createSaverContext(WindowHandle window) {
  DeviceContext deviceContext = getDeviceContext(window);
  PixelFormatDescriptor descriptor = windowPixelFormatRequest(24, 24);
  const int format = choosePixelFormat(deviceContext, &descriptor);
  describePixelFormat(deviceContext, format, 40, &descriptor);
  setPixelFormat(deviceContext, format, &descriptor);
  GlContext context = createGlContext(deviceContext);
  makeGlContextCurrent(deviceContext, context);
  releaseDeviceContext(window, deviceContext);
  return context;
}

void setSaverProjection(int32_t width, int32_t height) { setProgramProjection(planetSaverProgram, width, height); }
