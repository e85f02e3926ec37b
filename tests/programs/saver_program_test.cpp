// SPDX-License-Identifier: MIT
// The real screen savers in a private X server: every mode a desktop uses,
// the ways a saver ends, and the command lines it refuses. The same tests run
// for each saver program.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "tests/support/x_session.h"

namespace {

std::string hexId(unsigned long window) {
  char text[32];
  std::snprintf(text, sizeof(text), "0x%lx", window);
  return text;
}

class SaverProgram : public testing::TestWithParam<const char*> {
 protected:
  void SetUp() override { ASSERT_TRUE(startXServer("1280x1024x24")); }
  pid_t start(const std::vector<std::string>& arguments, const std::vector<std::string>& environment = {}) {
    return startProgram(GetParam(), arguments, environment, logName());
  }
  // The saver's output, kept in the test's folder for a look after a failure.
  std::string logName() const {
    std::string name = testing::UnitTest::GetInstance()->current_test_info()->name() + std::string(".log");
    for (char& c : name) c = c == '/' ? '_' : c;
    return name;
  }
  // The exit status; how long the program took to end is printed, not judged.
  int waitForEnd(pid_t pid) {
    const auto before = std::chrono::steady_clock::now();
    const int status = waitForExit(pid);
    std::printf("ended with %d after %lld ms\n", status,
                static_cast<long long>(
                    std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - before)
                        .count()));
    return status;
  }
  // A full-screen saver that has taken the focus and drawn a frame of its
  // own since: it is in its loop, listening to the pointer.
  unsigned long waitForRunningFullScreen() {
    const unsigned long window = waitForWindow("Screen Saver");
    if (window == 0) return 0;
    const FrameWatch frames = watchFrames(window);
    EXPECT_TRUE(waitForFocus(window));
    EXPECT_TRUE(waitForFrames(frames, 2)) << "no frames";
    return window;
  }
};

TEST_P(SaverProgram, FullScreenCoversTheScreenAndAKeyEndsIt) {
  const pid_t pid = start({"/s"});
  const unsigned long window = waitForWindow("Screen Saver");
  ASSERT_NE(window, 0u);
  EXPECT_TRUE(standsAt(window, 0, 0, 1280, 1024));
  EXPECT_TRUE(waitUntil([&] { return countLitPixels(takeScreenshot(window)) > 1000; })) << "nothing drawn";

  typeKey(window, "space");
  EXPECT_EQ(waitForEnd(pid), 0);
}

// The saver goes on drawing after a small move: frames drawn after the move
// reached it show it handled the move and stayed.
TEST_P(SaverProgram, FullScreenIgnoresASmallMouseMove) {
  warpPointer(600, 500);
  const pid_t pid = start({"S"});
  const unsigned long window = waitForRunningFullScreen();
  ASSERT_NE(window, 0u);
  const FrameWatch frames = watchFrames(window);
  movePointerBy(2, 2);
  EXPECT_TRUE(waitForFrames(frames, 4) && !hasEnded(pid)) << "a 2-pixel move ended the saver";
}

TEST_P(SaverProgram, FullScreenEndsOnALargeMouseMove) {
  warpPointer(600, 500);
  const pid_t pid = start({"-s"});
  ASSERT_NE(waitForRunningFullScreen(), 0u);
  movePointerBy(100, 80);
  EXPECT_EQ(waitForEnd(pid), 0);
}

// The full-screen saver hides the cursor over its window, and the left,
// middle and right buttons each end it, with the pointer left where it was.
TEST_P(SaverProgram, FullScreenHidesTheCursorAndAMouseButtonEndsIt) {
  const struct {
    const char* name;
    int button;
  } buttons[] = {{"left", 1}, {"middle", 2}, {"right", 3}};
  warpPointer(600, 500);
  EXPECT_FALSE(cursorIsHidden()) << "the root window's cursor should show before the saver starts";
  for (const auto& each : buttons) {
    SCOPED_TRACE(each.name);
    const pid_t pid = start({"s"});
    ASSERT_NE(waitForRunningFullScreen(), 0u);
    EXPECT_TRUE(waitUntil(cursorIsHidden)) << "the cursor shows over the saver";
    pressMouseButton(each.button);
    EXPECT_EQ(waitForEnd(pid), 0);
  }
}

TEST_P(SaverProgram, FullScreenEndsWhenAnotherWindowTakesTheFocus) {
  const pid_t pid = start({"s"});
  // The saver takes the focus just after its window shows; only then can it lose it.
  ASSERT_NE(waitForRunningFullScreen(), 0u);
  const unsigned long other = createHostWindow(100, 100);
  focusWindow(other);
  EXPECT_EQ(waitForEnd(pid), 0);
}

TEST_P(SaverProgram, ASecondFullScreenStartLeavesTheFirstRunning) {
  const pid_t first = start({"s"});
  const unsigned long window = waitForWindow("Screen Saver");
  ASSERT_NE(window, 0u);
  const FrameWatch frames = watchFrames(window);
  const pid_t second = start({"s"});
  EXPECT_EQ(waitForEnd(second), 0);
  EXPECT_TRUE(windowExists(window));
  EXPECT_TRUE(waitForFrames(frames, 3) && !hasEnded(first)) << "the first saver ended";
}

// A desktop's preview pane and xscreensaver's window: the saver draws inside
// the window it is given and ends when that window goes away.
TEST_P(SaverProgram, DrawsInsideAGivenWindowAndEndsWithIt) {
  struct Case {
    const char* name;
    std::vector<std::string> arguments;  // the window's id goes after them, where the form takes it there
    bool idAfterArguments;
    bool throughVariable;
  };
  const Case cases[] = {
      {"preview, decimal id", {"/p"}, true, false},
      {"preview letter l, hex id", {"l"}, true, false},
      {"xscreensaver --root", {"--root"}, false, true},
      {"xscreensaver --window-id", {"--window-id"}, true, false},
      // xscreensaver-settings appends --window-id to the command of its
      // list and sets the variable as well.
      {"settings preview --root --window-id", {"--root", "--window-id"}, true, true},
      {"settings preview, one dash", {"-root", "-window-id"}, true, true},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.name);
    const unsigned long host = createHostWindow(320, 240);
    std::vector<std::string> arguments = each.arguments;
    std::vector<std::string> environment;
    if (each.throughVariable) environment.push_back("XSCREENSAVER_WINDOW=" + hexId(host));
    if (each.idAfterArguments) arguments.push_back(each.arguments[0] == "/p" ? std::to_string(host) : hexId(host));
    const pid_t pid = start(arguments, environment);
    EXPECT_TRUE(waitUntil([&] { return countLitPixels(takeScreenshot(host)) > 200; }))
        << "nothing drawn inside the host window";
    destroyHostWindow(host);
    EXPECT_EQ(waitForEnd(pid), 0);
  }
}

// A session that ends sends SIGHUP and SIGTERM at once; a user may press
// Ctrl+C as well. Whatever comes, the saver ends through its teardown.
TEST_P(SaverProgram, AnySequenceOfQuitSignalsEndsItWithStatusZero) {
  const std::vector<std::vector<int>> sequences = {
      {SIGTERM}, {SIGHUP, SIGTERM}, {SIGINT, SIGHUP, SIGTERM}, {SIGTERM, SIGTERM, SIGTERM}};
  for (const std::vector<int>& signals : sequences) {
    std::string names;
    for (int signal : signals) names += std::string(strsignal(signal)) + "; ";
    SCOPED_TRACE(names);
    const pid_t pid = start({"--window"});
    const unsigned long window = waitForWindow(GetParam() + std::string(GetParam()).rfind('/') + 1);
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(waitForFrames(watchFrames(window), 2));
    for (int signal : signals) kill(pid, signal);
    EXPECT_EQ(waitForEnd(pid), 0) << readTextFile(logName());
    ASSERT_TRUE(waitForWindowGone(window));
  }
}

// Refused command lines end with status 255 (-1) before any window exists,
// saying what was wrong; configure requests show nothing and end with 0.
TEST_P(SaverProgram, CommandLinesThatOpenNoWindow) {
  struct Case {
    std::vector<std::string> arguments;
    std::vector<std::string> environment;
    int status;
    const char* message;
  };
  const Case cases[] = {
      {{"x"}, {}, 255, "'x' is not a screen-saver mode"},
      {{"p", "123"}, {}, 255, "is not a window on this display"},
      {{"p"}, {}, 255, "preview needs a window id"},
      {{"/a", "123"}, {}, 255, "passwords"},
      {{"p", "12ab"}, {}, 255, "'12ab' is not a window id"},
      {{"--window-id", "0"}, {}, 255, "'0' is not a window id"},
      {{"--root", "--fps"}, {}, 255, "unknown option '--fps'"},
      {{"--root"}, {"XSCREENSAVER_WINDOW=garbage"}, 255, "XSCREENSAVER_WINDOW=garbage is not a window id"},
      {{"c"}, {}, 0, ""},
      {{"/c:1234"}, {}, 0, ""},
      {{}, {}, 0, ""},
  };
  const int windowsBefore = countTopLevelWindows();
  for (const Case& each : cases) {
    std::string line;
    for (const std::string& argument : each.arguments) line += argument + " ";
    SCOPED_TRACE("arguments: " + line);
    EXPECT_EQ(waitForEnd(start(each.arguments, each.environment)), each.status);
    EXPECT_NE(readTextFile(logName()).find(each.message), std::string::npos) << readTextFile(logName());
  }
  EXPECT_EQ(countTopLevelWindows(), windowsBefore);
}

// How far the Sun reaches from the middle of a picture along the middle row
// and column: both scenes put their warm Sun there, a round one while the
// picture keeps its aspect. Nothing at the middle: nothing drawn there.
bool isWarm(const Pixel& pixel) { return pixel.r >= 120 && pixel.r >= pixel.b + 60; }

bool sunIsRoundAndInTheMiddle(const Screenshot& shot) {
  if (shot.width < 3 || shot.height < 3) return false;
  const int x = shot.width / 2;
  const int y = shot.height / 2;
  auto reach = [&](int dx, int dy) {
    int steps = 0;
    for (int px = x, py = y; px >= 0 && py >= 0 && px < shot.width && py < shot.height && isWarm(shot.at(px, py));
         px += dx, py += dy)
      ++steps;
    return steps;
  };
  const int left = reach(-1, 0), right = reach(1, 0), up = reach(0, -1), down = reach(0, 1);
  const int across = left + right, tall = up + down;
  return left > 3 && up > 3 && std::abs(left - right) <= 3 && std::abs(up - down) <= 3 &&
         std::abs(across - tall) <= std::max(3, tall / 16);
}

// The window a saver draws in grows and changes shape (a settings preview
// with its dialog, xscreensaver's window on a monitor change): the picture
// fills it, with the Sun round in its middle, and the saver's own window
// inside takes the new size.
TEST_P(SaverProgram, FollowsItsWindowWhenItChangesSize) {
  const unsigned long host = createHostWindow(300, 200);
  const pid_t pid = start({"--window-id", hexId(host)});
  EXPECT_TRUE(waitUntil([&] { return sunIsRoundAndInTheMiddle(takeScreenshot(host)); })) << "at 300 x 200";
  const std::pair<int, int> sizes[] = {{500, 700}, {900, 300}};
  for (const auto& [width, height] : sizes) {
    SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
    resizeWindow(host, width, height);
    Screenshot shot;
    const bool filled = waitUntil([&] {
      shot = takeScreenshot(host);
      return sunIsRoundAndInTheMiddle(shot);
    });
    if (!filled) writePpm(shot, logName() + "_" + std::to_string(width) + ".ppm");
    EXPECT_TRUE(filled) << "the picture did not follow the window";
    const XWindowInfo inner = windowInfo(findWindowInside(host, "Preview"));
    EXPECT_EQ(inner.width, width);
    EXPECT_EQ(inner.height, height);
  }
  destroyHostWindow(host);
  EXPECT_EQ(waitForEnd(pid), 0);
}

// The full-screen window and a saver drawing on the root follow the screen
// when its size changes (a monitor plugged in, a mode switched).
TEST_P(SaverProgram, FullScreenAndRootFollowTheScreenSize) {
  stopXServer();
  ASSERT_TRUE(startXServer("1280x1024x24", true));
  struct Case {
    const char* argument;
    const char* windowName;
  };
  for (const Case& each : {Case{"s", "Screen Saver"}, Case{"--root", "Preview"}}) {
    SCOPED_TRACE(each.argument);
    warpPointer(100, 100);  // inside the smaller screen: a switch does not move it
    const pid_t pid = start({each.argument});
    const unsigned long window = waitForWindow(each.windowName);
    ASSERT_NE(window, 0u);
    EXPECT_TRUE(waitUntil([&] { return sunIsRoundAndInTheMiddle(takeScreenshot(window)); }));
    for (const auto& [mode, width, height] :
         {std::tuple<const char*, int, int>{"640x480_60", 640, 480}, {"1280x1024", 1280, 1024}}) {
      SCOPED_TRACE(mode);
      ASSERT_TRUE(switchScreenMode(mode));
      EXPECT_TRUE(waitUntil([&, width = width, height = height] {
        const XWindowInfo info = windowInfo(window);
        return info.width == width && info.height == height && sunIsRoundAndInTheMiddle(takeScreenshot(window));
      })) << "the saver did not follow the screen";
    }
    EXPECT_FALSE(hasEnded(pid));
    kill(pid, SIGTERM);
    EXPECT_EQ(waitForEnd(pid), 0);
  }
}

// While the window a saver draws in cannot be seen, the saver draws nothing
// and all but sleeps; once it shows again, frames come again.
TEST_P(SaverProgram, DrawsNothingWhileItsWindowCannotBeSeen) {
  struct Case {
    const char* name;
    void (*hide)(unsigned long dialog, unsigned long pane, unsigned long* cover);
    void (*show)(unsigned long dialog, unsigned long pane, unsigned long cover);
  };
  const Case cases[] = {
      {"its window unmapped", [](unsigned long, unsigned long pane, unsigned long*) { unmapWindow(pane); },
       [](unsigned long, unsigned long pane, unsigned long) { mapWindow(pane); }},
      {"the window around it unmapped", [](unsigned long dialog, unsigned long, unsigned long*) { unmapWindow(dialog); },
       [](unsigned long dialog, unsigned long, unsigned long) { mapWindow(dialog); }},
      {"covered by another window",
       [](unsigned long, unsigned long, unsigned long* cover) { *cover = createHostWindow(600, 500); },
       [](unsigned long, unsigned long, unsigned long cover) { destroyHostWindow(cover); }},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.name);
    // A settings dialog with a preview pane in it.
    const unsigned long dialog = createHostWindow(400, 300);
    const unsigned long pane = createHostWindow(320, 240, dialog);
    const pid_t pid = start({"--window-id", hexId(pane)});
    const FrameWatch frames = watchFrames(pane);
    ASSERT_TRUE(waitForFrames(frames, 2));
    unsigned long cover = 0;
    each.hide(dialog, pane, &cover);
    // Within a second or so of being hidden the saver goes quiet: at most a
    // few hundredths of a second of processor time in a second.
    long ticks = 0;
    EXPECT_TRUE(waitUntil([&] { return (ticks = cpuTicksOver(pid, 1000)) >= 0 && ticks <= 3; }))
        << "still busy while hidden: " << ticks << " ticks a second";
    each.show(dialog, pane, cover);
    EXPECT_TRUE(waitForFrames(frames, 3)) << "no frames once shown again";
    destroyHostWindow(dialog);
    EXPECT_EQ(waitForEnd(pid), 0);
  }
}

// A window as large as X allows (32767 x 32767): llvmpipe crashed drawing a
// drawable of 32705 x 32705 or more. The saver never makes its GL window
// larger than the GL can take, draws on at the size it may, and draws the
// whole window again once it is back to a usual size. Its own window is
// grown as any client may grow it (xdotool windowsize does the same).
TEST_P(SaverProgram, DrawsOnWhenItsWindowGrowsPastWhatTheGlTakes) {
  for (const bool own : {false, true}) {
    SCOPED_TRACE(own ? "--window, its own window grown" : "--window-id, the host window grown");
    const unsigned long host = own ? 0 : createHostWindow(320, 240);
    const pid_t pid = own ? start({"--window"}) : start({"--window-id", hexId(host)});
    const std::string name = std::string(GetParam()).substr(std::string(GetParam()).rfind('/') + 1);
    const unsigned long window = own ? waitForWindow(name) : host;
    ASSERT_NE(window, 0u);
    const FrameWatch frames = watchFrames(window);
    ASSERT_TRUE(waitForFrames(frames, 2)) << readTextFile(logName());
    resizeWindow(window, 32767, 32767);
    if (!own) {
      // The saver's own window inside follows, as far as the GL goes.
      EXPECT_TRUE(waitUntil([&] {
        const XWindowInfo inner = windowInfo(findWindowInside(host, "Preview"));
        return inner.width > 320 && inner.width <= 16384 && inner.height <= 16384 &&
               static_cast<long long>(inner.width) * inner.height <= (1LL << 26);
      })) << "its window: " << windowInfo(findWindowInside(host, "Preview")).width << " x "
          << windowInfo(findWindowInside(host, "Preview")).height;
    }
    EXPECT_TRUE(waitForFrames(frames, 2)) << "no frames at 32767 x 32767";
    ASSERT_FALSE(hasEnded(pid)) << readTextFile(logName());
    resizeWindow(window, 500, 400);
    EXPECT_TRUE(waitUntil([&] { return sunIsRoundAndInTheMiddle(takeScreenshot(window)); }))
        << "the picture did not come back at 500 x 400";
    kill(pid, SIGTERM);
    EXPECT_EQ(waitForEnd(pid), 0) << readTextFile(logName());
    if (host != 0) destroyHostWindow(host);
  }
}

// --root with no $XSCREENSAVER_WINDOW draws into the virtual root a window
// manager names in __SWM_VROOT (a window id, format 32). Any client may set
// that property, in any format: one that is no window id is ignored, as if
// absent, and the saver draws on the root.
TEST_P(SaverProgram, RootTakesOnlyAVirtualRootPropertyThatNamesAWindow) {
  int screenWidth = 0;
  int screenHeight = 0;
  screenSize(&screenWidth, &screenHeight);
  for (int format : {8, 16, 32}) {
    SCOPED_TRACE("format " + std::to_string(format));
    const unsigned long desktop = createHostWindow(400, 300);
    const unsigned long holder = createHostWindow(10, 10);
    setVirtualRootProperty(holder, desktop, format);
    const pid_t pid = start({"--root"}, {"XSCREENSAVER_WINDOW="});
    unsigned long window = 0;
    waitUntil([&] { return hasEnded(pid) || (window = findMappedWindow("Preview")) != 0; });
    ASSERT_NE(window, 0u) << readTextFile(logName());
    const XWindowInfo info = windowInfo(window);
    if (format == 32) {
      EXPECT_EQ(findWindowInside(desktop, "Preview"), window) << "not drawn in the virtual root";
    } else {
      EXPECT_EQ(info.width, screenWidth) << "not drawn on the root";
      EXPECT_EQ(info.height, screenHeight);
    }
    kill(pid, SIGTERM);
    EXPECT_EQ(waitForEnd(pid), 0) << readTextFile(logName());
    destroyHostWindow(holder);
    destroyHostWindow(desktop);
  }
}

TEST(SaverProgramWithoutDisplay, SaysSoAndFails) {
  const pid_t pid = startProgram(PLANET_SAVER_PATH, {"s"}, {"DISPLAY="}, "saver_without_display.log");
  EXPECT_EQ(waitForExit(pid), 1);
  const std::string said = readTextFile("saver_without_display.log");
  EXPECT_NE(said.find("planet-saver: cannot open the X display"), std::string::npos) << said;
  EXPECT_NE(said.find("DISPLAY"), std::string::npos) << said;
}

INSTANTIATE_TEST_SUITE_P(EverySaver, SaverProgram, testing::Values(PLANET_SAVER_PATH, ORRERY_SAVER_PATH),
                         [](const testing::TestParamInfo<const char*>& info) {
                           const std::string path = info.param;
                           std::string name = path.substr(path.rfind('/') + 1);
                           for (char& c : name) c = c == '-' ? '_' : c;
                           return name;
                         });

}  // namespace
