// SPDX-License-Identifier: MIT
// orrelia-xscreensaver-setup: lists the savers of the program table
// (scene/programs.h), with their display names, in the programs list of the
// user's ~/.xscreensaver (or,
// with --remove, takes them out again). xscreensaver has no folder where a
// saver could register itself, so this edits the user's own file, never
// losing what is in it: the new file is written beside the old one and
// renamed over it, the old one is kept as ~/.xscreensaver.orrelia-backup,
// and a file this cannot read safely is left untouched.
//
//   orrelia-xscreensaver-setup [--remove] [--defaults FILE] [--saver-dir DIR]

#include <fcntl.h>
#include <limits.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "saver/xscreensaver_list.h"
#include "scene/programs.h"

namespace {

const char* const program = "orrelia-xscreensaver-setup";
// xscreensaver puts this folder first on the PATH of the savers it starts,
// so savers installed there are listed by name alone.
const char* const hackFolder = "/usr/libexec/xscreensaver";
const char* const defaultDefaults = "/etc/X11/app-defaults/XScreenSaver";
// A preferences file is a few kilobytes; anything far larger is not one.
constexpr long largestFile = 4 * 1024 * 1024;

int usage() {
  std::fprintf(stderr, "usage: %s [--remove] [--defaults FILE] [--saver-dir DIR]\n", program);
  return 2;
}

bool readFile(const std::string& path, std::string* text, int* error) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    *error = errno;
    return false;
  }
  text->clear();
  char buffer[65536];
  size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof(buffer), file)) > 0 && static_cast<long>(text->size()) <= largestFile)
    text->append(buffer, got);
  *error = std::ferror(file) ? EIO : 0;
  std::fclose(file);
  if (static_cast<long>(text->size()) > largestFile) *error = EFBIG;
  return *error == 0;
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

// Writes `text` to a new file beside `path` and renames it over `path`,
// keeping the old file (when there is one) as `backup`.
bool replaceFile(const std::string& path, const std::string& text, bool exists, const std::string& backup,
                 std::string* problem) {
  std::string scratch = path + ".XXXXXX";
  const int fd = mkstemp(scratch.data());
  if (fd < 0) {
    *problem = "cannot write beside it: " + std::string(std::strerror(errno));
    return false;
  }
  struct stat old = {};
  const mode_t mode = exists && stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644;
  bool written = fchmod(fd, mode) == 0;
  for (size_t done = 0; written && done < text.size();) {
    const ssize_t wrote = write(fd, text.data() + done, text.size() - done);
    if (wrote < 0 && errno == EINTR) continue;
    written = wrote > 0;
    if (written) done += static_cast<size_t>(wrote);
  }
  written = written && fsync(fd) == 0;
  const int writeError = errno;
  written = close(fd) == 0 && written;
  if (!written) {
    unlink(scratch.c_str());
    *problem = "cannot write beside it: " + std::string(std::strerror(writeError));
    return false;
  }
  if (exists) {
    // The old file itself becomes the backup (a second name for it), so it
    // is kept exactly; a copy where the file system has no links.
    unlink(backup.c_str());
    if (link(path.c_str(), backup.c_str()) != 0) {
      std::string oldText;
      int error = 0;
      std::ofstream copy(backup, std::ios::binary);
      if (!readFile(path, &oldText, &error) || !(copy << oldText) || !copy.flush()) {
        unlink(scratch.c_str());
        *problem = "cannot keep a backup as " + backup;
        return false;
      }
    }
  }
  if (rename(scratch.c_str(), path.c_str()) != 0) {
    *problem = "cannot replace it: " + std::string(std::strerror(errno));
    unlink(scratch.c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  SaverListEdit edit = SaverListEdit::add;
  const char* defaultsPath = defaultDefaults;
  const char* givenSaverFolder = nullptr;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--remove") == 0) {
      edit = SaverListEdit::remove;
    } else if (std::strcmp(argv[i], "--defaults") == 0 && i + 1 < argc) {
      defaultsPath = argv[++i];
    } else if (std::strcmp(argv[i], "--saver-dir") == 0 && i + 1 < argc) {
      givenSaverFolder = argv[++i];
    } else if (std::strcmp(argv[i], "--help") == 0) {
      usage();
      return 0;
    } else {
      return usage();
    }
  }

  const std::string home = homeFolder();
  if (home.empty()) {
    std::fprintf(stderr, "%s: cannot tell your home folder (HOME is not set)\n", program);
    return 1;
  }
  const std::string path = home + "/.xscreensaver";
  const std::string backup = path + ".orrelia-backup";

  std::string preferences;
  int error = 0;
  const bool exists = readFile(path, &preferences, &error);
  if (!exists && error != ENOENT) {
    std::fprintf(stderr, "%s: cannot read %s: %s; left as it is\n", program, path.c_str(), std::strerror(error));
    return 1;
  }
  std::string defaults;
  int defaultsError = 0;
  readFile(defaultsPath, &defaults, &defaultsError);

  // Savers in xscreensaver's own folder go by name; elsewhere (a /usr/local
  // install) by their full path, which xscreensaver runs as written.
  const std::string folder = saverFolder(givenSaverFolder);
  const std::string prefix = folder == hackFolder ? "" : folder + "/";
  // Every saver of the program table, under the label desktops list it by.
  std::vector<std::string> commands;
  std::string labels;
  for (const Program* saver : programs) {
    if (saver->kind != ProgramKind::saver) continue;
    commands.push_back(prefix + saver->name + " --root");
    labels += (labels.empty() ? "" : " and ") + std::string(saver->label);
  }
  std::vector<SaverListEntry> ours;
  for (const Program* saver : programs) {
    if (saver->kind == ProgramKind::saver) ours.push_back({saver->label, commands[ours.size()].c_str()});
  }

  std::string edited;
  std::string problem;
  const SaverListOutcome outcome = editSaverList(exists ? &preferences : nullptr, defaults, edit, ours.data(),
                                                 static_cast<int>(ours.size()), &edited, &problem);
  if (outcome == SaverListOutcome::refused) {
    if (!exists && defaultsError != 0)
      problem += " (" + std::string(defaultsPath) + ": " + std::strerror(defaultsError) + "; is xscreensaver installed?)";
    std::fprintf(stderr, "%s: cannot edit %s: %s; left as it is\n", program, exists ? path.c_str() : "a new list",
                 problem.c_str());
    return 1;
  }
  if (outcome == SaverListOutcome::unchanged) {
    std::printf("%s: %s\n", program,
                edit == SaverListEdit::add ? (labels + " are listed already; nothing to do").c_str()
                                           : "neither saver is listed; nothing to do");
    return 0;
  }
  if (!replaceFile(path, edited, exists, backup, &problem)) {
    std::fprintf(stderr, "%s: cannot change %s: %s; left as it is\n", program, path.c_str(), problem.c_str());
    return 1;
  }
  std::printf("%s: %s %s%s\n", program,
              edit == SaverListEdit::add ? ("listed " + labels + " in").c_str() : "took the savers out of",
              path.c_str(), exists ? (" (the old file is kept as " + backup + ")").c_str() : "");
  return 0;
}
