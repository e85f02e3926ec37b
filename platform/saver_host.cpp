// SPDX-License-Identifier: MIT
// The screen-saver entry every host shares: the program's name, the quit
// signals, the command line and what needs no window (configure, a refused
// command line or password change), then the choice of host and the run;
// and the saver window's services, passed to the host that made the window.
// The exit status: 0 when the saver ran and was ended (or only configure was
// asked), 255 (-1) for a refused command line or a window that is no window,
// 1 without a display or a saver window.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/saver_hosts.h"

const char* saverProgramName = "screen-saver";

namespace {

// The hosts this build links, in the order they are tried.
const SaverHost* const saverHosts[] = {
#ifdef ORRELIA_SAVER_HOST_XLIB
    &xlibSaverHost,
#endif
};
constexpr int saverHostCount = sizeof(saverHosts) / sizeof(saverHosts[0]);

// The host whose window the saver has; the window services go to it. Until
// one is chosen, the last one, which knows no window yet.
const SaverHost* activeHost = saverHosts[saverHostCount - 1];

const char* baseName(const char* path) {
  const char* slash = std::strrchr(path, '/');
  return slash != nullptr ? slash + 1 : path;
}

// The first host that serves the command here, else the last one, which
// says what is missing.
const SaverHost& chooseSaverHost(const SaverCommand& command) {
  for (const SaverHost* host : saverHosts) {
    if (host->serves(command)) return *host;
  }
  return *saverHosts[saverHostCount - 1];
}

}  // namespace

int runScreenSaver(int argc, char** argv) {
  if (argc > 0 && argv[0] != nullptr) saverProgramName = baseName(argv[0]);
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
  activeHost = &chooseSaverHost(command);
  return activeHost->run(command);
}

// --- The saver window's services, from the host that made it. Before a
// host runs there is no window: each host refuses handles it did not give.

intptr_t DefScreenSaverProc(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  return activeHost->window->defScreenSaverProc(window, message, wParam, lParam);
}
int setTimer(WindowHandle window, uintptr_t timerId, uint32_t periodMilliseconds) {
  return activeHost->window->setTimer(window, timerId, periodMilliseconds);
}
int getClientRect(WindowHandle window, WindowRect* rect) { return activeHost->window->getClientRect(window, rect); }
DeviceContext getDeviceContext(WindowHandle window) { return activeHost->window->getDeviceContext(window); }
int releaseDeviceContext(WindowHandle window, DeviceContext deviceContext) {
  return activeHost->window->releaseDeviceContext(window, deviceContext);
}

int choosePixelFormat(DeviceContext deviceContext, const PixelFormatDescriptor* request) {
  return activeHost->gl->choosePixelFormat(deviceContext, request);
}
int describePixelFormat(DeviceContext deviceContext, int index, uint32_t descriptorSize,
                        PixelFormatDescriptor* description) {
  return activeHost->gl->describePixelFormat(deviceContext, index, descriptorSize, description);
}
int setPixelFormat(DeviceContext deviceContext, int index, const PixelFormatDescriptor* request) {
  return activeHost->gl->setPixelFormat(deviceContext, index, request);
}
GlContext createGlContext(DeviceContext deviceContext) { return activeHost->gl->createGlContext(deviceContext); }
int makeGlContextCurrent(DeviceContext deviceContext, GlContext context) {
  return activeHost->gl->makeGlContextCurrent(deviceContext, context);
}
int deleteGlContext(GlContext context) { return activeHost->gl->deleteGlContext(context); }
int swapBuffers(DeviceContext deviceContext) { return activeHost->gl->swapBuffers(deviceContext); }
