// SPDX-License-Identifier: MIT
// The screen-saver host's display connection and the windows it looks up
// by ids from outside: X errors are noted rather than fatal, as any window
// handed in may go away at any moment; a lost connection ends the program.
#include <X11/Xatom.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "platform/xlib/saver_host_parts.h"

namespace xlibSaver {

Display* display = nullptr;

namespace {

bool badWindow = false;
bool anyXError = false;

int noteXError(Display*, XErrorEvent* error) {
  anyXError = true;
  if (error->error_code == BadWindow) badWindow = true;
  return 0;
}

int lostDisplay(Display*) {
  std::fprintf(stderr, "%s: lost the connection to the X display\n", saverProgramName);
  std::fflush(stderr);
  _exit(1);
}

}  // namespace

bool openHostDisplay() {
  display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "%s: cannot open the X display (is DISPLAY set?)\n", saverProgramName);
    return false;
  }
  XSetErrorHandler(noteXError);
  XSetIOErrorHandler(lostDisplay);
  return true;
}

void closeHostDisplay() {
  if (display != nullptr) XCloseDisplay(display);
  display = nullptr;
}

void forgetXErrors() { anyXError = false; }

bool anyXErrorSince() { return anyXError; }

bool windowExists(Window window, XWindowAttributes* attributes) {
  badWindow = false;
  XWindowAttributes scratch;
  const Status status = XGetWindowAttributes(display, window, attributes != nullptr ? attributes : &scratch);
  XSync(display, False);
  return status != 0 && !badWindow;
}

// Some window managers put a virtual root over the root, named by
// __SWM_VROOT on a child of the root. Any client may set that property: one
// that is not a single window id (type WINDOW, format 32) is ignored.
Window virtualRoot() {
  const Window root = DefaultRootWindow(display);
  const Atom vroot = XInternAtom(display, "__SWM_VROOT", False);
  Window rootReturn, parent;
  Window* children = nullptr;
  unsigned int count = 0;
  Window found = root;
  if (XQueryTree(display, root, &rootReturn, &parent, &children, &count)) {
    for (unsigned int i = 0; i < count && found == root; ++i) {
      Atom type;
      int format;
      unsigned long items, remaining;
      unsigned char* data = nullptr;
      if (XGetWindowProperty(display, children[i], vroot, 0, 1, False, XA_WINDOW, &type, &format, &items, &remaining,
                             &data) == Success &&
          data != nullptr) {
        if (type == XA_WINDOW && format == 32 && items == 1) found = *reinterpret_cast<Window*>(data);
        XFree(data);
      }
    }
    if (children != nullptr) XFree(children);
  }
  return found;
}

Window findRunningSaver() {
  Window rootReturn, parent;
  Window* children = nullptr;
  unsigned int count = 0;
  Window found = 0;
  if (!XQueryTree(display, DefaultRootWindow(display), &rootReturn, &parent, &children, &count)) return 0;
  for (unsigned int i = 0; i < count && found == 0; ++i) {
    XClassHint hint;
    if (XGetClassHint(display, children[i], &hint)) {
      char* name = nullptr;
      const bool titled = XFetchName(display, children[i], &name) && name != nullptr && std::strcmp(name, "Screen Saver") == 0;
      if (name != nullptr) XFree(name);
      if (titled && hint.res_class != nullptr && std::strcmp(hint.res_class, saverClassName) == 0) found = children[i];
      XFree(hint.res_name);
      XFree(hint.res_class);
    }
  }
  if (children != nullptr) XFree(children);
  return found;
}

}  // namespace xlibSaver
