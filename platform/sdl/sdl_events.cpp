// SPDX-License-Identifier: MIT
// SDL's events as the input of the core's windows, and the wait for them.
#include <SDL.h>
#include <signal.h>

#include "platform/drawable_size.h"
#include "platform/sdl/sdl_internal.h"
#include "platform/sdl/sdl_keys.h"

namespace {

// Keys held down while one of our windows went away. When the next window
// takes the focus, SDL reports such keys as newly pressed; a desktop would
// not, until the key repeats, so those presses are dropped.
bool heldAcrossWindows[SDL_NUM_SCANCODES];

CoreWindow* windowOfSdlId(Uint32 id) {
  for (CoreWindow& window : coreWindows) {
    if (window.inUse && sdlWindowOf(&window) != nullptr && SDL_GetWindowID(sdlWindowOf(&window)) == id) return &window;
  }
  return nullptr;
}

// The X server sends keys only to the focused window, but SDL takes about
// 200 ms to note a new focus and reports the keys of that time with no
// window. With one window of ours there is no doubt where they belong.
CoreWindow* windowOfKeyEvent(Uint32 id) {
  if (id != 0) return windowOfSdlId(id);
  CoreWindow* only = nullptr;
  for (CoreWindow& window : coreWindows) {
    if (!window.inUse || sdlWindowOf(&window) == nullptr) continue;
    if (only != nullptr) return nullptr;
    only = &window;
  }
  return only;
}

// A window grown past what the GL can draw (by the user or by any client) is
// made small enough again before a frame is drawn into it, and the window
// procedure hears of the size it then has.
void keepWithinGlLimits(SDL_Window* sdlWindow, int* width, int* height) {
  int32_t drawableWidth = *width;
  int32_t drawableHeight = *height;
  limitDrawableSize(&drawableWidth, &drawableHeight);
  if (drawableWidth == *width && drawableHeight == *height) return;
  SDL_SetWindowSize(sdlWindow, drawableWidth, drawableHeight);
  *width = drawableWidth;
  *height = drawableHeight;
}

void queueSdlEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      // Also what SDL sends when the compositor has gone.
      endIfWaylandCompositorLost(true);
      // SIGINT and SIGTERM: every window is asked to close, as by its close box.
      for (CoreWindow& window : coreWindows) {
        if (window.inUse) queueWindowInput(&window, WM_CLOSE, 0, 0);
      }
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const bool down = event.type == SDL_KEYDOWN;
      const SDL_Scancode scancode = event.key.keysym.scancode;
      CoreWindow* target = windowOfKeyEvent(event.key.windowID);
      if (down && event.key.repeat == 0 && heldAcrossWindows[scancode]) break;
      // A release ends the hold whichever window SDL reports it for: the
      // release of a key held across a rebuild may name the window that went.
      if (!down) heldAcrossWindows[scancode] = false;
      const bool system = isSystemKey(event.key.keysym);
      const uint32_t message = system ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
      queueWindowInput(target, message, virtualKeyFromSdl(event.key.keysym), 0);
      break;
    }
    case SDL_WINDOWEVENT: {
      CoreWindow* window = windowOfSdlId(event.window.windowID);
      if (window == nullptr) break;
      int width = 0;
      int height = 0;
      SDL_GetWindowSize(sdlWindowOf(window), &width, &height);
      if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        width = event.window.data1;
        height = event.window.data2;
      }
      keepWithinGlLimits(sdlWindowOf(window), &width, &height);
      switch (event.window.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
          queueWindowInput(window, WM_SIZE, SIZE_MINIMIZED, 0);
          break;
        case SDL_WINDOWEVENT_MAXIMIZED:
          queueWindowInput(window, WM_SIZE, SIZE_MAXIMIZED, makeSizeParameter(width, height));
          break;
        case SDL_WINDOWEVENT_RESTORED:
          queueWindowInput(window, WM_SIZE, SIZE_RESTORED, makeSizeParameter(width, height));
          break;
        case SDL_WINDOWEVENT_SIZE_CHANGED: {
          const bool maximized = (SDL_GetWindowFlags(sdlWindowOf(window)) & SDL_WINDOW_MAXIMIZED) != 0;
          queueWindowInput(window, WM_SIZE, maximized ? SIZE_MAXIMIZED : SIZE_RESTORED,
                           makeSizeParameter(width, height));
          break;
        }
        case SDL_WINDOWEVENT_CLOSE:
          queueWindowInput(window, WM_SYSCOMMAND, SC_CLOSE, 0);
          break;
        default:
          break;
      }
      break;
    }
    default:
      break;
  }
}

void pumpSdlEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) queueSdlEvent(event);
  endIfWaylandCompositorLost(false);
  // A window out of sight is back once the compositor shows its last frame.
  for (CoreWindow& window : coreWindows) {
    SdlWindowState& state = stateOf(&window);
    if (!window.inUse || !state.outOfSight || !waylandFrameShown(state.sdlWindow)) continue;
    state.outOfSight = false;
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(state.sdlWindow, &width, &height);
    queueWindowInput(&window, WM_SIZE, SIZE_RESTORED, makeSizeParameter(width, height));
  }
}

}  // namespace

void noteKeysHeldAcrossWindows() {
  int keyCount = 0;
  const Uint8* keys = SDL_GetKeyboardState(&keyCount);
  for (int i = 0; i < keyCount && i < SDL_NUM_SCANCODES; ++i) heldAcrossWindows[i] = heldAcrossWindows[i] || keys[i] != 0;
}

// --- The window core's hooks for input

void backendPumpsInput() { pumpSdlEvents(); }

void backendWaitsForInput() {
  bool outOfSight = false;
  for (CoreWindow& window : coreWindows) outOfSight = outOfSight || (window.inUse && stateOf(&window).outOfSight);
  if (!outOfSight) {
    SDL_Event event;
    if (SDL_WaitEvent(&event)) queueSdlEvent(event);
    return;
  }
  // SDL's wait would not wake for the frame callback that says the window
  // is seen again: wait on the connection ourselves. SIGTERM and SIGINT stay
  // blocked until the wait, which lets them in, so that one coming just
  // before it still ends the wait and becomes SDL's quit request.
  sigset_t quit;
  sigset_t previous;
  sigemptyset(&quit);
  sigaddset(&quit, SIGTERM);
  sigaddset(&quit, SIGINT);
  sigprocmask(SIG_BLOCK, &quit, &previous);
  pumpSdlEvents();
  if (!anyMessageQueued()) waitForWaylandEvents(&previous);
  sigprocmask(SIG_SETMASK, &previous, nullptr);
  pumpSdlEvents();
}
