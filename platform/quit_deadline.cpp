// SPDX-License-Identifier: MIT
#include "platform/quit_deadline.h"

#include <signal.h>
#include <unistd.h>

namespace {

// 0 until the first quit signal; after that it holds the signal to re-raise at the deadline.
volatile sig_atomic_t firstQuitSignal = 0;

void onQuitDeadline(int) {
  // Restores the default action so that raising the signal ends the program by it.
  signal(firstQuitSignal, SIG_DFL);
  raise(firstQuitSignal);
}

}  // namespace

bool startQuitDeadline(int signalNumber) {
  if (firstQuitSignal != 0) return false;
  firstQuitSignal = signalNumber;
  signal(SIGALRM, onQuitDeadline);
  // SIGALRM fires after quitDeadlineSeconds.
  alarm(quitDeadlineSeconds);
  return true;
}
