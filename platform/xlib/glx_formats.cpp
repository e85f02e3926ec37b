// SPDX-License-Identifier: MIT
// GL on the saver window through GLX: pixel formats are GL visuals (found
// with glXChooseVisual and numbered from 1 as the program asks for them),
// contexts are GLX contexts, and a window whose format needs another visual
// is made again before it is shown, as X fixes a window's visual when it is
// made. Without GLX on the display every call here does nothing.
#include "platform/backend_records.h"
#include "platform/checked_frames.h"
#include "platform/drawable_size.h"
#include "platform/gl_context.h"
#include "platform/xlib/saver_host_parts.h"

namespace xlibSaver {

// The host's GL context record, behind a GlContext handle.
struct XlibSaverGlContext {
  // A record is taken while this is true; firstUnusedRecord hands out only records where it is
  // false, and deleteGlContext and destroyGlContexts set it back to false.
  bool inUse;
  GLXContext context;
};

namespace {

// Pixel format numbers run from 1 to this count and index pixelFormats at number minus one; once
// four distinct visuals are stored, a request for a fifth gets 0.
constexpr int maxPixelFormats = 4;

XVisualInfo pixelFormats[maxPixelFormats];
// Entries are only ever added, so a number choosePixelFormat has returned keeps naming the same
// visual for the rest of the run.
int pixelFormatCount = 0;
// Two context records: while both are in use, createGlContext returns null.
XlibSaverGlContext glContexts[2];
// Only queryGlx sets this; choosePixelFormat, makeGlContextCurrent and swapBuffers return 0 while
// it is false.
bool haveGlx = false;

GlContext handleOf(XlibSaverGlContext* context) { return reinterpret_cast<GlContext>(context); }

// The context record behind a handle, or null for one this host never gave.
XlibSaverGlContext* glContextOf(GlContext handle) { return recordOfHandle(glContexts, handle); }

}  // namespace

bool queryGlx() {
  int glxError = 0;
  int glxEvent = 0;
  // With no display, glXQueryExtension is not called and haveGlx stays false.
  haveGlx = display != nullptr && glXQueryExtension(display, &glxError, &glxEvent);
  return haveGlx;
}

bool displayHasGlx() { return haveGlx; }

bool chooseVisual(const PixelFormatDescriptor& request, XVisualInfo* chosen) {
  // Bits asked for each colour channel: 24 or more asks for 8, and below that the bits are split
  // three ways, so 16 asks for 5 and 8 asks for 2.
  const int channel = request.colorBits >= 24 ? 8 : request.colorBits / 3;
  // The first pass asks for the requested sizes. The second asks for at least 1 bit of each colour
  // and of depth, but keeps double buffering and the exact alpha request, so a request that fails
  // only on alpha fails both passes.
  for (int relax = 0; relax < 2; ++relax) {
    // At most 13 entries are used: RGBA, double buffer, four size pairs, an alpha pair and the
    // terminator.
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
  for (XlibSaverGlContext& context : glContexts) {
    if (context.inUse) glXDestroyContext(display, context.context);
    // The flag is cleared even for unused records, leaving every record free for the next run.
    context.inUse = false;
  }
}

namespace {

int choosePixelFormat(DeviceContext deviceContext, const PixelFormatDescriptor* request) {
  if (deviceContext == nullptr || request == nullptr || display == nullptr || !haveGlx) return 0;
  XVisualInfo chosen;
  if (!chooseVisual(*request, &chosen)) return 0;
  for (int i = 0; i < pixelFormatCount; ++i) {
    // Requests that resolve to the same visual share one number: if the chosen visual is already
    // stored at entry 0, the result is 1 again and nothing is added.
    if (pixelFormats[i].visualid == chosen.visualid) return i + 1;
  }
  if (pixelFormatCount == maxPixelFormats) return 0;
  pixelFormats[pixelFormatCount++] = chosen;
  return pixelFormatCount;
}

int describePixelFormat(DeviceContext deviceContext, int index, uint32_t descriptorSize,
                        PixelFormatDescriptor* description) {
  // Returns the number of stored formats, not a success flag. The description is written only for
  // a buffer of at least 40 bytes.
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
  XlibSaverWindow* saver = saverWindowOf(deviceContext);
  if (saver == nullptr || index < 1 || index > pixelFormatCount) return 0;
  XlibSaverWindow& window = *saver;
  if (window.pixelFormat != 0) return 0;  // a window takes one format for its life
  const XVisualInfo& format = pixelFormats[index - 1];
  if (format.visualid != window.visual) {
    // X fixes a window's visual when it is made: remake the (still unmapped) window.
    XDestroyWindow(display, window.xWindow);
    if (window.colormap != 0) XFreeColormap(display, window.colormap);
    window.colormap = 0;
    // If the new window cannot be made, pixelFormat stays 0, so a later call may try again.
    if (!makeXWindow(window, &format)) return 0;
  }
  window.pixelFormat = index;
  return 1;
}

GlContext createGlContext(DeviceContext deviceContext) {
  XlibSaverWindow* window = saverWindowOf(deviceContext);
  if (window == nullptr || window->pixelFormat == 0) return nullptr;
  XlibSaverGlContext* slot = firstUnusedRecord(glContexts);
  if (slot == nullptr) return nullptr;
  // The visual the window's format names is copied before being passed to glXCreateContext. The
  // final True asks for direct rendering.
  XVisualInfo visual = pixelFormats[window->pixelFormat - 1];
  slot->context = glXCreateContext(display, &visual, nullptr, True);
  // On failure the record stays unused, so it is not lost.
  if (slot->context == nullptr) return nullptr;
  slot->inUse = true;
  return handleOf(slot);
}

int makeGlContextCurrent(DeviceContext deviceContext, GlContext handle) {
  if (display == nullptr || !haveGlx) return 0;
  // A null handle releases whatever context is current and needs no window.
  if (handle == nullptr) return glXMakeCurrent(display, None, nullptr) ? 1 : 0;
  XlibSaverWindow* window = saverWindowOf(deviceContext);
  XlibSaverGlContext* context = glContextOf(handle);
  if (window == nullptr || context == nullptr || !context->inUse) return 0;
  if (!glXMakeCurrent(display, window->xWindow, context->context)) return 0;
  // Runs only after the context has been made current on the window.
  noteGlViewportLimit();
  return 1;
}

int deleteGlContext(GlContext handle) {
  XlibSaverGlContext* context = glContextOf(handle);
  if (context == nullptr || !context->inUse || display == nullptr) return 0;
  // A context that is current is released before it is destroyed.
  if (glXGetCurrentContext() == context->context) glXMakeCurrent(display, None, nullptr);
  glXDestroyContext(display, context->context);
  context->inUse = false;
  return 1;
}

int swapBuffers(DeviceContext deviceContext) {
  XlibSaverWindow* window = saverWindowOf(deviceContext);
  if (window == nullptr || !window->alive || display == nullptr || !haveGlx) return 0;
  // Only a window with a context current on it has buffers to swap.
  if (glXGetCurrentDrawable() != window->xWindow) return 0;
  // The frame is checked before the swap, so a swap refused above is never counted.
  checkFrame(saverProgramName);
  glXSwapBuffers(display, window->xWindow);
  return 1;
}

}  // namespace

// The initialiser is positional, so these functions must stay in the order of SaverGlServices'
// members.
const SaverGlServices glxServices = {
    choosePixelFormat, describePixelFormat, setPixelFormat, createGlContext,
    makeGlContextCurrent, deleteGlContext, swapBuffers,
};

}  // namespace xlibSaver
