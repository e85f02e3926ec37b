// SPDX-License-Identifier: MIT
// The window services of platform/window.h that no window system decides:
// the class registry, the windows' records, the message rings, the
// create/size/show/destroy sequence with its messages, defWindowProc, the
// screen-saver question, the cursor counter and the checks of a display-mode
// request. window_core.cpp defines the functions of platform/window.h and
// changeDisplaySettings on top of the hooks below; each backend (SDL2, and
// the scripted one for tests) defines every hook once, with its own state
// per window in an array indexed by the window's slot, and its own GL
// context record (SdlGlContext, FakeGlContext).
#pragma once

#include <cstdint>

#include "platform/display_mode.h"
#include "platform/gl_context.h"
#include "platform/window.h"

constexpr int maxWindows = 4;

struct CoreWindow;

// A window's device context: the window it belongs to.
struct CoreDeviceContext {
  CoreWindow* window;
};

// The core's record of a window. A WindowHandle given out by the core points
// at one of these; the handle's own type is never defined, so that another
// backend linked into the same program (a saver host) can give out handles
// to records of its own.
struct CoreWindow {
  bool inUse;
  int slot;  // index into coreWindows, and into the backend's own arrays
  WindowProc windowProc;
  char className[64];
  uint32_t style;
  uint32_t exStyle;
  int32_t x, y, width, height;
  char title[128];
  void* userData;
  CoreDeviceContext deviceContext;
  int pixelFormat;
  bool refusesScreenSaver;  // the procedure refused the screen saver or monitor power-down
  bool defaultHandledSyscommand;
};

extern CoreWindow coreWindows[maxWindows];

inline WindowHandle handleOf(CoreWindow* window) { return reinterpret_cast<WindowHandle>(window); }
inline DeviceContext handleOf(CoreDeviceContext* deviceContext) {
  return reinterpret_cast<DeviceContext>(deviceContext);
}
// The live window behind a handle, or null: a handle the core never gave, or
// a window that is gone.
CoreWindow* liveCoreWindow(WindowHandle window);
// The live window a device context belongs to, or null.
CoreWindow* liveCoreWindow(DeviceContext deviceContext);

// Forgets every class, window, queued message and the cursor counter, as at
// the start of the program (the scripted platform's reset).
void resetWindowCore();
// The cursor's display counter (see showCursor).
int coreCursorCounter();

intptr_t sendWindowMessage(CoreWindow* window, uint32_t message, uintptr_t wParam, intptr_t lParam);
// Input from the window system, taken after every posted message. Input for
// no live window is dropped.
void queueWindowInput(CoreWindow* window, uint32_t message, uintptr_t wParam, intptr_t lParam);
bool anyMessageQueued();

// --- Hooks: what each backend defines.

// Called first by each window service, with its name ("createWindow", ...).
void noteWindowCall(const char* service);
// May the class be registered (the registry has checked the record)?
bool backendRegistersClass(const WindowClass* windowClass);
// Before WM_CREATE: false fails the creation.
bool backendCreatesWindow(CoreWindow* window);
// After WM_DESTROY, before the record is freed.
void backendDestroysWindow(CoreWindow* window);
// Shows and raises the window; sets window->width and height to the size it got.
void backendShowsWindow(CoreWindow* window);
void backendClientSize(CoreWindow* window, int32_t* width, int32_t* height);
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
