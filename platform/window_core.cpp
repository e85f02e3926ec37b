// SPDX-License-Identifier: MIT
#include "platform/window_core.h"

#include "platform/backend_records.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

// Keeps the backend-independent state of every window: a fixed table of window records, a small
// table of registered classes, one ring of posted and one of input messages, and the cursor
// counter. Handles are turned back into records by liveCoreWindow, which rejects records no longer
// in use, so calls on a destroyed window return 0 or null. createWindow fills a record and lets
// the backend set up its part before WM_CREATE and WM_SIZE are sent. destroyWindow sends
// WM_DESTROY, lets the backend release its part, then drops the window's queued messages. The
// screen-saver hold is recomputed from all live records when a window is shown or destroyed.
CoreWindow coreWindows[maxWindows];

namespace {

// Registration fails once all four entries are in use; unregistering frees an entry for reuse.
constexpr int maxClasses = 4;
// A full ring refuses further pushes: postMessage then returns 0, and queueWindowInput drops the
// input without a trace.
constexpr int queueCapacity = 256;

struct RegisteredClass {
  bool inUse;
  // Names of 64 bytes or more are refused at registration, which leaves room for the terminating
  // zero.
  char name[64];
  WindowProc windowProc;
};

RegisteredClass classes[maxClasses];

// A fixed ring of messages; posted and input messages have one ring each, so
// posted messages are taken first, as a desktop queue does.
struct MessageRing {
  Message entries[queueCapacity];
  // first is the slot of the oldest message, and count messages follow it, wrapping at
  // queueCapacity.
  int first;
  int count;
};
MessageRing postedMessages;
MessageRing inputMessages;

int cursorCounter = 0;

bool pushMessage(MessageRing& ring, const Message& message) {
  if (ring.count == queueCapacity) return false;
  // The slot after the newest wraps, e.g. first 250 and count 10 write at (250 + 10) % 256 = 4.
  ring.entries[(ring.first + ring.count) % queueCapacity] = message;
  ++ring.count;
  return true;
}

// Removes the first message for `window` (any window when null).
bool takeMessage(MessageRing& ring, WindowHandle window, Message* message) {
  // Scans from oldest to newest, so the oldest message for the window is taken.
  for (int i = 0; i < ring.count; ++i) {
    const int index = (ring.first + i) % queueCapacity;
    if (window != nullptr && ring.entries[index].window != window) continue;
    *message = ring.entries[index];
    // Moves each older message one slot toward the newer end to close the gap at position i, which
    // frees the oldest slot so first can advance; e.g. taking i = 2 copies slot 1 to 2 and slot 0
    // to 1. The order of the remaining messages is kept.
    for (int j = i; j > 0; --j) {
      ring.entries[(ring.first + j) % queueCapacity] = ring.entries[(ring.first + j - 1) % queueCapacity];
    }
    ring.first = (ring.first + 1) % queueCapacity;
    --ring.count;
    return true;
  }
  return false;
}

void dropMessagesFor(MessageRing& ring, WindowHandle window) {
  // The survivors are gathered in order and laid back from index 0, so the ring ends compacted and
  // unwrapped.
  Message kept[queueCapacity];
  int keptCount = 0;
  for (int i = 0; i < ring.count; ++i) {
    const Message& message = ring.entries[(ring.first + i) % queueCapacity];
    if (message.window != window) kept[keptCount++] = message;
  }
  std::memcpy(ring.entries, kept, sizeof(Message) * keptCount);
  ring.first = 0;
  ring.count = keptCount;
}

const RegisteredClass* findClass(const char* className) {
  if (className == nullptr) return nullptr;
  for (const RegisteredClass& entry : classes) {
    if (entry.inUse && std::strcmp(entry.name, className) == 0) return &entry;
  }
  return nullptr;
}

// The screen saver and monitor power-down stay off while any window refuses them.
void updateScreenSaver() {
  bool refused = false;
  // One live record that refuses is enough to hold the screen saver off.
  for (const CoreWindow& window : coreWindows) refused = refused || (window.inUse && window.refusesScreenSaver);
  backendHoldsOffScreenSaver(refused);
}

// Asks the window whether the desktop may start its screen saver or power the
// monitor down; a procedure that answers without the default handling refuses.
void askAboutScreenSaver(CoreWindow* window) {
  bool refused = false;
  // Each command starts with a cleared flag, and only defWindowProc sets it, so a procedure that
  // handles the message without calling defWindowProc counts as refusing; a refusal of either
  // command is enough.
  for (uintptr_t command : {SC_SCREENSAVE, SC_MONITORPOWER}) {
    window->defaultHandledSyscommand = false;
    sendWindowMessage(window, WM_SYSCOMMAND, command, 0);
    refused = refused || !window->defaultHandledSyscommand;
  }
  window->refusesScreenSaver = refused;
  updateScreenSaver();
}

}  // namespace

void resetWindowCore() {
  // Clears classes, records, both rings and the cursor counter without calling the backend, so
  // backend state for windows still live is left as it was.
  for (RegisteredClass& entry : classes) entry = RegisteredClass{};
  for (CoreWindow& window : coreWindows) window = CoreWindow{};
  postedMessages.first = postedMessages.count = 0;
  inputMessages.first = inputMessages.count = 0;
  cursorCounter = 0;
}

int coreCursorCounter() { return cursorCounter; }

CoreWindow* liveCoreWindow(WindowHandle handle) {
  CoreWindow* window = recordOfHandle(coreWindows, handle);
  // A handle of a freed record gives null.
  return window != nullptr && window->inUse ? window : nullptr;
}

CoreWindow* liveCoreWindow(DeviceContext deviceContext) {
  for (CoreWindow& window : coreWindows) {
    // The search stops at the first matching record and gives null if that record is free.
    if (handleOf(&window.deviceContext) == deviceContext) return window.inUse ? &window : nullptr;
  }
  return nullptr;
}

intptr_t sendWindowMessage(CoreWindow* window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  // The procedure runs at once, past both queues, and its result is returned to the caller.
  return window->windowProc(handleOf(window), message, wParam, lParam);
}

void queueWindowInput(CoreWindow* window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  if (window != nullptr && window->inUse) pushMessage(inputMessages, Message{handleOf(window), message, wParam, lParam});
}

bool anyMessageQueued() { return postedMessages.count > 0 || inputMessages.count > 0; }

int registerWindowClass(const WindowClass* windowClass) {
  noteWindowCall("registerWindowClass");
  // Rejects null fields, names too long for the entry, and names already registered.
  if (windowClass == nullptr || windowClass->className == nullptr || windowClass->windowProc == nullptr ||
      std::strlen(windowClass->className) >= sizeof(RegisteredClass::name) || findClass(windowClass->className))
    return 0;
  RegisteredClass* free = nullptr;
  for (RegisteredClass& entry : classes) {
    if (!entry.inUse && free == nullptr) free = &entry;
  }
  // The entry is marked used only after the backend agrees, so a backend refusal leaves the table
  // unchanged.
  if (free == nullptr || !backendRegistersClass(windowClass)) return 0;
  free->inUse = true;
  std::strcpy(free->name, windowClass->className);
  free->windowProc = windowClass->windowProc;
  return 1;
}

int unregisterWindowClass(const char* className) {
  noteWindowCall("unregisterWindowClass");
  RegisteredClass* entry = const_cast<RegisteredClass*>(findClass(className));
  if (entry == nullptr) return 0;
  // Windows made from this class keep the procedure and name copied into their records.
  entry->inUse = false;
  return 1;
}

// X11 and Wayland put a window's frame outside its client area, so the
// outer and client rectangles of our windows coincide.
int adjustWindowRect(WindowRect* rect, uint32_t, uint32_t) { return rect != nullptr ? 1 : 0; }

WindowHandle createWindow(uint32_t exStyle, const char* className, const char* title, uint32_t style, int32_t x,
                          int32_t y, int32_t width, int32_t height, void* createParams) {
  noteWindowCall("createWindow");
  const RegisteredClass* windowClass = findClass(className);
  if (windowClass == nullptr || width <= 0 || height <= 0) return nullptr;
  CoreWindow* window = firstUnusedRecord(coreWindows);
  if (window == nullptr) return nullptr;

  *window = CoreWindow{};
  window->inUse = true;
  // The record's index in coreWindows; the backend indexes its own per-window state with it.
  window->slot = static_cast<int>(window - coreWindows);
  window->windowProc = windowClass->windowProc;
  std::strcpy(window->className, windowClass->name);
  window->style = style;
  window->exStyle = exStyle;
  window->x = x;
  window->y = y;
  window->width = width;
  window->height = height;
  std::snprintf(window->title, sizeof(window->title), "%s", title != nullptr ? title : "");
  // Lets liveCoreWindow(DeviceContext) find this record from its device context.
  window->deviceContext.window = window;
  if (!backendCreatesWindow(window)) {
    window->inUse = false;
    return nullptr;
  }

  // A procedure that answers WM_CREATE with -1 refuses the window.
  CreateStruct creation{createParams};
  // On refusal the backend releases its part but no WM_DESTROY is sent, since the window never
  // existed for the procedure.
  if (sendWindowMessage(window, WM_CREATE, 0, reinterpret_cast<intptr_t>(&creation)) == -1) {
    backendDestroysWindow(window);
    window->inUse = false;
    return nullptr;
  }
  // The requested outer size is reported as the client size, since adjustWindowRect makes the two
  // coincide.
  sendWindowMessage(window, WM_SIZE, SIZE_RESTORED, makeSizeParameter(width, height));
  return handleOf(window);
}

int destroyWindow(WindowHandle handle) {
  noteWindowCall("destroyWindow");
  CoreWindow* window = liveCoreWindow(handle);
  if (window == nullptr) return 0;
  // Sent while the record is still live, so the procedure can still read its user data and call
  // the window functions.
  sendWindowMessage(window, WM_DESTROY, 0, 0);
  backendDestroysWindow(window);
  dropMessagesFor(postedMessages, handle);
  dropMessagesFor(inputMessages, handle);
  window->inUse = false;
  // Recomputed after inUse is cleared, so this window's refusal no longer counts.
  updateScreenSaver();
  return 1;
}

int showWindow(WindowHandle handle) {
  noteWindowCall("showWindow");
  CoreWindow* window = liveCoreWindow(handle);
  if (window == nullptr) return 0;
  backendShowsWindow(window);
  // The backend may write the size it actually got into the record, so this reports that size
  // rather than the requested one.
  sendWindowMessage(window, WM_SIZE, SIZE_RESTORED, makeSizeParameter(window->width, window->height));
  // Asked only once the window is shown, since the answer follows from the shown window.
  askAboutScreenSaver(window);
  return 1;
}

int getClientRect(WindowHandle handle, WindowRect* rect) {
  CoreWindow* window = liveCoreWindow(handle);
  if (window == nullptr || rect == nullptr) return 0;
  int32_t width = window->width;
  int32_t height = window->height;
  // The backend overwrites the size only when it has one; otherwise the record's size stands.
  backendClientSize(window, &width, &height);
  *rect = WindowRect{0, 0, width, height};
  return 1;
}

void setWindowUserData(WindowHandle handle, void* data) {
  if (CoreWindow* window = liveCoreWindow(handle)) window->userData = data;
}

void* getWindowUserData(WindowHandle handle) {
  CoreWindow* window = liveCoreWindow(handle);
  return window != nullptr ? window->userData : nullptr;
}

int postMessage(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  if (liveCoreWindow(window) == nullptr) return 0;
  return pushMessage(postedMessages, Message{window, message, wParam, lParam}) ? 1 : 0;
}

int peekMessage(Message* message, WindowHandle window) {
  if (takeMessage(postedMessages, window, message)) return 1;
  if (takeMessage(inputMessages, window, message)) return 1;
  backendPumpsInput();
  // Input is pumped only when neither ring holds a message for the window, then the input ring is
  // searched once more.
  return takeMessage(inputMessages, window, message) ? 1 : 0;
}

void waitMessage() {
  noteWindowCall("waitMessage");
  // Returns at once when a message is already waiting; otherwise the backend blocks.
  if (anyMessageQueued()) return;
  backendWaitsForInput();
}

intptr_t dispatchMessage(const Message* message) {
  CoreWindow* window = message != nullptr ? liveCoreWindow(message->window) : nullptr;
  if (window == nullptr) return 0;
  return sendWindowMessage(window, message->message, message->wParam, message->lParam);
}

intptr_t defWindowProc(WindowHandle handle, uint32_t message, uintptr_t wParam, intptr_t) {
  CoreWindow* window = liveCoreWindow(handle);
  if (window == nullptr) return 0;
  if (message == WM_SYSCOMMAND) {
    if (wParam == SC_SCREENSAVE || wParam == SC_MONITORPOWER) window->defaultHandledSyscommand = true;
    // Turns SC_CLOSE into WM_CLOSE, whose default handling below destroys the window.
    if (wParam == SC_CLOSE) sendWindowMessage(window, WM_CLOSE, 0, 0);
  } else if (message == WM_CLOSE) {
    destroyWindow(handle);
  }
  return 0;
}

int showCursor(int show) {
  // Example: two hides from 0 give -2 and a show then gives -1, so the cursor stays hidden until
  // one more show.
  cursorCounter += show ? 1 : -1;
  backendShowsCursor(cursorCounter >= 0);
  return cursorCounter;
}

long changeDisplaySettings(const DisplayMode* mode, uint32_t flags) {
  // A null mode restores the display and always reports success.
  if (mode == nullptr) {
    noteWindowCall("restoreDisplayMode");
    backendRestoresDisplayMode();
    return DISP_CHANGE_SUCCESSFUL;
  }
  noteWindowCall("changeDisplayMode");
  // Only a temporary switch of the full-screen size is offered.
  if ((flags & CDS_FULLSCREEN) == 0 || (mode->fields & (DM_PELSWIDTH | DM_PELSHEIGHT)) != (DM_PELSWIDTH | DM_PELSHEIGHT) ||
      mode->width == 0 || mode->height == 0)
    return DISP_CHANGE_FAILED;
  // Only a full-screen request that names both a nonzero width and height reaches the backend,
  // which gives the result.
  return backendSwitchesDisplayMode(mode->width, mode->height);
}
