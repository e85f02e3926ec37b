// SPDX-License-Identifier: MIT
// The window services of platform/window.h that no window system decides:
// the class registry, the windows' records, the message rings, the
// create/size/show/destroy sequence with its messages, defWindowProc, the
// screen-saver question, the cursor counter and the checks of a display-mode
// request. window_core.cpp defines the functions of platform/window.h and
// changeDisplaySettings on top of the hooks below; each backend (SDL2, and
// the scripted one for tests) defines every hook once, with its own state
// per window in an array indexed by the window's slot.
#pragma once

#include <cstdint>

#include "platform/display_mode.h"
#include "platform/window.h"

constexpr int maxWindows = 4;

struct PlatformDeviceContext {
  PlatformWindow* window;
};

struct PlatformWindow {
  bool inUse;
  int slot;  // index into coreWindows, and into the backend's own arrays
  WindowProc windowProc;
  char className[64];
  uint32_t style;
  uint32_t exStyle;
  int32_t x, y, width, height;
  char title[128];
  void* userData;
  PlatformDeviceContext deviceContext;
  int pixelFormat;
  bool refusesScreenSaver;  // the procedure refused the screen saver or monitor power-down
  bool defaultHandledSyscommand;
};

extern PlatformWindow coreWindows[maxWindows];

// Forgets every class, window, queued message and the cursor counter, as at
// the start of the program (the scripted platform's reset).
void resetWindowCore();
// The cursor's display counter (see showCursor).
int coreCursorCounter();

bool isLiveWindow(WindowHandle window);
intptr_t sendWindowMessage(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);
// Input from the window system, taken after every posted message.
void queueWindowInput(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);
bool anyMessageQueued();

// --- Hooks: what each backend defines.

// Called first by each window service, with its name ("createWindow", ...).
void noteWindowCall(const char* service);
// May the class be registered (the registry has checked the record)?
bool backendRegistersClass(const WindowClass* windowClass);
// Before WM_CREATE: false fails the creation.
bool backendCreatesWindow(WindowHandle window);
// After WM_DESTROY, before the record is freed.
void backendDestroysWindow(WindowHandle window);
// Shows and raises the window; sets window->width and height to the size it got.
void backendShowsWindow(WindowHandle window);
void backendClientSize(WindowHandle window, int32_t* width, int32_t* height);
// Moves input waiting in the window system into the input ring.
void backendPumpsInput();
// Blocks until input may be waiting (nothing is queued when it is called).
void backendWaitsForInput();
// Whether any window refuses the desktop's screen saver and power-down now.
void backendHoldsOffScreenSaver(bool holdOff);
void backendShowsCursor(bool shown);
// A checked request for a full-screen size: DISP_CHANGE_SUCCESSFUL when the
// next full-screen popup gets it, DISP_CHANGE_BADMODE when there is no such mode.
long backendSwitchesDisplayMode(uint32_t width, uint32_t height);
void backendRestoresDisplayMode();
