// SPDX-License-Identifier: MIT
#include "tests/support/wayland_session.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <vector>

namespace {

// Shared state of one weston run, set by startWeston and read by the environment and output
// functions; stopWeston resets all of it except socketName, so a second stop finds nothing left to
// do.
pid_t westonPid = 0;
std::string runtimeFolder;
std::string socketName;
std::string xwaylandDisplay;
unsigned long outputWindow = 0;

// The desktop's plain background, as weston.ini sets it.
constexpr Pixel desktopColour = {0x20, 0x40, 0x60};

// Written to weston.ini in the runtime folder; the background value here is the colour that
// countDesktopPixels looks for.
const char westonConfiguration[] =
    "[core]\n"
    "idle-time=0\n"
    "[keyboard]\n"
    "repeat-rate=0\n"
    "[shell]\n"
    "background-color=0xff204060\n"
    "background-image=\n"
    "locking=false\n";

// The log lies in the working directory, not in the runtime folder, so it outlives stopWeston; '/'
// becomes '_' so a parameterized name such as Case/0 gives the single file Case_0_weston.log.
std::string testLogName() {
  const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(test != nullptr ? test->name() : "test") + "_weston.log";
  for (char& c : name) c = c == '/' ? '_' : c;
  return name;
}

bool fileExists(const std::string& path) {
  struct stat status;
  return stat(path.c_str(), &status) == 0;
}

// The display weston's XWayland listens on, from the line weston logs.
std::string readXWaylandDisplay(const std::string& log) {
  // An unreadable or missing log reads as empty text, so this returns "" and the caller's wait
  // goes on.
  const std::string text = readTextFile(log);
  const std::string marker = "xserver listening on display :";
  const size_t at = text.find(marker);
  if (at == std::string::npos) return "";
  // start is the index of the marker's own ':', so the colon is kept: for "...display :12\n" the
  // digits end before '\n' and the result is ":12"; a ':' with no digit after it gives "".
  const size_t start = at + marker.size() - 1;
  size_t end = start + 1;
  while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
  return end > start + 1 ? text.substr(start, end - start) : "";
}

// Prints weston's log before stopping it, so a failed start shows weston's own account of it.
void failStart(const char* what, const std::string& log) {
  std::fprintf(stderr, "weston did not start: %s\n%s\n", what, readTextFile(log).c_str());
  stopWeston();
}

}  // namespace

bool startWeston(bool withXWayland) {
  // Registered before anything can fail, so every early return below still ends in stopWeston at
  // the test's end.
  runAtTestEnd(stopWeston);
  char folder[] = "/tmp/orrelia-wayland-XXXXXX";  // mkdtemp makes it 0700
  if (mkdtemp(folder) == nullptr) return false;
  runtimeFolder = folder;
  // The process id keeps the sockets of test processes running side by side apart.
  socketName = "orrelia-" + std::to_string(getpid());
  const std::string configuration = runtimeFolder + "/weston.ini";
  // The temporary stream is flushed and closed at the end of this statement, before weston is
  // started and reads the file.
  std::ofstream(configuration) << westonConfiguration;
  const std::string log = testLogName();
  std::vector<std::string> arguments = {"--config=" + configuration,
                                        "--backend=x11-backend.so",
                                        "--use-pixman",
                                        "--width=" + std::to_string(westonWidth),
                                        "--height=" + std::to_string(westonHeight),
                                        "--socket=" + socketName};
  if (withXWayland) arguments.push_back("--xwayland");
  // Weston draws its pointer from the moment the X pointer enters its window
  // until it goes to another place inside it: kept outside, the pictures
  // show no pointer (until a click).
  warpPointer(westonWidth + 50, westonHeight + 50);
  // XDG_RUNTIME_DIR points weston at the private folder, which is where the socket file checked
  // below appears.
  westonPid = startProgram("weston", arguments, {"XDG_RUNTIME_DIR=" + runtimeFolder}, log);
  if (westonPid <= 0) return false;

  // hasEnded lets a weston that dies end the wait at once instead of at the timeout; outputWindow
  // is filled in as a side effect of the same check.
  const bool listening = waitUntil([&] {
    return hasEnded(westonPid) || (fileExists(runtimeFolder + "/" + socketName) &&
                                   (outputWindow = findMappedWindow("Weston Compositor - screen0")) != 0);
  });
  // The wait also returns true when weston has ended, so its state is checked again before going
  // on.
  if (!listening || hasEnded(westonPid)) {
    failStart("no socket or no output window", log);
    return false;
  }
  if (withXWayland) {
    // The wait's result is not needed: an empty display string covers both a timeout and weston
    // ending.
    waitUntil([&] { return hasEnded(westonPid) || !(xwaylandDisplay = readXWaylandDisplay(log)).empty(); });
    // Weston starts XWayland for the first client that connects: this one.
    if (xwaylandDisplay.empty() || !connectToNestedXServer(xwaylandDisplay)) {
      failStart("no XWayland", log);
      return false;
    }
  }
  // More than half the output must show the background: with 1024 x 768 that is above 393216
  // pixels.
  if (!waitUntil([] { return countDesktopPixels(takeScreenshot(outputWindow)) > westonWidth * westonHeight / 2; })) {
    failStart("its desktop was never drawn", log);
    return false;
  }
  return true;
}

// The XWayland connection closes first, since that server goes away with weston; after SIGTERM and
// the wait, the group kill also takes XWayland and any clients weston left running.
void stopWeston() {
  disconnectFromNestedXServer();
  if (westonPid > 0) {
    kill(westonPid, SIGTERM);
    waitForExit(westonPid);
    killProgramGroup(westonPid);
  }
  westonPid = 0;
  outputWindow = 0;
  xwaylandDisplay.clear();
  if (!runtimeFolder.empty()) {
    // The runtime folder is removed by a separate rm, waited for, so it is gone before the next
    // test starts weston.
    const pid_t remover = startProgram("rm", {"-rf", runtimeFolder});
    waitForExit(remover);
  }
  runtimeFolder.clear();
}

// westonPid stays set, so a later stopWeston still waits for the dead process and removes the
// runtime folder.
void killWeston() {
  if (westonPid > 0) kill(westonPid, SIGKILL);
}

unsigned long westonOutput() { return outputWindow; }

std::vector<std::string> nativeWaylandEnvironment() {
  // DISPLAY is given no value so the client finds no X server to fall back to.
  std::vector<std::string> environment = {"XDG_RUNTIME_DIR=" + runtimeFolder, "WAYLAND_DISPLAY=" + socketName,
                                          "SDL_VIDEODRIVER=wayland", "DISPLAY="};
  // Under LeakSanitizer, SDL's Wayland backend with libdecor leaves its
  // decoration state behind; only these runs get the entries that allow it.
  // The run's own options stay; a later suppressions= replaces the earlier.
  if (const char* options = std::getenv("LSAN_OPTIONS")) {
    // Only when the run already sets LSAN_OPTIONS; the suppressions entry goes last so that it is
    // the one that holds.
    environment.push_back(std::string("LSAN_OPTIONS=") + options + ":suppressions=" + WAYLAND_LSAN_SUPPRESSIONS);
  }
  return environment;
}

std::vector<std::string> xwaylandEnvironment() {
  // DISPLAY names XWayland's display as read from weston's log, and SDL_VIDEODRIVER gets no value
  // rather than wayland.
  return {"XDG_RUNTIME_DIR=" + runtimeFolder, "WAYLAND_DISPLAY=" + socketName, "DISPLAY=" + xwaylandDisplay,
          "SDL_VIDEODRIVER="};
}

void clickInOutput(int x, int y) {
  // The first warp puts the pointer outside weston's window so that the click's motion enters it
  // from outside; the last one moves it out again so that later screenshots show no weston
  // pointer.
  warpPointer(westonWidth + 50, westonHeight + 50);
  clickAt(x, y);
  warpPointer(westonWidth + 50, westonHeight + 50);
}

int countDesktopPixels(const Screenshot& shot) {
  int count = 0;
  for (const Pixel& pixel : shot.pixels) {
    // Each channel may be off by one: (0x21, 0x40, 0x5f) counts, (0x22, 0x40, 0x60) does not.
    count += std::abs(pixel.r - desktopColour.r) <= 1 && std::abs(pixel.g - desktopColour.g) <= 1 &&
                     std::abs(pixel.b - desktopColour.b) <= 1
                 ? 1
                 : 0;
  }
  return count;
}

bool findBlackArea(const Screenshot& shot, OutputArea* area) {
  // Rows and columns that are black for a long stretch: a window's picture,
  // not the few black pixels of weston's pointer or of a title.
  constexpr int longStretch = 100;
  // The counts start below the panel, so panel rows never count and the columns count only black
  // pixels below it.
  std::vector<int> blackInRow(static_cast<size_t>(shot.height), 0);
  std::vector<int> blackInColumn(static_cast<size_t>(shot.width), 0);
  for (int y = westonPanelHeight; y < shot.height; ++y) {
    for (int x = 0; x < shot.width; ++x) {
      const Pixel pixel = shot.at(x, y);
      if (pixel.r != 0 || pixel.g != 0 || pixel.b != 0) continue;
      ++blackInRow[static_cast<size_t>(y)];
      ++blackInColumn[static_cast<size_t>(x)];
    }
  }
  // Rows and columns are bounded separately, so two black regions far apart give one rectangle
  // spanning both.
  int left = shot.width, top = shot.height, right = -1, bottom = -1;
  for (int y = 0; y < shot.height; ++y) {
    // Example: a 300 x 200 black picture at (50, 100) gives rows 100 to 299 with 300 black pixels
    // each and columns 50 to 349 with 200 each, so the area is {50, 100, 300, 200}.
    if (blackInRow[static_cast<size_t>(y)] < longStretch) continue;
    top = std::min(top, y);
    bottom = std::max(bottom, y);
  }
  for (int x = 0; x < shot.width; ++x) {
    if (blackInColumn[static_cast<size_t>(x)] < longStretch) continue;
    left = std::min(left, x);
    right = std::max(right, x);
  }
  // False when either no row or no column reaches the long stretch.
  if (right < 0 || bottom < 0) return false;
  *area = OutputArea{left, top, right - left + 1, bottom - top + 1};
  return true;
}

pid_t findChildProcess(pid_t parent, const std::string& name) {
  // The children file of the main thread lists child pids separated by spaces; a missing file
  // reads as empty and the loop does not run.
  std::string children = readTextFile("/proc/" + std::to_string(parent) + "/task/" + std::to_string(parent) + "/children");
  size_t at = 0;
  while (at < children.size()) {
    // atol stops at the next space; past the last entry it reads 0, which child > 0 rejects.
    const pid_t child = static_cast<pid_t>(std::atol(children.c_str() + at));
    std::string comm = readTextFile("/proc/" + std::to_string(child) + "/comm");
    // comm ends with a newline, which would otherwise keep every comparison with name from
    // matching.
    if (!comm.empty() && comm.back() == '\n') comm.pop_back();
    if (child > 0 && comm == name) return child;
    const size_t space = children.find(' ', at);
    if (space == std::string::npos) break;
    at = space + 1;
  }
  return 0;
}

bool processExists(pid_t pid) {
  const std::string stat = readTextFile("/proc/" + std::to_string(pid) + "/stat");
  // The state letter follows ") " after the command name; rfind finds the last ')', so a name that
  // itself holds ')' or spaces still leaves the right index.
  const size_t close = stat.rfind(')');
  // A zombie counts as gone, and so does a process whose stat cannot be read, which reads as empty
  // text.
  return close != std::string::npos && close + 2 < stat.size() && stat[close + 2] != 'Z';
}
