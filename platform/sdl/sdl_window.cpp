// SPDX-License-Identifier: MIT
// Windows, message queues, GL contexts, display modes and the cursor on SDL2.
//
// X11 fixes a window's visual when the window is made, and a GL pixel format
// is chosen only after the window exists. So a window here is first a record
// (class, style, title, size, procedure) that already receives its messages,
// and the SDL window behind it is made when its pixel format is set.
//
// On Wayland the SDL window behind a destroyed record is kept and serves the
// next record made with the same pixel format: its title, size and full-
// screen state are set anew. SDL 2.26 crashes in its decoration code when a
// window is destroyed and another made, and a compositor gives the keyboard
// to a new window only when it chooses to, while the kept one keeps it.

#include <SDL.h>
#include <X11/Xlib.h>
#include <dlfcn.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "platform/checked_frames.h"
#include "platform/display_mode.h"
#include "platform/drawable_size.h"
#include "platform/gl_context.h"
#include "platform/sdl/sdl_internal.h"
#include "platform/sdl/sdl_keys.h"
#include "platform/window_core.h"

struct PlatformGlContext {
  bool inUse;
  SDL_GLContext sdlContext;
  PlatformWindow* window;
};

namespace {

constexpr int maxGlContexts = 4;

// What the SDL backend keeps of each window of the core, by its slot.
struct SdlWindowState {
  SDL_Window* sdlWindow;
  PixelFormatDescriptor pixelRequest;  // as set, to match a kept SDL window
  bool holdsDisplayMode;               // made full screen with a switched display mode
  bool outOfSight;                     // Wayland: the compositor stopped showing its frames
};

SdlWindowState sdlStates[maxWindows];
PlatformGlContext glContexts[maxGlContexts];

SdlWindowState& stateOf(WindowHandle window) { return sdlStates[window->slot]; }
SDL_Window* sdlWindowOf(WindowHandle window) { return sdlStates[window->slot].sdlWindow; }

// Keys held down while one of our windows went away. When the next window
// takes the focus, SDL reports such keys as newly pressed; a desktop would
// not, until the key repeats, so those presses are dropped.
bool heldAcrossWindows[SDL_NUM_SCANCODES];

bool displayModePending = false;
SDL_DisplayMode pendingDisplayMode;
bool platformStarted = false;
const char* platformProgramName = "program";
pid_t platformProcess = 0;

// Wayland: the SDL window of the last destroyed record, kept for the next.
SDL_Window* keptSdlWindow = nullptr;
PixelFormatDescriptor keptPixelRequest;

// How long a swap waits for the compositor to show the previous frame before
// the window counts as out of sight (minimised): far longer than any
// compositor takes for a frame it shows.
constexpr int outOfSightMilliseconds = 500;

WindowHandle windowOfSdlId(Uint32 id) {
  for (PlatformWindow& window : coreWindows) {
    if (window.inUse && sdlWindowOf(&window) != nullptr && SDL_GetWindowID(sdlWindowOf(&window)) == id) return &window;
  }
  return nullptr;
}

// The X server sends keys only to the focused window, but SDL takes about
// 200 ms to note a new focus and reports the keys of that time with no
// window. With one window of ours there is no doubt where they belong.
WindowHandle windowOfKeyEvent(Uint32 id) {
  if (id != 0) return windowOfSdlId(id);
  WindowHandle only = nullptr;
  for (PlatformWindow& window : coreWindows) {
    if (!window.inUse || sdlWindowOf(&window) == nullptr) continue;
    if (only != nullptr) return nullptr;
    only = &window;
  }
  return only;
}

// A window grown past what the GL can draw (by the user or by any client) is
// made small enough again before a frame is drawn into it, and the window
// procedure hears of the size it then has.
void keepWithinGlLimits(SDL_Window* sdlWindow, int* width, int* height) {
  int32_t drawableWidth = *width;
  int32_t drawableHeight = *height;
  limitDrawableSize(&drawableWidth, &drawableHeight);
  if (drawableWidth == *width && drawableHeight == *height) return;
  SDL_SetWindowSize(sdlWindow, drawableWidth, drawableHeight);
  *width = drawableWidth;
  *height = drawableHeight;
}

void queueSdlEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      // Also what SDL sends when the compositor has gone.
      endIfWaylandCompositorLost(true);
      // SIGINT and SIGTERM: every window is asked to close, as by its close box.
      for (PlatformWindow& window : coreWindows) {
        if (window.inUse) queueWindowInput(&window, WM_CLOSE, 0, 0);
      }
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const bool down = event.type == SDL_KEYDOWN;
      const SDL_Scancode scancode = event.key.keysym.scancode;
      WindowHandle target = windowOfKeyEvent(event.key.windowID);
      if (down && event.key.repeat == 0 && heldAcrossWindows[scancode]) break;
      // A release ends the hold whichever window SDL reports it for: the
      // release of a key held across a rebuild may name the window that went.
      if (!down) heldAcrossWindows[scancode] = false;
      const bool system = isSystemKey(event.key.keysym);
      const uint32_t message = system ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
      queueWindowInput(target, message, virtualKeyFromSdl(event.key.keysym), 0);
      break;
    }
    case SDL_WINDOWEVENT: {
      WindowHandle window = windowOfSdlId(event.window.windowID);
      if (window == nullptr) break;
      int width = 0;
      int height = 0;
      SDL_GetWindowSize(sdlWindowOf(window), &width, &height);
      if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        width = event.window.data1;
        height = event.window.data2;
      }
      keepWithinGlLimits(sdlWindowOf(window), &width, &height);
      switch (event.window.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
          queueWindowInput(window, WM_SIZE, SIZE_MINIMIZED, 0);
          break;
        case SDL_WINDOWEVENT_MAXIMIZED:
          queueWindowInput(window, WM_SIZE, SIZE_MAXIMIZED, makeSizeParameter(width, height));
          break;
        case SDL_WINDOWEVENT_RESTORED:
          queueWindowInput(window, WM_SIZE, SIZE_RESTORED, makeSizeParameter(width, height));
          break;
        case SDL_WINDOWEVENT_SIZE_CHANGED: {
          const bool maximized = (SDL_GetWindowFlags(sdlWindowOf(window)) & SDL_WINDOW_MAXIMIZED) != 0;
          queueWindowInput(window, WM_SIZE, maximized ? SIZE_MAXIMIZED : SIZE_RESTORED,
                           makeSizeParameter(width, height));
          break;
        }
        case SDL_WINDOWEVENT_CLOSE:
          queueWindowInput(window, WM_SYSCOMMAND, SC_CLOSE, 0);
          break;
        default:
          break;
      }
      break;
    }
    default:
      break;
  }
}

void pumpSdlEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) queueSdlEvent(event);
  endIfWaylandCompositorLost(false);
  // A window out of sight is back once the compositor shows its last frame.
  for (PlatformWindow& window : coreWindows) {
    SdlWindowState& state = stateOf(&window);
    if (!window.inUse || !state.outOfSight || !waylandFrameShown(state.sdlWindow)) continue;
    state.outOfSight = false;
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(state.sdlWindow, &width, &height);
    queueWindowInput(&window, WM_SIZE, SIZE_RESTORED, makeSizeParameter(width, height));
  }
}

bool onWayland() {
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver != nullptr && std::strcmp(driver, "wayland") == 0;
}

bool samePixelRequest(const PixelFormatDescriptor& a, const PixelFormatDescriptor& b) {
  return a.flags == b.flags && a.pixelType == b.pixelType && a.colorBits == b.colorBits &&
         a.alphaBits == b.alphaBits && a.depthBits == b.depthBits && a.stencilBits == b.stencilBits;
}

// Gives the kept SDL window the record's title, size, borders and mode.
void reuseKeptWindow(WindowHandle window) {
  SDL_Window* sdlWindow = keptSdlWindow;
  keptSdlWindow = nullptr;
  stateOf(window).sdlWindow = sdlWindow;
  SDL_SetWindowTitle(sdlWindow, window->title);
  const bool popup = (window->style & WS_POPUP) != 0;
  if (popup && displayModePending) {
    SDL_SetWindowBordered(sdlWindow, SDL_FALSE);
    SDL_SetWindowResizable(sdlWindow, SDL_FALSE);
    SDL_SetWindowDisplayMode(sdlWindow, &pendingDisplayMode);
    SDL_SetWindowFullscreen(sdlWindow, SDL_WINDOW_FULLSCREEN);
  } else {
    SDL_SetWindowFullscreen(sdlWindow, 0);
    SDL_SetWindowBordered(sdlWindow, popup ? SDL_FALSE : SDL_TRUE);
    SDL_SetWindowResizable(sdlWindow, popup ? SDL_FALSE : SDL_TRUE);
    SDL_SetWindowSize(sdlWindow, window->width, window->height);
  }
  SDL_SetWindowAlwaysOnTop(sdlWindow, (window->exStyle & WS_EX_TOPMOST) != 0 ? SDL_TRUE : SDL_FALSE);
}

void destroyKeptWindow() {
  if (keptSdlWindow == nullptr) return;
  stopFollowingWaylandFrames(keptSdlWindow);
  SDL_DestroyWindow(keptSdlWindow);
  keptSdlWindow = nullptr;
}

bool realizeWindow(WindowHandle window, const PixelFormatDescriptor& request) {
  endIfWaylandCompositorLost(true);
  SDL_GL_ResetAttributes();
  const int channelBits = request.colorBits >= 24 ? 8 : request.colorBits / 3;
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, channelBits);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, channelBits);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, channelBits);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, request.alphaBits);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, request.depthBits);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, request.stencilBits);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, (request.flags & PFD_DOUBLEBUFFER) != 0 ? 1 : 0);
  SdlWindowState& state = stateOf(window);
  state.pixelRequest = request;

  const bool popup = (window->style & WS_POPUP) != 0;
  if (keptSdlWindow != nullptr && samePixelRequest(keptPixelRequest, request)) {
    reuseKeptWindow(window);
  } else {
    destroyKeptWindow();
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN;
    if (popup) {
      flags |= SDL_WINDOW_BORDERLESS;
      if (displayModePending) flags |= SDL_WINDOW_FULLSCREEN;
    } else {
      flags |= SDL_WINDOW_RESIZABLE;
    }
    if ((window->exStyle & WS_EX_TOPMOST) != 0) flags |= SDL_WINDOW_ALWAYS_ON_TOP;

    state.sdlWindow = SDL_CreateWindow(window->title, window->x, window->y, window->width, window->height, flags);
    if (state.sdlWindow == nullptr) {
      endIfWaylandCompositorLost(true);
      std::fprintf(stderr, "%s: cannot create a GL window: %s\n", platformProgramName, SDL_GetError());
      return false;
    }
    if (popup && displayModePending) SDL_SetWindowDisplayMode(state.sdlWindow, &pendingDisplayMode);
  }
  if (popup && displayModePending) {
    state.holdsDisplayMode = true;
    displayModePending = false;
  }
  followWaylandFrames(state.sdlWindow);
  return true;
}

// A lost X server: say so and end at once. Xlib's own handler calls exit(),
// whose clean-up would go on talking to the dead connection.
// A box process forked from the program (SDL's X11 box) loses the server at
// the same moment and ends without a word: the program says it once.
int onLostDisplay(Display*) {
  if (getpid() == platformProcess) {
    std::fprintf(stderr, "%s: lost the connection to the X display\n", platformProgramName);
    std::fflush(stderr);
  }
  _exit(1);
}

// SDL loads Xlib at run time; the handler is set in the copy it loaded.
void catchLostDisplay() {
  void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
  if (xlib == nullptr) return;
  using SetHandler = XIOErrorHandler (*)(XIOErrorHandler);
  const auto setHandler = reinterpret_cast<SetHandler>(dlsym(xlib, "XSetIOErrorHandler"));
  if (setHandler != nullptr) setHandler(onLostDisplay);
  dlclose(xlib);
}

}  // namespace

const char* sdlProgramName() { return platformProgramName; }

void endIfWaylandCompositorLost(bool mayConnect) {
  if (!platformStarted || !onWayland() || !waylandCompositorLost(mayConnect)) return;
  std::fprintf(stderr, "%s: lost the connection to the Wayland display\n", platformProgramName);
  std::fflush(stderr);
  _exit(1);
}

int startPlatform(const char* programName) {
  if (platformStarted) return 1;
  platformProgramName = programName;
  platformProcess = getpid();
  // Closing the last window must not end the program on its own: the window
  // procedure decides. The screen saver is refused per window, not by SDL.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  // A full-screen window keeps the screen and its mode while another window
  // has the keyboard (a notification, another program's dialog), as the
  // topmost popup it stands for does; Esc and F1 leave full screen. SDL's
  // default would minimise it and give the mode back, and with no window
  // manager to restore it the mode never came back.
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "0");
  // When the display server goes away while the program writes to it, the
  // write must fail (and the lost display be reported, status 1) instead of
  // SIGPIPE ending the program with no word.
  signal(SIGPIPE, SIG_IGN);
  startNoSessionBus();
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "%s: cannot open the display: %s\n", programName, SDL_GetError());
    return 0;
  }
  watchQuitSignals();
  // Without a display SDL falls back to drivers that show nothing; a desktop
  // program has no use for them unless they were asked for by name.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (SDL_getenv("SDL_VIDEODRIVER") == nullptr && driver != nullptr && std::strcmp(driver, "x11") != 0 &&
      std::strcmp(driver, "wayland") != 0) {
    std::fprintf(stderr, "%s: cannot open the display: no X11 or Wayland display (is DISPLAY set?)\n", programName);
    SDL_Quit();
    return 0;
  }
  if (driver != nullptr && std::strcmp(driver, "x11") == 0) catchLostDisplay();
  platformStarted = true;
  return 1;
}

void stopPlatform() {
  if (!platformStarted) return;
  for (PlatformWindow& window : coreWindows) {
    if (window.inUse) destroyWindow(&window);
  }
  destroyKeptWindow();
  SDL_Quit();
  platformStarted = false;
#ifdef ORRELIA_CHECKED_BUILD
  reportCheckedFrames(platformProgramName);
#endif
}

// --- The window core's hooks

void noteWindowCall(const char*) {}

bool backendRegistersClass(const WindowClass*) { return true; }

// The SDL window is made when the pixel format is set (realizeWindow).
bool backendCreatesWindow(WindowHandle window) {
  sdlStates[window->slot] = SdlWindowState{};
  return true;
}

void backendDestroysWindow(WindowHandle window) {
  for (PlatformGlContext& context : glContexts) {
    if (context.inUse && context.window == window) context.window = nullptr;
  }
  SdlWindowState& state = stateOf(window);
  if (state.sdlWindow != nullptr) {
    int keyCount = 0;
    const Uint8* keys = SDL_GetKeyboardState(&keyCount);
    for (int i = 0; i < keyCount && i < SDL_NUM_SCANCODES; ++i) heldAcrossWindows[i] = heldAcrossWindows[i] || keys[i] != 0;
    if (onWayland()) {
      destroyKeptWindow();
      keptSdlWindow = state.sdlWindow;
      keptPixelRequest = state.pixelRequest;
    } else {
      stopFollowingWaylandFrames(state.sdlWindow);
      SDL_DestroyWindow(state.sdlWindow);  // also gives back a switched display mode
    }
  }
  state = SdlWindowState{};
}

void backendShowsWindow(WindowHandle window) {
  SDL_Window* sdlWindow = sdlWindowOf(window);
  if (sdlWindow == nullptr) return;
  SDL_ShowWindow(sdlWindow);
  SDL_RaiseWindow(sdlWindow);
  SDL_GetWindowSize(sdlWindow, &window->width, &window->height);
}

void backendClientSize(WindowHandle window, int32_t* width, int32_t* height) {
  if (sdlWindowOf(window) != nullptr) SDL_GetWindowSize(sdlWindowOf(window), width, height);
}

void backendPumpsInput() { pumpSdlEvents(); }

void backendWaitsForInput() {
  bool outOfSight = false;
  for (PlatformWindow& window : coreWindows) outOfSight = outOfSight || (window.inUse && stateOf(&window).outOfSight);
  if (!outOfSight) {
    SDL_Event event;
    if (SDL_WaitEvent(&event)) queueSdlEvent(event);
    return;
  }
  // SDL's wait would not wake for the frame callback that says the window
  // is seen again: wait on the connection ourselves. SIGTERM and SIGINT stay
  // blocked until the wait, which lets them in, so that one coming just
  // before it still ends the wait and becomes SDL's quit request.
  sigset_t quit;
  sigset_t previous;
  sigemptyset(&quit);
  sigaddset(&quit, SIGTERM);
  sigaddset(&quit, SIGINT);
  sigprocmask(SIG_BLOCK, &quit, &previous);
  pumpSdlEvents();
  if (!anyMessageQueued()) waitForWaylandEvents(&previous);
  sigprocmask(SIG_SETMASK, &previous, nullptr);
  pumpSdlEvents();
}

void backendHoldsOffScreenSaver(bool holdOff) {
  if (holdOff) {
    SDL_DisableScreenSaver();
  } else {
    SDL_EnableScreenSaver();
  }
}

void backendShowsCursor(bool shown) { SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE); }

long backendSwitchesDisplayMode(uint32_t width, uint32_t height) {
  // SDL would quietly keep the desktop size for a mode the display lacks, so
  // only an exact match of the size counts as a switch.
  SDL_DisplayMode wanted = {SDL_PIXELFORMAT_UNKNOWN, static_cast<int>(width), static_cast<int>(height), 0, nullptr};
  SDL_DisplayMode closest;
  if (SDL_GetClosestDisplayMode(0, &wanted, &closest) == nullptr || closest.w != wanted.w || closest.h != wanted.h)
    return DISP_CHANGE_BADMODE;
  pendingDisplayMode = closest;
  displayModePending = true;
  return DISP_CHANGE_SUCCESSFUL;
}

void backendRestoresDisplayMode() {
  displayModePending = false;
  for (PlatformWindow& window : coreWindows) {
    SdlWindowState& state = stateOf(&window);
    if (window.inUse && state.holdsDisplayMode && state.sdlWindow != nullptr) {
      SDL_SetWindowFullscreen(state.sdlWindow, 0);
      state.holdsDisplayMode = false;
    }
  }
}

// --- platform/gl_context.h

DeviceContext getDeviceContext(WindowHandle window) { return isLiveWindow(window) ? &window->deviceContext : nullptr; }

int releaseDeviceContext(WindowHandle window, DeviceContext deviceContext) {
  return isLiveWindow(window) && deviceContext == &window->deviceContext ? 1 : 0;
}

int choosePixelFormat(DeviceContext deviceContext, const PixelFormatDescriptor* request) {
  if (deviceContext == nullptr || !isLiveWindow(deviceContext->window) || request == nullptr) return 0;
  if ((request->flags & PFD_SUPPORT_OPENGL) == 0 || request->pixelType != PFD_TYPE_RGBA) return 0;
  return 1;  // the window system grants the closest visual when the window is made
}

int describePixelFormat(DeviceContext deviceContext, int index, uint32_t descriptorSize,
                        PixelFormatDescriptor* description) {
  if (deviceContext == nullptr || !isLiveWindow(deviceContext->window) || index != 1) return 0;
  if (description != nullptr && descriptorSize >= 40) {
    PlatformWindow* window = deviceContext->window;
    int red = 0, green = 0, blue = 0, alpha = 0, depth = 0, stencil = 0, doubleBuffer = 0;
    if (sdlWindowOf(window) != nullptr && SDL_GL_GetCurrentWindow() == sdlWindowOf(window)) {
      SDL_GL_GetAttribute(SDL_GL_RED_SIZE, &red);
      SDL_GL_GetAttribute(SDL_GL_GREEN_SIZE, &green);
      SDL_GL_GetAttribute(SDL_GL_BLUE_SIZE, &blue);
      SDL_GL_GetAttribute(SDL_GL_ALPHA_SIZE, &alpha);
      SDL_GL_GetAttribute(SDL_GL_DEPTH_SIZE, &depth);
      SDL_GL_GetAttribute(SDL_GL_STENCIL_SIZE, &stencil);
      SDL_GL_GetAttribute(SDL_GL_DOUBLEBUFFER, &doubleBuffer);
      description->colorBits = static_cast<uint8_t>(red + green + blue);
      description->alphaBits = static_cast<uint8_t>(alpha);
      description->depthBits = static_cast<uint8_t>(depth);
      description->stencilBits = static_cast<uint8_t>(stencil);
      description->flags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | (doubleBuffer ? PFD_DOUBLEBUFFER : 0);
    }
    description->size = 40;
    description->version = 1;
    description->pixelType = PFD_TYPE_RGBA;
    description->layerType = PFD_MAIN_PLANE;
  }
  return 1;
}

int setPixelFormat(DeviceContext deviceContext, int index, const PixelFormatDescriptor* request) {
  if (deviceContext == nullptr || !isLiveWindow(deviceContext->window) || index != 1 || request == nullptr) return 0;
  PlatformWindow* window = deviceContext->window;
  if (window->pixelFormat != 0) return 0;  // a window takes one format for its life
  if (!realizeWindow(window, *request)) return 0;
  window->pixelFormat = index;
  return 1;
}

GlContext createGlContext(DeviceContext deviceContext) {
  if (deviceContext == nullptr || !isLiveWindow(deviceContext->window) || sdlWindowOf(deviceContext->window) == nullptr)
    return nullptr;
  PlatformGlContext* context = nullptr;
  for (PlatformGlContext& candidate : glContexts) {
    if (!candidate.inUse) {
      context = &candidate;
      break;
    }
  }
  if (context == nullptr) return nullptr;
  SDL_Window* previousWindow = SDL_GL_GetCurrentWindow();
  SDL_GLContext previousContext = SDL_GL_GetCurrentContext();
  context->sdlContext = SDL_GL_CreateContext(sdlWindowOf(deviceContext->window));
  if (context->sdlContext == nullptr) {
    std::fprintf(stderr, "%s: cannot create a GL context: %s\n", platformProgramName, SDL_GetError());
    return nullptr;
  }
  noteGlViewportLimit();
  // SDL makes a new context current; creating one must not change what is current.
  SDL_GL_MakeCurrent(previousWindow, previousContext);
  context->inUse = true;
  context->window = deviceContext->window;
  return context;
}

int makeGlContextCurrent(DeviceContext deviceContext, GlContext context) {
  SDL_Window* sdlWindow = nullptr;
  if (deviceContext != nullptr && isLiveWindow(deviceContext->window)) sdlWindow = sdlWindowOf(deviceContext->window);
  if (context == nullptr) return SDL_GL_MakeCurrent(sdlWindow, nullptr) == 0 ? 1 : 0;
  if (sdlWindow == nullptr || !context->inUse) return 0;
  return SDL_GL_MakeCurrent(sdlWindow, context->sdlContext) == 0 ? 1 : 0;
}

int deleteGlContext(GlContext context) {
  if (context == nullptr || !context->inUse) return 0;
  if (SDL_GL_GetCurrentContext() == context->sdlContext) SDL_GL_MakeCurrent(nullptr, nullptr);
  SDL_GL_DeleteContext(context->sdlContext);
  context->inUse = false;
  context->sdlContext = nullptr;
  context->window = nullptr;
  return 1;
}

int swapBuffers(DeviceContext deviceContext) {
  if (deviceContext == nullptr || !isLiveWindow(deviceContext->window) || sdlWindowOf(deviceContext->window) == nullptr)
    return 0;
#ifdef ORRELIA_CHECKED_BUILD
  checkFrame(platformProgramName);
#endif
  PlatformWindow* window = deviceContext->window;
  if (!awaitWaylandFrame(sdlWindowOf(window), outOfSightMilliseconds)) {
    // Minimised: the compositor shows nothing of it, so nothing is swapped.
    if (!stateOf(window).outOfSight) {
      stateOf(window).outOfSight = true;
      queueWindowInput(window, WM_SIZE, SIZE_MINIMIZED, 0);
    }
    return 1;
  }
  SDL_GL_SwapWindow(sdlWindowOf(window));
  return 1;
}
