// SPDX-License-Identifier: MIT
// orrelia-xscreensaver-setup: lists the savers of the program table
// (scene/programs.h), with their display names, in the programs list of the
// user's ~/.xscreensaver (or,
// with --remove, takes them out again). xscreensaver has no folder where a
// saver could register itself, so this edits the user's own file, never
// losing what is in it (saver/xscreensaver_file.h).
//
//   orrelia-xscreensaver-setup [--remove] [--defaults FILE] [--saver-dir DIR]

#include <limits.h>
#include <pwd.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "saver/xscreensaver_file.h"

namespace {

const char* const program = "orrelia-xscreensaver-setup";
const char* const hackFolder = "/usr/libexec/xscreensaver";
const char* const defaultDefaults = "/etc/X11/app-defaults/XScreenSaver";

int usage() {
  std::fprintf(stderr, "usage: %s [--remove] [--defaults FILE] [--saver-dir DIR]\n", program);
  return 2;
}

std::string homeFolder() {
  const char* home = std::getenv("HOME");
  if (home != nullptr && *home != '\0') return home;
  const passwd* user = getpwuid(getuid());
  return user != nullptr && user->pw_dir != nullptr ? user->pw_dir : "";
}

// Where the savers are: given, or bin/../libexec/xscreensaver from this
// program's own place, as the project installs them.
std::string saverFolder(const char* given) {
  if (given != nullptr) return given;
  char self[PATH_MAX] = {};
  const ssize_t length = readlink("/proc/self/exe", self, sizeof(self) - 1);
  if (length <= 0) return hackFolder;
  std::string folder(self, static_cast<size_t>(length));
  folder = folder.substr(0, folder.rfind('/')) + "/" ORRELIA_SAVERS_FROM_BIN;
  char resolved[PATH_MAX] = {};
  return realpath(folder.c_str(), resolved) != nullptr ? std::string(resolved) : hackFolder;
}

}  // namespace

int main(int argc, char** argv) {
  XscreensaverSetup setup = {SaverListEdit::add, "", defaultDefaults, ""};
  const char* givenSaverFolder = nullptr;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--remove") == 0) {
      setup.edit = SaverListEdit::remove;
    } else if (std::strcmp(argv[i], "--defaults") == 0 && i + 1 < argc) {
      setup.defaultsPath = argv[++i];
    } else if (std::strcmp(argv[i], "--saver-dir") == 0 && i + 1 < argc) {
      givenSaverFolder = argv[++i];
    } else if (std::strcmp(argv[i], "--help") == 0) {
      usage();
      return 0;
    } else {
      return usage();
    }
  }
  setup.home = homeFolder();
  if (setup.home.empty()) {
    std::fprintf(stderr, "%s: cannot tell your home folder (HOME is not set)\n", program);
    return 1;
  }
  setup.saverFolder = saverFolder(givenSaverFolder);
  std::string said;
  std::string complaints;
  const int status = setUpXscreensaverList(setup, &said, &complaints);
  std::fputs(complaints.c_str(), stderr);
  std::fputs(said.c_str(), stdout);
  return status;
}
