// SPDX-License-Identifier: MIT
// Quit signals of every screen-saver host. A signal only marks itself and
// writes to a pipe that the message loop waits on; the loop takes it and
// closes the saver through its normal teardown.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <initializer_list>

#include "platform/quit_deadline.h"
#include "platform/saver_hosts.h"

namespace {

int signalPipe[2] = {-1, -1};
// Set by SIGTERM, SIGINT or SIGHUP; the loop takes it back and closes.
volatile sig_atomic_t quitSignalPending = 0;

// A quit signal ends the saver through its normal teardown; only a saver
// that has not ended 10 s after the first one (stuck in set-up or in its
// teardown, say with an X server that no longer answers) ends by the signal.
void onSignal(int signalNumber) {
  // Logout sends SIGHUP and SIGTERM at once: any further signal only joins
  // the first.
  if (!startQuitDeadline(signalNumber)) return;
  quitSignalPending = 1;
  const char byte = 1;
  if (signalPipe[1] >= 0) {
    ssize_t ignored = write(signalPipe[1], &byte, 1);
    (void)ignored;
  }
}

}  // namespace

void installQuitSignals() {
  if (pipe(signalPipe) == 0) {
    fcntl(signalPipe[0], F_SETFL, O_NONBLOCK);
    fcntl(signalPipe[1], F_SETFL, O_NONBLOCK);
    fcntl(signalPipe[0], F_SETFD, FD_CLOEXEC);
    fcntl(signalPipe[1], F_SETFD, FD_CLOEXEC);
  }
  struct sigaction action = {};
  action.sa_handler = onSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int signalNumber : {SIGTERM, SIGINT, SIGHUP}) sigaction(signalNumber, &action, nullptr);
  // A display server that goes away while the host writes to it must end
  // the saver through the host's lost-connection handler (a message, status
  // 1), not by SIGPIPE with no word.
  signal(SIGPIPE, SIG_IGN);
}

int quitSignalDescriptor() { return signalPipe[0]; }

bool quitSignalWaiting() { return quitSignalPending != 0; }

bool takeQuitSignal() {
  if (!quitSignalPending) return false;
  char drained[16];
  while (signalPipe[0] >= 0 && read(signalPipe[0], drained, sizeof(drained)) > 0) {
  }
  quitSignalPending = 0;
  return true;
}
