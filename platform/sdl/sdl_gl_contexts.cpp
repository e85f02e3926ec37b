// SPDX-License-Identifier: MIT
// Pixel formats, GL contexts and swaps on the SDL windows: the services of
// platform/gl_context.h. A window's pixel format makes its SDL window
// (realizeWindow, sdl_windows.cpp).
#include <SDL.h>

#include <cstdio>

#include "platform/backend_records.h"
#include "platform/checked_frames.h"
#include "platform/drawable_size.h"
#include "platform/sdl/sdl_internal.h"

// The SDL backend's GL context record, behind a GlContext handle.
struct SdlGlContext {
  bool inUse;
  SDL_GLContext sdlContext;
  CoreWindow* window;
};

namespace {

constexpr int maxGlContexts = 4;

SdlGlContext glContexts[maxGlContexts];

// How long a swap waits for the compositor to show the previous frame before
// the window counts as out of sight (minimised): far longer than any
// compositor takes for a frame it shows.
constexpr int outOfSightMilliseconds = 500;

GlContext handleOf(SdlGlContext* context) { return reinterpret_cast<GlContext>(context); }
// The context record behind a handle, or null for one this backend never gave.
SdlGlContext* sdlGlContextOf(GlContext handle) { return recordOfHandle(glContexts, handle); }

}  // namespace

void forgetWindowOfGlContexts(CoreWindow* window) {
  for (SdlGlContext& context : glContexts) {
    if (context.inUse && context.window == window) context.window = nullptr;
  }
}

DeviceContext getDeviceContext(WindowHandle handle) {
  CoreWindow* window = liveCoreWindow(handle);
  return window != nullptr ? handleOf(&window->deviceContext) : nullptr;
}

int releaseDeviceContext(WindowHandle handle, DeviceContext deviceContext) {
  CoreWindow* window = liveCoreWindow(handle);
  return window != nullptr && deviceContext == handleOf(&window->deviceContext) ? 1 : 0;
}

int choosePixelFormat(DeviceContext deviceContext, const PixelFormatDescriptor* request) {
  if (liveCoreWindow(deviceContext) == nullptr || request == nullptr) return 0;
  if ((request->flags & PFD_SUPPORT_OPENGL) == 0 || request->pixelType != PFD_TYPE_RGBA) return 0;
  return 1;  // the window system grants the closest visual when the window is made
}

int describePixelFormat(DeviceContext deviceContext, int index, uint32_t descriptorSize,
                        PixelFormatDescriptor* description) {
  CoreWindow* window = liveCoreWindow(deviceContext);
  if (window == nullptr || index != 1) return 0;
  if (description != nullptr && descriptorSize >= 40) {
    int red = 0, green = 0, blue = 0, alpha = 0, depth = 0, stencil = 0, doubleBuffer = 0;
    if (sdlWindowOf(window) != nullptr && SDL_GL_GetCurrentWindow() == sdlWindowOf(window)) {
      SDL_GL_GetAttribute(SDL_GL_RED_SIZE, &red);
      SDL_GL_GetAttribute(SDL_GL_GREEN_SIZE, &green);
      SDL_GL_GetAttribute(SDL_GL_BLUE_SIZE, &blue);
      SDL_GL_GetAttribute(SDL_GL_ALPHA_SIZE, &alpha);
      SDL_GL_GetAttribute(SDL_GL_DEPTH_SIZE, &depth);
      SDL_GL_GetAttribute(SDL_GL_STENCIL_SIZE, &stencil);
      SDL_GL_GetAttribute(SDL_GL_DOUBLEBUFFER, &doubleBuffer);
      description->colorBits = static_cast<uint8_t>(red + green + blue);
      description->alphaBits = static_cast<uint8_t>(alpha);
      description->depthBits = static_cast<uint8_t>(depth);
      description->stencilBits = static_cast<uint8_t>(stencil);
      description->flags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | (doubleBuffer ? PFD_DOUBLEBUFFER : 0);
    }
    description->size = 40;
    description->version = 1;
    description->pixelType = PFD_TYPE_RGBA;
    description->layerType = PFD_MAIN_PLANE;
  }
  return 1;
}

int setPixelFormat(DeviceContext deviceContext, int index, const PixelFormatDescriptor* request) {
  CoreWindow* window = liveCoreWindow(deviceContext);
  if (window == nullptr || index != 1 || request == nullptr) return 0;
  if (window->pixelFormat != 0) return 0;  // a window takes one format for its life
  if (!realizeWindow(window, *request)) return 0;
  window->pixelFormat = index;
  return 1;
}

GlContext createGlContext(DeviceContext deviceContext) {
  CoreWindow* window = liveCoreWindow(deviceContext);
  if (window == nullptr || sdlWindowOf(window) == nullptr) return nullptr;
  SdlGlContext* context = firstUnusedRecord(glContexts);
  if (context == nullptr) return nullptr;
  SDL_Window* previousWindow = SDL_GL_GetCurrentWindow();
  SDL_GLContext previousContext = SDL_GL_GetCurrentContext();
  context->sdlContext = SDL_GL_CreateContext(sdlWindowOf(window));
  if (context->sdlContext == nullptr) {
    std::fprintf(stderr, "%s: cannot create a GL context: %s\n", sdlProgramName(), SDL_GetError());
    return nullptr;
  }
  noteGlViewportLimit();
  // SDL makes a new context current; creating one must not change what is current.
  SDL_GL_MakeCurrent(previousWindow, previousContext);
  context->inUse = true;
  context->window = window;
  return handleOf(context);
}

int makeGlContextCurrent(DeviceContext deviceContext, GlContext handle) {
  CoreWindow* window = liveCoreWindow(deviceContext);
  SDL_Window* sdlWindow = window != nullptr ? sdlWindowOf(window) : nullptr;
  if (handle == nullptr) return SDL_GL_MakeCurrent(sdlWindow, nullptr) == 0 ? 1 : 0;
  SdlGlContext* context = sdlGlContextOf(handle);
  if (sdlWindow == nullptr || context == nullptr || !context->inUse) return 0;
  return SDL_GL_MakeCurrent(sdlWindow, context->sdlContext) == 0 ? 1 : 0;
}

int deleteGlContext(GlContext handle) {
  SdlGlContext* context = sdlGlContextOf(handle);
  if (context == nullptr || !context->inUse) return 0;
  if (SDL_GL_GetCurrentContext() == context->sdlContext) SDL_GL_MakeCurrent(nullptr, nullptr);
  SDL_GL_DeleteContext(context->sdlContext);
  context->inUse = false;
  context->sdlContext = nullptr;
  context->window = nullptr;
  return 1;
}

int swapBuffers(DeviceContext deviceContext) {
  CoreWindow* window = liveCoreWindow(deviceContext);
  if (window == nullptr || sdlWindowOf(window) == nullptr) return 0;
  checkFrame(sdlProgramName());
  if (!awaitWaylandFrame(sdlWindowOf(window), outOfSightMilliseconds)) {
    // Minimised: the compositor shows nothing of it, so nothing is swapped.
    if (!stateOf(window).outOfSight) {
      stateOf(window).outOfSight = true;
      queueWindowInput(window, WM_SIZE, SIZE_MINIMIZED, 0);
    }
    return 1;
  }
  SDL_GL_SwapWindow(sdlWindowOf(window));
  return 1;
}
