// SPDX-License-Identifier: MIT
// A saver's window procedure (saver/planet_saver.cpp or saver/orrery_saver.cpp,
// chosen at build time) on the scripted platform, with the screen-saver
// host's side played here: what WM_CREATE, WM_TIMER and WM_DESTROY do and in
// what order, how the first tick is measured, and that every message ends in
// DefScreenSaverProc, whose result the procedure returns.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pictures/program_pictures.h"
#include "platform/clock.h"
#include "platform/fake/fake_platform.h"
#include "platform/saver_host.h"
#include "scene/orrery.h"
#include "tests/support/gl_recorder.h"

// ---- The host's side, as the screen-saver host provides it ----------------------

namespace {

struct HostCall {
  std::string what;  // "DefScreenSaverProc 2", "setTimer 1 5"
  size_t platformCalls;  // how many platform calls the scripted platform had logged by then
};

std::vector<HostCall> hostCalls;
int textureSetsLoaded = 0;  // while a test counts them

void noteHostCall(const std::string& what) { hostCalls.push_back({what, fakeCallLog().size()}); }

// DefScreenSaverProc's result for a message: something no procedure makes up.
intptr_t defaultResult(uint32_t message) { return 7000 + static_cast<intptr_t>(message); }

}  // namespace

intptr_t DefScreenSaverProc(WindowHandle, uint32_t message, uintptr_t, intptr_t) {
  noteHostCall("DefScreenSaverProc " + std::to_string(message));
  return defaultResult(message);
}

int setTimer(WindowHandle, uintptr_t timerId, uint32_t periodMilliseconds) {
  noteHostCall("setTimer " + std::to_string(timerId) + " " + std::to_string(periodMilliseconds) + " after " +
               std::to_string(textureSetsLoaded) + " texture sets");
  return static_cast<int>(timerId);
}

int runScreenSaver(int, char**) { return 0; }

namespace {

#if defined(SAVER_planet)
constexpr bool planetSaver = true;
const BitmapResourceTable& saverBitmaps = planetSaverBitmaps;
#else
constexpr bool planetSaver = false;
const BitmapResourceTable& saverBitmaps = orrerySaverBitmaps;
#endif

constexpr int width = 320;
constexpr int height = 240;
void countTextureSets(const GlCall& call) {
  if (call.function == GlFunction::genTextures) ++textureSetsLoaded;
}

// Where the scripted platform's log stood when GLU's quadric was deleted.
size_t quadricDeletedAt = 0;
void noteQuadricDeletion(const GlCall& call) {
  if (call.function == GlFunction::gluDeleteQuadric) quadricDeletedAt = fakeCallLog().size();
}

class SaverProc : public testing::Test {
 protected:
  void SetUp() override {
    resetFakePlatform();
    setProgramBitmaps(saverBitmaps);
    hostCalls.clear();
    const WindowClass windowClass = {ScreenSaverProc, "WindowsScreenSaverClass"};
    ASSERT_TRUE(registerWindowClass(&windowClass));
  }
  void TearDown() override {
    setGlCallHook(nullptr);
    resetFakePlatform();
  }

  WindowHandle createSaverWindow() {
    return createWindow(0, "WindowsScreenSaverClass", "Screen Saver", WS_POPUP, 0, 0, width, height, nullptr);
  }

  // The angle of Mercury's orbit the tick drew with (the planet scene's first
  // turn about the vertical), and the calls the tick made.
  static float mercuryAngleOfTick(WindowHandle window) {
    startRecordingGl();
    ScreenSaverProc(window, WM_TIMER, 1, 0);
    stopRecordingGl();
    for (const GlCall& call : recordedGlCalls()) {
      if (call.function == GlFunction::rotatef && call.values[1] == 0 && call.values[2] == 1 && call.values[3] == 0)
        return static_cast<float>(call.values[0]);
    }
    ADD_FAILURE() << "the tick drew no orbit";
    return 0;
  }
};

// The set-up counts toward the first tick: planet-saver measures it from
// the moment its context was made, so the scene moves on by the set-up
// time and one period at once; the next tick by one period.
#if defined(SAVER_planet)
constexpr uint32_t setUpMilliseconds = 250;  // how long the texture loading takes here

// Texture loading takes a while, as it does on a real machine.
void slowTextureLoading(const GlCall& call) {
  if (call.function == GlFunction::genTextures) setFakeClock(readMillisecondClock() + setUpMilliseconds);
}

TEST_F(SaverProc, FirstTickCountsFromTheContextsCreation) {
  // The angles belong to the process: start from a window whose ticks say where they are.
  setFakeClock(1000);
  WindowHandle first = createSaverWindow();
  ASSERT_NE(first, nullptr);
  float angle = mercuryAngleOfTick(first);
  destroyWindow(first);

  setFakeClock(50000);
  setGlCallHook(slowTextureLoading);
  WindowHandle window = createSaverWindow();
  setGlCallHook(nullptr);
  ASSERT_NE(window, nullptr);
  ASSERT_EQ(readMillisecondClock(), 50000 + setUpMilliseconds) << "the set-up should have loaded textures";
  const double mercuryRate = 1.0f / 49;
  for (uint32_t elapsed : {setUpMilliseconds + 5, 5u}) {
    setFakeClock(readMillisecondClock() + 5);
    const float expected = static_cast<float>(static_cast<double>(angle) + elapsed * mercuryRate);
    angle = mercuryAngleOfTick(window);
    EXPECT_EQ(angle, expected) << "a tick after " << elapsed << " ms since the last clock step";
  }
  destroyWindow(window);
}
#endif

// Window creation: the context made current, the set-up, and only then the
// 5 ms timer; window destruction: the context released and deleted, then
// (planet-saver) the quadric; DefScreenSaverProc after each.
TEST_F(SaverProc, CreationAndDestructionRunInTheirOrder) {
  const std::vector<std::string>& log = fakeCallLog();
  const size_t start = log.size();
  textureSetsLoaded = 0;
  setGlCallHook(countTextureSets);
  WindowHandle window = createSaverWindow();
  setGlCallHook(nullptr);
  ASSERT_NE(window, nullptr);
  ASSERT_GE(hostCalls.size(), 2u);
  EXPECT_EQ(hostCalls[0].what, "setTimer 1 5 after 1 texture sets");
  EXPECT_EQ(hostCalls[1].what, "DefScreenSaverProc " + std::to_string(WM_CREATE));
  const std::vector<std::string> creation(log.begin() + static_cast<long>(start),
                                          log.begin() + static_cast<long>(hostCalls[0].platformCalls));
  const std::vector<std::string> expectedCreation = {"createWindow",   "getDeviceContext", "choosePixelFormat",
                                                     "setPixelFormat", "createGlContext",  "makeCurrent",
                                                     "releaseDeviceContext"};
  EXPECT_EQ(creation, expectedCreation);

  quadricDeletedAt = 0;
  setGlCallHook(noteQuadricDeletion);
  const size_t before = log.size();
  hostCalls.clear();
  destroyWindow(window);
  setGlCallHook(nullptr);
  const std::vector<std::string> destruction(log.begin() + static_cast<long>(before), log.end());
  EXPECT_EQ(destruction, (std::vector<std::string>{"destroyWindow", "makeNoneCurrent", "deleteGlContext"}));
  ASSERT_EQ(hostCalls.size(), 1u);
  EXPECT_EQ(hostCalls[0].what, "DefScreenSaverProc " + std::to_string(WM_DESTROY));
  EXPECT_EQ(hostCalls[0].platformCalls, log.size());
  if (planetSaver) {
    EXPECT_EQ(quadricDeletedAt, log.size()) << "the quadric goes after the context";
  } else {
    EXPECT_EQ(quadricDeletedAt, 0u) << "the orrery's quadric lives as long as the process";
  }
  EXPECT_EQ(fakeLiveGlContexts(), 0);
}

// Every message goes on to DefScreenSaverProc after the saver's own
// handling, and the procedure returns its result; a tick draws one frame
// (one step of the orrery) and swaps.
TEST_F(SaverProc, EveryMessageEndsInDefScreenSaverProc) {
  WindowHandle window = createSaverWindow();
  ASSERT_NE(window, nullptr);
  for (uint32_t message : {WM_TIMER, WM_SIZE, WM_KEYDOWN, WM_CLOSE}) {
    SCOPED_TRACE(message);
    hostCalls.clear();
    const size_t swapsBefore = static_cast<size_t>(fakeFrameCount());
    const float sunBefore = orreryAngles().sun;
    EXPECT_EQ(ScreenSaverProc(window, message, 1, makeSizeParameter(width, height)), defaultResult(message));
    ASSERT_EQ(hostCalls.size(), 1u);
    EXPECT_EQ(hostCalls[0].what, "DefScreenSaverProc " + std::to_string(message));
    const size_t swaps = static_cast<size_t>(fakeFrameCount()) - swapsBefore;
    EXPECT_EQ(swaps, message == WM_TIMER ? 1u : 0u);
    if (message == WM_TIMER) {
      EXPECT_EQ(fakeCallLog()[hostCalls[0].platformCalls - 2], "swapBuffers");
    }
    if (!planetSaver) {
      EXPECT_EQ(orreryAngles().sun, message == WM_TIMER ? sunBefore + 0.1f : sunBefore);
    }
  }
  destroyWindow(window);
}

}  // namespace
