// SPDX-License-Identifier: MIT
// The parts of the screen-saver host on Xlib and GLX, and what they share:
//
//   saver_signals.cpp  SIGTERM, SIGINT and SIGHUP, through a self-pipe
//   x_lookups.cpp      the display connection, X errors, and the windows
//                      the host looks up (a virtual root, a running saver)
//   glx_formats.cpp    GL visuals as pixel formats, GLX contexts, swaps
//   saver_window.cpp   the saver window, its events and the message loop
//   saver_entry.cpp    the process entry: command line, the window to draw
//                      in, set-up and teardown
//
// One process shows one saver window on one display connection.
#pragma once

#include <GL/glx.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdint>

#include "platform/gl_context.h"
#include "platform/saver_host.h"

struct PlatformDeviceContext {
  PlatformWindow* window;
};

struct PlatformWindow {
  bool alive;
  Window xWindow;
  Window target;  // the window we draw inside: one handed in, or our own frame
  int width;
  int height;
  VisualID visual;
  Colormap colormap;
  int pixelFormat;
  PlatformDeviceContext deviceContext;
  void* userData;
  bool timerOn;
  uintptr_t timerId;
  uint32_t timerPeriod;
  uint32_t nextTick;
  bool viewable;       // mapped, with every ancestor mapped
  bool fullyObscured;  // covered by other windows
  uint32_t nextViewableCheck;
};

// The program's name, for messages.
extern const char* saverProgramName;
// The class of every saver window, as screen-saver hosts know it.
constexpr const char* saverClassName = "WindowsScreenSaverClass";

// --- saver_signals.cpp
// Installs the handlers; a signal from then on is kept until taken.
void installQuitSignals();
// Readable while a quit signal waits to be taken.
int quitSignalDescriptor();
bool quitSignalWaiting();
// True when a quit signal came since the last call.
bool takeQuitSignal();

// --- x_lookups.cpp
extern Display* display;
// Opens $DISPLAY with the host's error handlers; says why on failure.
bool openHostDisplay();
void closeHostDisplay();
// Forgets X errors so far; anyXErrorSince() tells whether one came after.
void forgetXErrors();
bool anyXErrorSince();
bool windowExists(Window window, XWindowAttributes* attributes);
// The window a desktop draws its wallpaper in: the root, or a virtual root.
Window virtualRoot();
// A running full-screen saver of any of our programs, or 0.
Window findRunningSaver();

// --- glx_formats.cpp
// Whether the display has GLX; without it the saver runs drawing nothing.
bool queryGlx();
bool displayHasGlx();
// The best GL visual for a request, relaxing sizes until one matches.
bool chooseVisual(const PixelFormatDescriptor& request, XVisualInfo* chosen);
void destroyGlContexts();

// --- saver_window.cpp
// The saver's window: `target` is the window it draws inside (the root for
// a window of its own, whose frame is made there), and width x height the
// target's size.
void prepareSaverWindow(SaverMode mode, Window target, int width, int height);
// Makes (or remakes, for another visual) the GL window of the saver.
bool makeXWindow(PlatformWindow& window, const XVisualInfo* visual);
// Makes the saver's frame (for a window of its own) and its GL window with
// this visual (or the parent's); false when the window that was to hold it
// is gone.
bool createSaverWindow(const XVisualInfo* visual);
// The pointer's place noted, WM_CREATE to the saver, then the window shown
// and the loop until the window is gone.
void runSaverWindow();
