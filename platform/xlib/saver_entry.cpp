// SPDX-License-Identifier: MIT
// The X11 host's run: finds the window the saver draws in (its own, or one
// handed in by the desktop), sets the saver up on it, runs it, and tears
// down. And the host's table, xlibSaverHost.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/checked_frames.h"
#include "platform/xlib/saver_host_parts.h"

namespace xlibSaver {

namespace {

// The window the saver draws inside and the saver window's first size, or
// the exit status when there is nothing to draw in (-1) or nothing to do (0).
struct Placement {
  bool found;
  int status;
  Window target;
  int width;
  int height;
};

Placement placeSaver(const SaverCommand& command) {
  const Window root = DefaultRootWindow(display);
  switch (command.mode) {
    case SaverMode::preview:
    case SaverMode::windowId:
    case SaverMode::root: {
      const Window target = command.window != 0 ? command.window : virtualRoot();
      // Listen first, then look: a window that goes away after this is
      // reported, so the saver cannot outlive it unnoticed.
      XSelectInput(display, target, StructureNotifyMask);
      XWindowAttributes attributes;
      if (!windowExists(target, &attributes)) {
        std::fprintf(stderr, "%s: 0x%lx is not a window on this display\n", saverProgramName, target);
        return {false, -1, 0, 0, 0};
      }
      return {true, 0, target, attributes.width, attributes.height};
    }
    case SaverMode::fullScreen: {
      const Window running = findRunningSaver();
      if (running != 0) {
        XRaiseWindow(display, running);
        XSetInputFocus(display, running, RevertToParent, CurrentTime);
        return {false, 0, 0, 0, 0};
      }
      // The window covers the screen, and follows it when its size changes.
      XSelectInput(display, root, StructureNotifyMask);
      return {true, 0, root, DisplayWidth(display, DefaultScreen(display)),
              DisplayHeight(display, DefaultScreen(display))};
    }
    default:  // a window of its own
      return {true, 0, root, 640, 480};
  }
}

}  // namespace

// An X display to open: DISPLAY set. Without one this host still runs last
// of all, and says so.
bool servesCommand(const SaverCommand&) {
  const char* name = std::getenv("DISPLAY");
  return name != nullptr && *name != '\0';
}

int runSaver(const SaverCommand& command) {
  if (!openHostDisplay()) return 1;
  if (!queryGlx()) std::fprintf(stderr, "%s: the X display has no GLX: running without drawing\n", saverProgramName);
  const Placement placement = placeSaver(command);
  if (!placement.found) {
    closeHostDisplay();
    return placement.status;
  }
  prepareSaverWindow(command.mode, placement.target, placement.width, placement.height);

  // A GL visual up front; the saver's own pixel format may replace it.
  XVisualInfo initial;
  const PixelFormatDescriptor usual = windowPixelFormatRequest(24, 24);
  const bool haveVisual = displayHasGlx() && chooseVisual(usual, &initial);
  if (!createSaverWindow(haveVisual ? &initial : nullptr)) {
    std::fprintf(stderr, "%s: cannot create the saver window\n", saverProgramName);
    closeHostDisplay();
    return 1;
  }
  runSaverWindow();
  destroyGlContexts();
  closeHostDisplay();
  reportCheckedFrames(saverProgramName);
  return 0;
}

}  // namespace xlibSaver

const SaverHost xlibSaverHost = {
    "x11", xlibSaver::servesCommand, xlibSaver::runSaver, &xlibSaver::saverWindowServices, &xlibSaver::glxServices,
};
