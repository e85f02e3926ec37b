// SPDX-License-Identifier: MIT
#include "tests/support/x_session.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/extensions/Xfixes.h>
#include <X11/extensions/scrnsaver.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace {

// The test's one X server and this process's connection to it; the start, stop and kill functions
// keep them set or cleared together.
pid_t serverPid = 0;
Display* display = nullptr;
// Another X server of the session (XWayland), for finding windows there.
Display* nestedDisplay = nullptr;

// Xlib's default handler ends the process on an error; this one ignores them, so a request on a
// window that is already gone just fails, for example XGetWindowAttributes returning 0.
int ignoreXErrors(Display*, XErrorEvent*) { return 0; }

// Damage reports per watched window, not yet taken by a wait.
struct DamageCount {
  // The Damage object made by watchFrames, matched against each XDamageNotify event.
  Damage damage;
  // Reports counted and not yet used up by waitForFrames.
  int reports;
};
// A fixed table: watchFrames stops handing out watches once all 32 entries are used.
DamageCount damageCounts[32];
int damageCountsUsed = 0;
// Below zero until the Damage extension has been queried on the current connection; XDamageNotify
// events arrive at this base plus XDamageNotify.
int damageEventBase = -1;

// The damage objects go with the connection (or the server).
void forgetFrameWatches() {
  // Only the table is reset; the objects are not destroyed here, since they end with the
  // connection that is closed next.
  damageCountsUsed = 0;
  damageEventBase = -1;
}

void readDamageReports() {
  // Drains every queued event; events other than damage reports are dropped, so nothing else on
  // this connection can rely on the queue.
  while (XPending(display) > 0) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type != damageEventBase + XDamageNotify) continue;
    const auto& notify = reinterpret_cast<const XDamageNotifyEvent&>(event);
    for (int i = 0; i < damageCountsUsed; ++i) {
      if (damageCounts[i].damage == notify.damage) {
        ++damageCounts[i].reports;
        // With XDamageReportNonEmpty a new report comes only after the damage has been emptied, so
        // subtracting each time yields one report for each new round of drawing.
        XDamageSubtract(display, notify.damage, None, None);
      }
    }
  }
}

bool runQuietly(const std::vector<std::string>& command) {
  // command[0] is the program and the rest its arguments, so command must not be empty; success
  // needs an exit status of 0.
  const pid_t pid = startProgram(command[0], std::vector<std::string>(command.begin() + 1, command.end()));
  return pid > 0 && waitForExit(pid) == 0;
}

// The window's title: _NET_WM_NAME where set (SDL's message boxes set only
// that), else WM_NAME.
std::string windowName(Display* display, Window window) {
  std::string name;
  Atom type;
  int format;
  unsigned long count, remaining;
  unsigned char* data = nullptr;
  const Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
  // The length is in 32-bit units, so up to 1024 bytes of the name are read; only 8-bit data is
  // taken as text.
  if (XGetWindowProperty(display, window, netName, 0, 256, False, AnyPropertyType, &type, &format, &count, &remaining,
                         &data) == Success &&
      data != nullptr) {
    if (format == 8) name.assign(reinterpret_cast<char*>(data), count);
    XFree(data);
    if (!name.empty()) return name;
  }
  char* plain = nullptr;
  if (XFetchName(display, window, &plain) && plain != nullptr) {
    name = plain;
    XFree(plain);
  }
  return name;
}

// Declared ahead because findBelow and findByName call each other in a depth-first search.
unsigned long findByName(Display* display, Window window, const std::string& name);

// A window of that name among the window's descendants, or 0.
unsigned long findBelow(Display* display, Window window, const std::string& name) {
  Window root, parent;
  Window* children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(display, window, &root, &parent, &children, &count)) return 0;
  unsigned long found = 0;
  // Stops at the first match, checking children in the order XQueryTree gives them, each with its
  // whole subtree before the next.
  for (unsigned int i = 0; i < count && found == 0; ++i) found = findByName(display, children[i], name);
  if (children != nullptr) XFree(children);
  return found;
}

// The window itself when it has that name, else one below it, or 0.
unsigned long findByName(Display* display, Window window, const std::string& name) {
  if (windowName(display, window) == name) return window;
  return findBelow(display, window, name);
}

unsigned long findMappedWindowOn(Display* display, const std::string& name) {
  if (display == nullptr) return 0;
  // The root is checked first, then its descendants; only the first window with that name is
  // checked for being viewable, so an unmapped first match gives 0 even when a later one is
  // mapped.
  const unsigned long window = findByName(display, DefaultRootWindow(display), name);
  XWindowAttributes attributes;
  if (window != 0 && XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable)
    return window;
  return 0;
}

// Waits until the window has the input focus on this connection's server.
bool waitForFocusOn(Display* connection, unsigned long window, int timeoutMilliseconds) {
  // A null connection, such as no nested server connected, fails at once instead of waiting for
  // the timeout.
  if (connection == nullptr) return false;
  return waitUntil(
      [&] {
        Window focus = 0;
        int revert = 0;
        // XGetInputFocus is a round trip, so each poll sees the server's focus as it stands.
        XGetInputFocus(connection, &focus, &revert);
        return focus == window;
      },
      timeoutMilliseconds);
}

bool windowExistsOn(Display* display, unsigned long window) {
  if (display == nullptr) return false;
  XWindowAttributes attributes;
  // The sync lets the server finish earlier requests, such as a destroy, before the window is
  // looked up.
  XSync(display, False);
  return XGetWindowAttributes(display, window, &attributes) != 0;
}

void closeWindowOn(Display* display, unsigned long window) {
  if (display == nullptr) return;
  XEvent event;
  std::memset(&event, 0, sizeof(event));
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // With no event mask and no propagation the message goes to the client that created the window,
  // which is asked to close it by the WM_DELETE_WINDOW protocol rather than being killed.
  XSendEvent(display, window, False, NoEventMask, &event);
  XSync(display, False);
}

}  // namespace

namespace {

bool startXServerOnce(const char* screen, const std::vector<std::string>& serverOptions) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return false;
  // The lambda runs as the new process; on an exec failure it returns 127.
  serverPid = startOwnedProcess([&] {
    close(pipeEnds[0]);
    const std::string fd = std::to_string(pipeEnds[1]);
    // -displayfd makes Xvfb choose a free display number itself and write it to the pipe's write
    // end.
    std::vector<const char*> argv = {"Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen, "-noreset", "-nolisten",
                                     "tcp"};
    for (const std::string& option : serverOptions) argv.push_back(option.c_str());
    argv.push_back(nullptr);
    const int nowhere = open("/dev/null", O_WRONLY);
    dup2(nowhere, STDOUT_FILENO);
    dup2(nowhere, STDERR_FILENO);
    execvp("Xvfb", const_cast<char* const*>(argv.data()));
    return 127;
  });
  // With the parent's write end closed, a server that dies before writing makes read return 0
  // instead of blocking.
  close(pipeEnds[1]);
  // Xvfb writes the number and the newline in two writes, and dies when the
  // second finds the pipe closed: read up to the newline before closing.
  char number[16] = {};
  size_t got = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(hangDeadlineMilliseconds());
  // Reads until a newline arrives, the buffer holds 15 bytes, the deadline passes or the pipe
  // ends; the last byte stays 0 for atoi.
  while (got < sizeof(number) - 1 && std::memchr(number, '\n', got) == nullptr) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd waiting = {pipeEnds[0], POLLIN, 0};
    if (left.count() <= 0 || poll(&waiting, 1, static_cast<int>(left.count())) != 1) break;
    const ssize_t chunk = read(pipeEnds[0], number + got, sizeof(number) - 1 - got);
    if (chunk < 0 && errno == EINTR) continue;
    if (chunk <= 0) break;
    got += static_cast<size_t>(chunk);
  }
  close(pipeEnds[0]);
  // No newline means no display number, so the server is stopped and startXServer may try again.
  if (std::memchr(number, '\n', got) == nullptr) {
    stopXServer();
    return false;
  }
  // atoi stops at the newline: "99\n" gives ":99".
  const std::string name = ":" + std::to_string(std::atoi(number));
  // Set in this process's environment so the programs the test starts later inherit it.
  setenv("DISPLAY", name.c_str(), 1);
  // A dialog that finds no session bus starts one of its own, which would
  // outlive the test: the programs get an address where nothing answers.
  setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/orrelia-test-bus", 1);
  // Set for those programs as well, together with the bus address above.
  setenv("NO_AT_BRIDGE", "1", 1);
  display = XOpenDisplay(name.c_str());
  if (display == nullptr) {
    stopXServer();
    return false;
  }
  return true;
}

}  // namespace

bool startXServer(const char* screen, bool add640x480, const std::vector<std::string>& serverOptions) {
  // Servers started at the same moment by tests running side by side may
  // race for a display number; the loser simply tries again.
  runAtTestEnd(stopXServer);
  bool started = false;
  // Each failed attempt has already stopped its own server, so the next one starts clean.
  for (int attempt = 0; attempt < 5 && !started; ++attempt) started = startXServerOnce(screen, serverOptions);
  if (!started) {
    std::fprintf(stderr, "Xvfb did not start (is it installed?)\n");
    return false;
  }
  // Set only after a connection exists; the handler is process-wide, so it also covers the nested
  // connection.
  XSetErrorHandler(ignoreXErrors);
  if (add640x480) {
    // Failures are ignored: a mode that already exists or cannot be added leaves the server as it
    // is.
    runQuietly({"xrandr", "--newmode", "640x480_60", "25.175", "640", "656", "752", "800", "480", "490", "492", "525",
                "-hsync", "-vsync"});
    runQuietly({"xrandr", "--addmode", "screen", "640x480_60"});
  }
  return true;
}

void stopXServer() {
  // The connections close before the server goes, so no Xlib call meets a lost server.
  disconnectFromNestedXServer();  // a nested server goes with this one
  forgetFrameWatches();
  // Closing the connection also frees the Damage objects forgotten just above.
  if (display != nullptr) XCloseDisplay(display);
  display = nullptr;
  // SIGTERM lets the server remove its socket and lock file.
  if (serverPid > 0) {
    kill(serverPid, SIGTERM);
    waitForExit(serverPid);
    // Whatever the server started in its group goes too.
    killProgramGroup(serverPid);
  }
  // With serverPid 0 and display null, calling this again does nothing.
  serverPid = 0;
}

pid_t xServerPid() { return serverPid; }

void killXServer() {
  // Our own connections go first, so that nothing here meets the lost server.
  disconnectFromNestedXServer();
  forgetFrameWatches();
  if (display != nullptr) XCloseDisplay(display);
  display = nullptr;
  // No SIGTERM here: the server gets no chance to remove its socket or lock file.
  if (serverPid > 0) killProgramGroup(serverPid);
  serverPid = 0;
}

unsigned long findMappedWindow(const std::string& name) { return findMappedWindowOn(display, name); }

unsigned long waitForWindow(const std::string& name, int timeoutMilliseconds) {
  unsigned long window = 0;
  // On a timeout the last poll left 0, which is returned.
  waitUntil([&] { return (window = findMappedWindow(name)) != 0; }, timeoutMilliseconds);
  return window;
}

bool waitForWindowGone(unsigned long window, int timeoutMilliseconds) {
  return waitUntil([&] { return !windowExists(window); }, timeoutMilliseconds);
}

bool windowExists(unsigned long window) { return windowExistsOn(display, window); }

XWindowInfo windowInfo(unsigned long window) {
  XWindowAttributes attributes;
  XWindowInfo info = {window, 0, 0, 0, 0};
  // An unknown window or no connection gives width and height 0 and position (0, 0).
  if (display == nullptr || !XGetWindowAttributes(display, window, &attributes)) return info;
  Window child;
  // The window's own position counts for nothing here: the result is where its origin lands on the
  // root window.
  XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &info.x, &info.y, &child);
  info.width = attributes.width;
  info.height = attributes.height;
  return info;
}

testing::AssertionResult standsAt(unsigned long window, int x, int y, int width, int height) {
  const XWindowInfo info = windowInfo(window);
  if (info.x == x && info.y == y && info.width == width && info.height == height) return testing::AssertionSuccess();
  // std::dec goes back after the id, so the numbers that follow print in decimal.
  return testing::AssertionFailure() << "window 0x" << std::hex << window << std::dec << " stands at (" << info.x << ", "
                                     << info.y << ") with " << info.width << " x " << info.height << ", not at (" << x
                                     << ", " << y << ") with " << width << " x " << height;
}

void screenSize(int* width, int* height) {
  // Ask the server anew: a mode switch changes the root window's size.
  XWindowAttributes attributes;
  *width = 0;
  *height = 0;
  if (display == nullptr) return;
  // The sync makes the reply reflect every mode switch already sent by this connection.
  XSync(display, False);
  XGetWindowAttributes(display, DefaultRootWindow(display), &attributes);
  *width = attributes.width;
  *height = attributes.height;
}

bool waitForScreenSize(int width, int height, int timeoutMilliseconds) {
  return waitUntil(
      [&] {
        int actualWidth = 0;
        int actualHeight = 0;
        screenSize(&actualWidth, &actualHeight);
        return actualWidth == width && actualHeight == height;
      },
      timeoutMilliseconds);
}

bool waitForFocus(unsigned long window, int timeoutMilliseconds) {
  return waitForFocusOn(display, window, timeoutMilliseconds);
}

void focusWindow(unsigned long window) {
  // RevertToParent: should the window go away, the focus passes to its parent.
  XSetInputFocus(display, window, RevertToParent, CurrentTime);
  XSync(display, False);
}

namespace {

KeyCode pressKey(unsigned long window, const char* keysymName) {
  focusWindow(window);
  // The wait's result is not checked; the key is sent even when the focus never arrives.
  waitForFocus(window, hangDeadlineMilliseconds());
  // A keysym with no key on the server gives keycode 0.
  const KeyCode code = XKeysymToKeycode(display, XStringToKeysym(keysymName));
  XTestFakeKeyEvent(display, code, True, CurrentTime);
  XSync(display, False);
  return code;
}

void releaseKey(KeyCode code) {
  XTestFakeKeyEvent(display, code, False, CurrentTime);
  XSync(display, False);
}

}  // namespace

void typeKey(unsigned long window, const char* keysymName) {
  if (display == nullptr) return;
  releaseKey(pressKey(window, keysymName));
}

bool holdKeyUntil(unsigned long window, const char* keysymName, const std::function<bool()>& done,
                  int timeoutMilliseconds) {
  if (display == nullptr) return false;
  const KeyCode code = pressKey(window, keysymName);
  const bool happened = waitUntil(done, timeoutMilliseconds);
  // done may itself stop or kill the server, which leaves display null; the release is then
  // skipped.
  if (display != nullptr) releaseKey(code);
  return happened;
}

void closeWindow(unsigned long window) { closeWindowOn(display, window); }

void killClientOf(unsigned long window) {
  // The server closes the connection of the client that created the window, ending all of that
  // client's windows.
  XKillClient(display, window);
  XSync(display, False);
}

void clickAt(int x, int y) {
  if (display == nullptr) return;
  // Screen -1 is the pointer's current screen; x and y are absolute root coordinates.
  XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
  XTestFakeButtonEvent(display, 1, True, CurrentTime);
  XTestFakeButtonEvent(display, 1, False, CurrentTime);
  XSync(display, False);
}

void pressMouseButton(int button) {
  if (display == nullptr) return;
  // A full click, press then release, not a held button.
  XTestFakeButtonEvent(display, static_cast<unsigned>(button), True, CurrentTime);
  XTestFakeButtonEvent(display, static_cast<unsigned>(button), False, CurrentTime);
  XSync(display, False);
}

bool cursorIsHidden() {
  if (display == nullptr) return false;
  XFixesCursorImage* image = XFixesGetCursorImage(display);
  if (image == nullptr) return false;
  bool blank = true;
  // The alpha byte sits at the top of each pixel; a cursor is hidden only when every pixel is
  // fully transparent, and an empty image counts as hidden.
  for (int i = 0; i < image->width * image->height; ++i) blank = blank && (image->pixels[i] >> 24) == 0;
  XFree(image);
  return blank;
}

void setServerScreenSaverTimeout(int seconds) {
  if (display == nullptr) return;
  // In X a timeout of 0 turns the screen saver off.
  XSetScreenSaver(display, seconds, 0, DontPreferBlanking, AllowExposures);
  XSync(display, False);
}

ServerScreenSaver queryServerScreenSaver() {
  ServerScreenSaver saver = {false, 0};
  if (display == nullptr) return saver;
  XScreenSaverInfo* info = XScreenSaverAllocInfo();
  if (info != nullptr && XScreenSaverQueryInfo(display, DefaultRootWindow(display), info)) {
    saver.on = info->state == ScreenSaverOn;
    // Milliseconds since the last input on the server.
    saver.idleMilliseconds = info->idle;
  }
  XFree(info);
  return saver;
}

bool connectToNestedXServer(const std::string& displayName) {
  // Any earlier nested connection is closed first, so at most one is held.
  disconnectFromNestedXServer();
  nestedDisplay = XOpenDisplay(displayName.c_str());
  return nestedDisplay != nullptr;
}

void disconnectFromNestedXServer() {
  if (nestedDisplay != nullptr) XCloseDisplay(nestedDisplay);
  nestedDisplay = nullptr;
}

unsigned long waitForNestedWindow(const std::string& name, int timeoutMilliseconds) {
  unsigned long window = 0;
  waitUntil([&] { return (window = findMappedWindowOn(nestedDisplay, name)) != 0; }, timeoutMilliseconds);
  return window;
}

bool nestedWindowExists(unsigned long window) { return windowExistsOn(nestedDisplay, window); }

void closeNestedWindow(unsigned long window) { closeWindowOn(nestedDisplay, window); }

bool waitForNestedFocus(unsigned long window, int timeoutMilliseconds) {
  return waitForFocusOn(nestedDisplay, window, timeoutMilliseconds);
}

Screenshot takeScreenshot(unsigned long window) {
  Screenshot shot;
  XWindowAttributes attributes;
  if (display == nullptr || !XGetWindowAttributes(display, window, &attributes)) return shot;
  XImage* image = XGetImage(display, window, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
  if (image == nullptr) return shot;
  shot.width = attributes.width;
  shot.height = attributes.height;
  // Pixels are stored row by row: the pixel (x, y) is at index y * width + x.
  shot.pixels.resize(static_cast<size_t>(shot.width) * shot.height);
  for (int y = 0; y < shot.height; ++y) {
    for (int x = 0; x < shot.width; ++x) {
      const unsigned long value = XGetPixel(image, x, y);
      // The shifts bring each masked channel down to 0..255 for masks of 0xff0000, 0xff00 and
      // 0xff: the value 0x123456 gives (0x12, 0x34, 0x56).
      shot.pixels[static_cast<size_t>(y) * shot.width + x] =
          Pixel{static_cast<int>((value & image->red_mask) >> 16), static_cast<int>((value & image->green_mask) >> 8),
                static_cast<int>(value & image->blue_mask)};
    }
  }
  XDestroyImage(image);
  return shot;
}

bool writePpm(const Screenshot& shot, const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  // Binary PPM: a text header with width, height and maximum 255, then three bytes for each pixel
  // in row order.
  std::fprintf(file, "P6\n%d %d\n255\n", shot.width, shot.height);
  for (const Pixel& pixel : shot.pixels) {
    const unsigned char rgb[3] = {static_cast<unsigned char>(pixel.r), static_cast<unsigned char>(pixel.g),
                                  static_cast<unsigned char>(pixel.b)};
    std::fwrite(rgb, 1, 3, file);
  }
  // False when the file cannot be opened or closing it fails.
  return std::fclose(file) == 0;
}

int countLitPixels(const Screenshot& shot) {
  int lit = 0;
  // Any pixel that is not pure black counts as lit.
  for (const Pixel& pixel : shot.pixels) lit += pixel.r + pixel.g + pixel.b > 0 ? 1 : 0;
  return lit;
}

unsigned long createHostWindow(int width, int height, unsigned long parent) {
  // Placed at (100, 100) with no border, under the root unless a parent is given.
  const Window window = XCreateSimpleWindow(display, parent != 0 ? parent : DefaultRootWindow(display), 100, 100,
                                            static_cast<unsigned>(width), static_cast<unsigned>(height), 0, 0, 0);
  XStoreName(display, window, "test host");
  XMapWindow(display, window);
  XSync(display, False);
  waitUntil([&] {
    XWindowAttributes attributes;
    // A child of an unmapped parent never becomes viewable, so with a parent IsUnviewable ends the
    // wait too.
    return XGetWindowAttributes(display, window, &attributes) &&
           (attributes.map_state == IsViewable || (parent != 0 && attributes.map_state == IsUnviewable));
  });
  return window;
}

void destroyHostWindow(unsigned long window) {
  XDestroyWindow(display, window);
  XSync(display, False);
}

void setVirtualRootProperty(unsigned long holder, unsigned long window, int format) {
  const Atom virtualRoot = XInternAtom(display, "__SWM_VROOT", False);
  // One item of the format: its low bytes of the window's id.
  const long asLong = static_cast<long>(window);
  const uint16_t asShort = static_cast<uint16_t>(window);
  const uint8_t asByte = static_cast<uint8_t>(window);
  const unsigned char* item = format == 32   ? reinterpret_cast<const unsigned char*>(&asLong)
                              : format == 16 ? reinterpret_cast<const unsigned char*>(&asShort)
                                             : &asByte;
  // One item replaces any earlier value of the property.
  XChangeProperty(display, holder, virtualRoot, XA_WINDOW, format, PropModeReplace, item, 1);
  XSync(display, False);
}

void resizeWindow(unsigned long window, int width, int height) {
  XResizeWindow(display, window, static_cast<unsigned>(width), static_cast<unsigned>(height));
  XSync(display, False);
}

void mapWindow(unsigned long window) {
  // XMapRaised also raises the window to the top of its siblings; the sync lets the server handle
  // it before returning.
  XMapRaised(display, window);
  XSync(display, False);
}

void unmapWindow(unsigned long window) {
  XUnmapWindow(display, window);
  XSync(display, False);
}

// The output is the one named "screen" that the modes were added to in startXServer.
bool switchScreenMode(const char* mode) { return runQuietly({"xrandr", "--output", "screen", "--mode", mode}); }

unsigned long findWindowInside(unsigned long parent, const std::string& name) {
  // Only descendants are searched; parent itself is never returned even when it has the name.
  return display != nullptr ? findBelow(display, parent, name) : 0;
}

void warpPointer(int x, int y) {
  // Moves the pointer to an absolute root position with no XTest event; clickInOutput relies on
  // this to take it out of weston's window.
  XWarpPointer(display, None, DefaultRootWindow(display), 0, 0, 0, 0, x, y);
  XSync(display, False);
}

void movePointerBy(int dx, int dy) {
  XTestFakeRelativeMotionEvent(display, dx, dy, CurrentTime);
  XSync(display, False);
}

int countTopLevelWindows() {
  Window root, parent;
  Window* children = nullptr;
  unsigned int count = 0;
  XSync(display, False);
  // Direct children of the root, mapped or not; their own children are not counted.
  if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) return 0;
  if (children != nullptr) XFree(children);
  return static_cast<int>(count);
}

long residentKilobytes(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    // atol skips the spaces after the label and stops at " kB"; -1 when the process or the line is
    // gone.
    if (line.compare(0, 6, "VmRSS:") == 0) return std::atol(line.c_str() + 6);
  }
  return -1;
}

std::string readTextFile(const std::string& path) {
  std::ifstream file(path);
  std::ostringstream text;
  // A file that cannot be opened gives an empty string rather than an error.
  text << file.rdbuf();
  return text.str();
}

int countDifferingPixels(const Screenshot& first, const Screenshot& second, int threshold) {
  // Screenshots of different sizes cannot be compared and give -1.
  if (first.width != second.width || first.height != second.height) return -1;
  int differing = 0;
  for (size_t i = 0; i < first.pixels.size(); ++i) {
    const Pixel& a = first.pixels[i];
    const Pixel& b = second.pixels[i];
    // The three channel differences are summed: with threshold 10, (10, 10, 10) against (14, 14,
    // 14) sums to 12 and differs.
    if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > threshold) ++differing;
  }
  return differing;
}

FrameWatch watchFrames(unsigned long window) {
  FrameWatch watch = {window, 0};
  // A watch whose damage is 0 matches no table entry, so waitForFrames returns false for it.
  if (display == nullptr || damageCountsUsed == 32) return watch;
  int errorBase = 0;
  // The extension is queried only once per connection; forgetFrameWatches makes the next watch
  // query it again.
  if (damageEventBase < 0 && !XDamageQueryExtension(display, &damageEventBase, &errorBase)) return watch;
  watch.damage = XDamageCreate(display, window, XDamageReportNonEmpty);
  // The sync makes the Damage object exist on the server before the caller triggers any drawing.
  XSync(display, False);
  damageCounts[damageCountsUsed++] = DamageCount{watch.damage, 0};
  return watch;
}

bool waitForFrames(const FrameWatch& watch, int count, int timeoutMilliseconds) {
  DamageCount* counted = nullptr;
  for (int i = 0; i < damageCountsUsed; ++i) {
    if (damageCounts[i].damage == watch.damage) counted = &damageCounts[i];
  }
  if (display == nullptr || counted == nullptr) return false;
  const bool came = waitUntil(
      [&] {
        // The sync pulls the server's pending events into the queue so that readDamageReports sees
        // them.
        XSync(display, False);
        readDamageReports();
        return counted->reports >= count;
      },
      timeoutMilliseconds);
  // Reports beyond count carry over to the next wait: 5 reports and a count of 3 leave 2; after a
  // timeout the count starts again from 0.
  counted->reports = came ? counted->reports - count : 0;
  return came;
}
