// SPDX-License-Identifier: MIT
// orrelia-xscreensaver-setup on a scratch home: the real program, run the
// way a user runs it, against the files a user may have.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "saver/xscreensaver_list.h"
#include "tests/support/test_processes.h"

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

void writeAll(const std::string& path, const std::string& text) {
  std::ofstream file(path, std::ios::binary);
  file << text;
}

// The programs each line of a file's list runs, in order.
std::vector<std::string> programsOf(const std::string& text) {
  std::vector<std::string> programs;
  const size_t start = text.find("programs:");
  if (start == std::string::npos) return programs;
  // The list's value: its lines joined where they go on.
  std::string value;
  for (size_t at = start + 9;;) {
    const size_t end = text.find('\n', at);
    std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
    const bool goesOn = !line.empty() && line.back() == '\\';
    if (goesOn) line.pop_back();
    value += line;
    if (!goesOn || end == std::string::npos) break;
    at = end + 1;
  }
  for (size_t from = 0;;) {
    const size_t end = value.find("\\n", from);
    const std::string program =
        programOfListLine(value.substr(from, end == std::string::npos ? std::string::npos : end - from));
    if (!program.empty()) programs.push_back(program);
    if (end == std::string::npos) break;
    from = end + 2;
  }
  return programs;
}

class XscreensaverSetup : public testing::Test {
 protected:
  void SetUp() override {
    char folder[] = "/tmp/orrelia-setup-test-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    home.folder = folder;
    writeAll(home.folder + "/app-defaults", defaults);
  }
  void TearDown() override {
    chmod(home.folder.c_str(), 0755);
    const int removed = std::system(("rm -rf '" + home.folder + "'").c_str());
    EXPECT_EQ(removed, 0) << "cannot remove " << home.folder;
  }
  // Runs the program on the scratch home; the exit status, its output in *output.
  int run(const std::vector<std::string>& arguments, std::string* output = nullptr, const std::string& user = "") {
    std::vector<std::string> command = {"--defaults", home.folder + "/app-defaults", "--saver-dir",
                                        "/usr/libexec/xscreensaver"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    std::string path = setup;
    if (!user.empty()) {
      // As another user, for whom the home is read-only even where the test runs as root.
      command.insert(command.begin(), {"--reuid=" + user, "--regid=" + user, "--clear-groups", setup});
      path = "setpriv";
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
    const std::vector<std::string> listedBefore = programsOf(each.before != nullptr ? each.before : defaults);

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
  // Root may write anywhere: the program then runs as nobody.
  const std::string user = geteuid() == 0 ? "65534" : "";
  EXPECT_EQ(run({}, &output, user), 1);
  EXPECT_NE(output.find("cannot write beside it"), std::string::npos) << output;
  EXPECT_EQ(readAll(home.file()), customised);
  EXPECT_FALSE(exists(home.backup()));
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
