// SPDX-License-Identifier: MIT
#include "saver/xscreensaver_file.h"

#include <fcntl.h>
#include <limits.h>
#include <pwd.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "scene/programs.h"

namespace {

const char* const program = "orrelia-xscreensaver-setup";
// xscreensaver puts this folder first on the PATH of the savers it starts,
// so savers installed there are listed by name alone.
const char* const hackFolder = "/usr/libexec/xscreensaver";
// A preferences file is a few kilobytes; anything far larger is not one.
constexpr off_t largestFile = 4 * 1024 * 1024;

std::string errorText(int error) { return std::strerror(error); }

// What stands at a path, for a message, when it is not a regular file.
std::string whatItIs(mode_t mode) {
  if (S_ISDIR(mode)) return "it is a folder, not a file";
  if (S_ISFIFO(mode)) return "it is a named pipe (FIFO), not a file";
  if (S_ISSOCK(mode)) return "it is a socket, not a file";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "it is a device, not a file";
  return "it is not a regular file";
}

std::string userName(uid_t uid) {
  const passwd* user = getpwuid(uid);
  return user != nullptr && user->pw_name != nullptr ? std::string(user->pw_name) : "user " + std::to_string(uid);
}

// Who a file is to belong to, and how it may be read.
struct Ownership {
  uid_t uid;
  gid_t gid;
  mode_t mode;
};

// The file to edit: ~/.xscreensaver itself, or the file its link leads to
// (a repository of dotfiles, say), as xscreensaver's own writer does.
struct Target {
  std::string path;
  bool exists;
  struct stat info;
};

bool findTarget(const std::string& path, Target* target, std::string* problem) {
  target->path = path;
  target->exists = false;
  if (lstat(path.c_str(), &target->info) != 0) {
    if (errno == ENOENT) return true;
    *problem = "cannot look at it: " + errorText(errno);
    return false;
  }
  if (S_ISLNK(target->info.st_mode)) {
    char resolved[PATH_MAX];
    if (realpath(path.c_str(), resolved) == nullptr) {
      const int error = errno;
      char link[PATH_MAX] = {};
      const ssize_t length = readlink(path.c_str(), link, sizeof(link) - 1);
      const std::string leadsTo = length > 0 ? std::string(link, static_cast<size_t>(length)) : "?";
      if (error == ENOENT) {
        *problem = "it is a link to " + leadsTo + ", which does not exist";
      } else if (error == ELOOP) {
        *problem = "it is a link that leads round in a loop";
      } else {
        *problem = "cannot follow its link to " + leadsTo + ": " + errorText(error);
      }
      return false;
    }
    target->path = resolved;
    if (lstat(resolved, &target->info) != 0) {
      *problem = "cannot look at " + target->path + ": " + errorText(errno);
      return false;
    }
  }
  if (!S_ISREG(target->info.st_mode)) {
    *problem = whatItIs(target->info.st_mode);
    return false;
  }
  target->exists = true;
  return true;
}

// Reads a regular file whole, never waiting on it: it is opened without
// blocking and anything but a regular file is refused before a byte is
// read. A link is followed only where `followLinks` says so.
bool readRegularFile(const std::string& path, bool followLinks, std::string* text, struct stat* info,
                     std::string* problem) {
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (followLinks ? 0 : O_NOFOLLOW));
  if (fd < 0) {
    *problem = "cannot read it: " + errorText(errno);
    return false;
  }
  bool read = fstat(fd, info) == 0;
  if (!read) *problem = "cannot read it: " + errorText(errno);
  if (read && !S_ISREG(info->st_mode)) {
    *problem = whatItIs(info->st_mode);
    read = false;
  }
  text->clear();
  char buffer[65536];
  while (read) {
    const ssize_t got = ::read(fd, buffer, sizeof(buffer));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) *problem = "cannot read it: " + errorText(errno);
    if (got <= 0) {
      read = got == 0;
      break;
    }
    text->append(buffer, static_cast<size_t>(got));
    if (static_cast<off_t>(text->size()) > largestFile) {
      *problem = "it is larger than 4 MiB, far more than a preferences file";
      read = false;
    }
  }
  close(fd);
  return read;
}

bool sameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
         a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

bool writeAll(int fd, const std::string& text) {
  for (size_t done = 0; done < text.size();) {
    const ssize_t wrote = write(fd, text.data() + done, text.size() - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) return false;
    done += static_cast<size_t>(wrote);
  }
  return true;
}

// Fills a new file opened as fd with `text`, owned and readable as
// `ownership` says, and closes it; errno tells a failure.
bool fillNewFile(int fd, const std::string& text, const Ownership& ownership) {
  struct stat made = {};
  bool filled = fstat(fd, &made) == 0;
  // Changing the owner clears set-id bits: the mode comes after it.
  if (filled && (made.st_uid != ownership.uid || made.st_gid != ownership.gid))
    filled = fchown(fd, ownership.uid, ownership.gid) == 0;
  filled = filled && fchmod(fd, ownership.mode) == 0 && writeAll(fd, text) && fsync(fd) == 0;
  const int error = errno;
  filled = close(fd) == 0 && filled;
  if (!filled) errno = error;
  return filled;
}

std::string folderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

void syncFolder(const std::string& folder) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

// Keeps the file as it is now as `backup`: the file itself under a second
// name where the file system allows, else a copy of `text`, its content.
// Either is made under a scratch name and renamed over the old backup only
// once complete, so a failure leaves the old backup as it was.
bool keepBackup(const Target& target, const std::string& text, const std::string& backup, const Ownership& ownership,
                std::string* problem) {
  std::string scratch = backup + ".XXXXXX";
  int fd = mkstemp(scratch.data());
  if (fd < 0) {
    *problem = "cannot keep a backup as " + backup + ": " + errorText(errno);
    return false;
  }
  close(fd);
  unlink(scratch.c_str());
  if (link(target.path.c_str(), scratch.c_str()) != 0) {
    fd = open(scratch.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0 || !fillNewFile(fd, text, ownership)) {
      *problem = "cannot keep a backup as " + backup + ": " + errorText(errno);
      if (fd >= 0) unlink(scratch.c_str());
      return false;
    }
  }
  const bool renamed = rename(scratch.c_str(), backup.c_str()) == 0;
  const int error = errno;
  // A rename between two names of one file (the backup already a second
  // name of the file, as another run left it) does nothing: the scratch
  // name goes either way.
  unlink(scratch.c_str());
  if (!renamed) {
    *problem = "cannot keep a backup as " + backup + ": " + errorText(error);
    return false;
  }
  syncFolder(folderOf(backup));
  return true;
}

// Writes `text` to a new file beside the target, keeps the old file as the
// backup, and renames the new file over the target, unless the target
// changed since it was read (another program saved it meanwhile).
bool replaceFile(const Target& target, const std::string& oldText, const std::string& text, const std::string& backup,
                 const Ownership& ownership, std::string* problem) {
  std::string scratch = target.path + ".XXXXXX";
  const int fd = mkstemp(scratch.data());
  if (fd < 0) {
    *problem = "cannot write beside it: " + errorText(errno);
    return false;
  }
  if (!fillNewFile(fd, text, ownership)) {
    *problem = "cannot write beside it: " + errorText(errno);
    unlink(scratch.c_str());
    return false;
  }
  if (target.exists && !keepBackup(target, oldText, backup, ownership, problem)) {
    unlink(scratch.c_str());
    return false;
  }
  struct stat now = {};
  if (target.exists && (lstat(target.path.c_str(), &now) != 0 || !sameFile(now, target.info))) {
    *problem = "it changed while this ran (another program saved it); run this again";
    unlink(scratch.c_str());
    return false;
  }
  if (rename(scratch.c_str(), target.path.c_str()) != 0) {
    *problem = "cannot replace it: " + errorText(errno);
    unlink(scratch.c_str());
    return false;
  }
  syncFolder(folderOf(target.path));
  return true;
}

}  // namespace

int setUpXscreensaverList(const XscreensaverSetup& setup, std::string* said, std::string* complaints) {
  const std::string path = setup.home + "/.xscreensaver";
  const std::string backup = path + ".orrelia-backup";
  auto refuse = [&](const std::string& what, const std::string& problem) {
    *complaints += std::string(program) + ": cannot edit " + what + ": " + problem + "; left as it is\n";
    return 1;
  };

  std::string problem;
  if (!isListableSaverFolder(setup.saverFolder, &problem)) {
    *complaints += std::string(program) + ": cannot list savers from " + setup.saverFolder + ": " + problem +
                   "; install them in a folder whose path has no spaces or such characters\n";
    return 1;
  }

  Target target;
  if (!findTarget(path, &target, &problem)) return refuse(path, problem);
  std::string preferences;
  if (target.exists) {
    struct stat read = {};
    if (!readRegularFile(target.path, false, &preferences, &read, &problem)) return refuse(path, problem);
    if (read.st_dev != target.info.st_dev || read.st_ino != target.info.st_ino)
      return refuse(path, "it changed while this ran; run this again");
    target.info = read;
  }

  // The file stays the user's: run by root with the user's home (sudo -E),
  // that of the home's owner; run by the user, theirs.
  struct stat home = {};
  if (stat(setup.home.c_str(), &home) != 0) return refuse(path, "cannot look at " + setup.home + ": " + errorText(errno));
  const uid_t owner = geteuid() == 0 ? home.st_uid : geteuid();
  Ownership ownership = {owner, geteuid() == 0 ? home.st_gid : getegid(), 0644};
  if (target.exists) {
    if (target.info.st_uid != owner)
      return refuse(path, (target.path != path ? target.path + " " : std::string("it ")) + "belongs to " +
                              userName(target.info.st_uid) + ", not to " + userName(owner) +
                              (geteuid() == 0 ? ", whose home folder it is in" : "") + "; run this as its owner");
    ownership = {target.info.st_uid, target.info.st_gid, static_cast<mode_t>(target.info.st_mode & 07777)};
  }

  std::string defaults;
  struct stat defaultsInfo = {};
  std::string defaultsProblem;
  // Debian's is a link to the variant installed (XScreenSaver-nogl).
  readRegularFile(setup.defaultsPath, true, &defaults, &defaultsInfo, &defaultsProblem);

  // Savers in xscreensaver's own folder go by name; elsewhere (a /usr/local
  // install) by their full path, which xscreensaver runs as written.
  const std::string prefix = setup.saverFolder == hackFolder ? "" : setup.saverFolder + "/";
  // Every saver of the program table (scene/programs.h), under the label
  // desktops list it by.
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
  std::string note;
  const SaverListOutcome outcome = editSaverList(target.exists ? &preferences : nullptr, defaults, setup.edit,
                                                 ours.data(), static_cast<int>(ours.size()), &edited, &problem, &note);
  if (!note.empty()) *complaints += std::string(program) + ": note: " + note + "\n";
  if (outcome == SaverListOutcome::refused) {
    if (!target.exists && !defaultsProblem.empty())
      problem += " (" + setup.defaultsPath + ": " + defaultsProblem + "; is xscreensaver installed?)";
    return refuse(target.exists ? path : "a new list", problem);
  }
  if (outcome == SaverListOutcome::unchanged) {
    *said += std::string(program) + ": " +
             (setup.edit == SaverListEdit::add ? labels + " are listed already; nothing to do"
                                               : std::string("neither saver is listed; nothing to do")) +
             "\n";
    return 0;
  }
  if (!replaceFile(target, preferences, edited, backup, ownership, &problem)) {
    *complaints += std::string(program) + ": cannot change " + path + ": " + problem + "; left as it is\n";
    return 1;
  }
  *said += std::string(program) + ": " +
           (setup.edit == SaverListEdit::add ? "listed " + labels + " in " : std::string("took the savers out of ")) +
           path + (target.path != path ? " (" + target.path + ", where its link leads)" : "") +
           (target.exists ? " (the old file is kept as " + backup + ")" : "") + "\n";
  return 0;
}
