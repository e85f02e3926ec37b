// SPDX-License-Identifier: MIT
// The real planet-viewer in a private X server, driven with synthetic keys.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "tests/support/x_session.h"

namespace {

const std::string viewer = PLANET_VIEWER_PATH;

// Grey stars at half intensity on black, as the viewer's star pass draws them.
int countGreyStarPixels(const Screenshot& shot) {
  int count = 0;
  for (const Pixel& pixel : shot.pixels) {
    if (std::abs(pixel.r - 128) <= 1 && pixel.g == pixel.r && pixel.b == pixel.r) ++count;
  }
  return count;
}

class ViewerProgram : public testing::Test {
 protected:
  void startServer(bool with640x480) { ASSERT_TRUE(startXServer("1280x1024x24", with640x480)); }
  // Starts the viewer and answers its question with Return (Yes) or Escape (No).
  unsigned long startViewer(const char* answer) {
    pid = startProgram(viewer, {}, {}, "viewer.log");
    const unsigned long box = waitForWindow("Start FullScreen?");
    EXPECT_NE(box, 0u) << "no start-up question";
    if (box == 0) return 0;
    typeKey(box, answer);
    return waitForWindow("Orrelia");
  }
  // A new server (with a 640 x 480 mode, or not), the question answered No:
  // the viewer's window, 0 when none came.
  unsigned long startViewerInAWindow(bool with640x480) {
    startServer(with640x480);
    return HasFatalFailure() ? 0 : startViewer("Escape");
  }
  // The viewer looks at its keys once per frame: F1 is held until the
  // window it was pressed in has gone, and the next window is returned.
  unsigned long switchWithF1(unsigned long window) {
    EXPECT_TRUE(holdKeyUntil(window, "F1", [&] { return !windowExists(window); })) << "F1 rebuilt nothing";
    return waitForWindow("Orrelia");
  }
  // On a server with a 640 x 480 mode: Yes, and the screen switched.
  unsigned long startFullScreen() {
    startServer(true);
    const unsigned long window = startViewer("Return");
    EXPECT_TRUE(window != 0 && waitForScreenSize(640, 480)) << "no full-screen viewer";
    return window;
  }
  int quitWithEscape(unsigned long window) {
    holdKeyUntil(window, "Escape", [&] { return hasEnded(pid); });
    return waitForExit(pid);
  }
  pid_t pid = 0;
};

TEST_F(ViewerProgram, NoOpensA640x480WindowAtTheTopLeftShowingStars) {
  ASSERT_NO_FATAL_FAILURE(startServer(false));
  const unsigned long window = startViewer("Escape");
  ASSERT_NE(window, 0u);
  EXPECT_TRUE(standsAt(window, 0, 0, 640, 480));

  Screenshot shot;
  EXPECT_TRUE(waitUntil([&] {
    shot = takeScreenshot(window);
    return countGreyStarPixels(shot) > 100;
  })) << "no grey stars";
  writePpm(shot, "viewer_window.ppm");
  int black = 0;
  for (const Pixel& pixel : shot.pixels) black += pixel.r + pixel.g + pixel.b == 0 ? 1 : 0;
  EXPECT_GT(black, 640 * 480 / 2);  // the scene is drawn on black

  EXPECT_EQ(quitWithEscape(window), 0);
}

TEST_F(ViewerProgram, ClosingTheWindowEndsWithStatusZero) {
  ASSERT_NO_FATAL_FAILURE(startServer(false));
  const unsigned long window = startViewer("Escape");
  ASSERT_NE(window, 0u);
  closeWindow(window);
  EXPECT_EQ(waitForExit(pid), 0);
}

TEST_F(ViewerProgram, SigtermEndsThroughTheNormalTeardown) {
  ASSERT_NO_FATAL_FAILURE(startServer(false));
  const unsigned long window = startViewer("Escape");
  ASSERT_NE(window, 0u);
  ASSERT_GT(pid, 0);
  kill(pid, SIGTERM);
  EXPECT_EQ(waitForExit(pid), 0);
}

// Yes switches the display to 640 x 480 with a window covering it; F1 goes
// back to a window and the desktop size, F1 again to full screen.
TEST_F(ViewerProgram, F1SwitchesBetweenFullScreenAndWindow) {
  unsigned long window = startFullScreen();
  ASSERT_NE(window, 0u);

  window = switchWithF1(window);
  ASSERT_NE(window, 0u);
  EXPECT_TRUE(waitForScreenSize(1280, 1024));
  EXPECT_EQ(windowInfo(window).width, 640);

  window = switchWithF1(window);
  ASSERT_NE(window, 0u);
  EXPECT_TRUE(waitForScreenSize(640, 480));

  EXPECT_EQ(quitWithEscape(window), 0);
  EXPECT_TRUE(waitForScreenSize(1280, 1024, 0));
}

// A press of F1 a few frames long, released at once as a person's is: one
// switch, and the new window stays (no second switch from the release, a
// repeat, or the key seen again by the new window).
TEST_F(ViewerProgram, AShortF1PressSwitchesOnce) {
  const unsigned long window = startViewerInAWindow(true);
  ASSERT_NE(window, 0u);
  const FrameWatch frames = watchFrames(window);
  ASSERT_TRUE(waitForFrames(frames, 2));
  int seen = 0;
  EXPECT_TRUE(holdKeyUntil(window, "F1", [&] {
    if (waitForFrames(frames, 1, 0)) ++seen;
    return seen >= 3 || !windowExists(window);
  }));
  const unsigned long fullScreen = waitForWindow("Orrelia");
  ASSERT_NE(fullScreen, 0u);
  ASSERT_TRUE(waitForWindowGone(window));
  EXPECT_TRUE(waitForScreenSize(640, 480));
  // Ten frames later it is still the same full-screen window.
  const FrameWatch later = watchFrames(fullScreen);
  EXPECT_TRUE(waitForFrames(later, 10));
  EXPECT_TRUE(windowExists(fullScreen));
  EXPECT_EQ(findMappedWindow("Orrelia"), fullScreen);
  int width = 0, height = 0;
  screenSize(&width, &height);
  EXPECT_EQ(width, 640);
  EXPECT_EQ(quitWithEscape(fullScreen), 0);
}

// Full screen hides the cursor over the picture; a window shows it again.
TEST_F(ViewerProgram, FullScreenHidesTheCursorAndAWindowShowsIt) {
  unsigned long window = startFullScreen();
  ASSERT_NE(window, 0u);
  warpPointer(320, 240);
  EXPECT_TRUE(waitUntil(cursorIsHidden)) << "the cursor shows over the full-screen picture";
  window = switchWithF1(window);
  ASSERT_NE(window, 0u);
  EXPECT_TRUE(waitForScreenSize(1280, 1024));
  warpPointer(320, 240);
  EXPECT_TRUE(waitUntil([] { return !cursorIsHidden(); })) << "the cursor stays hidden over the window";
  EXPECT_EQ(quitWithEscape(window), 0);
}

// Another window taking the keyboard (a notification, another program's
// dialog) leaves the full-screen viewer as it was: the screen keeps its
// 640 x 480 mode and the picture goes on; with the keyboard back, Esc ends
// it and gives the desktop its size back.
TEST_F(ViewerProgram, FullScreenKeepsTheScreenWhenAnotherWindowTakesTheKeyboard) {
  const unsigned long window = startFullScreen();
  ASSERT_NE(window, 0u);
  // SDL acts on a change of the focus at its first look at the events 200 ms
  // after it heard of it, and the viewer looks before every frame: frames
  // drawn from half a second on come after SDL has acted.
  const auto focusMovesTo = [&](unsigned long to) {
    focusWindow(to);
    EXPECT_TRUE(waitForFocus(to));
    const auto moved = std::chrono::steady_clock::now();
    waitUntil([&] { return std::chrono::steady_clock::now() - moved >= std::chrono::milliseconds(500); });
    const FrameWatch frames = watchFrames(window);
    EXPECT_TRUE(waitForFrames(frames, 2)) << "no frames after the focus moved";
  };
  focusMovesTo(window);
  focusMovesTo(createHostWindow(100, 100));
  int width = 0, height = 0;
  screenSize(&width, &height);
  EXPECT_EQ(width, 640) << "the screen went back to the desktop's size";
  EXPECT_TRUE(windowExists(window));
  EXPECT_EQ(quitWithEscape(window), 0);
  EXPECT_TRUE(waitForScreenSize(1280, 1024));
}

// The server's own screen saver, set to start after a second without
// input, does start without the viewer; while the viewer's window exists it
// does not, however long nothing happens; once the viewer has ended it does
// again.
TEST_F(ViewerProgram, HoldsOffTheScreenSaverWhileItsWindowExists) {
  ASSERT_NO_FATAL_FAILURE(startServer(false));
  setServerScreenSaverTimeout(1);
  EXPECT_TRUE(waitUntil([] { return queryServerScreenSaver().on; })) << "the server's screen saver never started";
  // Off while the viewer starts, and back on once its window is there.
  setServerScreenSaverTimeout(0);
  movePointerBy(1, 1);
  const unsigned long window = startViewer("Escape");
  ASSERT_NE(window, 0u);
  setServerScreenSaverTimeout(1);
  ServerScreenSaver saver = {};
  EXPECT_TRUE(waitUntil([&] {
    saver = queryServerScreenSaver();
    return saver.on || saver.idleMilliseconds >= 3000;
  }));
  EXPECT_FALSE(saver.on) << "the screen saver started after " << saver.idleMilliseconds << " ms without input";
  EXPECT_EQ(quitWithEscape(window), 0);
  EXPECT_TRUE(waitUntil([] { return queryServerScreenSaver().on; })) << "the screen saver stays held off";
}

// A display without a 640 x 480 mode: the switch fails, one warning box, and
// the viewer runs in a window.
TEST_F(ViewerProgram, FullScreenWithoutTheModeFallsBackToAWindow) {
  ASSERT_NO_FATAL_FAILURE(startServer(false));
  pid = startProgram(viewer, {});
  const unsigned long box = waitForWindow("Start FullScreen?");
  ASSERT_NE(box, 0u);
  typeKey(box, "Return");
  const unsigned long warning = waitForWindow("Error");
  ASSERT_NE(warning, 0u);
  typeKey(warning, "Return");
  const unsigned long window = waitForWindow("Orrelia");
  ASSERT_NE(window, 0u);
  int width = 0;
  int height = 0;
  screenSize(&width, &height);
  EXPECT_EQ(width, 1280);
  EXPECT_EQ(windowInfo(window).width, 640);
  EXPECT_EQ(quitWithEscape(window), 0);
}

// Any client may grow the viewer's window, to 32767 x 32767 at most: a
// drawable that large crashed llvmpipe. The window goes back to a size the
// GL can take, and the viewer draws on.
TEST_F(ViewerProgram, DrawsOnWhenItsWindowIsGrownPastWhatTheGlTakes) {
  const unsigned long window = startViewerInAWindow(false);
  ASSERT_NE(window, 0u);
  const FrameWatch frames = watchFrames(window);
  ASSERT_TRUE(waitForFrames(frames, 2));
  resizeWindow(window, 32767, 32767);
  EXPECT_TRUE(waitUntil([&] {
    const XWindowInfo info = windowInfo(window);
    return hasEnded(pid) || (info.width <= 16384 && info.height <= 16384 &&
                             static_cast<long long>(info.width) * info.height <= (1LL << 26));
  })) << windowInfo(window).width << " x " << windowInfo(window).height;
  EXPECT_TRUE(waitForFrames(frames, 2)) << "no frames after the window grew";
  ASSERT_FALSE(hasEnded(pid)) << "status " << waitForExit(pid) << "\n" << readTextFile("viewer.log");
  EXPECT_EQ(quitWithEscape(window), 0);
}

TEST(ViewerProgramWithoutDisplay, SaysSoAndFails) {
  const pid_t pid =
      startProgram(viewer, {}, {"DISPLAY=", "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER="}, "viewer_without_display.log");
  EXPECT_EQ(waitForExit(pid), 1);
  const std::string said = readTextFile("viewer_without_display.log");
  EXPECT_NE(said.find("planet-viewer: cannot open the display"), std::string::npos) << said;
  EXPECT_NE(said.find("DISPLAY"), std::string::npos) << said;
}

}  // namespace
