// SPDX-License-Identifier: MIT
// GL on the saver window through GLX: pixel formats are GL visuals (found
// with glXChooseVisual and numbered from 1 as the program asks for them),
// contexts are GLX contexts, and a window whose format needs another visual
// is made again before it is shown, as X fixes a window's visual when it is
// made. Without GLX on the display every call here does nothing.
#include "platform/checked_frames.h"
#include "platform/drawable_size.h"
#include "platform/gl_context.h"
#include "platform/xlib/saver_host_parts.h"

struct PlatformGlContext {
  bool alive;
  GLXContext context;
};

namespace {

constexpr int maxPixelFormats = 4;

XVisualInfo pixelFormats[maxPixelFormats];
int pixelFormatCount = 0;
PlatformGlContext glContexts[2];
bool haveGlx = false;

}  // namespace

bool queryGlx() {
  int glxError = 0;
  int glxEvent = 0;
  haveGlx = display != nullptr && glXQueryExtension(display, &glxError, &glxEvent);
  return haveGlx;
}

bool displayHasGlx() { return haveGlx; }

bool chooseVisual(const PixelFormatDescriptor& request, XVisualInfo* chosen) {
  const int channel = request.colorBits >= 24 ? 8 : request.colorBits / 3;
  for (int relax = 0; relax < 2; ++relax) {
    int attributes[20];
    int n = 0;
    attributes[n++] = GLX_RGBA;
    if ((request.flags & PFD_DOUBLEBUFFER) != 0) attributes[n++] = GLX_DOUBLEBUFFER;
    attributes[n++] = GLX_RED_SIZE;
    attributes[n++] = relax ? 1 : channel;
    attributes[n++] = GLX_GREEN_SIZE;
    attributes[n++] = relax ? 1 : channel;
    attributes[n++] = GLX_BLUE_SIZE;
    attributes[n++] = relax ? 1 : channel;
    attributes[n++] = GLX_DEPTH_SIZE;
    attributes[n++] = relax ? 1 : request.depthBits;
    if (request.alphaBits != 0) {
      attributes[n++] = GLX_ALPHA_SIZE;
      attributes[n++] = request.alphaBits;
    }
    attributes[n++] = None;
    XVisualInfo* info = glXChooseVisual(display, DefaultScreen(display), attributes);
    if (info != nullptr) {
      *chosen = *info;
      XFree(info);
      return true;
    }
  }
  return false;
}

void destroyGlContexts() {
  for (PlatformGlContext& context : glContexts) {
    if (context.alive) glXDestroyContext(display, context.context);
    context.alive = false;
  }
}

int choosePixelFormat(DeviceContext deviceContext, const PixelFormatDescriptor* request) {
  if (deviceContext == nullptr || request == nullptr || display == nullptr || !haveGlx) return 0;
  XVisualInfo chosen;
  if (!chooseVisual(*request, &chosen)) return 0;
  for (int i = 0; i < pixelFormatCount; ++i) {
    if (pixelFormats[i].visualid == chosen.visualid) return i + 1;
  }
  if (pixelFormatCount == maxPixelFormats) return 0;
  pixelFormats[pixelFormatCount++] = chosen;
  return pixelFormatCount;
}

int describePixelFormat(DeviceContext deviceContext, int index, uint32_t descriptorSize,
                        PixelFormatDescriptor* description) {
  if (deviceContext == nullptr || index < 1 || index > pixelFormatCount) return 0;
  if (description != nullptr && descriptorSize >= 40) {
    XVisualInfo* visual = &pixelFormats[index - 1];
    int red = 0, green = 0, blue = 0, alpha = 0, depth = 0, stencil = 0, doubleBuffer = 0;
    glXGetConfig(display, visual, GLX_RED_SIZE, &red);
    glXGetConfig(display, visual, GLX_GREEN_SIZE, &green);
    glXGetConfig(display, visual, GLX_BLUE_SIZE, &blue);
    glXGetConfig(display, visual, GLX_ALPHA_SIZE, &alpha);
    glXGetConfig(display, visual, GLX_DEPTH_SIZE, &depth);
    glXGetConfig(display, visual, GLX_STENCIL_SIZE, &stencil);
    glXGetConfig(display, visual, GLX_DOUBLEBUFFER, &doubleBuffer);
    *description = PixelFormatDescriptor{40,
                                         1,
                                         PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | (doubleBuffer ? PFD_DOUBLEBUFFER : 0u),
                                         PFD_TYPE_RGBA,
                                         static_cast<uint8_t>(red + green + blue),
                                         static_cast<uint8_t>(alpha),
                                         static_cast<uint8_t>(depth),
                                         static_cast<uint8_t>(stencil),
                                         PFD_MAIN_PLANE};
  }
  return pixelFormatCount;
}

int setPixelFormat(DeviceContext deviceContext, int index, const PixelFormatDescriptor*) {
  if (deviceContext == nullptr || index < 1 || index > pixelFormatCount) return 0;
  PlatformWindow& window = *deviceContext->window;
  if (window.pixelFormat != 0) return 0;  // a window takes one format for its life
  const XVisualInfo& format = pixelFormats[index - 1];
  if (format.visualid != window.visual) {
    // X fixes a window's visual when it is made: remake the (still unmapped) window.
    XDestroyWindow(display, window.xWindow);
    if (window.colormap != 0) XFreeColormap(display, window.colormap);
    window.colormap = 0;
    if (!makeXWindow(window, &format)) return 0;
  }
  window.pixelFormat = index;
  return 1;
}

GlContext createGlContext(DeviceContext deviceContext) {
  if (deviceContext == nullptr || deviceContext->window->pixelFormat == 0) return nullptr;
  PlatformGlContext* slot = nullptr;
  for (PlatformGlContext& context : glContexts) {
    if (!context.alive) slot = &context;
  }
  if (slot == nullptr) return nullptr;
  XVisualInfo visual = pixelFormats[deviceContext->window->pixelFormat - 1];
  slot->context = glXCreateContext(display, &visual, nullptr, True);
  if (slot->context == nullptr) return nullptr;
  slot->alive = true;
  return slot;
}

int makeGlContextCurrent(DeviceContext deviceContext, GlContext context) {
  if (display == nullptr || !haveGlx) return 0;
  if (context == nullptr) return glXMakeCurrent(display, None, nullptr) ? 1 : 0;
  if (deviceContext == nullptr || !context->alive) return 0;
  if (!glXMakeCurrent(display, deviceContext->window->xWindow, context->context)) return 0;
  noteGlViewportLimit();
  return 1;
}

int deleteGlContext(GlContext context) {
  if (context == nullptr || !context->alive || display == nullptr) return 0;
  if (glXGetCurrentContext() == context->context) glXMakeCurrent(display, None, nullptr);
  glXDestroyContext(display, context->context);
  context->alive = false;
  return 1;
}

int swapBuffers(DeviceContext deviceContext) {
  if (deviceContext == nullptr || !deviceContext->window->alive || display == nullptr || !haveGlx) return 0;
  // Only a window with a context current on it has buffers to swap.
  if (glXGetCurrentDrawable() != deviceContext->window->xWindow) return 0;
#ifdef ORRELIA_CHECKED_BUILD
  checkFrame(saverProgramName);
#endif
  glXSwapBuffers(display, deviceContext->window->xWindow);
  return 1;
}
