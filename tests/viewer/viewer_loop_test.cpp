// SPDX-License-Identifier: MIT
// The viewer's entry, loop, key tests and window life cycle, run against the
// scripted platform: real headless GL, scripted answers, input fed between
// frames.
#include <gtest/gtest.h>

#include "pictures/program_pictures.h"
#include "platform/display_mode.h"
#include "platform/fake/fake_platform.h"
#include "platform/message_box.h"
#include "platform/window_core.h"
#include "scene/planet_scene.h"
#include "scene/programs.h"
#include "viewer/viewer.h"

namespace {

class ViewerLoop : public testing::Test {
 protected:
  void SetUp() override {
    resetFakePlatform();
    setProgramBitmaps(planetViewerBitmaps);
  }
  void TearDown() override {
    EXPECT_FALSE(fakeRanAway()) << "the viewer did not stop by itself";
    resetFakePlatform();
  }
};

void pressKey(uintptr_t key) { postFakeInput(WM_KEYDOWN, key, 0); }

int framesAtRebuild = 0;

std::vector<std::string> boxTexts() {
  std::vector<std::string> texts;
  for (const FakeMessageBox& box : fakeMessageBoxes()) texts.push_back(box.text);
  return texts;
}

const char* const prompt = "Would You Like To Run In Fullscreen Mode?";

TEST_F(ViewerLoop, AsksTheQuestionAndOpensAWindowWhenAnsweredNo) {
  queueFakeMessageBoxAnswer(IDNO);
  setFakeFrameHook([](int frame) {
    if (frame == 2) pressKey(VK_ESCAPE);
  });
  EXPECT_EQ(runViewer(), 0);

  ASSERT_EQ(fakeMessageBoxes().size(), 1u);
  EXPECT_EQ(fakeMessageBoxes()[0].text, prompt);
  EXPECT_EQ(fakeMessageBoxes()[0].caption, "Start FullScreen?");
  EXPECT_EQ(fakeMessageBoxes()[0].type, MB_YESNO | MB_ICONQUESTION);

  ASSERT_EQ(fakeWindows().size(), 1u);
  const FakeWindow& window = fakeWindows()[0];
  EXPECT_EQ(window.className, "OpenGL");
  EXPECT_EQ(window.title, "Orrelia");
  EXPECT_EQ(window.style, WS_OVERLAPPEDWINDOW);
  EXPECT_EQ(window.exStyle, WS_EX_APPWINDOW);
  EXPECT_EQ(window.x, 0);
  EXPECT_EQ(window.y, 0);
  EXPECT_EQ(window.width, 640);
  EXPECT_EQ(window.height, 480);
  EXPECT_FALSE(window.alive);
  EXPECT_EQ(fakeLiveGlContexts(), 0);
  EXPECT_EQ(fakeCallLog().back(), "unregisterWindowClass");
}

TEST_F(ViewerLoop, EscEndsTheProgramAfterTheFrameThatSawIt) {
  queueFakeMessageBoxAnswer(IDNO);
  setFakeFrameHook([](int frame) {
    if (frame == 3) pressKey(VK_ESCAPE);
  });
  EXPECT_EQ(runViewer(), 0);
  // Frame 4 reads the key, asks to quit, and is still drawn and shown.
  EXPECT_EQ(fakeFrameCount(), 4);
  EXPECT_EQ(fakeWindows().size(), 1u);
}

TEST_F(ViewerLoop, OneF1GivesExactlyOneRebuildInTheOtherMode) {
  queueFakeMessageBoxAnswer(IDNO);
  framesAtRebuild = 0;
  setFakeFrameHook([](int frame) {
    if (frame == 2) pressKey(VK_F1);  // held: no key-up ever comes
    if (fakeWindows().size() == 2 && framesAtRebuild == 0) {
      framesAtRebuild = frame;
      EXPECT_TRUE(fakeDisplaySwitched());
      EXPECT_EQ(fakeCursorCounter(), -1);
    }
    if (framesAtRebuild != 0 && frame == framesAtRebuild + 3) pressKey(VK_ESCAPE);
  });
  EXPECT_EQ(runViewer(), 0);

  // The rebuilt window zeroed the key flags, so the held F1 switched only once.
  ASSERT_EQ(fakeWindows().size(), 2u);
  EXPECT_EQ(fakeWindows()[0].style, WS_OVERLAPPEDWINDOW);
  EXPECT_EQ(fakeWindows()[1].style, WS_POPUP);
  EXPECT_EQ(fakeWindows()[1].exStyle, WS_EX_APPWINDOW | WS_EX_TOPMOST);
  EXPECT_EQ(fakeWindows()[1].width, 640);
  EXPECT_EQ(fakeWindows()[1].height, 480);
  // Frame 3 saw F1 and was still drawn; frame 4 is the rebuilt window's first.
  EXPECT_EQ(framesAtRebuild, 4);
  EXPECT_FALSE(fakeDisplaySwitched());
  EXPECT_EQ(fakeCursorCounter(), 0);
}

TEST_F(ViewerLoop, EscAndF1InTheSameFrameEndWithoutASwitch) {
  queueFakeMessageBoxAnswer(IDNO);
  setFakeFrameHook([](int frame) {
    if (frame == 1) {
      pressKey(VK_F1);
      pressKey(VK_ESCAPE);
    }
  });
  EXPECT_EQ(runViewer(), 0);
  EXPECT_EQ(fakeWindows().size(), 1u);
}

TEST_F(ViewerLoop, ClosingTheWindowEndsTheProgram) {
  queueFakeMessageBoxAnswer(IDNO);
  setFakeFrameHook([](int frame) {
    if (frame == 2) postFakeInput(WM_SYSCOMMAND, SC_CLOSE, 0);
  });
  EXPECT_EQ(runViewer(), 0);
  EXPECT_EQ(fakeWindows().size(), 1u);
  EXPECT_EQ(fakeFrameCount(), 2);
}

// Nothing is drawn while the window is minimised, and the key tests wait
// for the next drawn frame: Esc held down through the hidden stretch and
// released before the window comes back ends nothing.
bool hidden = false;
int waitsSeen = 0;

TEST_F(ViewerLoop, MinimisedWindowDrawsNothingAndIgnoresKeys) {
  queueFakeMessageBoxAnswer(IDNO);
  hidden = false;
  waitsSeen = 0;
  setFakeFrameHook([](int frame) {
    EXPECT_FALSE(hidden) << "frame " << frame << " was drawn while the window was minimised";
    if (frame == 2) {
      postFakeInput(WM_SIZE, SIZE_MINIMIZED, 0);
      hidden = true;
    }
    if (frame == 5) pressKey(VK_ESCAPE);
  });
  setFakeWaitHook([](int wait) {
    waitsSeen = wait;
    if (wait == 1) postFakeInput(WM_KEYDOWN, VK_ESCAPE, 0);
    if (wait == 2) postFakeInput(WM_KEYUP, 'A', 0);  // input that does not restore
    if (wait == 3) postFakeInput(WM_KEYUP, VK_ESCAPE, 0);
    if (wait == 4) {
      hidden = false;
      postFakeInput(WM_SIZE, SIZE_RESTORED, (480 << 16) | 640);
    }
  });
  EXPECT_EQ(runViewer(), 0);
  EXPECT_EQ(waitsSeen, 4) << "the loop should wait for input while the window is minimised";
  EXPECT_EQ(fakeFrameCount(), 6);
}

// Key codes above 255 have no flag: pressed and held, they end nothing and
// switch nothing (the codes of Esc and F1 plus 256 included).
TEST_F(ViewerLoop, KeyCodesAbove255LeaveTheKeyFlagsAlone) {
  queueFakeMessageBoxAnswer(IDNO);
  setFakeFrameHook([](int frame) {
    if (frame == 2) {
      for (uintptr_t key : {VK_NO_CODE_BASE + VK_ESCAPE, VK_NO_CODE_BASE + VK_F1, uintptr_t{0x1000}}) pressKey(key);
    }
    if (frame == 6) pressKey(VK_ESCAPE);
  });
  EXPECT_EQ(runViewer(), 0);
  EXPECT_EQ(fakeFrameCount(), 7);
  EXPECT_EQ(fakeWindows().size(), 1u);
}

// A window of the viewer's class on a fresh scripted platform, carrying
// `record` with `keys`; 0 when it cannot be made.
WindowHandle freshViewerWindow(ViewerWindow& record, KeyState& keys) {
  resetFakePlatform();
  const WindowClass windowClass = {viewerWindowProc, "OpenGL"};
  if (!registerWindowClass(&windowClass)) return nullptr;
  record = ViewerWindow{};
  record.keys = &keys;
  record.windowHandle = createWindow(0, "OpenGL", "Orrelia", WS_OVERLAPPEDWINDOW, 0, 0, 64, 64, &record);
  return record.windowHandle;
}

// The key tests post what the keys ask for, Esc's quit ahead of F1's
// switch, and F1 is tested whatever Esc did.
TEST(CheckViewerKeys, PostsTheQuitBeforeTheSwitch) {
  struct Case {
    const char* what;
    std::vector<uintptr_t> down;
    std::vector<uint32_t> posted;
    int32_t keepsRunning;
  };
  const Case cases[] = {
      {"no key", {}, {}, 1},
      {"another key", {'A', VK_F1 + 1}, {}, 1},
      {"Esc", {VK_ESCAPE}, {WM_QUIT}, 0},
      {"F1", {VK_F1}, {toggleMessage}, 1},
      {"Esc and F1", {VK_ESCAPE, VK_F1}, {WM_QUIT, toggleMessage}, 0},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.what);
    ViewerWindow window;
    KeyState keys = {};
    ASSERT_NE(freshViewerWindow(window, keys), nullptr);
    for (uintptr_t key : each.down) keys.down[key] = 1;
    keepRunning = 1;
    checkViewerKeys(window, keys);
    std::vector<uint32_t> posted;
    Message message;
    while (peekMessage(&message, window.windowHandle)) posted.push_back(message.message);
    EXPECT_EQ(posted, each.posted);
    EXPECT_EQ(keepRunning, each.keepsRunning);
    // The tests never clear a flag.
    for (uintptr_t key : each.down) EXPECT_EQ(keys.down[key], 1);
  }
  resetFakePlatform();
}

// The orbit angles outlive every window: after F1's rebuild the planets go
// on from where they were, every frame but each window's first having
// measured 40 ms.
int rebuiltAtFrame = 0;

TEST_F(ViewerLoop, TheOrbitAnglesGoOnAcrossARebuild) {
  const SceneClock before = viewerClock();
  queueFakeMessageBoxAnswer(IDNO);
  setFakeClockStep(40);
  rebuiltAtFrame = 0;
  setFakeFrameHook([](int frame) {
    if (frame == 3) pressKey(VK_F1);
    if (fakeWindows().size() == 2 && rebuiltAtFrame == 0) rebuiltAtFrame = frame;
    if (rebuiltAtFrame != 0 && frame == rebuiltAtFrame + 2) pressKey(VK_ESCAPE);
  });
  EXPECT_EQ(runViewer(), 0);
  ASSERT_EQ(fakeWindows().size(), 2u);
  ASSERT_EQ(rebuiltAtFrame, 5);  // frame 4 saw F1; frame 5 is the new window's first
  SceneClock expected = before;
  for (int frame = 1; frame <= fakeFrameCount(); ++frame) {
    const bool firstOfItsWindow = frame == 1 || frame == rebuiltAtFrame;
    advanceSceneClock(expected, viewerSceneConfig, firstOfItsWindow ? 0 : 40);
  }
  for (int i = 0; i < clockAngleCount; ++i) EXPECT_EQ(viewerClock().angles[i], expected.angles[i]) << "angle " << i;
  EXPECT_GT(viewerClock().angles[sunAngle], before.angles[sunAngle]);
}

// The window procedure answers the desktop's two requests itself, each code
// on its own, which refuses them; other system commands get the default
// handling (the close command closes the window).
TEST(ViewerWindowProc, RefusesTheScreenSaverAndTheMonitorPowerDownEachOnItsOwn) {
  struct Case {
    const char* what;
    uintptr_t command;
    bool refused;
  };
  const Case cases[] = {
      {"screen saver", SC_SCREENSAVE, true}, {"monitor power-down", SC_MONITORPOWER, true}, {"close", SC_CLOSE, false}};
  for (const Case& each : cases) {
    SCOPED_TRACE(each.what);
    ViewerWindow record;
    KeyState keys = {};
    ASSERT_NE(freshViewerWindow(record, keys), nullptr);
    keepRunning = 1;
    CoreWindow* window = liveCoreWindow(record.windowHandle);
    ASSERT_NE(window, nullptr);
    window->defaultHandledSyscommand = false;
    EXPECT_EQ(viewerWindowProc(record.windowHandle, WM_SYSCOMMAND, each.command, 0), 0);
    EXPECT_EQ(window->defaultHandledSyscommand, false) << "left to the default handling";
    EXPECT_EQ(keepRunning, each.refused ? 1 : 0);
  }
  resetFakePlatform();
}

TEST_F(ViewerLoop, RefusesTheScreenSaverWhileTheWindowExists) {
  queueFakeMessageBoxAnswer(IDNO);
  setFakeFrameHook([](int frame) {
    EXPECT_TRUE(fakeScreenSaverRefused());
    if (frame == 1) pressKey(VK_ESCAPE);
  });
  EXPECT_EQ(runViewer(), 0);
  EXPECT_FALSE(fakeScreenSaverRefused());
}

TEST_F(ViewerLoop, FailedClassRegistrationShowsBothBoxesAndReturnsMinusOne) {
  queueFakeMessageBoxAnswer(IDNO);
  failFakeStepOnCall(FakeStep::registerClass, 1);
  EXPECT_EQ(runViewer(), -1);
  EXPECT_EQ(boxTexts(), (std::vector<std::string>{prompt, "RegisterClassEx Failed!", "Error Registering Window Class!"}));
  for (size_t i = 1; i < fakeMessageBoxes().size(); ++i) {
    EXPECT_EQ(fakeMessageBoxes()[i].caption, "Error");
    EXPECT_EQ(fakeMessageBoxes()[i].type, MB_OK | MB_ICONEXCLAMATION);
  }
  EXPECT_TRUE(fakeWindows().empty());
}

// Every step of the build that can fail, in window and in full-screen mode:
// the error box, exit code 0, and nothing left behind. A full-screen build
// that fails after its mode switch also gives the display and cursor back.
TEST_F(ViewerLoop, FailedWindowBuildUnwindsAndReportsTheError) {
  const FakeStep steps[] = {FakeStep::createWindow,   FakeStep::getDeviceContext, FakeStep::choosePixelFormat,
                            FakeStep::setPixelFormat, FakeStep::createGlContext,  FakeStep::makeCurrent};
  for (int answer : {IDNO, IDYES}) {
    for (FakeStep step : steps) {
      SCOPED_TRACE(testing::Message() << "answer " << answer << ", step " << static_cast<int>(step));
      resetFakePlatform();
      queueFakeMessageBoxAnswer(answer);
      failFakeStepOnCall(step, 1);
      EXPECT_EQ(runViewer(), 0);
      EXPECT_EQ(boxTexts(), (std::vector<std::string>{prompt, "Error Creating OpenGL Window"}));
      for (const FakeWindow& window : fakeWindows()) EXPECT_FALSE(window.alive);
      EXPECT_EQ(fakeLiveGlContexts(), 0);
      EXPECT_EQ(fakeFrameCount(), 0);
      EXPECT_FALSE(fakeDisplaySwitched());
      EXPECT_EQ(fakeCursorCounter(), 0);
      EXPECT_EQ(fakeCallLog().back(), "unregisterWindowClass");
    }
  }
}

TEST_F(ViewerLoop, FailedRebuildAfterF1EndsTheProgram) {
  queueFakeMessageBoxAnswer(IDNO);
  failFakeStepOnCall(FakeStep::createWindow, 2);
  setFakeFrameHook([](int frame) {
    if (frame == 1) pressKey(VK_F1);
  });
  EXPECT_EQ(runViewer(), 0);
  EXPECT_EQ(boxTexts(), (std::vector<std::string>{prompt, "Error Creating OpenGL Window"}));
  EXPECT_FALSE(fakeDisplaySwitched());
  EXPECT_EQ(fakeCursorCounter(), 0);
}

// Without a 640 x 480 mode the full-screen build falls back to a framed
// window, and the wanted mode stays "full screen": the first F1 builds a
// window again, the second tries full screen again.
TEST_F(ViewerLoop, FailedModeSwitchFallsBackToAWindowAndKeepsTheWish) {
  queueFakeMessageBoxAnswer(IDYES);
  setFakeDisplayHasMode(false);
  setFakeFrameHook([](int frame) {
    if (frame % 3 == 0) pressKey(fakeWindows().size() < 3 ? VK_F1 : VK_ESCAPE);
  });
  EXPECT_EQ(runViewer(), 0);
  EXPECT_EQ(boxTexts(), (std::vector<std::string>{prompt, "Mode Switch Failed.\nRunning In Windowed Mode.",
                                                  "Mode Switch Failed.\nRunning In Windowed Mode."}));
  ASSERT_EQ(fakeWindows().size(), 3u);
  for (const FakeWindow& window : fakeWindows()) {
    EXPECT_EQ(window.style, WS_OVERLAPPEDWINDOW);
    EXPECT_EQ(window.width, 640);
    EXPECT_EQ(window.height, 480);
  }
  EXPECT_EQ(fakeCursorCounter(), 0);
}

// The clock wraps at 2^32; the elapsed time across the wrap must be the small
// true value, not four billion milliseconds.
TEST_F(ViewerLoop, ElapsedTimeAcrossAClockWrapIsTheSmallTrueValue) {
  const float sunBefore = viewerClock().angles[sunAngle];
  queueFakeMessageBoxAnswer(IDNO);
  setFakeClock(0xFFFFFF00u);
  setFakeClockStep(64);
  setFakeFrameHook([](int frame) {
    if (frame == 9) pressKey(VK_ESCAPE);
  });
  EXPECT_EQ(runViewer(), 0);
  // Ten frames; the first measures 0 ms from the build, the other nine 64 ms
  // each, the clock wrapping after the fourth.
  EXPECT_EQ(fakeFrameCount(), 10);
  EXPECT_NEAR(viewerClock().angles[sunAngle] - sunBefore, 9 * 64 * 0.0125f, 1e-3);
}

}  // namespace
