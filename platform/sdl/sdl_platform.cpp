// SPDX-License-Identifier: MIT
// Starting and stopping the SDL backend: the platform/window.h services
// startPlatform and stopPlatform, and the window core's hooks that belong to
// no window.
#include <SDL.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "platform/checked_frames.h"
#include "platform/sdl/sdl_internal.h"

namespace {

bool platformStarted = false;
const char* platformProgramName = "program";

}  // namespace

const char* sdlProgramName() { return platformProgramName; }

bool sdlPlatformStarted() { return platformStarted; }

bool onWayland() {
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver != nullptr && std::strcmp(driver, "wayland") == 0;
}

int startPlatform(const char* programName) {
  if (platformStarted) return 1;
  platformProgramName = programName;
  // Closing the last window must not end the program on its own: the window
  // procedure decides. The screen saver is refused per window, not by SDL.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  // A full-screen window keeps the screen and its mode while another window
  // has the keyboard (a notification, another program's dialog), as the
  // topmost popup it stands for does; Esc and F1 leave full screen. SDL's
  // default would minimise it and give the mode back, and with no window
  // manager to restore it the mode never came back.
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "0");
  // When the display server goes away while the program writes to it, the
  // write must fail (and the lost display be reported, status 1) instead of
  // SIGPIPE ending the program with no word.
  signal(SIGPIPE, SIG_IGN);
  startNoSessionBus();
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "%s: cannot open the display: %s\n", programName, SDL_GetError());
    return 0;
  }
  watchQuitSignals();
  // Without a display SDL falls back to drivers that show nothing; a desktop
  // program has no use for them unless they were asked for by name.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (SDL_getenv("SDL_VIDEODRIVER") == nullptr && driver != nullptr && std::strcmp(driver, "x11") != 0 &&
      std::strcmp(driver, "wayland") != 0) {
    std::fprintf(stderr, "%s: cannot open the display: no X11 or Wayland display (is DISPLAY set?)\n", programName);
    SDL_Quit();
    return 0;
  }
  if (driver != nullptr && std::strcmp(driver, "x11") == 0) catchLostDisplay();
  platformStarted = true;
  return 1;
}

void stopPlatform() {
  if (!platformStarted) return;
  for (CoreWindow& window : coreWindows) {
    if (window.inUse) destroyWindow(handleOf(&window));
  }
  destroyKeptWindow();
  SDL_Quit();
  platformStarted = false;
  reportCheckedFrames(platformProgramName);
}

// --- The window core's hooks that belong to no window

void noteWindowCall(const char*) {}

bool backendRegistersClass(const WindowClass*) { return true; }

void backendHoldsOffScreenSaver(bool holdOff) {
  if (holdOff) {
    SDL_DisableScreenSaver();
  } else {
    SDL_EnableScreenSaver();
  }
}

void backendShowsCursor(bool shown) { SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE); }
