// SPDX-License-Identifier: MIT
// The real screen savers in a private X server: every mode a desktop uses,
// the ways a saver ends, and the command lines it refuses. The same tests run
// for each saver program.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdio>
#include <string>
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
  const XWindowInfo info = windowInfo(window);
  EXPECT_EQ(info.x, 0);
  EXPECT_EQ(info.y, 0);
  EXPECT_EQ(info.width, 1280);
  EXPECT_EQ(info.height, 1024);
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
    std::vector<std::string> arguments;
    bool throughVariable;
  };
  const Case cases[] = {
      {"preview, decimal id", {"/p"}, false},
      {"preview letter l, hex id", {"l"}, false},
      {"xscreensaver --root", {"--root"}, true},
      {"xscreensaver --window-id", {"--window-id"}, false},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.name);
    const unsigned long host = createHostWindow(320, 240);
    std::vector<std::string> arguments = each.arguments;
    std::vector<std::string> environment;
    if (each.throughVariable) {
      environment.push_back("XSCREENSAVER_WINDOW=" + hexId(host));
    } else {
      arguments.push_back(each.arguments[0] == "/p" ? std::to_string(host) : hexId(host));
    }
    const pid_t pid = start(arguments, environment);
    EXPECT_TRUE(waitUntil([&] { return countLitPixels(takeScreenshot(host)) > 200; }))
        << "nothing drawn inside the host window";
    destroyHostWindow(host);
    EXPECT_EQ(waitForEnd(pid), 0);
  }
}

TEST_P(SaverProgram, SigtermEndsItWithStatusZero) {
  const pid_t pid = start({"--window"});
  const unsigned long window = waitForWindow(GetParam() + std::string(GetParam()).rfind('/') + 1);
  ASSERT_NE(window, 0u);
  ASSERT_TRUE(waitForFrames(watchFrames(window), 2));
  kill(pid, SIGTERM);
  EXPECT_EQ(waitForEnd(pid), 0);
}

// Refused command lines end with status 255 (-1) before any window exists;
// configure requests show nothing and end with 0.
TEST_P(SaverProgram, CommandLinesThatOpenNoWindow) {
  struct Case {
    std::vector<std::string> arguments;
    int status;
  };
  const Case cases[] = {
      {{"x"}, 255},     {{"p", "123"}, 255},         {{"p"}, 255},         {{"/a", "123"}, 255},
      {{"p", "12ab"}, 255}, {{"--window-id", "0"}, 255}, {{"c"}, 0},         {{"/c:1234"}, 0},
      {{}, 0},
  };
  const int windowsBefore = countTopLevelWindows();
  for (const Case& each : cases) {
    std::string line;
    for (const std::string& argument : each.arguments) line += argument + " ";
    SCOPED_TRACE("arguments: " + line);
    EXPECT_EQ(waitForEnd(start(each.arguments)), each.status);
  }
  EXPECT_EQ(countTopLevelWindows(), windowsBefore);
}

TEST(SaverProgramWithoutDisplay, SaysSoAndFails) {
  const pid_t pid = startProgram(PLANET_SAVER_PATH, {"s"}, {"DISPLAY="});
  EXPECT_EQ(waitForExit(pid), 1);
}

INSTANTIATE_TEST_SUITE_P(EverySaver, SaverProgram, testing::Values(PLANET_SAVER_PATH, ORRERY_SAVER_PATH),
                         [](const testing::TestParamInfo<const char*>& info) {
                           const std::string path = info.param;
                           std::string name = path.substr(path.rfind('/') + 1);
                           for (char& c : name) c = c == '-' ? '_' : c;
                           return name;
                         });

}  // namespace
