// SPDX-License-Identifier: MIT
#include "platform/fake/fake_platform.h"

#include <GL/gl.h>

#include <cstring>
#include <deque>
#include <initializer_list>

#include "platform/clock.h"
#include "platform/display_mode.h"
#include "platform/gl_context.h"
#include "platform/headless_gl.h"
#include "platform/message_box.h"
#include "platform/window_core.h"

// The scripted platform's GL context record, behind a GlContext handle.
struct FakeGlContext {
  // Stays false after deletion. The record is kept, so a second delete of the same handle finds it
  // and fails.
  bool alive;
  bool current;
};

namespace {

// Stops a program that draws forever after this many swaps.
constexpr int frameLimit = 100000;
// Wait hooks run only this many times; later waits with nothing queued end the run.
constexpr int waitLimit = 1000;

struct State {
  uint32_t clock = 0;
  uint32_t clockStep = 0;
  std::deque<int> answers;
  std::vector<std::pair<FakeStep, int>> failures;
  // One counter per FakeStep value, indexed by the enum's order.
  int stepCalls[8] = {};
  bool displayHasMode = true;
  FakeHook frameHook = nullptr;
  FakeHook waitHook = nullptr;
  // Handles are these elements' addresses. push_back on a deque leaves earlier elements in place,
  // so older handles stay valid.
  std::deque<FakeGlContext> contexts;  // stable addresses
  std::vector<FakeWindow> windowRecords;
  // Records are never removed, so an index stays valid. A slot reused by a later window is
  // overwritten with the new record's index.
  int recordOfSlot[maxWindows] = {};  // the record of each live window of the core
  std::vector<FakeMessageBox> boxes;
  std::vector<std::string> log;
  int frames = 0;
  int waits = 0;
  bool switched = false;
  bool ranAway = false;
  bool screenSaverHeldOff = false;
  bool headlessOpen = false;
};

State state;

// Counts only calls that reach this check. Callers that reject input first, such as a missing
// window or a display without the mode, do not advance the count. With a failure set for
// createWindow on call 2, the first and third creations succeed.
bool failsNow(FakeStep step) {
  const int call = ++state.stepCalls[static_cast<int>(step)];
  for (const auto& failure : state.failures) {
    if (failure.first == step && failure.second == call) return true;
  }
  return false;
}

// The window must have gone through backendCreatesWindow, or this reads whatever record the slot
// last held.
FakeWindow& recordOf(CoreWindow* window) { return state.windowRecords[state.recordOfSlot[window->slot]]; }

// The same cast makes device-context handles from each core window's own deviceContext field, so a
// window keeps one handle for its life.
GlContext handleOf(FakeGlContext* context) { return reinterpret_cast<GlContext>(context); }
// The context record behind a handle, or null for one this platform never gave.
FakeGlContext* fakeGlContextOf(GlContext handle) {
  for (FakeGlContext& context : state.contexts) {
    if (handleOf(&context) == handle) return &context;
  }
  return nullptr;
}

// A higher record index means a later creation, so this picks the most recently created live
// window; null when none is in use.
CoreWindow* newestLiveWindow() {
  CoreWindow* newest = nullptr;
  for (CoreWindow& window : coreWindows) {
    if (window.inUse && (newest == nullptr || state.recordOfSlot[window.slot] > state.recordOfSlot[newest->slot]))
      newest = &window;
  }
  return newest;
}

// A program that never stops on its own must not hang the test run: past the
// limits every window is asked to close.
void runAway() {
  state.ranAway = true;
  for (CoreWindow& window : coreWindows) {
    // Queued input, not a direct close, so the program shuts down through its own message
    // handling.
    if (window.inUse) queueWindowInput(&window, WM_CLOSE, 0, 0);
  }
}

}  // namespace

void resetFakePlatform() {
  // Closed before the state is wiped, since the wipe clears the flag that says a headless context
  // is open.
  if (state.headlessOpen) closeHeadlessGl();
  state = State{};
  resetWindowCore();
}
void setFakeClock(uint32_t milliseconds) { state.clock = milliseconds; }
void setFakeClockStep(uint32_t millisecondsPerFrame) { state.clockStep = millisecondsPerFrame; }
void queueFakeMessageBoxAnswer(int answer) { state.answers.push_back(answer); }
void failFakeStepOnCall(FakeStep step, int call) { state.failures.emplace_back(step, call); }
void setFakeDisplayHasMode(bool hasMode) { state.displayHasMode = hasMode; }
void setFakeFrameHook(FakeHook hook) { state.frameHook = hook; }
void setFakeWaitHook(FakeHook hook) { state.waitHook = hook; }

void postFakeInput(uint32_t message, uintptr_t wParam, intptr_t lParam) {
  CoreWindow* window = newestLiveWindow();
  // With no live window the input is dropped.
  if (window != nullptr) queueWindowInput(window, message, wParam, lParam);
}

const std::vector<FakeMessageBox>& fakeMessageBoxes() { return state.boxes; }
const std::vector<FakeWindow>& fakeWindows() { return state.windowRecords; }
int fakeFrameCount() { return state.frames; }
int fakeCursorCounter() { return coreCursorCounter(); }
bool fakeDisplaySwitched() { return state.switched; }
int fakeLiveGlContexts() {
  int live = 0;
  for (const FakeGlContext& context : state.contexts) live += context.alive ? 1 : 0;
  return live;
}
bool fakeScreenSaverRefused() { return state.screenSaverHeldOff; }
bool fakeRanAway() { return state.ranAway; }
const std::vector<std::string>& fakeCallLog() { return state.log; }

// --- platform/clock.h

uint32_t readMillisecondClock() { return state.clock; }

// --- platform/message_box.h

int showMessageBox(const char* text, const char* caption, uint32_t type) {
  state.log.push_back("showMessageBox");
  state.boxes.push_back(FakeMessageBox{text, caption, type});
  // With no scripted answer the call reports that no box could be shown.
  if (state.answers.empty()) return 0;
  const int answer = state.answers.front();
  state.answers.pop_front();
  return answer;
}

// --- platform/window.h: the window core's hooks

int startPlatform(const char*) { return 1; }
void stopPlatform() {}

void noteWindowCall(const char* service) { state.log.push_back(service); }

bool backendRegistersClass(const WindowClass*) { return !failsNow(FakeStep::registerClass); }

bool backendCreatesWindow(CoreWindow* window) {
  if (failsNow(FakeStep::createWindow)) return false;
  state.windowRecords.push_back(FakeWindow{window->exStyle, window->style, window->className, window->title, window->x, window->y,
                                           window->width, window->height, true, false});
  // Maps the core's slot to the record just appended.
  state.recordOfSlot[window->slot] = static_cast<int>(state.windowRecords.size()) - 1;
  return true;
}

void backendDestroysWindow(CoreWindow* window) { recordOf(window).alive = false; }

void backendShowsWindow(CoreWindow* window) { recordOf(window).shown = true; }

// The size stays as the core set it; the scripted platform has no window system that could change
// it.
void backendClientSize(CoreWindow*, int32_t*, int32_t*) {}

void backendPumpsInput() {}

// Runs the wait hook first so a test can queue input for the program to receive.
void backendWaitsForInput() {
  ++state.waits;
  if (state.waitHook != nullptr && state.waits <= waitLimit) state.waitHook(state.waits);
  // Nothing queued means a real program would block forever, so every window is asked to close
  // instead.
  if (!anyMessageQueued()) runAway();
}

void backendHoldsOffScreenSaver(bool holdOff) { state.screenSaverHeldOff = holdOff; }

void backendShowsCursor(bool) {}

long backendSwitchesDisplayMode(uint32_t, uint32_t) {
  // A display without the mode fails before the step counter is consulted.
  if (!state.displayHasMode || failsNow(FakeStep::displayMode)) return DISP_CHANGE_BADMODE;
  state.switched = true;
  return DISP_CHANGE_SUCCESSFUL;
}

void backendRestoresDisplayMode() { state.switched = false; }

// --- platform/gl_context.h

DeviceContext getDeviceContext(WindowHandle handle) {
  state.log.push_back("getDeviceContext");
  CoreWindow* window = liveCoreWindow(handle);
  // A missing window fails before the step counter is consulted.
  if (window == nullptr || failsNow(FakeStep::getDeviceContext)) return nullptr;
  return handleOf(&window->deviceContext);
}

int releaseDeviceContext(WindowHandle handle, DeviceContext deviceContext) {
  state.log.push_back("releaseDeviceContext");
  CoreWindow* window = liveCoreWindow(handle);
  return window != nullptr && deviceContext == handleOf(&window->deviceContext) ? 1 : 0;
}

int choosePixelFormat(DeviceContext deviceContext, const PixelFormatDescriptor* request) {
  state.log.push_back("choosePixelFormat");
  // Any request that gets this far is granted format 1, the only one this platform has.
  if (deviceContext == nullptr || request == nullptr || failsNow(FakeStep::choosePixelFormat)) return 0;
  return 1;
}

int describePixelFormat(DeviceContext deviceContext, int index, uint32_t, PixelFormatDescriptor* description) {
  // Format 1 is the only one, so any other index fails.
  if (deviceContext == nullptr || index != 1) return 0;
  if (description != nullptr) {
    *description = windowPixelFormatRequest(24, 24);
  }
  // The count of formats, which is 1.
  return 1;
}

int setPixelFormat(DeviceContext deviceContext, int index, const PixelFormatDescriptor* request) {
  state.log.push_back("setPixelFormat");
  CoreWindow* window = liveCoreWindow(deviceContext);
  if (window == nullptr || request == nullptr || index != 1 || failsNow(FakeStep::setPixelFormat)) return 0;
  // A window takes one format for life, so a second call fails even with the same index.
  if (window->pixelFormat != 0) return 0;
  window->pixelFormat = index;
  return 1;
}

GlContext createGlContext(DeviceContext deviceContext) {
  state.log.push_back("createGlContext");
  if (deviceContext == nullptr || failsNow(FakeStep::createGlContext)) return nullptr;
  state.contexts.push_back(FakeGlContext{true, false});
  return handleOf(&state.contexts.back());
}

int makeGlContextCurrent(DeviceContext deviceContext, GlContext handle) {
  state.log.push_back(handle != nullptr ? "makeCurrent" : "makeNoneCurrent");
  // A null context unbinds every fake context and closes the real one, so the next bind opens a
  // fresh headless context.
  if (handle == nullptr) {
    for (FakeGlContext& each : state.contexts) each.current = false;
    if (state.headlessOpen) closeHeadlessGl();
    state.headlessOpen = false;
    return 1;
  }
  FakeGlContext* context = fakeGlContextOf(handle);
  CoreWindow* window = liveCoreWindow(deviceContext);
  if (window == nullptr || context == nullptr || !context->alive || failsNow(FakeStep::makeCurrent)) return 0;
  // One real headless context stands in for whichever fake context is current.
  if (!state.headlessOpen) {
    const FakeWindow& record = recordOf(window);
    state.headlessOpen = openHeadlessGl(record.width, record.height);
  }
  context->current = true;
  return 1;
}

int deleteGlContext(GlContext handle) {
  state.log.push_back("deleteGlContext");
  FakeGlContext* context = fakeGlContextOf(handle);
  if (context == nullptr || !context->alive) return 0;
  // Deleting the bound context closes the headless one too, since nothing would be current
  // afterwards.
  if (context->current && state.headlessOpen) {
    closeHeadlessGl();
    state.headlessOpen = false;
  }
  context->alive = false;
  context->current = false;
  return 1;
}

int swapBuffers(DeviceContext deviceContext) {
  state.log.push_back("swapBuffers");
  if (deviceContext == nullptr) return 0;
  // Finishing GL work here means a frame hook that reads pixels sees the completed frame.
  glFinish();
  ++state.frames;
  // The clock moves only at swaps, so elapsed time is frames times the step. With a step of 20,
  // the clock is 100 ms ahead after 5 swaps.
  state.clock += state.clockStep;
  if (state.frameHook != nullptr) state.frameHook(state.frames);
  // Checked after the hook, so the hook still sees the limiting frame.
  if (state.frames >= frameLimit) runAway();
  return 1;
}
