// SPDX-License-Identifier: MIT
// The real programs under the faults a desktop throws at them: no display,
// an X server without GLX, the server dying, the saver's window destroyed,
// signals during set-up, a stop and continue, and (in builds whose clock
// starts near its wrap) a wrap of the millisecond clock. Each ends with a
// message on stderr and a defined exit, never a crash or a hang.
#include <dirent.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <time.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/x_session.h"

namespace {

const std::string viewer = PLANET_VIEWER_PATH;
const std::string planetSaver = PLANET_SAVER_PATH;
const std::string orrerySaver = ORRERY_SAVER_PATH;

std::string baseName(const std::string& path) { return path.substr(path.rfind('/') + 1); }

std::string hexId(unsigned long window) {
  char text[32];
  std::snprintf(text, sizeof(text), "0x%lx", window);
  return text;
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Time passing as part of a fault: how long after a start it strikes, or how
// long it lasts. Never a wait for something to happen.
void passTime(int milliseconds) {
  const timespec interval = {milliseconds / 1000, (milliseconds % 1000) * 1000000L};
  nanosleep(&interval, nullptr);
}

// A program that ticks goes to sleep between ticks: waits until it has done
// so `passes` more times (or ended), however long its ticks take.
bool runsOnFor(pid_t pid, long passes) {
  const long before = countVoluntaryWaits(pid);
  waitUntil([&] { return hasEnded(pid) || countVoluntaryWaits(pid) >= before + passes; });
  return before >= 0 && !hasEnded(pid);
}

long long millisecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
}

// A log file per test in the test's working folder, kept for a look after a failure.
std::string logFor(const std::string& what) {
  std::string name = testing::UnitTest::GetInstance()->current_test_info()->name() + std::string("_") + what;
  for (char& c : name) c = (c == '/' || c == ' ') ? '_' : c;
  return name + ".log";
}

class ProgramFaults : public testing::Test {
 protected:
  pid_t start(const std::string& path, const std::vector<std::string>& arguments, const std::string& log) {
    return startProgram(path, arguments, {}, log);
  }
  // Starts the viewer and answers its question with No: a 640 x 480 window.
  pid_t startViewerWindowed(const std::string& log, unsigned long* window) {
    const pid_t pid = start(viewer, {}, log);
    const unsigned long box = waitForWindow("Start FullScreen?");
    EXPECT_NE(box, 0u) << "no start-up question";
    if (box != 0) typeKey(box, "Escape");
    *window = box != 0 ? waitForWindow("Orrelia") : 0;
    return pid;
  }
  // Any of the three programs in a window of its own: the viewer answered
  // No, a saver with --window.
  pid_t startInAWindow(const std::string& path, const std::string& log, unsigned long* window) {
    if (path == viewer) return startViewerWindowed(log, window);
    const pid_t pid = start(path, {"--window"}, log);
    *window = waitForWindow(baseName(path));
    return pid;
  }
  // Any of the three in a window of its own, and two frames of it seen: it
  // runs its loop. False when it showed no window or drew nothing.
  // A program drawing in a window of its own: its process, its window and
  // the frames it draws there.
  struct Drawing {
    pid_t pid = 0;
    unsigned long window = 0;
    FrameWatch frames = {};
  };
  // Starts a private X server and the program in a window of its own there,
  // and waits for its first frames.
  bool startDrawingOnANewServer(const std::string& path, const std::string& log, Drawing* drawing) {
    if (!startXServer()) return false;
    drawing->pid = startInAWindow(path, log, &drawing->window);
    if (drawing->window == 0) return false;
    drawing->frames = watchFrames(drawing->window);
    return waitForFrames(drawing->frames, 2);
  }
  // A fault for every program in turn, each drawing on a server of its own,
  // which is stopped after it; the first fatal failure ends the round.
  using Fault = std::function<void(const std::string& path, const std::string& log, const Drawing& drawing)>;
  void faultEveryProgramDrawing(const Fault& fault) {
    for (const std::string& path : {viewer, planetSaver, orrerySaver}) {
      SCOPED_TRACE(baseName(path));
      const std::string log = logFor(baseName(path));
      Drawing drawing;
      ASSERT_TRUE(startDrawingOnANewServer(path, log, &drawing)) << readTextFile(log);
      fault(path, log, drawing);
      if (HasFatalFailure()) return;
      stopXServer();
    }
  }
  // Ends a program the way its user would: Esc for the viewer (held until
  // it ends, as it reads its keys once a frame), SIGTERM for a saver.
  int endProgram(const std::string& path, pid_t pid, unsigned long window) {
    if (path == viewer) {
      holdKeyUntil(window, "Escape", [&] { return hasEnded(pid); });
    } else {
      kill(pid, SIGTERM);
    }
    return waitForExit(pid);
  }
};

class SaverFaults : public ProgramFaults, public testing::WithParamInterface<const char*> {
 protected:
  std::string saver() const { return GetParam(); }
  std::string name() const { return baseName(GetParam()); }
};

TEST(FaultsWithoutADisplay, EveryProgramSaysSoAndEndsWithOne) {
  struct Case {
    std::string path;
    std::vector<std::string> arguments;
  };
  const Case cases[] = {
      {viewer, {}},
      {planetSaver, {"s"}},
      {planetSaver, {"--root"}},
      {orrerySaver, {"--window"}},
      {orrerySaver, {"p", "0x400001"}},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(baseName(each.path) + (each.arguments.empty() ? "" : " " + each.arguments[0]));
    const std::string log = logFor(baseName(each.path));
    const pid_t pid = startProgram(each.path, each.arguments, {"DISPLAY=", "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER="}, log);
    EXPECT_EQ(waitForExit(pid), 1);
    EXPECT_TRUE(contains(readTextFile(log), "display")) << readTextFile(log);
  }
}

// SDL cannot make a GL window: the viewer's build fails, it shows its error
// box and ends with 0 once the box is answered.
TEST_F(ProgramFaults, WithoutGlxTheViewerShowsItsErrorAndEndsWithZero) {
  ASSERT_TRUE(startXServer("1280x1024x24", false, {"-extension", "GLX"}));
  const std::string log = logFor("viewer");
  const pid_t pid = start(viewer, {}, log);
  const unsigned long box = waitForWindow("Start FullScreen?");
  ASSERT_NE(box, 0u);
  typeKey(box, "Escape");
  const unsigned long error = waitForWindow("Error");
  ASSERT_NE(error, 0u) << readTextFile(log);
  EXPECT_EQ(findMappedWindow("Orrelia"), 0u);
  typeKey(error, "Return");
  EXPECT_EQ(waitForExit(pid), 0);
  EXPECT_TRUE(contains(readTextFile(log), "cannot create a GL window")) << readTextFile(log);
}

// A saver makes no context, draws nothing, and still runs and ends as usual:
// by signal in its own window, with its host window otherwise. Its loop goes
// on ticking (seen as the waits between ticks) before either ending.
TEST_P(SaverFaults, WithoutGlxRunsDrawingNothingAndEndsAsUsual) {
  ASSERT_TRUE(startXServer("1280x1024x24", false, {"-extension", "GLX"}));
  const std::string ownLog = logFor("own");
  const pid_t own = start(saver(), {"--window"}, ownLog);
  EXPECT_NE(waitForWindow(name()), 0u) << readTextFile(ownLog);
  ASSERT_TRUE(runsOnFor(own, 40)) << readTextFile(ownLog);
  kill(own, SIGTERM);
  EXPECT_EQ(waitForExit(own), 0);
  EXPECT_TRUE(contains(readTextFile(ownLog), "no GLX")) << readTextFile(ownLog);

  const unsigned long host = createHostWindow(320, 240);
  const std::string hostedLog = logFor("hosted");
  const pid_t hosted = start(saver(), {"--window-id", hexId(host)}, hostedLog);
  EXPECT_NE(waitForWindow("Preview"), 0u) << readTextFile(hostedLog);
  ASSERT_TRUE(runsOnFor(hosted, 40)) << readTextFile(hostedLog);
  destroyHostWindow(host);
  EXPECT_EQ(waitForExit(hosted), 0) << readTextFile(hostedLog);
}

// The server goes away under a running program: a message and status 1,
// at once. A write to the gone server raises SIGPIPE, which must not end the
// program before it can say so: whether the server goes while the program
// reads or writes is chance, so SIGPIPE is also sent outright, and the
// program must draw on.
TEST_F(ProgramFaults, TheXServerDyingEndsEveryProgramWithAMessage) {
  faultEveryProgramDrawing([&](const std::string& path, const std::string& log, const Drawing& drawing) {
    kill(drawing.pid, SIGPIPE);
    ASSERT_TRUE(waitForFrames(drawing.frames, 3) && !hasEnded(drawing.pid))
        << "SIGPIPE ended it: " << readTextFile(log);
    killXServer();
    EXPECT_EQ(waitForExit(drawing.pid), 1);
    const std::string output = readTextFile(log);
    const size_t first = output.find("lost the connection to the X display");
    EXPECT_NE(first, std::string::npos) << output;
    if (path == viewer) {
      EXPECT_EQ(output.find("lost the connection", first + 1), std::string::npos) << "said twice: " << output;
    }
  });
}

// The server goes away while the viewer asks its question (SDL's box runs in
// a process of its own, with a connection of its own): one message, status 1.
TEST_F(ProgramFaults, TheXServerDyingAtTheQuestionEndsTheViewerWithOneMessage) {
  ASSERT_TRUE(startXServer());
  const std::string log = logFor("viewer");
  const pid_t pid = start(viewer, {}, log);
  ASSERT_NE(waitForWindow("Start FullScreen?"), 0u);
  killXServer();
  EXPECT_EQ(waitForExit(pid), 1);
  const std::string output = readTextFile(log);
  const size_t first = output.find("lost the connection to the X display");
  EXPECT_NE(first, std::string::npos) << output;
  EXPECT_EQ(output.find("lost the connection", first + 1), std::string::npos) << "said twice: " << output;
  EXPECT_TRUE(waitUntil([&] { return groupHasEnded(pid); })) << "a box process stayed";
}

// The window a saver draws in is destroyed at any moment of its life, from
// before the saver has looked at it to long after. The saver ends: 0 when it
// saw its window go, 255 when the id was no window by the time it looked,
// 1 when the window went between that look and making its own inside it.
TEST_P(SaverFaults, TheTargetWindowDestroyedAtAnyMomentEndsTheSaver) {
  ASSERT_TRUE(startXServer());
  for (int delay : {0, 30, 80, 150, 300, 600, 1500}) {
    SCOPED_TRACE("destroyed after " + std::to_string(delay) + " ms");
    const unsigned long host = createHostWindow(320, 240);
    const std::string log = logFor(std::to_string(delay));
    const pid_t pid = start(saver(), {"--window-id", hexId(host)}, log);
    passTime(delay);
    destroyHostWindow(host);
    const int status = waitForExit(pid);
    const std::string output = readTextFile(log);
    if (status == 255) {
      EXPECT_TRUE(contains(output, "is not a window")) << output;
    } else if (status == 1) {
      EXPECT_TRUE(contains(output, "cannot create the saver window")) << output;
    } else {
      EXPECT_EQ(status, 0) << output;
    }
  }
}

// SIGTERM while a saver sets up: kept, and the saver ends through its
// teardown with 0 as soon as its loop starts. Only a signal that comes before
// the program has started at all ends it the default way.
TEST_P(SaverFaults, SigtermDuringSetUpEndsItCleanly) {
  ASSERT_TRUE(startXServer());
  const int windowsBefore = countTopLevelWindows();
  for (int delay : {0, 5, 15, 30, 60, 100, 200, 400}) {
    SCOPED_TRACE("SIGTERM after " + std::to_string(delay) + " ms");
    const std::string log = logFor(std::to_string(delay));
    const pid_t pid = start(saver(), {"--window"}, log);
    passTime(delay);
    kill(pid, SIGTERM);
    const int status = waitForExit(pid);
    EXPECT_TRUE(status == 0 || status == 128 + SIGTERM) << "status " << status << "\n" << readTextFile(log);
    // The server takes a gone client's windows away when it sees it go.
    EXPECT_TRUE(waitUntil([&] { return countTopLevelWindows() == windowsBefore; })) << "a window stayed";
  }
}

// The viewer's start-up question is a box from another process. SIGTERM,
// SIGINT and SIGHUP take it down and the viewer ends with 0 instead of
// waiting for an answer; the question is not asked again (with zenity
// installed, SDL would ask through it once its own box is gone), and no
// process of the viewer's is left. SIGKILL ends the viewer alone, and the
// kernel ends the box after it.
TEST_F(ProgramFaults, SignalsWhileTheViewerAsksEndItAndLeaveNoBox) {
  ASSERT_TRUE(startXServer());
  for (int signal : {SIGTERM, SIGINT, SIGHUP, SIGKILL}) {
    SCOPED_TRACE("signal " + std::to_string(signal));
    const std::string log = logFor(std::to_string(signal));
    const pid_t pid = start(viewer, {}, log);
    const unsigned long box = waitForWindow("Start FullScreen?");
    ASSERT_NE(box, 0u);
    kill(pid, signal);
    EXPECT_EQ(waitForExit(pid), signal == SIGKILL ? 128 + SIGKILL : 0) << readTextFile(log);
    EXPECT_TRUE(waitForWindowGone(box)) << "the question stayed on screen";
    EXPECT_TRUE(waitUntil([&] { return groupHasEnded(pid); })) << "a box process stayed";
    EXPECT_EQ(findMappedWindow("Start FullScreen?"), 0u) << "asked again";
  }
}

// Another client takes the question away (xdotool windowkill cuts the
// connection of the box's process): that answers it, as closing it does,
// with No. It was asked a second time, through zenity.
TEST_F(ProgramFaults, TheQuestionTakenAwayByAnotherClientCountsAsNo) {
  ASSERT_TRUE(startXServer());
  const std::string log = logFor("viewer");
  const pid_t pid = start(viewer, {}, log);
  const unsigned long box = waitForWindow("Start FullScreen?");
  ASSERT_NE(box, 0u);
  killClientOf(box);
  ASSERT_TRUE(waitForWindowGone(box));
  unsigned long window = 0;
  unsigned long askedAgain = 0;
  EXPECT_TRUE(waitUntil([&] {
    window = findMappedWindow("Orrelia");
    askedAgain = findMappedWindow("Start FullScreen?");
    return window != 0 || askedAgain != 0 || hasEnded(pid);
  })) << readTextFile(log);
  EXPECT_EQ(askedAgain, 0u) << "asked again";
  ASSERT_NE(window, 0u) << readTextFile(log);
  EXPECT_EQ(windowInfo(window).width, 640) << "not the window No asks for";
  EXPECT_EQ(endProgram(viewer, pid, window), 0) << readTextFile(log);
}

// Bus processes (dbus-launch, dbus-daemon) that serve this test's display.
std::vector<pid_t> busProcessesOfThisDisplay() {
  std::vector<pid_t> found;
  const std::string display = std::string("DISPLAY=") + (std::getenv("DISPLAY") != nullptr ? std::getenv("DISPLAY") : "");
  DIR* processes = opendir("/proc");
  while (const dirent* entry = processes != nullptr ? readdir(processes) : nullptr) {
    const pid_t pid = std::atoi(entry->d_name);
    if (pid <= 0) continue;
    const std::string command = readTextFile("/proc/" + std::to_string(pid) + "/cmdline");
    if (command.find("dbus-launch") == std::string::npos && command.find("dbus-daemon") == std::string::npos) continue;
    const std::string environment = readTextFile("/proc/" + std::to_string(pid) + "/environ");
    if (environment.find(display + '\0') != std::string::npos) found.push_back(pid);
  }
  if (processes != nullptr) closedir(processes);
  return found;
}

// With no session bus (no address and none at $XDG_RUNTIME_DIR/bus) the
// viewer starts none: libdbus, through SDL, started one of its own for the X
// display, which outlived the viewer until the X server ended.
TEST_F(ProgramFaults, WithoutASessionBusTheViewerLeavesNoBusRunning) {
  ASSERT_TRUE(startXServer());
  char runtime[] = "/tmp/orrelia-runtime-XXXXXX";
  ASSERT_NE(mkdtemp(runtime), nullptr);
  const std::string log = logFor("viewer");
  const pid_t pid = startProgram(viewer, {}, {"DBUS_SESSION_BUS_ADDRESS=", std::string("XDG_RUNTIME_DIR=") + runtime}, log);
  const unsigned long box = waitForWindow("Start FullScreen?");
  ASSERT_NE(box, 0u);
  typeKey(box, "Escape");
  const unsigned long window = waitForWindow("Orrelia");
  ASSERT_NE(window, 0u);
  EXPECT_EQ(endProgram(viewer, pid, window), 0);
  EXPECT_TRUE(waitUntil([&] { return groupHasEnded(pid); })) << "a process of the viewer's stayed";
  const std::vector<pid_t> left = busProcessesOfThisDisplay();
  EXPECT_TRUE(left.empty()) << left.size() << " bus processes stayed";
  for (pid_t bus : left) kill(bus, SIGKILL);  // started by this test, through the viewer
  std::error_code ignored;
  std::filesystem::remove_all(runtime, ignored);
}

// SIGTERM at any moment of the start-up, before or while the question is
// up: the viewer ends (with 0 once it has started), never waits for an
// answer, and leaves no box behind.
TEST_F(ProgramFaults, SigtermDuringTheStartEndsTheViewerAndLeavesNoBox) {
  ASSERT_TRUE(startXServer());
  for (int delay : {0, 10, 30, 60, 100, 150, 250, 400}) {
    SCOPED_TRACE("SIGTERM after " + std::to_string(delay) + " ms");
    const std::string log = logFor(std::to_string(delay));
    const pid_t pid = start(viewer, {}, log);
    passTime(delay);
    kill(pid, SIGTERM);
    const int status = waitForExit(pid);
    EXPECT_TRUE(status == 0 || status == 128 + SIGTERM) << "status " << status << "\n" << readTextFile(log);
    EXPECT_TRUE(waitUntil([&] { return groupHasEnded(pid); })) << "a box process stayed";
  }
}

TEST_F(ProgramFaults, SigtermWhileTheViewerBuildsEndsItWithZero) {
  ASSERT_TRUE(startXServer());
  for (int delay : {0, 20, 60, 150, 400}) {
    SCOPED_TRACE("SIGTERM " + std::to_string(delay) + " ms after the answer");
    const std::string log = logFor(std::to_string(delay));
    const pid_t pid = start(viewer, {}, log);
    const unsigned long box = waitForWindow("Start FullScreen?");
    ASSERT_NE(box, 0u);
    typeKey(box, "Escape");
    passTime(delay);
    kill(pid, SIGTERM);
    EXPECT_EQ(waitForExit(pid), 0) << readTextFile(log);
  }
}

// SIGTERM while the X server is stopped (SIGSTOP): a program stuck writing
// to it or waiting for its answer cannot end through its teardown, so it
// ends by the signal, 10 s after it (the viewer waited for the server for
// good). Time passes here only as part of the fault: the server stays
// stopped until the program has ended, or the deadline that only a hang
// reaches has passed.
TEST_F(ProgramFaults, SigtermWhileTheXServerIsStoppedEndsEveryProgram) {
  faultEveryProgramDrawing([&](const std::string&, const std::string& log, const Drawing& drawing) {
    kill(xServerPid(), SIGSTOP);
    kill(drawing.pid, SIGTERM);
    const int status = waitForExit(drawing.pid);
    kill(xServerPid(), SIGCONT);
    EXPECT_TRUE(status == 128 + SIGTERM || status == 0) << "status " << status << "\n" << readTextFile(log);
  });
}

#ifdef ORRELIA_CHECKED_BUILD
// A number of the form "<label>N" in a checked build's report, -1 when absent.
long reported(const std::string& output, const std::string& label) {
  const size_t at = output.find(label);
  return at == std::string::npos ? -1 : std::atol(output.c_str() + at + label.size());
}
#endif

// SIGSTOP, a pause, SIGCONT: the saver goes on drawing and ends as usual.
// planet-saver's clock counts the pause, so its planets jump on by the whole
// pause; the host does not make up the ticks missed meanwhile, so the orrery,
// which steps once per tick, goes on from where it stopped. Checked builds
// report what shows it, whatever the machine's speed: planet-saver's largest
// clock step (at least the pause), and how many frames each saver drew (one
// per tick, ticks at least 5 ms apart, none while stopped).
TEST_P(SaverFaults, StoppedAndContinuedGoesOnAsItsClockSays) {
  const char* configured = std::getenv("ORRELIA_PAUSE_SECONDS");
  const int pauseSeconds = configured != nullptr ? std::atoi(configured) : 3;
  ASSERT_TRUE(startXServer());
  const std::string log = logFor("run");
  const auto started = std::chrono::steady_clock::now();
  const pid_t pid = start(saver(), {"--window"}, log);
  const unsigned long window = waitForWindow(name());
  ASSERT_NE(window, 0u);
  const FrameWatch frames = watchFrames(window);
  ASSERT_TRUE(waitForFrames(frames, 3)) << readTextFile(log);

  kill(pid, SIGSTOP);
  const auto stopped = std::chrono::steady_clock::now();
  passTime(pauseSeconds * 1000);
  kill(pid, SIGCONT);
  const long long paused = millisecondsSince(stopped);
  EXPECT_TRUE(waitForFrames(frames, 3)) << "no frames after the pause";
  kill(pid, SIGTERM);
  const long long ran = millisecondsSince(started);
  EXPECT_EQ(waitForExit(pid), 0);
  const std::string output = readTextFile(log);
  std::printf("%s: ran %lld ms, stopped %lld ms; %s", name().c_str(), ran, paused, output.c_str());
#ifdef ORRELIA_CHECKED_BUILD
  EXPECT_TRUE(contains(output, " 0 GL errors")) << output;
  const long drawn = reported(output, "checked build: ");
  ASSERT_GE(drawn, 0) << output;
  EXPECT_LE(drawn, (ran - paused) / 5 + 20) << "ticks missed while stopped were made up";
  if (saver() == planetSaver) {
    EXPECT_GE(reported(output, "largest clock step "), paused - 50) << output;
  }
#endif
}

#ifdef ORRELIA_CLOCK_NEAR_WRAP
// This build's clock starts 10 s below 2^32 at its first reading: every
// program crosses the wrap ten seconds into its run and must go on moving,
// with no step of the clock anywhere near the 2^32 a wrong subtraction gives.
TEST_F(ProgramFaults, EveryProgramRunsOnAcrossTheClockWrap) {
  ASSERT_TRUE(startXServer());
  for (const std::string& path : {viewer, planetSaver, orrerySaver}) {
    SCOPED_TRACE(baseName(path));
    const std::string log = logFor(baseName(path));
    unsigned long window = 0;
    const pid_t pid = startInAWindow(path, log, &window);
    ASSERT_NE(window, 0u);
    // The first reading came before the window showed; the wrap comes 10 s
    // after it, which only time passing brings.
    passTime(10500);
    const Screenshot afterWrap = takeScreenshot(window);
    EXPECT_TRUE(waitUntil([&] { return countDifferingPixels(afterWrap, takeScreenshot(window), 48) > 0; }))
        << "nothing moves after the wrap";
    EXPECT_EQ(endProgram(path, pid, window), 0);
#ifdef ORRELIA_CHECKED_BUILD
    const std::string output = readTextFile(log);
    EXPECT_TRUE(contains(output, " 0 GL errors")) << output;
    if (path != orrerySaver) {
      const long largestStep = reported(output, "largest clock step ");
      ASSERT_GE(largestStep, 0) << output;
      EXPECT_LT(largestStep, 60000) << output;
      const long now = reported(output, "clock now ");
      ASSERT_GE(now, 0) << output;
      EXPECT_LT(now, 100000) << "the clock did not wrap: " << output;
    }
#endif
  }
}
#endif

INSTANTIATE_TEST_SUITE_P(EverySaver, SaverFaults, testing::Values(PLANET_SAVER_PATH, ORRERY_SAVER_PATH),
                         [](const testing::TestParamInfo<const char*>& info) {
                           std::string name = baseName(info.param);
                           for (char& c : name) c = c == '-' ? '_' : c;
                           return name;
                         });

}  // namespace
