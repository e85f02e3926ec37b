// SPDX-License-Identifier: MIT
// The parts of the X11 screen-saver host on Xlib and GLX (xlibSaverHost,
// platform/saver_hosts.h), and what they share:
//
//   x_lookups.cpp      the display connection, X errors, and the windows
//                      the host looks up (a virtual root, a running saver)
//   glx_formats.cpp    GL visuals as pixel formats, GLX contexts, swaps
//   saver_window.cpp   the saver window, its events and the message loop
//   saver_entry.cpp    the host's run: the window to draw in, set-up and
//                      teardown; and its table, xlibSaverHost
//
// One process shows one saver window on one display connection. Everything
// here is in namespace xlibSaver, so that other hosts can be linked beside it.
#pragma once

#include <GL/glx.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdint>

#include "platform/gl_context.h"
#include "platform/saver_host.h"
#include "platform/saver_hosts.h"

namespace xlibSaver {

struct XlibSaverWindow;

// The host's records behind the handles it gives the saver: the saver
// window, its device context and GLX contexts (glx_formats.cpp). The
// handles' own types are never defined, so that other hosts linked into the
// same saver give out handles to records of their own.
struct XlibSaverDeviceContext {
  XlibSaverWindow* window;
};

struct XlibSaverWindow {
  bool alive;
  Window xWindow;
  Window target;  // the window we draw inside: one handed in, or our own frame
  int width;
  int height;
  VisualID visual;
  Colormap colormap;
  int pixelFormat;
  XlibSaverDeviceContext deviceContext;
  void* userData;
  bool timerOn;
  uintptr_t timerId;
  uint32_t timerPeriod;
  uint32_t nextTick;
  bool viewable;       // mapped, with every ancestor mapped
  bool fullyObscured;  // covered by other windows
  uint32_t nextViewableCheck;
};

inline WindowHandle handleOf(XlibSaverWindow* window) { return reinterpret_cast<WindowHandle>(window); }
inline DeviceContext handleOf(XlibSaverDeviceContext* deviceContext) {
  return reinterpret_cast<DeviceContext>(deviceContext);
}
// The saver window behind a handle, or null for any other handle.
XlibSaverWindow* saverWindowOf(WindowHandle window);
XlibSaverWindow* saverWindowOf(DeviceContext deviceContext);

// The class of every saver window, as screen-saver hosts know it.
constexpr const char* saverClassName = "WindowsScreenSaverClass";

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
// The saver window's GL, for xlibSaverHost.
extern const SaverGlServices glxServices;
// Whether the display has GLX; without it the saver runs drawing nothing.
bool queryGlx();
bool displayHasGlx();
// The best GL visual for a request, relaxing sizes until one matches.
bool chooseVisual(const PixelFormatDescriptor& request, XVisualInfo* chosen);
void destroyGlContexts();

// --- saver_entry.cpp: the table's serves and run.
bool servesCommand(const SaverCommand& command);
int runSaver(const SaverCommand& command);

// --- saver_window.cpp
// The saver window's own services, for xlibSaverHost.
extern const SaverWindowServices saverWindowServices;
// The saver's window: `target` is the window it draws inside (the root for
// a window of its own, whose frame is made there), and width x height the
// target's size.
void prepareSaverWindow(SaverMode mode, Window target, int width, int height);
// Makes (or remakes, for another visual) the GL window of the saver.
bool makeXWindow(XlibSaverWindow& window, const XVisualInfo* visual);
// Makes the saver's frame (for a window of its own) and its GL window with
// this visual (or the parent's); false when the window that was to hold it
// is gone.
bool createSaverWindow(const XVisualInfo* visual);
// The pointer's place noted, WM_CREATE to the saver, then the window shown
// and the loop until the window is gone.
void runSaverWindow();

}  // namespace xlibSaver
