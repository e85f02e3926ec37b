// SPDX-License-Identifier: MIT
// orrelia-xscreensaver-setup on a scratch home: the real program, run the
// way a user runs it, against the files a user may have.
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "saver/xscreensaver_list.h"
#include "tests/support/test_processes.h"
#include "tests/support/xscreensaver_reading.h"

namespace {

const std::string setup = XSCREENSAVER_SETUP_PATH;

// xscreensaver's own defaults, cut down to three savers.
const char* const defaults =
    "! XScreenSaver app-defaults\n"
    "*mode:\t\t\trandom\n"
    "*programs:\t\t\t\t\t\t\t\t      \\\n"
    "\t\t\t\tmaze --root\t\t\t\t    \\n\\\n"
    "- GL: \t\t\t\tsuperquadrics --root\t\t\t    \\n\\\n"
    "  GL: \t\t\t\tsproingies --root\t\t\t    \\n\n"
    "\n"
    "*hacks.maze.name: Maze\n";

// A file as xscreensaver-settings leaves it, with the user's own settings
// and list: a saver of their own, one switched off, one with a name.
const char* const customised =
    "# XScreenSaver Preferences File\n"
    "timeout:\t0:05:00\n"
    "mode:\t\tone\n"
    "selected:\t2\n"
    "programs:\t\t\t\t\t\t\t\t      \\\n"
    "\t\t\t\tmaze --root\t\t\t\t    \\n\\\n"
    "-\t\t\t\txflame --root\t\t\t\t    \\n\\\n"
    "  GL: \"My Own\"\t\t/opt/mine/my-saver --root --speed 3\t    \\n\n"
    "\n"
    "pointerHysteresis: 10\n";

struct Home {
  std::string folder;
  std::string file() const { return folder + "/.xscreensaver"; }
  std::string backup() const { return file() + ".orrelia-backup"; }
};

std::string readAll(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

bool exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

// The names in a folder, sorted.
std::vector<std::string> entriesOf(const std::string& folder) {
  std::vector<std::string> names;
  if (DIR* listing = opendir(folder.c_str())) {
    while (const dirent* entry = readdir(listing)) {
      if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) names.push_back(entry->d_name);
    }
    closedir(listing);
  }
  std::sort(names.begin(), names.end());
  return names;
}

void removeFolder(const std::string& folder) {
  const int removed = std::system(("rm -rf '" + folder + "'").c_str());
  EXPECT_EQ(removed, 0) << "cannot remove " << folder;
}

void writeAll(const std::string& path, const std::string& text) {
  std::ofstream file(path, std::ios::binary);
  file << text;
}

std::vector<std::string> programsOf(const std::string& text) { return readAsXscreensaver(text).programs; }

class XscreensaverSetup : public testing::Test {
 protected:
  void SetUp() override {
    char folder[] = "/tmp/orrelia-setup-test-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    home.folder = folder;
    // As Debian has it: a link to the variant installed.
    writeAll(home.folder + "/app-defaults-nogl", defaults);
    ASSERT_EQ(symlink("app-defaults-nogl", (home.folder + "/app-defaults").c_str()), 0);
  }
  void TearDown() override {
    chmod(home.folder.c_str(), 0755);
    removeFolder(home.folder);
  }
  // Runs the program on the scratch home; the exit status, its output in *output.
  // `launcher` is a command line that runs the program, given after it.
  int run(const std::vector<std::string>& arguments, std::string* output = nullptr, const std::string& user = "",
          const std::vector<std::string>& launcher = {}) {
    std::vector<std::string> command = {"--defaults", home.folder + "/app-defaults", "--saver-dir",
                                        "/usr/libexec/xscreensaver"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    std::string path = setup;
    if (!user.empty()) {
      // As another user, for whom the home is read-only even where the test runs as root.
      command.insert(command.begin(), {"--reuid=" + user, "--regid=" + user, "--clear-groups", setup});
      path = "setpriv";
    }
    if (!launcher.empty()) {
      command.insert(command.begin(), path);
      command.insert(command.begin(), launcher.begin() + 1, launcher.end());
      path = launcher[0];
    }
    const std::string log = home.folder + "/../" + home.folder.substr(5) + ".log";
    const int status = waitForExit(startProgram(path, command, {"HOME=" + home.folder}, log));
    if (output != nullptr) *output = readAll(log);
    unlink(log.c_str());
    return status;
  }
  Home home;
};

TEST_F(XscreensaverSetup, ListsBothSaversOnceAndTakesThemOutAgain) {
  struct Case {
    const char* name;
    const char* before;  // null: no file
  };
  for (const Case& each : {Case{"no file: xscreensaver's own list first", nullptr},
                           Case{"a file with the user's settings and savers", customised}}) {
    SCOPED_TRACE(each.name);
    unlink(home.file().c_str());
    unlink(home.backup().c_str());
    if (each.before != nullptr) writeAll(home.file(), each.before);
    const std::vector<std::string> listedBefore =
        each.before != nullptr ? programsOf(each.before) : readAsXscreensaver(defaults, true).programs;

    std::string output;
    ASSERT_EQ(run({}, &output), 0) << output;
    const std::string added = readAll(home.file());
    const std::vector<std::string> listed = programsOf(added);
    // Every saver listed before is still there, in its order, then ours.
    ASSERT_EQ(listed.size(), listedBefore.size() + 2) << added;
    EXPECT_EQ(std::vector<std::string>(listed.begin(), listed.begin() + listedBefore.size()), listedBefore);
    EXPECT_NE(added.find("GL: \"Planet Saver\" planet-saver --root"), std::string::npos) << added;
    EXPECT_NE(added.find("GL: \"Orrery Saver\" orrery-saver --root"), std::string::npos) << added;
    if (each.before != nullptr) {
      EXPECT_EQ(readAll(home.backup()), each.before) << "the old file is not kept as it was";
      for (const char* setting : {"timeout:\t0:05:00\n", "mode:\t\tone\n", "selected:\t2\n", "pointerHysteresis: 10\n",
                                  "-\t\t\t\txflame --root", "\"My Own\"\t\t/opt/mine/my-saver --root --speed 3"})
        EXPECT_NE(added.find(setting), std::string::npos) << "lost: " << setting;
    }

    // A second run changes nothing, not even the backup.
    const std::string backupBefore = readAll(home.backup());
    ASSERT_EQ(run({}, &output), 0) << output;
    EXPECT_EQ(readAll(home.file()), added);
    EXPECT_EQ(readAll(home.backup()), backupBefore);

    // --remove takes exactly ours out; a second --remove changes nothing.
    ASSERT_EQ(run({"--remove"}, &output), 0) << output;
    const std::string removed = readAll(home.file());
    EXPECT_EQ(programsOf(removed), listedBefore);
    EXPECT_EQ(readAll(home.backup()), added);
    ASSERT_EQ(run({"--remove"}, &output), 0) << output;
    EXPECT_EQ(readAll(home.file()), removed);
    if (each.before != nullptr) {
      EXPECT_EQ(removed, each.before) << "add then remove is not the file the user had";
    }
  }
}

// A file the program cannot read safely is refused with a message naming
// the fault, and left exactly as it was.
TEST_F(XscreensaverSetup, RefusesADamagedFileAndLeavesItUntouched) {
  struct Case {
    const char* name;
    std::string text;
    const char* message;
  };
  const Case cases[] = {
      {"a list that runs off the end", "timeout: 0:05:00\nprograms:\t\\\n\tmaze --root\t\\n\\\n", "past the end"},
      {"two lists", "programs: maze --root\\n\nprograms: qix --root\\n\n", "two programs lists"},
      {"a name with no closing quote", "programs: \\\n\t\"Broken maze --root \\n\n", "no closing quote"},
      {"binary data", std::string("programs: maze\0 --root\\n\n", 26), "binary data"},
      {"not a resource file", "<html>\n<body>hello</body>\n", "not a setting"},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.name);
    writeAll(home.file(), each.text);
    unlink(home.backup().c_str());
    std::string output;
    EXPECT_EQ(run({}, &output), 1);
    EXPECT_NE(output.find(each.message), std::string::npos) << output;
    EXPECT_NE(output.find("left as it is"), std::string::npos) << output;
    EXPECT_EQ(readAll(home.file()), each.text);
    EXPECT_FALSE(exists(home.backup()));
  }
}

// A home the user cannot write to: a message, and the file as it was.
TEST_F(XscreensaverSetup, RefusesAReadOnlyHomeWithTheFileUntouched) {
  writeAll(home.file(), customised);
  ASSERT_EQ(chmod(home.file().c_str(), 0644), 0);
  ASSERT_EQ(chmod(home.folder.c_str(), 0555), 0);
  std::string output;
  // Root may write anywhere: the program then runs as nobody, whose home and file they are.
  const std::string user = geteuid() == 0 ? "65534" : "";
  if (!user.empty()) {
    ASSERT_EQ(chown(home.file().c_str(), 65534, 65534), 0);
    ASSERT_EQ(chown(home.folder.c_str(), 65534, 65534), 0);
  }
  EXPECT_EQ(run({}, &output, user), 1);
  EXPECT_NE(output.find("cannot write beside it"), std::string::npos) << output;
  EXPECT_EQ(readAll(home.file()), customised);
  EXPECT_FALSE(exists(home.backup()));
}

// xscreensaver compares the list's key without regard to case, reads no
// "*programs" from the file, and lets a comment that ends in a backslash
// take the next line along. Whatever the file, the savers end up in the list
// xscreensaver reads, once, after every saver it read before, and --remove
// gives that list back.
TEST_F(XscreensaverSetup, EditsTheListXscreensaverReads) {
  struct Case {
    const char* name;
    const char* before;
  };
  const Case cases[] = {
      {"the key in capitals", "mode: random\nProgRAMS: \\\n\tmaze --root \\n\\\n\tqix --root \\n\n"},
      {"a key xscreensaver does not read from the file", "*programs: \\\n\tmaze --root \\n\n"},
      {"a comment that takes the list along", "# my savers \\\nprograms: \\\n\tmaze --root \\n\\\n\tqix --root \\n\n"},
      {"a comment that takes the line before the list along",
       "# my savers \\\ntimeout: 0:05:00\nprograms: \\\n\tmaze --root \\n\n"},
      {"an escaped backslash before an n", "programs: \\\n\tmaze --root --text a\\\\n\\\n\tqix --root \\n\n"},
      {"a key spelt with an escape", "pro\\grams: \\\n\tmaze --root \\n\n"},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.name);
    writeAll(home.file(), each.before);
    unlink(home.backup().c_str());
    const XscreensaverReading before = readAsXscreensaver(each.before);
    const std::vector<std::string> listedBefore =
        before.hasList ? before.programs : readAsXscreensaver(defaults, true).programs;

    std::string output;
    ASSERT_EQ(run({}, &output), 0) << output;
    const std::string added = readAll(home.file());
    std::vector<std::string> expected = listedBefore;
    expected.insert(expected.end(), {"planet-saver", "orrery-saver"});
    EXPECT_EQ(readAsXscreensaver(added).programs, expected) << added;
    ASSERT_EQ(run({}, &output), 0) << output;
    EXPECT_EQ(readAll(home.file()), added) << "a second run changed the file";

    ASSERT_EQ(run({"--remove"}, &output), 0) << output;
    EXPECT_EQ(readAsXscreensaver(readAll(home.file())).programs, listedBefore) << readAll(home.file());
  }
}

// With "mode: one", "selected: N" names the saver xscreensaver runs, by its
// place in the list. Adding and removing ours keeps it on the same saver, or
// on none when that saver is ours and goes.
TEST_F(XscreensaverSetup, KeepsTheChosenSaverChosen) {
  const std::string list =
      "programs: \\\n\tmaze --root \\n\\\n\tGL: \"Planet Saver\" planet-saver --root \\n\\\n"
      "\tqix --root \\n\\\n\tGL: \"Orrery Saver\" orrery-saver --root \\n\\\n\tflame --root \\n\n";
  struct Case {
    const char* name;
    std::string before;
    std::vector<std::string> arguments;
    const char* chosen;  // the program selected after the run, "" for none
  };
  const Case cases[] = {
      {"remove: a saver after ours", "mode: one\nselected: 4\n" + list, {"--remove"}, "flame"},
      {"remove: a saver between ours", "mode:\tone\nselected:\t2\n" + list, {"--remove"}, "qix"},
      {"remove: a saver before ours", "mode: one\nselected: 0\n" + list, {"--remove"}, "maze"},
      {"remove: ours", "mode: one\nselected: 3\n" + list, {"--remove"}, ""},
      {"remove: selected after the list", list + "mode: one\nSelected: 4\n", {"--remove"}, "flame"},
      {"add: a saver of the list",
       "mode: one\nselected: 1\nprograms: \\\n\tmaze --root \\n\\\n\tqix --root \\n\n", {}, "qix"},
      {"add: a place past the end stays no saver",
       "mode: one\nselected: 3\nprograms: \\\n\tmaze --root \\n\\\n\tqix --root \\n\n", {}, ""},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.name);
    writeAll(home.file(), each.before);
    const XscreensaverReading before = readAsXscreensaver(each.before);
    std::string output;
    ASSERT_EQ(run(each.arguments, &output), 0) << output;
    const std::string after = readAll(home.file());
    const XscreensaverReading reading = readAsXscreensaver(after);
    ASSERT_NE(reading.programs, before.programs) << "nothing changed";
    const std::string chosen = reading.selected >= 0 && reading.selected < static_cast<long>(reading.programs.size())
                                   ? reading.programs[static_cast<size_t>(reading.selected)]
                                   : "";
    EXPECT_EQ(chosen, each.chosen) << after;
  }
}

// xscreensaver runs a saver's command as written, cut at spaces, and through
// a shell when it holds a shell's special characters: a folder with either
// would run another program. Such a folder is refused, saying so.
TEST_F(XscreensaverSetup, RefusesASaverFolderXscreensaverCannotRun) {
  for (const char* folder : {"/opt/my savers", "/opt/$HOME", "/opt/it's", "/opt/a\\b", "/opt/tab\there"}) {
    SCOPED_TRACE(folder);
    writeAll(home.file(), customised);
    std::string output;
    EXPECT_EQ(run({"--saver-dir", folder}, &output), 1);
    EXPECT_NE(output.find("cannot list savers from"), std::string::npos) << output;
    EXPECT_EQ(readAll(home.file()), customised);
    EXPECT_FALSE(exists(home.backup()));
  }
}

// What stands at ~/.xscreensaver is not always a file: anything but a file,
// or a link to one, is refused with a message that says what it is, at once
// (a named pipe blocked the program for good), and left as it was.
TEST_F(XscreensaverSetup, RefusesWhatIsNoFileAndSaysWhatItIs) {
  struct Case {
    const char* name;
    std::string make;  // shell commands run in the home folder
    const char* message;
  };
  const Case cases[] = {
      {"a named pipe", "mkfifo .xscreensaver", "is a named pipe"},
      {"a folder", "mkdir .xscreensaver", "is a folder"},
      {"a link to a folder", "mkdir elsewhere && ln -s elsewhere .xscreensaver", "is a folder"},
      {"a device", "ln -s /dev/zero .xscreensaver", "is a device"},
      {"a socket", "python3 -c 'import socket; socket.socket(socket.AF_UNIX).bind(\".xscreensaver\")'",
       "is a socket"},
      {"a link to nothing", "ln -s dotfiles/xscreensaver .xscreensaver", "which does not exist"},
      {"a loop of links", "ln -s .xscreensaver .xscreensaver", "loop"},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.name);
    ASSERT_EQ(std::system(("cd '" + home.folder + "' && rm -rf .xscreensaver elsewhere && " + each.make).c_str()), 0);
    struct stat before = {};
    ASSERT_EQ(lstat(home.file().c_str(), &before), 0);
    std::string output;
    EXPECT_EQ(run({}, &output), 1);
    EXPECT_NE(output.find(each.message), std::string::npos) << output;
    EXPECT_NE(output.find("left as it is"), std::string::npos) << output;
    struct stat after = {};
    ASSERT_EQ(lstat(home.file().c_str(), &after), 0);
    EXPECT_EQ(after.st_mode, before.st_mode) << "it is no longer what it was";
    EXPECT_EQ(after.st_ino, before.st_ino) << "it was replaced";
    EXPECT_FALSE(exists(home.backup()));
  }
}

// A ~/.xscreensaver kept elsewhere (a repository of dotfiles) and linked:
// the file it points to is edited and the link stays a link.
TEST_F(XscreensaverSetup, EditsTheFileALinkPointsTo) {
  ASSERT_EQ(mkdir((home.folder + "/dotfiles").c_str(), 0755), 0);
  const std::string target = home.folder + "/dotfiles/xscreensaver";
  writeAll(target, customised);
  ASSERT_EQ(symlink("dotfiles/xscreensaver", home.file().c_str()), 0);
  std::string output;
  ASSERT_EQ(run({}, &output), 0) << output;
  struct stat link = {};
  ASSERT_EQ(lstat(home.file().c_str(), &link), 0);
  EXPECT_TRUE(S_ISLNK(link.st_mode)) << "the link was replaced";
  const std::string added = readAll(target);
  EXPECT_EQ(programsOf(added), (std::vector<std::string>{"maze", "xflame", "my-saver", "planet-saver", "orrery-saver"}));
  EXPECT_EQ(readAll(home.backup()), customised);
  ASSERT_EQ(run({}, &output), 0) << output;
  EXPECT_EQ(readAll(home.backup()), customised) << "a second run replaced the backup";
  ASSERT_EQ(run({"--remove"}, &output), 0) << output;
  EXPECT_EQ(readAll(target), customised);
  ASSERT_EQ(lstat(home.file().c_str(), &link), 0);
  EXPECT_TRUE(S_ISLNK(link.st_mode));
}

std::string ownerAndMode(const std::string& path) {
  struct stat info = {};
  if (stat(path.c_str(), &info) != 0) return "none";
  char text[64];
  std::snprintf(text, sizeof(text), "%u:%u %04o", static_cast<unsigned>(info.st_uid), static_cast<unsigned>(info.st_gid),
                static_cast<unsigned>(info.st_mode & 07777));
  return text;
}

// Run as root with a user's HOME (sudo -E), the program must not take the
// user's file from them: the file keeps its owner, group and mode, a new
// file belongs to the owner of the home, and a file of anyone else (a link
// to a file of root's, say) is refused. A user's own run refuses a file that
// is not theirs.
TEST_F(XscreensaverSetup, KeepsTheFileTheUsersOwn) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root, to own files as another user";
  const std::string user = "65534";
  const std::string other = home.folder + "/../" + home.folder.substr(5) + "-root-file";
  writeAll(other, "root: x\n");
  struct Case {
    const char* name;
    std::string make;  // shell commands run in the home folder
    std::string runAs;
    int status;
    const char* fileAfter;    // owner, group and mode of ~/.xscreensaver afterwards
    const char* backupAfter;  // and of the backup
  };
  const Case cases[] = {
      {"root, the user's file", "printf 'timeout: 1\\n' >.xscreensaver && chown 65534:65534 .xscreensaver && chmod 600 .xscreensaver",
       "", 0, "65534:65534 0600", "65534:65534 0600"},
      {"root, no file yet", "", "", 0, "65534:65534 0644", "none"},
      {"root, a link to the user's file",
       "mkdir -p dots && printf 'timeout: 1\\n' >dots/x && chown -R 65534:65534 dots && chmod 640 dots/x && ln -s dots/x .xscreensaver",
       "", 0, "65534:65534 0640", "65534:65534 0640"},
      {"root, a link to root's file", "ln -s '" + other + "' .xscreensaver", "", 1, "0:0 0644", "none"},
      {"root, a file of root's", "printf 'timeout: 1\\n' >.xscreensaver", "", 1, "0:0 0644", "none"},
      {"the user, a file of root's", "printf 'timeout: 1\\n' >.xscreensaver", user, 1, "0:0 0644", "none"},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.name);
    const std::string make = "cd '" + home.folder + "' && rm -rf .xscreensaver .xscreensaver.orrelia-backup dots" +
                             (each.make.empty() ? "" : " && " + each.make) + " && chown 65534:65534 . && chmod 755 .";
    ASSERT_EQ(std::system(make.c_str()), 0);
    std::string output;
    EXPECT_EQ(run({}, &output, each.runAs), each.status) << output;
    if (each.status != 0) {
      EXPECT_NE(output.find("belongs to"), std::string::npos) << output;
    }
    EXPECT_EQ(ownerAndMode(home.file()), each.fileAfter);
    EXPECT_EQ(ownerAndMode(home.backup()), each.backupAfter);
  }
  EXPECT_EQ(readAll(other), "root: x\n") << "root's file was edited";
  unlink(other.c_str());
}

// A file of lines of backslashes goes on in one line to its end. The 4 MiB
// the program reads at most are read long before a deadline only a hang
// reaches (reading them once took many minutes).
TEST_F(XscreensaverSetup, ReadsFourMebibytesOfBackslashesWithoutHanging) {
  std::string text;
  while (text.size() + 8 < 4 * 1024 * 1024) text += "\\\\\\\\\\\\\\\n";
  writeAll(home.file(), text);
  std::string output;
  EXPECT_EQ(run({}, &output), 1);
  EXPECT_NE(output.find("past the end"), std::string::npos) << output;
  // A comment of them, ended: read, and the list added after it.
  writeAll(home.file(), "#" + text + "# end\n");
  EXPECT_EQ(run({}, &output), 0) << output;
  EXPECT_EQ(programsOf(readAll(home.file())).size(), readAsXscreensaver(defaults, true).programs.size() + 2);
}

// The backup is replaced only by a complete one. Where the file cannot be
// linked to its backup (it is on another file system), the backup is a copy;
// a copy that fails (here: at the file size limit, as a write to a full disk
// fails) leaves the old backup as it was, the file too, and no scratch file.
TEST_F(XscreensaverSetup, KeepsTheOldBackupUntilTheNewOneIsComplete) {
  char elsewhere[] = "/dev/shm/orrelia-setup-test-XXXXXX";
  ASSERT_NE(mkdtemp(elsewhere), nullptr);
  const std::string target = std::string(elsewhere) + "/xscreensaver";
  writeAll(target, customised + std::string("# ") + std::string(20000, 'x') + "\n");
  ASSERT_EQ(symlink(target.c_str(), home.file().c_str()), 0);
  if (link(target.c_str(), (home.folder + "/linked").c_str()) == 0) {
    removeFolder(elsewhere);
    GTEST_SKIP() << "/dev/shm is on the file system of /tmp: the backup would be a link";
  }
  std::string output;
  ASSERT_EQ(run({}, &output), 0) << output;
  const std::string before = readAll(target);
  writeAll(home.backup(), "the backup before\n");
  // --remove makes the file smaller: the new file fits under the limit, the
  // copy of the old one does not. SIGXFSZ ignored, the write fails with EFBIG.
  const std::string limit = std::to_string(before.size() - 40);
  const std::vector<std::string> limited = {"bash", "-c", "trap '' XFSZ; exec prlimit --fsize=" + limit + " \"$@\"",
                                            "limited"};
  EXPECT_EQ(run({"--remove"}, &output, "", limited), 1) << output;
  EXPECT_NE(output.find("cannot keep a backup"), std::string::npos) << output;
  EXPECT_EQ(readAll(home.backup()), "the backup before\n");
  EXPECT_EQ(readAll(target), before);
  EXPECT_EQ(entriesOf(elsewhere), std::vector<std::string>{"xscreensaver"}) << "a scratch file was left";
  EXPECT_EQ(entriesOf(home.folder), (std::vector<std::string>{".xscreensaver", ".xscreensaver.orrelia-backup", "app-defaults",
                                                               "app-defaults-nogl"}))
      << "a scratch file was left";
  ASSERT_EQ(run({"--remove"}, &output), 0) << output;
  EXPECT_EQ(readAll(home.backup()), before);
  removeFolder(elsewhere);
}

TEST(XscreensaverList, FindsTheProgramOfALine) {
  const std::pair<const char*, const char*> cases[] = {
      {"maze --root", "maze"},
      {"  GL: \t\tsuperquadrics --root", "superquadrics"},
      {"- GL: \"Planet Saver\" /usr/local/libexec/xscreensaver/planet-saver --root", "planet-saver"},
      {"-\t\t\t\txflame --root", "xflame"},
      {"default-n: \"A b: c\" thing", "thing"},
      {"", ""},
      {"\"Unclosed name", ""},
  };
  for (const auto& [line, program] : cases) EXPECT_EQ(programOfListLine(line), program) << line;
}

}  // namespace
