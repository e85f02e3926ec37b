// SPDX-License-Identifier: MIT
// What the SDL backend sets up for the process as a whole: the deadline of
// a quit signal, and no session bus of its own.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/quit_deadline.h"
#include "platform/sdl/sdl_internal.h"

namespace {

constexpr int quitSignals[] = {SIGTERM, SIGINT};
// As SDL installed them: they ask the program to quit at its next event.
struct sigaction sdlQuitHandlers[2];

void onQuitSignal(int signalNumber) {
  startQuitDeadline(signalNumber);
  const struct sigaction& sdl = sdlQuitHandlers[signalNumber == SIGTERM ? 0 : 1];
  if ((sdl.sa_flags & SA_SIGINFO) == 0 && sdl.sa_handler != SIG_DFL && sdl.sa_handler != SIG_IGN)
    sdl.sa_handler(signalNumber);
}

}  // namespace

void watchQuitSignals() {
  for (int i = 0; i < 2; ++i) {
    struct sigaction watching = {};
    sigaction(quitSignals[i], nullptr, &sdlQuitHandlers[i]);
    if ((sdlQuitHandlers[i].sa_flags & SA_SIGINFO) != 0 || sdlQuitHandlers[i].sa_handler == SIG_DFL ||
        sdlQuitHandlers[i].sa_handler == SIG_IGN)
      continue;  // not SDL's: left as it is
    watching.sa_handler = onQuitSignal;
    watching.sa_mask = sdlQuitHandlers[i].sa_mask;
    watching.sa_flags = sdlQuitHandlers[i].sa_flags;
    sigaction(quitSignals[i], &watching, nullptr);
  }
}

void startNoSessionBus() {
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (address != nullptr && *address != '\0') return;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  struct stat bus = {};
  if (runtime != nullptr && *runtime != '\0' && stat((std::string(runtime) + "/bus").c_str(), &bus) == 0 &&
      S_ISSOCK(bus.st_mode))
    return;
  setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
}
