// SPDX-License-Identifier: MIT
// Full-screen display modes: a switch is a mode SDL has of exactly the size
// asked, given to the next full-screen popup when its SDL window is made
// (sdl_windows.cpp), and given back when that window leaves full screen or
// goes.
#include <SDL.h>

#include "platform/sdl/sdl_internal.h"

namespace {

bool displayModePending = false;
SDL_DisplayMode pendingMode;

}  // namespace

const SDL_DisplayMode* pendingDisplayMode() { return displayModePending ? &pendingMode : nullptr; }

void takePendingDisplayMode() { displayModePending = false; }

// --- The window core's hooks for display modes

long backendSwitchesDisplayMode(uint32_t width, uint32_t height) {
  // SDL would quietly keep the desktop size for a mode the display lacks, so
  // only an exact match of the size counts as a switch.
  SDL_DisplayMode wanted = {SDL_PIXELFORMAT_UNKNOWN, static_cast<int>(width), static_cast<int>(height), 0, nullptr};
  SDL_DisplayMode closest;
  if (SDL_GetClosestDisplayMode(0, &wanted, &closest) == nullptr || closest.w != wanted.w || closest.h != wanted.h)
    return DISP_CHANGE_BADMODE;
  pendingMode = closest;
  displayModePending = true;
  return DISP_CHANGE_SUCCESSFUL;
}

void backendRestoresDisplayMode() {
  displayModePending = false;
  for (CoreWindow& window : coreWindows) {
    SdlWindowState& state = stateOf(&window);
    if (window.inUse && state.holdsDisplayMode && state.sdlWindow != nullptr) {
      SDL_SetWindowFullscreen(state.sdlWindow, 0);
      state.holdsDisplayMode = false;
    }
  }
}
