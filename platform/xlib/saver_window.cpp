// SPDX-License-Identifier: MIT
// The saver window of the screen-saver host: made for its mode, its X
// events turned into the window procedure's messages, and the loop that
// delivers them with the saver's timer ticks, on the one thread.
//
// The saver's GL window is always a child of another: of the window handed
// in (a preview pane, xscreensaver's window, the root), or, for a saver
// window of its own (full screen, --window), of a plain top-level window
// made for it, the frame, which takes the title, the input and whatever
// size anyone gives it. The GL window follows the size of the window it is
// in as far as the GL can draw (platform/drawable_size.h), and the saver
// hears of every change of its size as WM_SIZE. While the window cannot be
// seen (unmapped, inside an unmapped window, or fully covered) the saver
// gets no ticks and the loop sleeps, looking once a second whether the
// window shows again.
#include <X11/Xatom.h>
#include <poll.h>

#include <algorithm>
#include <cstdlib>

#include "platform/clock.h"
#include "platform/drawable_size.h"
#include "platform/xlib/saver_host_parts.h"

namespace xlibSaver {

XlibSaverWindow saverWindow;

XlibSaverWindow* saverWindowOf(WindowHandle window) {
  return window != nullptr && window == handleOf(&saverWindow) ? &saverWindow : nullptr;
}

XlibSaverWindow* saverWindowOf(DeviceContext deviceContext) {
  return deviceContext != nullptr && deviceContext == handleOf(&saverWindow.deviceContext) ? &saverWindow : nullptr;
}

namespace {

constexpr uint32_t WM_ACTIVATEAPP = 0x001C;
constexpr uint32_t WM_MOUSEMOVE = 0x0200;
constexpr uint32_t WM_LBUTTONDOWN = 0x0201;
constexpr uint32_t WM_RBUTTONDOWN = 0x0204;
constexpr uint32_t WM_MBUTTONDOWN = 0x0207;

// How far the mouse may drift before a full-screen saver ends.
constexpr int mouseSlack = 4;
// How often the host looks whether its window can be seen: a window inside
// a host window whose own ancestor is unmapped hears of that from no event.
constexpr uint32_t viewableCheckPeriod = 1000;

SaverMode mode = SaverMode::configure;
// The top-level window of a saver window of its own, 0 for one handed in.
Window frameWindow = 0;
// The size of the window the GL window is in.
int targetWidth = 0;
int targetHeight = 0;
int startX = 0;
int startY = 0;
bool closeRequested = false;
bool quitPosted = false;

Cursor blankCursor() {
  static char noBits[8] = {};
  Pixmap pixmap = XCreateBitmapFromData(display, DefaultRootWindow(display), noBits, 8, 8);
  XColor black = {};
  Cursor cursor = XCreatePixmapCursor(display, pixmap, pixmap, &black, &black, 0, 0);
  XFreePixmap(display, pixmap);
  return cursor;
}

void postQuit() { quitPosted = true; }

void sendToSaver(uint32_t message, uintptr_t wParam, intptr_t lParam) {
  if (!saverWindow.alive) return;
  // Once the saver is closing, input goes no further and ticks are dropped.
  if (closeRequested && message != WM_DESTROY) return;
  ScreenSaverProc(handleOf(&saverWindow), message, wParam, lParam);
}

// Ends the saver: WM_DESTROY to the saver (which deletes its context), then
// the window itself, unless the window system already took it away.
void destroySaverWindow(bool xWindowGone) {
  if (!saverWindow.alive) return;
  postQuit();
  closeRequested = true;
  sendToSaver(WM_DESTROY, 0, 0);
  if (!xWindowGone && saverWindow.xWindow != 0) XDestroyWindow(display, saverWindow.xWindow);
  if (frameWindow != 0) XDestroyWindow(display, frameWindow);
  frameWindow = 0;
  XSync(display, False);
  saverWindow.alive = false;
  saverWindow.xWindow = 0;
}

bool saverVisible() { return saverWindow.viewable && !saverWindow.fullyObscured; }

// Looks whether our window is viewable now. Ticks that come due while it was
// not are not made up; one comes at once when it shows again.
void checkViewable() {
  if (!saverWindow.alive || saverWindow.xWindow == 0) return;
  const bool wasVisible = saverVisible();
  XWindowAttributes attributes;
  saverWindow.viewable =
      XGetWindowAttributes(display, saverWindow.xWindow, &attributes) && attributes.map_state == IsViewable;
  const uint32_t now = readMillisecondClock();
  saverWindow.nextViewableCheck = now + viewableCheckPeriod;
  if (!wasVisible && saverVisible()) saverWindow.nextTick = now;
}

// Gives the GL window the size of the window it is in, as far as the GL goes.
void fitSaverWindow() {
  int32_t width = std::max(targetWidth, 1);
  int32_t height = std::max(targetHeight, 1);
  limitDrawableSize(&width, &height);
  if (saverWindow.xWindow != 0 && (width != saverWindow.width || height != saverWindow.height))
    XResizeWindow(display, saverWindow.xWindow, static_cast<unsigned>(width), static_cast<unsigned>(height));
}

void handleXEvent(const XEvent& event) {
  switch (event.type) {
    case KeyPress:
      sendToSaver(WM_KEYDOWN, event.xkey.keycode, 0);
      break;
    case ButtonPress:
      if (event.xbutton.button == Button1) sendToSaver(WM_LBUTTONDOWN, 0, makeSizeParameter(event.xbutton.x, event.xbutton.y));
      if (event.xbutton.button == Button2) sendToSaver(WM_MBUTTONDOWN, 0, makeSizeParameter(event.xbutton.x, event.xbutton.y));
      if (event.xbutton.button == Button3) sendToSaver(WM_RBUTTONDOWN, 0, makeSizeParameter(event.xbutton.x, event.xbutton.y));
      break;
    case MotionNotify:
      sendToSaver(WM_MOUSEMOVE, 0, makeSizeParameter(event.xmotion.x_root, event.xmotion.y_root));
      break;
    case FocusOut:
      // The focus went to another window. Focus moving inside ours, through a
      // grab, or from the pointer's window when we took the focus, is no loss.
      if (event.xfocus.mode == NotifyNormal &&
          (event.xfocus.detail == NotifyAncestor || event.xfocus.detail == NotifyVirtual ||
           event.xfocus.detail == NotifyNonlinear || event.xfocus.detail == NotifyNonlinearVirtual))
        sendToSaver(WM_ACTIVATEAPP, 0, 0);
      break;
    case ConfigureNotify:
      if (event.xconfigure.window == saverWindow.xWindow) {
        int32_t width = event.xconfigure.width;
        int32_t height = event.xconfigure.height;
        limitDrawableSize(&width, &height);
        if (width != event.xconfigure.width || height != event.xconfigure.height) {
          // Grown past what the GL takes by another client: back to the most it does.
          XResizeWindow(display, saverWindow.xWindow, static_cast<unsigned>(width), static_cast<unsigned>(height));
        } else if (width != saverWindow.width || height != saverWindow.height) {
          saverWindow.width = width;
          saverWindow.height = height;
          sendToSaver(WM_SIZE, SIZE_RESTORED, makeSizeParameter(saverWindow.width, saverWindow.height));
        }
      } else if (event.xconfigure.window == saverWindow.target) {
        targetWidth = event.xconfigure.width;
        targetHeight = event.xconfigure.height;
        fitSaverWindow();
      } else if (frameWindow != 0 && mode == SaverMode::fullScreen &&
                 event.xconfigure.window == DefaultRootWindow(display)) {
        // The full-screen frame covers the screen, whatever its size.
        XResizeWindow(display, frameWindow, static_cast<unsigned>(std::max(event.xconfigure.width, 1)),
                      static_cast<unsigned>(std::max(event.xconfigure.height, 1)));
      }
      break;
    case MapNotify:
    case UnmapNotify:
      checkViewable();
      break;
    case VisibilityNotify:
      if (event.xvisibility.window == saverWindow.xWindow) {
        const bool wasVisible = saverVisible();
        saverWindow.fullyObscured = event.xvisibility.state == VisibilityFullyObscured;
        if (!wasVisible && saverVisible()) saverWindow.nextTick = readMillisecondClock();
      }
      break;
    case DestroyNotify:
      // Our window, or the window we were drawing inside (which takes ours along).
      if (event.xdestroywindow.window == saverWindow.xWindow || event.xdestroywindow.window == saverWindow.target)
        destroySaverWindow(true);
      break;
    case ClientMessage:
      if (static_cast<Atom>(event.xclient.data.l[0]) == XInternAtom(display, "WM_DELETE_WINDOW", False))
        closeRequested = true;
      break;
    default:
      break;
  }
}

// Waits for X events, a signal, the next tick or the next look at whether
// the window can be seen, whichever comes first.
void waitForWork() {
  int timeout = -1;
  if (saverWindow.alive && !closeRequested) {
    const uint32_t now = readMillisecondClock();
    const uint32_t due =
        saverWindow.timerOn && saverVisible() ? saverWindow.nextTick : saverWindow.nextViewableCheck;
    const int32_t until = static_cast<int32_t>(due - now);
    timeout = until > 0 ? until : 0;
  }
  pollfd sources[2] = {{ConnectionNumber(display), POLLIN, 0}, {quitSignalDescriptor(), POLLIN, 0}};
  if (!quitSignalWaiting()) poll(sources, 2, timeout);
  if (takeQuitSignal()) closeRequested = true;
}

void runLoop() {
  while (!quitPosted) {
    while (XPending(display) > 0 && !quitPosted) {
      XEvent event;
      XNextEvent(display, &event);
      handleXEvent(event);
    }
    if (quitPosted) break;
    // Checked on every pass: when frames take longer than the tick period
    // the loop goes from tick to tick without waiting, and a signal must
    // still end it at once.
    if (takeQuitSignal()) closeRequested = true;
    if (closeRequested) {
      destroySaverWindow(false);
      break;
    }
    if (static_cast<int32_t>(readMillisecondClock() - saverWindow.nextViewableCheck) >= 0) checkViewable();
    if (saverWindow.timerOn && saverVisible()) {
      const uint32_t now = readMillisecondClock();
      if (static_cast<int32_t>(now - saverWindow.nextTick) >= 0) {
        // Late ticks are not made up: one tick, then the next a period later.
        saverWindow.nextTick = now + saverWindow.timerPeriod;
        sendToSaver(WM_TIMER, saverWindow.timerId, 0);
        continue;
      }
    }
    waitForWork();
  }
}

}  // namespace

void prepareSaverWindow(SaverMode saverMode, Window target, int width, int height) {
  mode = saverMode;
  frameWindow = 0;
  saverWindow = XlibSaverWindow{};
  saverWindow.deviceContext.window = &saverWindow;
  saverWindow.target = target;
  targetWidth = std::max(width, 1);
  targetHeight = std::max(height, 1);
  int32_t drawableWidth = targetWidth;
  int32_t drawableHeight = targetHeight;
  limitDrawableSize(&drawableWidth, &drawableHeight);
  saverWindow.width = drawableWidth;
  saverWindow.height = drawableHeight;
}

namespace {

// The frame of a saver window of its own: a plain top-level window with the
// title, class and protocols a desktop knows a saver by; full screen, above
// everything, with no cursor, and it takes the input that ends the saver.
bool makeFrameWindow() {
  XSetWindowAttributes attributes = {};
  unsigned long mask = CWBackPixel | CWBorderPixel | CWEventMask;
  attributes.background_pixel = BlackPixel(display, DefaultScreen(display));
  attributes.border_pixel = 0;
  attributes.event_mask = StructureNotifyMask;
  if (mode == SaverMode::fullScreen) {
    attributes.event_mask |= KeyPressMask | ButtonPressMask | PointerMotionMask | FocusChangeMask;
    attributes.override_redirect = True;  // above everything, untouched by the window manager
    attributes.cursor = blankCursor();
    mask |= CWOverrideRedirect | CWCursor;
  }
  forgetXErrors();
  frameWindow = XCreateWindow(display, saverWindow.target, 0, 0, static_cast<unsigned>(targetWidth),
                              static_cast<unsigned>(targetHeight), 0, CopyFromParent, InputOutput, CopyFromParent, mask,
                              &attributes);
  XSync(display, False);
  if (frameWindow == 0 || anyXErrorSince()) {
    frameWindow = 0;
    return false;
  }
  XStoreName(display, frameWindow, mode == SaverMode::fullScreen ? "Screen Saver" : saverProgramName);
  XClassHint hint = {const_cast<char*>(saverProgramName), const_cast<char*>(saverClassName)};
  XSetClassHint(display, frameWindow, &hint);
  Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
  XSetWMProtocols(display, frameWindow, &deleteWindow, 1);
  saverWindow.target = frameWindow;
  return true;
}

}  // namespace

bool makeXWindow(XlibSaverWindow& window, const XVisualInfo* visual) {
  XSetWindowAttributes attributes = {};
  unsigned long mask = CWBackPixel | CWBorderPixel | CWEventMask;
  attributes.background_pixel = BlackPixel(display, DefaultScreen(display));
  attributes.border_pixel = 0;
  attributes.event_mask = StructureNotifyMask | VisibilityChangeMask;
  int depth = CopyFromParent;
  Visual* xVisual = CopyFromParent;
  if (visual != nullptr) {
    window.colormap = XCreateColormap(display, window.target, visual->visual, AllocNone);
    attributes.colormap = window.colormap;
    mask |= CWColormap;
    depth = visual->depth;
    xVisual = visual->visual;
  }
  forgetXErrors();
  window.xWindow = XCreateWindow(display, window.target, 0, 0, static_cast<unsigned>(window.width),
                                 static_cast<unsigned>(window.height), 0, depth, InputOutput, xVisual, mask, &attributes);
  XSync(display, False);
  // Xlib hands out the id before the server answers: a parent that went
  // away meanwhile shows only as an error.
  if (window.xWindow == 0 || anyXErrorSince()) {
    window.xWindow = 0;
    return false;
  }
  window.visual = visual != nullptr ? visual->visualid : XVisualIDFromVisual(DefaultVisual(display, DefaultScreen(display)));
  if (frameWindow == 0) {
    // Inside a window handed in, the saver's window is known by its own name.
    XStoreName(display, window.xWindow, "Preview");
    XClassHint hint = {const_cast<char*>(saverProgramName), const_cast<char*>(saverClassName)};
    XSetClassHint(display, window.xWindow, &hint);
  }
  return true;
}

bool createSaverWindow(const XVisualInfo* visual) {
  if ((mode == SaverMode::fullScreen || mode == SaverMode::window) && !makeFrameWindow()) return false;
  if (!makeXWindow(saverWindow, visual)) {
    if (frameWindow != 0) XDestroyWindow(display, frameWindow);
    frameWindow = 0;
    return false;
  }
  saverWindow.alive = true;
  return true;
}

void runSaverWindow() {
  Window rootReturn, childReturn;
  int windowX, windowY;
  unsigned int buttons;
  XQueryPointer(display, DefaultRootWindow(display), &rootReturn, &childReturn, &startX, &startY, &windowX, &windowY,
                &buttons);
  sendToSaver(WM_CREATE, 0, 0);
  if (!saverWindow.alive) return;
  // The saver's GL context now tells how large its window may be.
  fitSaverWindow();
  if (frameWindow != 0) {
    XMapWindow(display, saverWindow.xWindow);
    XMapRaised(display, frameWindow);
  } else {
    XMapRaised(display, saverWindow.xWindow);
  }
  if (mode == SaverMode::fullScreen) {
    XSync(display, False);
    XSetInputFocus(display, frameWindow, RevertToParent, CurrentTime);
  }
  XFlush(display);
  checkViewable();
  runLoop();
}

// --- The services a saver uses on its window.

namespace {

intptr_t DefScreenSaverProc(WindowHandle handle, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  XlibSaverWindow* window = saverWindowOf(handle);
  if (window == nullptr || !window->alive) return 0;
  if (message == WM_CLOSE) {
    closeRequested = true;
    return 0;
  }
  if (mode != SaverMode::fullScreen) return 0;
  switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      closeRequested = true;
      break;
    case WM_ACTIVATEAPP:
      if (wParam == 0) closeRequested = true;
      break;
    case WM_MOUSEMOVE: {
      const int x = lowWord(lParam);
      const int y = highWord(lParam);
      if (std::abs(x - startX) > mouseSlack || std::abs(y - startY) > mouseSlack) closeRequested = true;
      break;
    }
    default:
      break;
  }
  return 0;
}

int setTimer(WindowHandle handle, uintptr_t timerId, uint32_t periodMilliseconds) {
  XlibSaverWindow* window = saverWindowOf(handle);
  if (window == nullptr || !window->alive || periodMilliseconds == 0) return 0;
  window->timerOn = true;
  window->timerId = timerId;
  window->timerPeriod = periodMilliseconds;
  window->nextTick = readMillisecondClock() + periodMilliseconds;
  return static_cast<int>(timerId);
}

int getClientRect(WindowHandle handle, WindowRect* rect) {
  XlibSaverWindow* window = saverWindowOf(handle);
  if (window == nullptr || !window->alive || rect == nullptr) return 0;
  *rect = WindowRect{0, 0, window->width, window->height};
  return 1;
}

DeviceContext getDeviceContext(WindowHandle handle) {
  XlibSaverWindow* window = saverWindowOf(handle);
  return window != nullptr && window->alive ? handleOf(&window->deviceContext) : nullptr;
}

int releaseDeviceContext(WindowHandle handle, DeviceContext deviceContext) {
  XlibSaverWindow* window = saverWindowOf(handle);
  return window != nullptr && deviceContext == handleOf(&window->deviceContext) ? 1 : 0;
}

}  // namespace

const SaverWindowServices saverWindowServices = {
    DefScreenSaverProc, setTimer, getClientRect, getDeviceContext, releaseDeviceContext,
};

}  // namespace xlibSaver
