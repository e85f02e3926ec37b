// SPDX-License-Identifier: MIT
// A Wayland compositor for tests: weston, drawing its output as a window of
// the test's private X server (startXServer first). XTest input sent to that
// window reaches weston's clients, and screenshots of it show what they draw.
// With XWayland, X programs run under weston too.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "tests/support/x_session.h"

constexpr int westonWidth = 1024;
constexpr int westonHeight = 768;
constexpr int westonPanelHeight = 32;  // the desktop's panel along the top

// Starts weston in a private runtime folder (0700) with a plain desktop,
// no key repeat and no idle timeout, and waits until its desktop is drawn
// (and, with XWayland, until its X display is there; the test connects to it
// as the nested X server). Weston and everything it starts belong to the
// test. False when it does not start.
bool startWeston(bool withXWayland);
void stopWeston();
// Kills weston with SIGKILL, as a crashing compositor goes; stopWeston()
// still clears up after it.
void killWeston();
// Weston's output window in the test's X server.
unsigned long westonOutput();
// The environment of a program run as a native Wayland client (no X display
// at all), or as an X program through XWayland.
std::vector<std::string> nativeWaylandEnvironment();
std::vector<std::string> xwaylandEnvironment();

// Clicks at a place of weston's output. Weston follows X pointer motion as
// relative steps, so the pointer enters its window from outside, where weston
// takes the absolute place.
void clickInOutput(int x, int y);

struct OutputArea {
  int x, y, width, height;
};
// The pixels of the desktop's plain background in a screenshot of the
// output: none when a window covers it all.
int countDesktopPixels(const Screenshot& shot);
// The smallest rectangle holding every pure black pixel below the panel: the
// viewer's picture, drawn on black. False when there is none.
bool findBlackArea(const Screenshot& shot, OutputArea* area);

// The first child process of `parent` whose name is `name`, 0 when none.
pid_t findChildProcess(pid_t parent, const std::string& name);
bool processExists(pid_t pid);
