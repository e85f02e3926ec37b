// SPDX-License-Identifier: MIT
#include "tests/support/test_processes.h"

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Process groups of the running test, by their leader's pid.
std::vector<pid_t> ownedGroups;
std::vector<void (*)()> endHooks;
// Write end of the pipe to the watchdog, -1 until the first start.
int watchdogPipe = -1;

// The watchdog: a process in a session of its own that holds a list of
// process groups, told by the test program through a pipe (a positive pid
// adds a group, a negative one takes it off). When the pipe closes, because
// the test program ended in whatever way, it kills every group still on its
// list. It holds nothing of the test runner's: its output goes nowhere.
// Runs in a forked child of a program that may have threads, so it uses
// only what is safe there: no allocation, no locks.
[[noreturn]] void runWatchdog(int commands) {
  setsid();
  const int nowhere = open("/dev/null", O_RDWR);
  for (int fd = 0; fd <= 2; ++fd) dup2(nowhere, fd);
  dup2(commands, 3);
  for (int fd = 4; fd < 1024; ++fd) close(fd);
  static pid_t groups[1024];
  int count = 0;
  int32_t command = 0;
  for (;;) {
    const ssize_t got = read(3, &command, sizeof(command));
    if (got < 0 && errno == EINTR) continue;
    if (got != static_cast<ssize_t>(sizeof(command))) break;
    if (command > 0 && count < 1024) {
      groups[count++] = command;
    } else if (command < 0) {
      for (int i = 0; i < count; ++i) {
        if (groups[i] == -command) groups[i] = groups[--count];
      }
    }
  }
  for (int i = 0; i < count; ++i) kill(-groups[i], SIGKILL);
  _exit(0);
}

void tellWatchdog(int32_t command) {
  if (watchdogPipe < 0) return;
  while (write(watchdogPipe, &command, sizeof(command)) < 0 && errno == EINTR) {
  }
}

void startWatchdog() {
  if (watchdogPipe >= 0) return;
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) return;
  const pid_t pid = fork();
  if (pid == 0) runWatchdog(ends[0]);
  close(ends[0]);
  if (pid < 0) {
    close(ends[1]);
    return;
  }
  // Not ours to wait for: it ends when this program does.
  watchdogPipe = ends[1];
}

void own(pid_t pid) {
  ownedGroups.push_back(pid);
  tellWatchdog(pid);
}

void disown(pid_t pid) {
  ownedGroups.erase(std::remove(ownedGroups.begin(), ownedGroups.end(), pid), ownedGroups.end());
  tellWatchdog(-pid);
}

// In the child, before it runs anything: a group of its own, and death with
// the test program even before the watchdog could act.
void becomeOwnedChild(pid_t parent) {
  setpgid(0, 0);
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (getppid() != parent) _exit(127);
}

pid_t forkOwned(const std::function<void()>& child) {
  startWatchdog();
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid == 0) {
    becomeOwnedChild(parent);
    child();
    _exit(127);
  }
  if (pid > 0) {
    setpgid(pid, pid);  // also here, so that the group exists before anything is sent to it
    own(pid);
  }
  return pid;
}

void pauseBriefly() {
  const timespec interval = {0, 5 * 1000 * 1000};
  nanosleep(&interval, nullptr);
}

// Ends what a test started when the test ends, whatever way it ended.
class EndOfTestCleanup : public testing::EmptyTestEventListener {
  void OnTestEnd(const testing::TestInfo&) override { endAllPrograms(); }
};

const bool listenerInstalled = [] {
  testing::UnitTest::GetInstance()->listeners().Append(new EndOfTestCleanup);
  return true;
}();

}  // namespace

int hangDeadlineMilliseconds() {
#if defined(__SANITIZE_ADDRESS__)
  int deadline = 180000;
#else
  int deadline = 60000;
#endif
  if (const char* scale = std::getenv("ORRELIA_DEADLINE_SCALE")) {
    const double factor = std::atof(scale);
    if (factor > 0) deadline = static_cast<int>(deadline * factor);
  }
  return deadline;
}

bool waitUntil(const std::function<bool()>& done, int timeoutMilliseconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMilliseconds);
  for (;;) {
    if (done()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    pauseBriefly();
  }
}

pid_t startProgram(const std::string& path, const std::vector<std::string>& arguments,
                   const std::vector<std::string>& environment, const std::string& outputPath) {
  return forkOwned([&] {
    const int output = outputPath.empty() ? open("/dev/null", O_WRONLY)
                                          : open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (output >= 0) {
      dup2(output, STDOUT_FILENO);
      dup2(output, STDERR_FILENO);
      close(output);
    }
    for (const std::string& entry : environment) {
      const size_t equals = entry.find('=');
      const std::string variable = entry.substr(0, equals);
      if (equals + 1 == entry.size()) {
        unsetenv(variable.c_str());
      } else {
        setenv(variable.c_str(), entry.substr(equals + 1).c_str(), 1);
      }
    }
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(path.c_str()));
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    execvp(path.c_str(), argv.data());
  });
}

pid_t startOwnedProcess(const std::function<int()>& child) {
  return forkOwned([&] { _exit(child()); });
}

bool hasEnded(pid_t pid) {
  siginfo_t info = {};
  return waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid;
}

int waitForExit(pid_t pid, int timeoutMilliseconds) {
  if (pid <= 0) return -1;
  int status = 0;
  pid_t reaped = 0;
  waitUntil([&] { return (reaped = waitpid(pid, &status, WNOHANG)) != 0; }, timeoutMilliseconds);
  if (reaped == 0) {
    killProgramGroup(pid);
    return -1;
  }
  if (reaped < 0) return -1;
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

long countVoluntaryWaits(pid_t pid) {
  char path[64];
  std::snprintf(path, sizeof(path), "/proc/%d/status", static_cast<int>(pid));
  std::FILE* status = std::fopen(path, "r");
  if (status == nullptr) return -1;
  char line[256];
  long count = -1;
  while (std::fgets(line, sizeof(line), status) != nullptr) {
    if (std::strncmp(line, "voluntary_ctxt_switches:", 24) == 0) count = std::atol(line + 24);
  }
  std::fclose(status);
  return count;
}

namespace {

long readCpuTicks(pid_t pid) {
  char path[64];
  std::snprintf(path, sizeof(path), "/proc/%d/stat", static_cast<int>(pid));
  std::FILE* stat = std::fopen(path, "r");
  if (stat == nullptr) return -1;
  char text[1024] = {};
  const size_t length = std::fread(text, 1, sizeof(text) - 1, stat);
  std::fclose(stat);
  text[length] = '\0';
  // pid (name) state ...: the name may hold spaces, so count fields after its ')'.
  const char* field = std::strrchr(text, ')');
  if (field == nullptr) return -1;
  unsigned long user = 0;
  unsigned long system = 0;
  if (std::sscanf(field + 1, " %*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu", &user, &system) != 2) return -1;
  return static_cast<long>(user + system);
}

}  // namespace

long cpuTicksOver(pid_t pid, int milliseconds) {
  const long before = readCpuTicks(pid);
  const timespec interval = {milliseconds / 1000, (milliseconds % 1000) * 1000000L};
  nanosleep(&interval, nullptr);
  const long after = readCpuTicks(pid);
  return before < 0 || after < 0 ? -1 : after - before;
}

bool groupHasEnded(pid_t leader) {
  DIR* processes = opendir("/proc");
  if (processes == nullptr) return false;
  bool left = false;
  while (dirent* entry = readdir(processes)) {
    if (entry->d_name[0] < '0' || entry->d_name[0] > '9') continue;
    char path[300];
    std::snprintf(path, sizeof(path), "/proc/%s/stat", entry->d_name);
    std::FILE* file = std::fopen(path, "r");
    if (file == nullptr) continue;
    char line[512] = {};
    const size_t got = std::fread(line, 1, sizeof(line) - 1, file);
    std::fclose(file);
    line[got] = '\0';
    // After the name in parentheses: state, parent, group.
    const char* close = std::strrchr(line, ')');
    char state = 0;
    int parent = 0;
    int group = 0;
    if (close != nullptr && std::sscanf(close + 1, " %c %d %d", &state, &parent, &group) == 3 && group == leader &&
        state != 'Z')
      left = true;
  }
  closedir(processes);
  return !left;
}

bool waitsWithoutDeadline(pid_t pid) {
  char path[64];
  std::snprintf(path, sizeof(path), "/proc/%d/syscall", static_cast<int>(pid));
  std::FILE* file = std::fopen(path, "r");
  if (file == nullptr) return false;
  long number = -1;
  unsigned long arguments[4] = {};
  const int got = std::fscanf(file, "%ld %lx %lx %lx %lx", &number, &arguments[0], &arguments[1], &arguments[2],
                              &arguments[3]);
  std::fclose(file);
  if (got < 4) return false;
  if (number == 7) return static_cast<long>(arguments[2]) < 0;  // poll(fds, count, -1)
  if (number == 271) return arguments[2] == 0;                  // ppoll(fds, count, no timeout, mask)
  return false;
}

void killProgramGroup(pid_t pid) {
  if (pid <= 0) return;
  kill(-pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  disown(pid);
}

void runAtTestEnd(void (*hook)()) {
  if (std::find(endHooks.begin(), endHooks.end(), hook) == endHooks.end()) endHooks.push_back(hook);
}

void endAllPrograms() {
  for (void (*hook)() : endHooks) hook();
  // Whatever is left in a group whose leader already ended (a dialog the
  // program started, say) goes too.
  const std::vector<pid_t> groups = ownedGroups;
  for (pid_t pid : groups) {
    kill(-pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    disown(pid);
  }
}
