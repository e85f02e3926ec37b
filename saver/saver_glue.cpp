// SPDX-License-Identifier: MIT
#include "saver/saver_glue.h"

#include <cstring>

#include "platform/saver_host.h"
#include "scene/perspective.h"
#include "scene/programs.h"

GlContext createSaverContext(WindowHandle window) {
  DeviceContext deviceContext = getDeviceContext(window);
  PixelFormatDescriptor descriptor;
  std::memset(&descriptor, 0, sizeof(descriptor));
  descriptor.size = 40;
  descriptor.version = 1;
  descriptor.flags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
  descriptor.pixelType = PFD_TYPE_RGBA;
  descriptor.colorBits = 24;
  descriptor.depthBits = 24;
  const int format = choosePixelFormat(deviceContext, &descriptor);
  describePixelFormat(deviceContext, format, 40, &descriptor);
  setPixelFormat(deviceContext, format, &descriptor);
  GlContext context = createGlContext(deviceContext);
  makeGlContextCurrent(deviceContext, context);
  releaseDeviceContext(window, deviceContext);
  return context;
}

void setSaverProjection(int32_t width, int32_t height) { setProgramProjection(planetSaverProgram, width, height); }

// Neither saver has settings: no dialog classes to register, and a configure
// request shows nothing.
int RegisterDialogClasses(void*) { return 1; }

int ScreenSaverConfigureDialog(void*, uint32_t, uintptr_t, intptr_t) { return 0; }
