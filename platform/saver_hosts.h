// SPDX-License-Identifier: MIT
// The screen-saver hosts, as runScreenSaver (platform/saver_host.cpp) sees
// them. A saver program links every host of its target platform and chooses
// one when it starts, as a GLFW program does its platform; the saver itself
// sees only platform/saver_host.h.
//
// A host is a constant table of plain functions: whether it can serve a
// command line in this session, how it runs the saver (its display, the
// saver's window, WM_CREATE, the timer's WM_TIMER, WM_SIZE, WM_DESTROY), and
// two tables of the services of the saver window it made: the window's own,
// and its GL (pixel formats, contexts, swaps). Each host keeps
// its records and file-scope state under names of its own (the X11 host's
// in namespace xlibSaver) and gives out handles to them, which only its own
// functions take back.
//
// The hosts of each platform, in the order runScreenSaver tries them, are
// chosen by platform/CMakeLists.txt (ORRELIA_SAVER_HOSTS), which defines
// ORRELIA_SAVER_HOST_<NAME> for each one linked.
#pragma once

#include <cstdint>

#include "platform/gl_context.h"
#include "platform/saver_host.h"

// The services of the saver window (platform/saver_host.h, platform/window.h),
// for the handles its host gave out.
struct SaverWindowServices {
  intptr_t (*defScreenSaverProc)(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);
  int (*setTimer)(WindowHandle window, uintptr_t timerId, uint32_t periodMilliseconds);
  int (*getClientRect)(WindowHandle window, WindowRect* rect);
  DeviceContext (*getDeviceContext)(WindowHandle window);
  int (*releaseDeviceContext)(WindowHandle window, DeviceContext deviceContext);
};

// GL on the saver window (platform/gl_context.h).
struct SaverGlServices {
  int (*choosePixelFormat)(DeviceContext deviceContext, const PixelFormatDescriptor* request);
  int (*describePixelFormat)(DeviceContext deviceContext, int index, uint32_t descriptorSize,
                             PixelFormatDescriptor* description);
  int (*setPixelFormat)(DeviceContext deviceContext, int index, const PixelFormatDescriptor* request);
  GlContext (*createGlContext)(DeviceContext deviceContext);
  int (*makeGlContextCurrent)(DeviceContext deviceContext, GlContext context);
  int (*deleteGlContext)(GlContext context);
  // Counts the frame for checked builds (checkFrame) and swaps.
  int (*swapBuffers)(DeviceContext deviceContext);
};

struct SaverHost {
  const char* name;
  // Whether the host can run this command in this session (its display is
  // there). The last host linked runs whatever no host serves, and says
  // what is missing.
  bool (*serves)(const SaverCommand& command);
  // Runs the saver for a command that is not configure, change password or
  // invalid: the saver's window on its display, the saver's window procedure
  // until the window goes away. Returns the exit status; a saver that ran
  // ends with its checked-build report (reportCheckedFrames).
  int (*run)(const SaverCommand& command);
  const SaverWindowServices* window;
  const SaverGlServices* gl;
};

// The hosts. Each is defined by its own folder, and linked where
// platform/CMakeLists.txt says.
extern const SaverHost xlibSaverHost;  // X11: Xlib and GLX (platform/xlib/)

// The program's name (its argv[0] without the folder), for every host's
// messages.
extern const char* saverProgramName;

// SIGTERM, SIGINT and SIGHUP, for every host (platform/saver_signals.cpp): a
// signal only marks itself and writes to a pipe that the host's loop waits
// on; the loop takes it and closes the saver through its normal teardown.
// runScreenSaver installs the handlers before anything else, so a signal
// during set-up is kept and ends the saver as soon as its loop starts.
void installQuitSignals();
// Readable while a quit signal waits to be taken.
int quitSignalDescriptor();
bool quitSignalWaiting();
// True when a quit signal came since the last call.
bool takeQuitSignal();
