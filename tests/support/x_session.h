// SPDX-License-Identifier: MIT
// Runs real programs in a private X server (Xvfb) and drives them the way a
// user would: finds their windows, types keys through XTest, closes windows,
// reads geometry and pixels, and collects exit codes.
#pragma once

#include <sys/types.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/support/test_processes.h"

struct XWindowInfo {
  unsigned long id;
  int x, y;  // relative to the root window
  int width, height;
};

struct Pixel {
  int r, g, b;
};

struct Screenshot {
  int width = 0;
  int height = 0;
  std::vector<Pixel> pixels;  // top row first
  Pixel at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// Starts Xvfb with one screen of this size; with `add640x480` the server also
// offers a 640 x 480 mode for full-screen switches. Sets DISPLAY for this
// process and the programs it starts. Returns false when no server starts.
// `serverOptions` go to Xvfb as they are (e.g. "-extension", "GLX").
bool startXServer(const char* screen = "1280x1024x24", bool add640x480 = false,
                  const std::vector<std::string>& serverOptions = {});
void stopXServer();
pid_t xServerPid();
// Kills the server with SIGKILL, as a crashing X server goes, after closing
// this process's own connection.
void killXServer();

// The server is one of the test's processes (tests/support/test_processes.h):
// it goes when the test ends, with everything started in it.

// The first mapped window (searched recursively from the root) whose name is
// `name`, or 0 when there is none (now, or by the deadline).
unsigned long findMappedWindow(const std::string& name);
unsigned long waitForWindow(const std::string& name, int timeoutMilliseconds = hangDeadlineMilliseconds());
bool windowExists(unsigned long window);
bool waitForWindowGone(unsigned long window, int timeoutMilliseconds = hangDeadlineMilliseconds());
XWindowInfo windowInfo(unsigned long window);
// Whether the window stands at (x, y) of the root with that size; a failure
// says where it stands.
testing::AssertionResult standsAt(unsigned long window, int x, int y, int width, int height);
void screenSize(int* width, int* height);
bool waitForScreenSize(int width, int height, int timeoutMilliseconds = hangDeadlineMilliseconds());
void focusWindow(unsigned long window);
// Waits until the window holds the keyboard focus.
bool waitForFocus(unsigned long window, int timeoutMilliseconds = hangDeadlineMilliseconds());
// Focuses the window and types one key (an X keysym name such as "Escape"):
// pressed and released at once. For programs that act on the key event.
void typeKey(unsigned long window, const char* keysymName);
// Focuses the window and holds a key down until `done` holds: for programs
// that look at which keys are down once per frame, however long a frame
// takes. True when `done` held before the deadline.
bool holdKeyUntil(unsigned long window, const char* keysymName, const std::function<bool()>& done,
                  int timeoutMilliseconds = hangDeadlineMilliseconds());
// Asks the window to close as its close box would (WM_DELETE_WINDOW).
void closeWindow(unsigned long window);
// Cuts the connection of the client that made the window, which takes every
// window of that client away, as `xdotool windowkill` does.
void killClientOf(unsigned long window);
// Moves the pointer to a place on the screen and clicks the left button.
void clickAt(int x, int y);
// Presses and releases a mouse button (1 left, 2 middle, 3 right) where the
// pointer is, without moving it.
void pressMouseButton(int button);
// Whether the cursor the server shows now (where the pointer is) is blank:
// every pixel of its image transparent.
bool cursorIsHidden();
// The server's own screen saver: its timeout (0: off), and whether it is on
// now, with how long the server has seen no input.
void setServerScreenSaverTimeout(int seconds);
struct ServerScreenSaver {
  bool on;
  unsigned long idleMilliseconds;
};
ServerScreenSaver queryServerScreenSaver();

// Another X server inside the session, such as XWayland under a Wayland
// compositor: its windows are found, checked and asked to close through a
// connection of their own. Input still goes through the test's server.
bool connectToNestedXServer(const std::string& displayName);
void disconnectFromNestedXServer();
unsigned long waitForNestedWindow(const std::string& name, int timeoutMilliseconds = hangDeadlineMilliseconds());
bool nestedWindowExists(unsigned long window);
void closeNestedWindow(unsigned long window);
// Waits until the nested server has given the window the keyboard focus (a
// compositor's window manager does so when it activates the window).
bool waitForNestedFocus(unsigned long window, int timeoutMilliseconds = hangDeadlineMilliseconds());
Screenshot takeScreenshot(unsigned long window);
// Counts the pixels that are not black.
int countLitPixels(const Screenshot& shot);
// A plain mapped window of the test's own, standing in for a desktop's
// preview pane or xscreensaver's window: top-level, or inside `parent`.
unsigned long createHostWindow(int width, int height, unsigned long parent = 0);
void destroyHostWindow(unsigned long window);
// Sets __SWM_VROOT on `holder`, a child of the root, naming `window` as the
// desktop's virtual root, as some window managers do: in `format` 32 as the
// property is meant, or 8 or 16 as a careless or hostile client may.
void setVirtualRootProperty(unsigned long holder, unsigned long window, int format);
void resizeWindow(unsigned long window, int width, int height);
void mapWindow(unsigned long window);
void unmapWindow(unsigned long window);
// Switches the screen to a mode by its xrandr name ("640x480_60", which
// startXServer adds on request, or "1280x1024"): the screen changes size.
bool switchScreenMode(const char* mode);
// The first child of `parent` (searched recursively) whose name is `name`.
unsigned long findWindowInside(unsigned long parent, const std::string& name);
// Puts the pointer at a place on the screen, or moves it by an offset.
void warpPointer(int x, int y);
void movePointerBy(int dx, int dy);
// The number of children of the root window (mapped or not).
int countTopLevelWindows();
bool writePpm(const Screenshot& shot, const std::string& path);
// The resident set of a running process in KiB, -1 when it cannot be read.
long residentKilobytes(pid_t pid);
std::string readTextFile(const std::string& path);
// Pixels whose channels differ by more than `threshold` in sum; -1 when the
// sizes differ.
int countDifferingPixels(const Screenshot& first, const Screenshot& second, int threshold);

// Frames a program shows in a window, or in windows inside it, counted from
// the X server's damage reports: each report means at least one drawing into
// the window since the one before. The first report after a window maps may
// be its background, so a test that needs a frame drawn after some moment
// waits for two reports.
struct FrameWatch {
  unsigned long window;
  unsigned long damage;
};
FrameWatch watchFrames(unsigned long window);
// Waits until `count` more reports have come than earlier waits took.
bool waitForFrames(const FrameWatch& watch, int count, int timeoutMilliseconds = hangDeadlineMilliseconds());
