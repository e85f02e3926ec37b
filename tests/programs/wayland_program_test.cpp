// SPDX-License-Identifier: MIT
// The real programs under a Wayland compositor (weston, drawing into the
// test's private X server): the viewer as a native Wayland client and through
// XWayland, the savers through XWayland. Keys go to weston's output window,
// which hands them to the window it has focused; what the programs draw is
// seen in screenshots of that window and counted from its damage reports.
#include <gtest/gtest.h>
#include <signal.h>

#include <functional>

#include <string>
#include <vector>

#include "tests/support/wayland_session.h"

namespace {

const std::string viewer = PLANET_VIEWER_PATH;
const std::string planetSaver = PLANET_SAVER_PATH;
const std::string orrerySaver = ORRERY_SAVER_PATH;

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

std::string logFor(const std::string& what) {
  std::string name = testing::UnitTest::GetInstance()->current_test_info()->name() + std::string("_") + what + ".log";
  for (char& c : name) c = c == '/' ? '_' : c;
  return name;
}

// A window over the whole output hides the desktop and its panel; a window of
// the viewer's size leaves most of the desktop in sight.
bool showsFullScreen(const Screenshot& shot) { return countDesktopPixels(shot) == 0 && countLitPixels(shot) > 0; }
bool showsAWindow(const Screenshot& shot) { return countDesktopPixels(shot) > westonWidth * westonHeight / 3; }

// The picture of a 640 x 480 window, on black below its title bar.
bool findViewerWindow(const Screenshot& shot, OutputArea* area) {
  return findBlackArea(shot, area) && area->width == 640 && area->height == 480;
}

class WaylandSession : public testing::Test {
 protected:
  void startSession(bool withXWayland) {
    ASSERT_TRUE(startXServer());
    ASSERT_TRUE(startWeston(withXWayland));
    output = westonOutput();
  }
  Screenshot outputShot() const { return takeScreenshot(output); }
  bool waitForOutput(bool (*shows)(const Screenshot&)) {
    return waitUntil([&] { return shows(outputShot()); });
  }
  // Frames drawn after this moment: weston repaints its output for each one.
  bool waitForNewFrames() { return waitForFrames(watchFrames(output), 3); }
  int quitWithEscape() {
    holdKeyUntil(output, "Escape", [&] { return hasEnded(pid); });
    return waitForExit(pid);
  }
  unsigned long output = 0;
  pid_t pid = 0;
};

// The viewer as a native Wayland client: its question comes through zenity,
// its window through SDL's Wayland driver with client-side decorations.
class NativeWaylandViewer : public WaylandSession {
 protected:
  // Starts the viewer and waits until its question is on screen.
  void startViewer() {
    const int desktopAlone = countDesktopPixels(outputShot());
    log = logFor("viewer");
    pid = startProgram(viewer, {}, nativeWaylandEnvironment(), log);
    ASSERT_TRUE(waitUntil([&] {
      return hasEnded(pid) || (findChildProcess(pid, "zenity") != 0 && countDesktopPixels(outputShot()) < desktopAlone);
    })) << "no question on screen\n"
        << readTextFile(log);
    ASSERT_FALSE(hasEnded(pid)) << readTextFile(log);
  }
  // Types the answer until zenity takes it. Nothing says from outside when
  // weston has given zenity's window the keyboard, so a key typed before
  // that is typed again; the viewer's window comes only after zenity ends.
  void answerQuestion(const char* key) {
    const bool answered = waitUntil([&] {
      typeKey(output, key);
      return waitUntil([&] { return findChildProcess(pid, "zenity") == 0; }, 1000);
    });
    if (!answered) writePpm(outputShot(), logFor("question") + ".ppm");
    EXPECT_TRUE(answered) << "the question took no answer";
  }
  // Answers No and waits for the 640 x 480 window.
  void startInAWindow(OutputArea* area) {
    ASSERT_NO_FATAL_FAILURE(startSession(false));
    ASSERT_NO_FATAL_FAILURE(startViewer());
    answerQuestion("Escape");
    ASSERT_TRUE(waitUntil([&] { return findViewerWindow(outputShot(), area); })) << readTextFile(log);
    ASSERT_TRUE(waitForNewFrames());
  }
  // The buttons of the title bar above the picture, from its right end.
  void clickTitleBarButton(const OutputArea& area, int fromRight) { clickInOutput(area.x + area.width - fromRight, area.y - 12); }
  // Clicks the button until it did what `done` says, for a button whose
  // second press does no harm. A click that comes before the decoration
  // takes input is lost; the viewer draws all along, so a few frames after a
  // click show whether it was taken.
  bool clickTitleBarButtonUntil(const OutputArea& area, int fromRight, const std::function<bool()>& done) {
    return waitUntil([&] {
      if (done()) return true;
      const FrameWatch frames = watchFrames(output);
      clickTitleBarButton(area, fromRight);
      return waitUntil([&] { return done() || waitForFrames(frames, 3, 0); }) && done();
    });
  }
  std::string log;
};

constexpr int closeButton = 16;
constexpr int minimiseButton = 81;

// Yes: full screen; F1 rebuilds it as a window and back, each time with the
// keyboard still at the rebuilt window; Esc ends it with 0.
TEST_F(NativeWaylandViewer, YesRunsFullScreenAndF1GoesToAWindowAndBack) {
  ASSERT_NO_FATAL_FAILURE(startSession(false));
  ASSERT_NO_FATAL_FAILURE(startViewer());
  answerQuestion("Return");
  ASSERT_TRUE(waitForOutput(showsFullScreen)) << readTextFile(log);
  ASSERT_TRUE(waitForNewFrames());

  ASSERT_TRUE(holdKeyUntil(output, "F1", [&] { return showsAWindow(outputShot()); })) << readTextFile(log);
  // Weston may put the window back at the top, its picture partly under the
  // panel.
  OutputArea area = {};
  EXPECT_TRUE(waitUntil([&] {
    return findBlackArea(outputShot(), &area) && area.width == 640 && area.height > 480 - westonPanelHeight &&
           area.height <= 480;
  })) << "a window of " << area.width << " x " << area.height;
  ASSERT_TRUE(waitForNewFrames());

  ASSERT_TRUE(holdKeyUntil(output, "F1", [&] { return showsFullScreen(outputShot()); })) << readTextFile(log);
  ASSERT_TRUE(waitForNewFrames());
  EXPECT_EQ(quitWithEscape(), 0) << readTextFile(log);
}

// No: a 640 x 480 window with a title bar, whose close box ends it with 0.
TEST_F(NativeWaylandViewer, NoOpensAWindowThatItsCloseBoxEnds) {
  OutputArea area;
  ASSERT_NO_FATAL_FAILURE(startInAWindow(&area));
  EXPECT_TRUE(clickTitleBarButtonUntil(area, closeButton, [&] { return hasEnded(pid); }));
  EXPECT_EQ(waitForExit(pid), 0) << readTextFile(log);
}

// Minimised, the compositor shows nothing of the window: the viewer stops
// drawing and waits, and SIGTERM still ends it through its teardown.
TEST_F(NativeWaylandViewer, MinimisedItWaitsWithoutDrawingAndSigtermEndsIt) {
  OutputArea area;
  ASSERT_NO_FATAL_FAILURE(startInAWindow(&area));
  // One click only: a second one could land on the window while weston
  // takes it away, and bring it back.
  clickTitleBarButton(area, minimiseButton);
  ASSERT_TRUE(waitUntil([&] { return showsAWindow(outputShot()) && !findViewerWindow(outputShot(), &area); }))
      << "the window was not minimised";
  EXPECT_TRUE(waitUntil([&] { return waitsWithoutDeadline(pid); })) << "it goes on drawing";
  kill(pid, SIGTERM);
  EXPECT_EQ(waitForExit(pid), 0) << readTextFile(log);
}

// Signals while zenity asks the question: the viewer ends with 0, zenity
// goes with it and is never started again. SIGKILL ends the viewer alone,
// and the kernel ends zenity after it.
TEST_F(NativeWaylandViewer, SignalsAtTheQuestionLeaveNoDialog) {
  struct Case {
    int signal;
    int status;
  };
  ASSERT_NO_FATAL_FAILURE(startSession(false));
  for (const Case& each : {Case{SIGTERM, 0}, Case{SIGINT, 0}, Case{SIGHUP, 0}, Case{SIGKILL, 128 + SIGKILL}}) {
    SCOPED_TRACE("signal " + std::to_string(each.signal));
    ASSERT_NO_FATAL_FAILURE(startViewer());
    const pid_t zenity = findChildProcess(pid, "zenity");
    kill(pid, each.signal);
    EXPECT_EQ(waitForExit(pid), each.status) << readTextFile(log);
    EXPECT_TRUE(waitUntil([&] { return !processExists(zenity) && groupHasEnded(pid); })) << "a dialog stayed";
  }
}

// zenity ended by another hand while it asks: the question counts as
// answered with No, as closing it does, and is not asked again. (With no
// kdialog to try next, the viewer ran full screen as for a question that
// could not be asked.)
TEST_F(NativeWaylandViewer, TheQuestionTakenAwayCountsAsNo) {
  ASSERT_NO_FATAL_FAILURE(startSession(false));
  ASSERT_NO_FATAL_FAILURE(startViewer());
  kill(findChildProcess(pid, "zenity"), SIGKILL);
  OutputArea area;
  EXPECT_TRUE(waitUntil([&] { return hasEnded(pid) || findViewerWindow(outputShot(), &area); })) << readTextFile(log);
  EXPECT_EQ(findChildProcess(pid, "zenity"), 0) << "asked again";
  EXPECT_FALSE(contains(readTextFile(log), "could not be asked")) << readTextFile(log);
  EXPECT_EQ(quitWithEscape(), 0) << readTextFile(log);
}

// The compositor goes away, while the question is up or while the viewer
// draws: the viewer says so and ends with 1, as for a lost X server. (At the
// question it took zenity's end for No and made a window on the dead
// connection, where SDL's decorations spun, deaf to SIGTERM.)
TEST_F(NativeWaylandViewer, ALostCompositorEndsItWithAMessage) {
  for (const bool atTheQuestion : {true, false}) {
    SCOPED_TRACE(atTheQuestion ? "at the question" : "drawing in its window");
    if (atTheQuestion) {
      ASSERT_NO_FATAL_FAILURE(startSession(false));
      ASSERT_NO_FATAL_FAILURE(startViewer());
    } else {
      OutputArea area;
      ASSERT_NO_FATAL_FAILURE(startInAWindow(&area));
    }
    killWeston();
    EXPECT_EQ(waitForExit(pid), 1) << readTextFile(log);
    EXPECT_TRUE(contains(readTextFile(log), "lost the connection to the Wayland display")) << readTextFile(log);
    EXPECT_TRUE(waitUntil([&] { return groupHasEnded(pid); })) << "a dialog stayed";
    stopWeston();
    stopXServer();
  }
}

// With neither zenity nor kdialog to ask through, the viewer says so and
// runs full screen, as for Yes.
TEST_F(NativeWaylandViewer, WithNoDialogProgramItSaysSoAndRunsFullScreen) {
  ASSERT_NO_FATAL_FAILURE(startSession(false));
  std::vector<std::string> environment = nativeWaylandEnvironment();
  environment.push_back("PATH=/nonexistent");
  log = logFor("viewer");
  pid = startProgram(viewer, {}, environment, log);
  ASSERT_TRUE(waitForOutput(showsFullScreen)) << readTextFile(log);
  ASSERT_TRUE(waitForNewFrames());
  EXPECT_EQ(quitWithEscape(), 0);
  const std::string output = readTextFile(log);
  EXPECT_TRUE(contains(output, "cannot show the message box \"Start FullScreen?")) << output;
  EXPECT_TRUE(contains(output, "could not be asked; running full screen")) << output;
}

// The viewer as an X program through XWayland: SDL's X11 box asks.
class XWaylandViewer : public WaylandSession {
 protected:
  unsigned long startViewer(const char* answer) {
    log = logFor(answer);
    pid = startProgram(viewer, {}, xwaylandEnvironment(), log);
    const unsigned long box = waitForNestedWindow("Start FullScreen?");
    EXPECT_NE(box, 0u) << "no question\n" << readTextFile(log);
    if (box == 0) return 0;
    EXPECT_TRUE(waitForNestedFocus(box)) << "weston never focused the question";
    typeKey(output, answer);
    return waitForNestedWindow("Orrelia");
  }
  unsigned long switchWithF1(unsigned long window) {
    EXPECT_TRUE(holdKeyUntil(output, "F1", [&] { return !nestedWindowExists(window); })) << "F1 rebuilt nothing";
    return waitForNestedWindow("Orrelia");
  }
  std::string log;
};

TEST_F(XWaylandViewer, YesRunsFullScreenAndF1GoesToAWindowAndBack) {
  ASSERT_NO_FATAL_FAILURE(startSession(true));
  unsigned long window = startViewer("Return");
  ASSERT_NE(window, 0u) << readTextFile(log);
  ASSERT_TRUE(waitForOutput(showsFullScreen)) << readTextFile(log);
  ASSERT_TRUE(waitForNewFrames());

  window = switchWithF1(window);
  ASSERT_NE(window, 0u);
  ASSERT_TRUE(waitForOutput(showsAWindow));
  ASSERT_TRUE(waitForNewFrames());

  window = switchWithF1(window);
  ASSERT_NE(window, 0u);
  ASSERT_TRUE(waitForOutput(showsFullScreen));
  ASSERT_TRUE(waitForNewFrames());
  EXPECT_EQ(quitWithEscape(), 0) << readTextFile(log);
}

TEST_F(XWaylandViewer, NoOpensAWindowThatClosingEnds) {
  ASSERT_NO_FATAL_FAILURE(startSession(true));
  const unsigned long window = startViewer("Escape");
  ASSERT_NE(window, 0u) << readTextFile(log);
  ASSERT_TRUE(waitForOutput(showsAWindow));
  ASSERT_TRUE(waitForNewFrames());
  closeNestedWindow(window);
  EXPECT_EQ(waitForExit(pid), 0) << readTextFile(log);
}

// Both savers' windows of their own through XWayland: drawn, and ended by
// closing them.
TEST_F(WaylandSession, EverySaverRunsInAWindowThroughXWayland) {
  ASSERT_NO_FATAL_FAILURE(startSession(true));
  for (const std::string& saver : {planetSaver, orrerySaver}) {
    const std::string name = saver.substr(saver.rfind('/') + 1);
    SCOPED_TRACE(name);
    const std::string log = logFor(name);
    pid = startProgram(saver, {"--window"}, xwaylandEnvironment(), log);
    const unsigned long window = waitForNestedWindow(name);
    ASSERT_NE(window, 0u) << readTextFile(log);
    EXPECT_TRUE(waitForNewFrames()) << readTextFile(log);
    closeNestedWindow(window);
    EXPECT_EQ(waitForExit(pid), 0) << readTextFile(log);
  }
}

}  // namespace
