// SPDX-License-Identifier: MIT
// A lost display server, X or Wayland: say so and end at once with 1. Under
// SDL's X11 video driver, Xlib's own handler would call exit(), whose
// clean-up would go on talking to the dead connection.
#include <X11/Xlib.h>
#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>

#include "platform/sdl/sdl_internal.h"

namespace {

// The program's own process: the one that says it.
pid_t platformProcess = 0;

// A box process forked from the program (SDL's X11 box) loses the server at
// the same moment and ends without a word: the program says it once.
int onLostDisplay(Display*) {
  if (getpid() == platformProcess) {
    std::fprintf(stderr, "%s: lost the connection to the X display\n", sdlProgramName());
    std::fflush(stderr);
  }
  _exit(1);
}

}  // namespace

// SDL loads Xlib at run time; the handler is set in the copy it loaded.
void catchLostDisplay() {
  platformProcess = getpid();
  void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
  if (xlib == nullptr) return;
  using SetHandler = XIOErrorHandler (*)(XIOErrorHandler);
  const auto setHandler = reinterpret_cast<SetHandler>(dlsym(xlib, "XSetIOErrorHandler"));
  if (setHandler != nullptr) setHandler(onLostDisplay);
  dlclose(xlib);
}

void endIfWaylandCompositorLost(bool mayConnect) {
  if (!sdlPlatformStarted() || !onWayland() || !waylandCompositorLost(mayConnect)) return;
  std::fprintf(stderr, "%s: lost the connection to the Wayland display\n", sdlProgramName());
  std::fflush(stderr);
  _exit(1);
}
