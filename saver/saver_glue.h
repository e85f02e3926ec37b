// SPDX-License-Identifier: MIT
// The screen-saver glue: one skeleton for every saver (saver_skeleton.cpp)
// and, for each saver, a record of the four places where it differs.
//
// The skeleton is the window procedure the saver host calls,
// ScreenSaverProc, written once: on WM_CREATE it makes the GL context on the
// window and starts a 5 ms timer, on WM_SIZE the projection follows the
// window, on WM_TIMER it draws a frame and swaps, on WM_DESTROY it deletes
// the context; every message then goes to DefScreenSaverProc, and its result
// is what ScreenSaverProc returns. It also supplies RegisterDialogClasses and
// ScreenSaverConfigureDialog (neither saver has settings). The process entry
// (saver_main.cpp) hands the saver's pictures in and runs the host.
#pragma once

#include <cstdint>

#include "platform/bitmaps.h"
#include "platform/gl_context.h"
#include "platform/window.h"

// What one screen saver does on the skeleton's messages. Each saver program
// defines thisSaver.
struct ScreenSaver {
  const BitmapResourceTable* pictures;  // its embedded pictures, handed in at start
  // WM_CREATE, with the context current and the window's client size: its
  // projection and scene set-up.
  void (*setUp)(int32_t width, int32_t height);
  // WM_SIZE, the window's new client size: only the projection follows.
  void (*resize)(int32_t width, int32_t height);
  // WM_TIMER: one frame into the back buffer; the skeleton swaps.
  void (*drawFrame)();
  // WM_DESTROY, after the context is deleted; null when there is nothing.
  void (*release)();
};

extern const ScreenSaver thisSaver;

// The timer that drives the frames.
constexpr uintptr_t saverTimerId = 1;
constexpr uint32_t saverTimerPeriod = 5;  // milliseconds

// Makes a double-buffered RGBA context with 24 colour and 24 depth bits (or
// the closest the window system has) on the window and makes it current. The
// window's device context is private, so the context stays bound to the
// window's surface after the device context is released. Nothing is
// checked: with no context the saver still runs, drawing nothing.
GlContext createSaverContext(WindowHandle window);

// planet-saver's projection: 45 degrees, near 0.1, far 200, from its record
// (setProgramProjection, scene/perspective.h). A zero height is taken as 1
// for the viewport and the aspect alike.
void setSaverProjection(int32_t width, int32_t height);
