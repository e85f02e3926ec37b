// SPDX-License-Identifier: MIT
// libFuzzer target for orrelia-xscreensaver-setup's file handling: each
// input builds a home folder as a hostile or careless user may leave it,
// the program's work runs on it, and whatever happened the user's file is
// never lost:
// - refused (status 1): every file, folder and link of the home is as it was;
// - done (status 0): only ~/.xscreensaver's file changed (a link stays the
//   same link), with its owner, group and mode; the backup holds the old
//   file whole, with its owner; nothing else was left behind; and the file,
//   as xscreensaver reads it, lists both savers once after every saver it
//   listed before (or, with --remove, just those).
// Anything but a file (or a link to one) of the home's owner is refused.
//
// The input: 8 bytes that pick what stands at ~/.xscreensaver, its mode and
// owner, what stands at the backup (a second name of the file among them),
// the home's mode and owner, the edit and the file's size; the rest is the
// file's text. Owners other than the running user are made only when it runs
// as root (as CI does).
#include <dirent.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "saver/xscreensaver_file.h"
#include "tests/support/xscreensaver_reading.h"

namespace {

constexpr size_t headerSize = 8;
constexpr uid_t homeUser = 65534;  // nobody
constexpr uid_t otherUser = 65533;
constexpr size_t largestFile = 4 * 1024 * 1024;

const char* const defaults =
    "*programs:\t\t\t\t\t\t\t\t      \\\n"
    "\t\t\t\tmaze --root\t\t\t\t    \\n\\\n"
    "- GL: \t\t\t\tsuperquadrics --root\t\t\t    \\n\\\n"
    "  GL: \t\t\t\tsproingies --root\t\t\t    \\n\n";

// The scratch folders of this process: where every home is built (in
// memory where there is /dev/shm: the program syncs what it writes), and a
// folder on another file system for files that links lead out to.
std::string scratch;
std::string elsewhere;
void removeTree(const std::string& path);

[[noreturn]] void fail(const char* what, const std::string& detail = "") {
  std::fprintf(stderr, "fuzz_xscreensaver_home: %s %s\n", what, detail.c_str());
  std::fflush(stderr);
  if (!scratch.empty()) removeTree(scratch);
  if (!elsewhere.empty()) removeTree(elsewhere);
  __builtin_trap();
}

std::string readAll(const std::string& path) {
  std::string text;
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return text;
  char buffer[65536];
  ssize_t got;
  while ((got = read(fd, buffer, sizeof(buffer))) > 0) text.append(buffer, static_cast<size_t>(got));
  close(fd);
  return text;
}

void writeAll(const std::string& path, const std::string& text) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) fail("cannot write", path);
  for (size_t done = 0; done < text.size();) {
    const ssize_t wrote = write(fd, text.data() + done, text.size() - done);
    if (wrote <= 0) fail("cannot write", path);
    done += static_cast<size_t>(wrote);
  }
  close(fd);
}

// Everything in a folder, recursively: type, mode, owner, link target or
// content, by path relative to it.
using Snapshot = std::map<std::string, std::string>;

void takeSnapshot(const std::string& folder, const std::string& prefix, Snapshot* snapshot) {
  DIR* listing = opendir(folder.c_str());
  if (listing == nullptr) return;
  while (const dirent* entry = readdir(listing)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    const std::string path = folder + "/" + name;
    struct stat info = {};
    if (lstat(path.c_str(), &info) != 0) continue;
    std::string description = std::to_string(info.st_mode) + " " + std::to_string(info.st_uid) + ":" +
                              std::to_string(info.st_gid) + " ";
    if (S_ISLNK(info.st_mode)) {
      char target[4096] = {};
      description += std::string(target, static_cast<size_t>(std::max<ssize_t>(0, readlink(path.c_str(), target, sizeof(target)))));
    } else if (S_ISREG(info.st_mode)) {
      description += readAll(path);
    }
    (*snapshot)[prefix + name] = description;
    if (S_ISDIR(info.st_mode)) takeSnapshot(path, prefix + name + "/", snapshot);
  }
  closedir(listing);
}

void removeTree(const std::string& path) {
  struct stat info = {};
  if (lstat(path.c_str(), &info) != 0) return;
  if (S_ISDIR(info.st_mode)) {
    chmod(path.c_str(), 0755);
    if (DIR* listing = opendir(path.c_str())) {
      while (const dirent* entry = readdir(listing)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") removeTree(path + "/" + name);
      }
      closedir(listing);
    }
    rmdir(path.c_str());
  } else {
    unlink(path.c_str());
  }
}

// Set-up steps that must work for the input to mean what it says.
void must(int result, const char* what) {
  if (result != 0) fail("cannot set up:", what);
}

void makeSocket(const std::string& path) {
  sockaddr_un address = {};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof(address.sun_path)) return;
  std::memcpy(address.sun_path, path.c_str(), path.size());
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return;
  bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
  close(fd);
}

std::string makeScratchFolder(const char* where) {
  std::string folder = std::string(where) + "/orrelia-fuzz-home-XXXXXX";
  if (mkdtemp(folder.data()) == nullptr) fail("no scratch folder in", where);
  return folder;
}

void makeScratchFolders() {
  if (!scratch.empty()) return;
  struct stat shm = {};
  scratch = makeScratchFolder(stat("/dev/shm", &shm) == 0 && S_ISDIR(shm.st_mode) ? "/dev/shm" : "/tmp");
  elsewhere = makeScratchFolder("/tmp");
  writeAll(scratch + "/app-defaults", defaults);
  // Gone with the process, whether it ends or fails.
  std::atexit([] {
    removeTree(scratch);
    removeTree(elsewhere);
  });
}

size_t countOf(const std::vector<std::string>& programs, const std::string& program) {
  size_t count = 0;
  for (const std::string& each : programs) count += each == program ? 1 : 0;
  return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < headerSize) return 0;
  const bool asRoot = geteuid() == 0;
  makeScratchFolders();
  const std::string root = scratch;
  const std::string home = root + "/home";
  const std::string outside = elsewhere + "/outside";
  removeTree(home);
  removeTree(outside);
  mkdir(home.c_str(), 0755);
  mkdir(outside.c_str(), 0755);

  const int standing = data[0] % 10;
  const mode_t modes[] = {0600, 0644, 0640, 0444, 0400, 0000, 0666, 0755};
  const mode_t mode = modes[data[1] % 8];
  const uid_t homeOwner = asRoot && (data[4] & 2) != 0 ? homeUser : geteuid();
  const uid_t fileOwners[] = {homeOwner, otherUser, 0};
  const uid_t fileOwner = asRoot ? fileOwners[data[2] % 3] : geteuid();
  const int backupStanding = data[3] % 6;
  const bool readOnlyHome = (data[4] & 1) != 0;
  const SaverListEdit edit = (data[5] & 1) != 0 ? SaverListEdit::remove : SaverListEdit::add;
  std::string text(reinterpret_cast<const char*>(data + headerSize), size - headerSize);
  const int sizing = (data[5] >> 1) % 64;  // seldom (slow): a file at the size limit, or just past it
  if (sizing == 1 || sizing == 2) {
    const size_t wanted = sizing == 1 ? largestFile : largestFile + 1;
    if (text.size() + 2 < wanted) text += "\n#" + std::string(wanted - text.size() - 2, 'x');
  }

  // The home as the input has it.
  const std::string file = home + "/.xscreensaver";
  const std::string backup = file + ".orrelia-backup";
  std::string target;  // the regular file ~/.xscreensaver is, or leads to
  switch (standing) {
    case 1: target = file; break;
    case 2:
      mkdir((home + "/dots").c_str(), 0755);
      target = home + "/dots/xscreensaver";
      must(symlink("dots/xscreensaver", file.c_str()), "link");
      break;
    case 3:
      target = outside + "/xscreensaver";
      must(symlink(target.c_str(), file.c_str()), "link");
      break;
    case 4: must(symlink("dots/gone", file.c_str()), "link"); break;
    case 5: must(symlink(".xscreensaver", file.c_str()), "link"); break;
    case 6: mkdir(file.c_str(), 0755); break;
    case 7: mkfifo(file.c_str(), 0644); break;
    case 8: must(symlink("/dev/null", file.c_str()), "link"); break;
    case 9: makeSocket(file); break;
    default: break;  // no file
  }
  if (!target.empty()) {
    writeAll(target, text);
    if (asRoot) must(chown(target.c_str(), fileOwner, fileOwner), "owner");
    chmod(target.c_str(), mode);
  }
  switch (backupStanding) {
    case 1: writeAll(backup, "the backup before\n"); break;
    case 2: mkdir(backup.c_str(), 0755); break;
    case 3: must(symlink("dots/old", backup.c_str()), "link"); break;
    case 4: mkfifo(backup.c_str(), 0644); break;
    case 5:
      // A second name of the file itself, as a run beside another may leave
      // it (none where the file is on another file system).
      if (!target.empty() && link(target.c_str(), backup.c_str()) != 0) {
      }
      break;
    default: break;
  }
  if (asRoot) {
    must(lchown(home.c_str(), homeOwner, homeOwner), "owner");
    if (standing == 2) must(lchown((home + "/dots").c_str(), homeOwner, homeOwner), "owner");
  }
  chmod(home.c_str(), readOnlyHome ? 0555 : 0755);

  Snapshot before;
  takeSnapshot(root, "", &before);
  takeSnapshot(elsewhere, "elsewhere/", &before);
  const std::string old = target.empty() ? "" : readAll(target);
  struct stat oldInfo = {};
  if (!target.empty()) lstat(target.c_str(), &oldInfo);

  const XscreensaverSetup setup = {edit, home, root + "/app-defaults", "/usr/libexec/xscreensaver"};
  std::string said;
  std::string complaints;
  const int status = setUpXscreensaverList(setup, &said, &complaints);

  Snapshot after;
  takeSnapshot(root, "", &after);
  takeSnapshot(elsewhere, "elsewhere/", &after);
  const std::string targetName = target.empty()                        ? "home/.xscreensaver"
                                 : target.compare(0, root.size(), root) == 0 ? target.substr(root.size() + 1)
                                                                             : "elsewhere/" + target.substr(elsewhere.size() + 1);
  if (status != 0 && status != 1) fail("status", std::to_string(status));
  if (status == 1) {
    if (after != before) fail("refused, yet something changed:", complaints);
    if (complaints.find("left as it is") == std::string::npos) fail("refused without saying so:", complaints);
  }
  const bool refusedKind = standing >= 4 || (!target.empty() && fileOwner != homeOwner);
  if (refusedKind && status != 1) fail("not refused:", said);
  struct stat afterward = {};
  if (status == 0 && lstat(file.c_str(), &afterward) == 0) {
    // Only the file and its backup may differ.
    for (const auto& [path, description] : after) {
      if (path == targetName || path == "home/.xscreensaver.orrelia-backup") continue;
      const auto was = before.find(path);
      if (was == before.end() || was->second != description) fail("changed or left behind:", path);
    }
    for (const auto& [path, description] : before) {
      if (after.count(path) == 0 && path != "home/.xscreensaver.orrelia-backup") fail("gone:", path);
    }
    const std::string now = readAll(target.empty() ? file : target);
    struct stat nowInfo = {};
    lstat(target.empty() ? file.c_str() : target.c_str(), &nowInfo);
    if (!S_ISREG(nowInfo.st_mode)) fail("the file is no longer a file");
    if (!target.empty()) {
      if (nowInfo.st_uid != oldInfo.st_uid || nowInfo.st_gid != oldInfo.st_gid ||
          (nowInfo.st_mode & 07777) != (oldInfo.st_mode & 07777))
        fail("owner, group or mode changed");
      struct stat backupInfo = {};
      if (now != old && (lstat(backup.c_str(), &backupInfo) != 0 || !S_ISREG(backupInfo.st_mode) ||
                         readAll(backup) != old || backupInfo.st_uid != oldInfo.st_uid))
        fail("the old file is not kept whole as the backup");
    } else if (asRoot && nowInfo.st_uid != homeOwner) {
      fail("a new file does not belong to the home's owner");
    }
    // The list xscreensaver runs from: the file's, else its own.
    const auto listIn = [](const std::string& text) {
      const XscreensaverReading reading = readAsXscreensaver(text);
      return reading.hasList ? reading.programs : readAsXscreensaver(defaults, true).programs;
    };
    const std::vector<std::string> listed = listIn(old);
    std::vector<std::string> kept;
    for (const std::string& program : listed) {
      if (edit == SaverListEdit::add || (program != "planet-saver" && program != "orrery-saver")) kept.push_back(program);
    }
    if (edit == SaverListEdit::add) {
      for (const char* ours : {"planet-saver", "orrery-saver"}) {
        if (countOf(listed, ours) == 0) kept.push_back(ours);
      }
    }
    if (listIn(now) != kept) fail("the list does not read as meant:", now.substr(0, 2000));
  }
  chmod(home.c_str(), 0755);
  return 0;
}
