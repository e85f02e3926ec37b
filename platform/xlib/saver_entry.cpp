// SPDX-License-Identifier: MIT
// The screen-saver host's process entry: reads the command line, finds the
// window the saver draws in (its own, or one handed in by the desktop), sets
// the saver up on it, runs it, and tears down. The exit status: 0 when the
// saver ran and was ended (or only configure was asked), 255 (-1) for a
// refused command line or a window that is no window, 1 without a display
// or a saver window.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/checked_frames.h"
#include "platform/xlib/saver_host_parts.h"

const char* saverProgramName = "screen-saver";

namespace {

const char* baseName(const char* path) {
  const char* slash = std::strrchr(path, '/');
  return slash != nullptr ? slash + 1 : path;
}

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

int runScreenSaver(int argc, char** argv) {
  if (argc > 0 && argv[0] != nullptr) saverProgramName = baseName(argv[0]);
  // Before anything is set up: a signal during set-up is kept and ends the
  // saver as soon as its loop starts.
  installQuitSignals();
  const SaverCommand command = parseSaverCommandLine(argc, argv, std::getenv("XSCREENSAVER_WINDOW"));
  switch (command.mode) {
    case SaverMode::invalid:
      std::fprintf(stderr,
                   "%s: %s; use s, p WINDOW, c, --root, --window-id WINDOW or --window "
                   "(WINDOW: an X window id, decimal or 0x hex)\n",
                   saverProgramName, command.problem);
      return -1;
    case SaverMode::changePassword:
      std::fprintf(stderr, "%s: screen-saver passwords are the desktop's business, not the saver's\n",
                   saverProgramName);
      return -1;
    case SaverMode::configure:
      // There is nothing to set: no dialog, no window.
      RegisterDialogClasses(nullptr);
      return 0;
    default:
      break;
  }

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
