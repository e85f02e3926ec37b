// SPDX-License-Identifier: MIT
// A test that fails on purpose while the real viewer, its start-up question
// (a process of the viewer's own) and its X server run: what the test
// started must not outlive it. ctest expects this test to fail; the check
// that follows it (check-no-orphans.sh) looks for every process it listed
// in $ORRELIA_ORPHAN_PIDS. With ORRELIA_ORPHAN_CRASH set, the test program
// crashes instead of failing an assertion.
#include <dirent.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "tests/support/x_session.h"

namespace {

// The members of a process group, found through /proc.
std::vector<pid_t> groupMembers(pid_t group) {
  std::vector<pid_t> members;
  DIR* processes = opendir("/proc");
  if (processes == nullptr) return members;
  while (dirent* entry = readdir(processes)) {
    const pid_t pid = std::atoi(entry->d_name);
    if (pid <= 0) continue;
    const std::string stat = readTextFile("/proc/" + std::to_string(pid) + "/stat");
    // pid (name) state ppid pgrp ...: the name may hold spaces, so read after its ')'.
    const size_t close = stat.rfind(')');
    int parent = 0;
    int processGroup = 0;
    char state = 0;
    if (close != std::string::npos &&
        std::sscanf(stat.c_str() + close + 1, " %c %d %d", &state, &parent, &processGroup) == 3 &&
        processGroup == group)
      members.push_back(pid);
  }
  closedir(processes);
  return members;
}

TEST(OrphanGuard, FailsWhileTheViewerAsksItsQuestion) {
  const char* listPath = std::getenv("ORRELIA_ORPHAN_PIDS");
  ASSERT_NE(listPath, nullptr) << "set ORRELIA_ORPHAN_PIDS to the file for the pids";
  ASSERT_TRUE(startXServer());
  const pid_t viewer = startProgram(PLANET_VIEWER_PATH, {});
  ASSERT_NE(waitForWindow("Start FullScreen?"), 0u);

  std::ofstream list(listPath);
  list << xServerPid() << "\n";
  for (pid_t member : groupMembers(viewer)) list << member << "\n";
  list.close();
  std::printf("%zu processes of the viewer's, and its X server, listed in %s\n", groupMembers(viewer).size(),
              listPath);

  if (std::getenv("ORRELIA_ORPHAN_CRASH") != nullptr) std::abort();
  FAIL() << "failing on purpose while the viewer runs";
}

}  // namespace
