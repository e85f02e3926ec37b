// SPDX-License-Identifier: MIT
// The screen-saver command line, read without a display.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "platform/saver_host.h"

namespace {

// One row of the table: the arguments after the program name, the window variable's value (null
// when unset), and the mode, window id and part of the message that the parse must give back.
struct Case {
  std::vector<const char*> arguments;  // after the program name
  // Passed as parseSaverCommandLine's third argument. In the table it matters with --root: an
  // empty value still gives root with window 0, an unreadable one makes the line invalid, and
  // --window-id overrides it.
  const char* saverWindowVariable;
  SaverMode mode;
  unsigned long window;
  // Compared with find, so the default empty string matches any message, including the empty one
  // of an accepted line; whether a message exists is checked on its own.
  const char* problem = "";  // part of the message for a refused line
};

// Names the mode so that a mismatch prints both modes readably; the test compares these names with
// EXPECT_STREQ rather than the enum values.
const char* modeName(SaverMode mode) {
  switch (mode) {
    case SaverMode::configure: return "configure";
    case SaverMode::fullScreen: return "fullScreen";
    case SaverMode::preview: return "preview";
    case SaverMode::changePassword: return "changePassword";
    case SaverMode::invalid: return "invalid";
    case SaverMode::root: return "root";
    case SaverMode::windowId: return "windowId";
    case SaverMode::window: return "window";
  }
  // Reached only for a value outside the listed enumerators.
  return "?";
}

// Each row is parsed on its own, with the program name put in front of its arguments.
TEST(SaverCommandLine, ReadsEveryForm) {
  const Case cases[] = {
      // The classic letters, after any spaces, hyphens and slashes, in either case.
      {{}, nullptr, SaverMode::configure, 0},
      {{"s"}, nullptr, SaverMode::fullScreen, 0},
      {{"/S"}, nullptr, SaverMode::fullScreen, 0},
      {{"--s"}, nullptr, SaverMode::fullScreen, 0},
      {{" /-s"}, nullptr, SaverMode::fullScreen, 0},
      {{"/p", "4194311"}, nullptr, SaverMode::preview, 4194311},
      {{"-L", "0x400007"}, nullptr, SaverMode::preview, 0x400007},
      {{"/p  42"}, nullptr, SaverMode::preview, 42},
      {{"c"}, nullptr, SaverMode::configure, 0},
      {{"/c:1234"}, nullptr, SaverMode::configure, 1234},
      {{"/c:junk"}, nullptr, SaverMode::configure, 0},
      {{"a", "1234"}, nullptr, SaverMode::changePassword, 0},
      // Refused: other letters, a preview without a window, malformed ids.
      {{"/"}, nullptr, SaverMode::configure, 0},
      {{"x"}, nullptr, SaverMode::invalid, 0, "'x' is not a screen-saver mode"},
      {{"p"}, nullptr, SaverMode::invalid, 0, "preview needs a window id"},
      {{"p123"}, nullptr, SaverMode::invalid, 0, "needs a space before its window id '123'"},
      {{"p", "12ab"}, nullptr, SaverMode::invalid, 0, "'12ab' is not a window id"},
      {{"p", "-5"}, nullptr, SaverMode::invalid, 0},
      {{"p", "0"}, nullptr, SaverMode::invalid, 0},
      {{"p", "010"}, nullptr, SaverMode::invalid, 0},
      {{"p", "4294967296"}, nullptr, SaverMode::invalid, 0},
      {{"p", "99999999999999999999999"}, nullptr, SaverMode::invalid, 0},
      // xscreensaver's forms.
      {{"--root"}, nullptr, SaverMode::root, 0},
      {{"-root"}, "", SaverMode::root, 0},
      {{"--root"}, "0x1e00005", SaverMode::root, 0x1e00005},
      {{"--root"}, "31457285", SaverMode::root, 31457285},
      {{"--root"}, "0xzz", SaverMode::invalid, 0, "XSCREENSAVER_WINDOW=0xzz is not a window id"},
      {{"--root"}, "garbage", SaverMode::invalid, 0, "XSCREENSAVER_WINDOW=garbage is not a window id"},
      {{"--root", "--fps"}, nullptr, SaverMode::invalid, 0, "unknown option '--fps'"},
      {{"--window-id", "0x2a"}, nullptr, SaverMode::windowId, 42},
      {{"-window-id", "42"}, nullptr, SaverMode::windowId, 42},
      {{"--window-id"}, nullptr, SaverMode::invalid, 0, "--window-id needs a window id"},
      {{"--window-id", "window"}, nullptr, SaverMode::invalid, 0, "'window' is not a window id"},
      {{"--window"}, nullptr, SaverMode::window, 0},
      {{"-window"}, nullptr, SaverMode::window, 0},
      {{"--windows"}, nullptr, SaverMode::invalid, 0, "unknown option '--windows'"},
      // The settings preview of xscreensaver: --window-id wins over --root
      // and over the variable it also sets, in either order, one dash or two.
      {{"--root", "--window-id", "0x2a"}, "0x1e00005", SaverMode::windowId, 42},
      {{"-root", "-window-id", "0x2a"}, nullptr, SaverMode::windowId, 42},
      {{"--window-id", "42", "--root"}, "garbage", SaverMode::windowId, 42},
      {{"--root", "--window-id"}, nullptr, SaverMode::invalid, 0, "--window-id needs a window id"},
      {{"--root", "--window-id", "0"}, nullptr, SaverMode::invalid, 0, "'0' is not a window id"},
      {{"--root", "--root"}, nullptr, SaverMode::invalid, 0, "--root is given twice"},
      {{"--window-id", "1", "--window-id", "2"}, nullptr, SaverMode::invalid, 0, "--window-id is given twice"},
      {{"--window", "--root"}, nullptr, SaverMode::invalid, 0, "--window takes no other option"},
  };
  // Builds argv as a process receives it, program name first, so argc counts it: {"p", "12ab"}
  // becomes three entries and argc 3.
  for (const Case& each : cases) {
    std::vector<const char*> argv = {"planet-saver"};
    argv.insert(argv.end(), each.arguments.begin(), each.arguments.end());
    std::string line;
    // Brackets each argument so the trace tells one argument with a space inside, [/p  42], from
    // two, [/p][42].
    for (const char* argument : each.arguments) line += std::string("[") + argument + "]";
    SCOPED_TRACE("arguments " + line);
    const SaverCommand command =
        parseSaverCommandLine(static_cast<int>(argv.size()), argv.data(), each.saverWindowVariable);
    EXPECT_STREQ(modeName(command.mode), modeName(each.mode));
    EXPECT_EQ(command.window, each.window);
    EXPECT_NE(std::string(command.problem).find(each.problem), std::string::npos) << command.problem;
    // The rule every row must keep: a problem message is present exactly when the mode is invalid,
    // and absent for every accepted line.
    EXPECT_EQ(command.mode == SaverMode::invalid, command.problem[0] != '\0') << command.problem;
  }
}

// A refused line is quoted in the message only in part, and only printable.
TEST(SaverCommandLine, QuotesRefusedInputShortAndPrintable) {
  // Five hundred digits, far past the 100-character limit below, so quoting the refused id whole
  // would fail the length check.
  const std::string longId(500, '7');
  const char* argv[] = {"planet-saver", "--window-id", longId.c_str()};
  const SaverCommand command = parseSaverCommandLine(3, argv, nullptr);
  EXPECT_EQ(command.mode, SaverMode::invalid);
  EXPECT_LT(std::string(command.problem).size(), 100u) << command.problem;

  const char* binary[] = {"planet-saver", "--root"};
  // The variable holds control bytes; each character of the resulting message must be printable.
  const SaverCommand fromVariable = parseSaverCommandLine(2, binary, "\x1b[2J\x07");
  // The cast to unsigned char keeps a byte above 127 from reaching isprint as a negative value,
  // which isprint is not defined for.
  for (const char* c = fromVariable.problem; *c != '\0'; ++c) EXPECT_TRUE(std::isprint(static_cast<unsigned char>(*c)));
}

}  // namespace
