// SPDX-License-Identifier: MIT
// The SDL window behind each window of the core.
//
// X11 fixes a window's visual when the window is made, and a GL pixel format
// is chosen only after the window exists. So a window here is first a record
// (class, style, title, size, procedure) that already receives its messages,
// and the SDL window behind it is made when its pixel format is set.
//
// On Wayland the SDL window behind a destroyed record is kept and serves the
// next record made with the same pixel format: its title, size and full-
// screen state are set anew. SDL 2.26 crashes in its decoration code when a
// window is destroyed and another made, and a compositor gives the keyboard
// to a new window only when it chooses to, while the kept one keeps it.
#include <SDL.h>

#include <cstdio>

#include "platform/sdl/sdl_internal.h"

namespace {

SdlWindowState sdlStates[maxWindows];

// Wayland: the SDL window of the last destroyed record, kept for the next.
SDL_Window* keptSdlWindow = nullptr;
PixelFormatDescriptor keptPixelRequest;

bool samePixelRequest(const PixelFormatDescriptor& a, const PixelFormatDescriptor& b) {
  return a.flags == b.flags && a.pixelType == b.pixelType && a.colorBits == b.colorBits &&
         a.alphaBits == b.alphaBits && a.depthBits == b.depthBits && a.stencilBits == b.stencilBits;
}

// Gives the kept SDL window the record's title, size, borders and mode.
void reuseKeptWindow(CoreWindow* window) {
  SDL_Window* sdlWindow = keptSdlWindow;
  keptSdlWindow = nullptr;
  stateOf(window).sdlWindow = sdlWindow;
  SDL_SetWindowTitle(sdlWindow, window->title);
  const bool popup = (window->style & WS_POPUP) != 0;
  if (popup && pendingDisplayMode() != nullptr) {
    SDL_SetWindowBordered(sdlWindow, SDL_FALSE);
    SDL_SetWindowResizable(sdlWindow, SDL_FALSE);
    SDL_SetWindowDisplayMode(sdlWindow, pendingDisplayMode());
    SDL_SetWindowFullscreen(sdlWindow, SDL_WINDOW_FULLSCREEN);
  } else {
    SDL_SetWindowFullscreen(sdlWindow, 0);
    SDL_SetWindowBordered(sdlWindow, popup ? SDL_FALSE : SDL_TRUE);
    SDL_SetWindowResizable(sdlWindow, popup ? SDL_FALSE : SDL_TRUE);
    SDL_SetWindowSize(sdlWindow, window->width, window->height);
  }
  SDL_SetWindowAlwaysOnTop(sdlWindow, (window->exStyle & WS_EX_TOPMOST) != 0 ? SDL_TRUE : SDL_FALSE);
}

}  // namespace

SdlWindowState& stateOf(CoreWindow* window) { return sdlStates[window->slot]; }
SDL_Window* sdlWindowOf(CoreWindow* window) { return sdlStates[window->slot].sdlWindow; }

void destroyKeptWindow() {
  if (keptSdlWindow == nullptr) return;
  stopFollowingWaylandFrames(keptSdlWindow);
  SDL_DestroyWindow(keptSdlWindow);
  keptSdlWindow = nullptr;
}

bool realizeWindow(CoreWindow* window, const PixelFormatDescriptor& request) {
  endIfWaylandCompositorLost(true);
  SDL_GL_ResetAttributes();
  const int channelBits = request.colorBits >= 24 ? 8 : request.colorBits / 3;
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, channelBits);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, channelBits);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, channelBits);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, request.alphaBits);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, request.depthBits);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, request.stencilBits);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, (request.flags & PFD_DOUBLEBUFFER) != 0 ? 1 : 0);
  SdlWindowState& state = stateOf(window);
  state.pixelRequest = request;

  const bool popup = (window->style & WS_POPUP) != 0;
  const bool switchesMode = popup && pendingDisplayMode() != nullptr;
  if (keptSdlWindow != nullptr && samePixelRequest(keptPixelRequest, request)) {
    reuseKeptWindow(window);
  } else {
    destroyKeptWindow();
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN;
    if (popup) {
      flags |= SDL_WINDOW_BORDERLESS;
      if (switchesMode) flags |= SDL_WINDOW_FULLSCREEN;
    } else {
      flags |= SDL_WINDOW_RESIZABLE;
    }
    if ((window->exStyle & WS_EX_TOPMOST) != 0) flags |= SDL_WINDOW_ALWAYS_ON_TOP;

    state.sdlWindow = SDL_CreateWindow(window->title, window->x, window->y, window->width, window->height, flags);
    if (state.sdlWindow == nullptr) {
      endIfWaylandCompositorLost(true);
      std::fprintf(stderr, "%s: cannot create a GL window: %s\n", sdlProgramName(), SDL_GetError());
      return false;
    }
    if (switchesMode) SDL_SetWindowDisplayMode(state.sdlWindow, pendingDisplayMode());
  }
  if (switchesMode) {
    state.holdsDisplayMode = true;
    takePendingDisplayMode();
  }
  followWaylandFrames(state.sdlWindow);
  return true;
}

// --- The window core's hooks for each window

// The SDL window is made when the pixel format is set (realizeWindow).
bool backendCreatesWindow(CoreWindow* window) {
  sdlStates[window->slot] = SdlWindowState{};
  return true;
}

void backendDestroysWindow(CoreWindow* window) {
  forgetWindowOfGlContexts(window);
  SdlWindowState& state = stateOf(window);
  if (state.sdlWindow != nullptr) {
    noteKeysHeldAcrossWindows();
    if (onWayland()) {
      destroyKeptWindow();
      keptSdlWindow = state.sdlWindow;
      keptPixelRequest = state.pixelRequest;
    } else {
      stopFollowingWaylandFrames(state.sdlWindow);
      SDL_DestroyWindow(state.sdlWindow);  // also gives back a switched display mode
    }
  }
  state = SdlWindowState{};
}

void backendShowsWindow(CoreWindow* window) {
  SDL_Window* sdlWindow = sdlWindowOf(window);
  if (sdlWindow == nullptr) return;
  SDL_ShowWindow(sdlWindow);
  SDL_RaiseWindow(sdlWindow);
  SDL_GetWindowSize(sdlWindow, &window->width, &window->height);
}

void backendClientSize(CoreWindow* window, int32_t* width, int32_t* height) {
  if (sdlWindowOf(window) != nullptr) SDL_GetWindowSize(sdlWindowOf(window), width, height);
}
