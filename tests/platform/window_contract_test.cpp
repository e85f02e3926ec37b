// SPDX-License-Identifier: MIT
// The window services of platform/window.h as every backend must give them:
// built once against the scripted platform and once against the real SDL
// backend (in a private X server), so the two cannot drift apart.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display_mode.h"
#include "platform/window.h"
#ifdef CONTRACT_ON_SDL
#include "tests/support/x_session.h"
#else
#include "platform/fake/fake_platform.h"
#endif

namespace {

struct Seen {
  WindowHandle window;
  uint32_t message;
  uintptr_t wParam;
  intptr_t lParam;
};

std::vector<Seen> seen;
intptr_t createAnswer = 0;       // what the procedure answers to WM_CREATE
bool swallowSyscommands = false;  // answer WM_SYSCOMMAND without the default handling
void* createParamsSeen = nullptr;

intptr_t recordingProc(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  seen.push_back(Seen{window, message, wParam, lParam});
  if (message == WM_CREATE) {
    createParamsSeen = reinterpret_cast<const CreateStruct*>(lParam)->createParams;
    return createAnswer;
  }
  if (message == WM_SYSCOMMAND && swallowSyscommands) return 0;
  if (message == WM_USER) return static_cast<intptr_t>(wParam) * 2;
  return defWindowProc(window, message, wParam, lParam);
}

std::vector<uint32_t> messagesOf(WindowHandle window) {
  std::vector<uint32_t> messages;
  for (const Seen& each : seen) {
    if (each.window == window) messages.push_back(each.message);
  }
  return messages;
}

const WindowClass contractClass = {recordingProc, "Contract"};

class WindowContract : public testing::Test {
 protected:
  void SetUp() override {
#ifdef CONTRACT_ON_SDL
    ASSERT_TRUE(startXServer("1280x1024x24", true));
    ASSERT_EQ(startPlatform("window-contract"), 1);
#else
    resetFakePlatform();
#endif
    seen.clear();
    createAnswer = 0;
    swallowSyscommands = false;
    ASSERT_EQ(registerWindowClass(&contractClass), 1);
  }
  void TearDown() override {
    unregisterWindowClass("Contract");
#ifdef CONTRACT_ON_SDL
    stopPlatform();
#endif
  }
  WindowHandle create(int width = 320, int height = 200, void* params = nullptr) {
    return createWindow(0, "Contract", "contract", WS_OVERLAPPEDWINDOW, 10, 20, width, height, params);
  }
};

TEST_F(WindowContract, ClassesAreRegisteredOnceByName) {
  EXPECT_EQ(registerWindowClass(&contractClass), 0) << "the same name twice";
  const WindowClass noProcedure = {nullptr, "NoProcedure"};
  EXPECT_EQ(registerWindowClass(&noProcedure), 0);
  EXPECT_EQ(registerWindowClass(nullptr), 0);
  EXPECT_EQ(createWindow(0, "Unknown", "x", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr), nullptr);
  EXPECT_EQ(unregisterWindowClass("Unknown"), 0);
  EXPECT_EQ(unregisterWindowClass("Contract"), 1);
  EXPECT_EQ(create(), nullptr) << "a window of a class no longer registered";
  EXPECT_EQ(registerWindowClass(&contractClass), 1);
}

// WM_CREATE with the creation parameter, then WM_SIZE with the client size;
// a zero size or a procedure that answers WM_CREATE with -1 makes no window.
TEST_F(WindowContract, CreationSendsCreateThenSizeOrIsRefused) {
  int parameter = 7;
  WindowHandle window = create(320, 200, &parameter);
  ASSERT_NE(window, nullptr);
  ASSERT_EQ(messagesOf(window), (std::vector<uint32_t>{WM_CREATE, WM_SIZE}));
  EXPECT_EQ(createParamsSeen, &parameter);
  EXPECT_EQ(seen[1].wParam, SIZE_RESTORED);
  EXPECT_EQ(lowWord(seen[1].lParam), 320);
  EXPECT_EQ(highWord(seen[1].lParam), 200);
  WindowRect client = {};
  ASSERT_EQ(getClientRect(window, &client), 1);
  EXPECT_EQ(client.right - client.left, 320);
  EXPECT_EQ(client.bottom - client.top, 200);
  EXPECT_EQ(destroyWindow(window), 1);

  EXPECT_EQ(create(0, 200), nullptr);
  EXPECT_EQ(create(320, 0), nullptr);

  createAnswer = -1;
  seen.clear();
  for (int attempt = 0; attempt < 8; ++attempt) EXPECT_EQ(create(), nullptr) << "WM_CREATE answered -1";
  ASSERT_FALSE(seen.empty());
  // Refused windows leave nothing behind: windows can still be made.
  createAnswer = 0;
  WindowHandle after = create();
  EXPECT_NE(after, nullptr);
  destroyWindow(after);
}

// Showing a window sends its size again and asks whether the desktop may
// start its screen saver; a procedure that swallows the question refuses.
TEST_F(WindowContract, ShowingAsksAboutTheScreenSaver) {
  for (bool swallow : {false, true}) {
    swallowSyscommands = swallow;
    WindowHandle window = create();
    ASSERT_NE(window, nullptr);
    seen.clear();
    ASSERT_EQ(showWindow(window), 1);
    std::vector<uintptr_t> commands;
    for (const Seen& each : seen) {
      if (each.message == WM_SYSCOMMAND) commands.push_back(each.wParam);
    }
    EXPECT_EQ(messagesOf(window).front(), WM_SIZE);
    EXPECT_EQ(commands, (std::vector<uintptr_t>{SC_SCREENSAVE, SC_MONITORPOWER}));
#ifndef CONTRACT_ON_SDL
    EXPECT_EQ(fakeScreenSaverRefused(), swallow);
#endif
    destroyWindow(window);
  }
}

// Posted messages are taken in order, filtered by window; a window's queued
// messages go with it, and nothing can be posted to it afterwards.
TEST_F(WindowContract, PostedMessagesArePerWindowAndGoWithTheirWindow) {
  WindowHandle first = create();
  WindowHandle second = create();
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  Message message = {};
  EXPECT_EQ(peekMessage(&message, first), 0) << "an empty queue";
  ASSERT_EQ(postMessage(first, WM_USER, 1, 0), 1);
  ASSERT_EQ(postMessage(second, WM_USER, 2, 0), 1);
  ASSERT_EQ(postMessage(first, WM_USER, 3, 0), 1);
  ASSERT_EQ(peekMessage(&message, second), 1);
  EXPECT_EQ(message.wParam, 2u);
  ASSERT_EQ(peekMessage(&message, first), 1);
  EXPECT_EQ(message.wParam, 1u);
  EXPECT_EQ(dispatchMessage(&message), 2) << "dispatch returns the procedure's answer";
  ASSERT_EQ(postMessage(first, WM_USER, 4, 0), 1);
  seen.clear();
  EXPECT_EQ(destroyWindow(first), 1);
  EXPECT_EQ(messagesOf(first), (std::vector<uint32_t>{WM_DESTROY}));
  EXPECT_EQ(peekMessage(&message, first), 0) << "a destroyed window's messages stay queued";
  EXPECT_EQ(postMessage(first, WM_USER, 5, 0), 0);
  EXPECT_EQ(dispatchMessage(&message), 0);
  EXPECT_EQ(destroyWindow(first), 0);
  EXPECT_EQ(getWindowUserData(first), nullptr);
  destroyWindow(second);
}

// The close box's system command closes the window through WM_CLOSE.
TEST_F(WindowContract, DefaultHandlingClosesAndDestroys) {
  WindowHandle window = create();
  ASSERT_NE(window, nullptr);
  int data = 3;
  setWindowUserData(window, &data);
  EXPECT_EQ(getWindowUserData(window), &data);
  seen.clear();
  defWindowProc(window, WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_EQ(messagesOf(window), (std::vector<uint32_t>{WM_CLOSE, WM_DESTROY}));
  EXPECT_EQ(getWindowUserData(window), nullptr);
}

// Only a temporary full-screen switch of a size is offered; a malformed
// request fails the same way on every backend, a size the display lacks
// is a bad mode, and going back always succeeds.
TEST_F(WindowContract, DisplayModeRequests) {
  const DisplayMode vga = {DM_PELSWIDTH | DM_PELSHEIGHT | DM_BITSPERPEL, 16, 640, 480};
  const DisplayMode noSize = {DM_BITSPERPEL, 16, 640, 480};
  const DisplayMode zero = {DM_PELSWIDTH | DM_PELSHEIGHT, 16, 0, 0};
  EXPECT_EQ(changeDisplaySettings(&vga, 0), DISP_CHANGE_FAILED) << "not a temporary switch";
  EXPECT_EQ(changeDisplaySettings(&noSize, CDS_FULLSCREEN), DISP_CHANGE_FAILED);
  EXPECT_EQ(changeDisplaySettings(&zero, CDS_FULLSCREEN), DISP_CHANGE_FAILED);
  EXPECT_EQ(changeDisplaySettings(&vga, CDS_FULLSCREEN), DISP_CHANGE_SUCCESSFUL);
  EXPECT_EQ(changeDisplaySettings(nullptr, 0), DISP_CHANGE_SUCCESSFUL);
  const DisplayMode odd = {DM_PELSWIDTH | DM_PELSHEIGHT, 16, 641, 479};
#ifndef CONTRACT_ON_SDL
  setFakeDisplayHasMode(false);
#endif
  EXPECT_EQ(changeDisplaySettings(&odd, CDS_FULLSCREEN), DISP_CHANGE_BADMODE);
}

TEST_F(WindowContract, TheCursorIsACounter) {
  EXPECT_EQ(showCursor(0), -1);
  EXPECT_EQ(showCursor(0), -2);
  EXPECT_EQ(showCursor(1), -1);
  EXPECT_EQ(showCursor(1), 0);
}

}  // namespace
