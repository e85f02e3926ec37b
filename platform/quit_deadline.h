// SPDX-License-Identifier: MIT
// The deadline of a quit signal (SIGTERM, SIGINT, SIGHUP): a program still
// running this long after the first one, stuck in a call to a display
// server that no longer answers, ends by that signal. Both window-system
// backends start it from their signal handlers.
#pragma once

constexpr unsigned quitDeadlineSeconds = 10;

// Async-signal-safe. Starts the deadline for the first quit signal and
// returns true; for any later one it does nothing and returns false.
bool startQuitDeadline(int signalNumber);
