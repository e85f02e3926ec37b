// SPDX-License-Identifier: MIT
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/saver_host.h"

bool parseWindowId(const char* text, unsigned long* id) {
  if (text == nullptr || *text == '\0' || !std::isdigit(static_cast<unsigned char>(*text))) return false;
  errno = 0;
  char* end = nullptr;
  const unsigned long long value = std::strtoull(text, &end, 0);  // decimal, or hex after 0x
  if (errno != 0 || end == text || *end != '\0' || value == 0 || value > 0xFFFFFFFFull) return false;
  // strtoull reads a leading 0 as octal; X ids are given in decimal or hex only.
  if (text[0] == '0' && text[1] != 'x' && text[1] != 'X') return false;
  *id = static_cast<unsigned long>(value);
  return true;
}

namespace {

SaverCommand accept(SaverMode mode, unsigned long window) {
  SaverCommand command = {mode, window, {}};
  return command;
}

// Refuses the command line, saying what was wrong. Outside text is quoted
// only in part, so a long or binary argument cannot flood the message.
SaverCommand refuse(const char* format, const std::string& what = "") {
  SaverCommand command = {SaverMode::invalid, 0, {}};
  std::string shown;
  for (char c : what.substr(0, 40)) shown += std::isprint(static_cast<unsigned char>(c)) ? c : '?';
  if (what.size() > 40) shown += "...";
  std::snprintf(command.problem, sizeof(command.problem), format, shown.c_str());
  return command;
}

// The name of an xscreensaver option, after one dash or two; null when the
// argument is no such option.
const char* optionName(const char* argument) {
  if (argument[0] != '-') return nullptr;
  const char* name = argument[1] == '-' ? argument + 2 : argument + 1;
  for (const char* known : {"root", "window-id", "window"}) {
    if (std::strcmp(name, known) == 0) return known;
  }
  return nullptr;
}

// xscreensaver's options: --root, --window-id ID (which wins over a --root
// given with it), --window, each at most once.
SaverCommand parseOptionForm(int argc, const char* const* argv, const char* saverWindowVariable) {
  bool root = false;
  bool ownWindow = false;
  const char* windowId = nullptr;
  for (int i = 1; i < argc; ++i) {
    const char* name = optionName(argv[i]);
    if (name == nullptr) return refuse("unknown option '%s'", argv[i]);
    if (std::strcmp(name, "window-id") == 0) {
      if (windowId != nullptr) return refuse("--window-id is given twice");
      if (i + 1 == argc) return refuse("--window-id needs a window id");
      windowId = argv[++i];
    } else if (std::strcmp(name, "root") == 0) {
      if (root) return refuse("--root is given twice");
      root = true;
    } else {
      if (ownWindow) return refuse("--window is given twice");
      ownWindow = true;
    }
  }
  if (ownWindow && (root || windowId != nullptr)) return refuse("--window takes no other option");
  if (ownWindow) return accept(SaverMode::window, 0);
  unsigned long id = 0;
  if (windowId != nullptr) {
    if (!parseWindowId(windowId, &id)) return refuse("'%s' is not a window id", windowId);
    return accept(SaverMode::windowId, id);
  }
  if (saverWindowVariable == nullptr || *saverWindowVariable == '\0') return accept(SaverMode::root, 0);
  if (!parseWindowId(saverWindowVariable, &id))
    return refuse("XSCREENSAVER_WINDOW=%s is not a window id", saverWindowVariable);
  return accept(SaverMode::root, id);
}

// The classic form: one string, whose first letter after any spaces,
// hyphens and slashes names the mode.
SaverCommand parseLetterForm(const std::string& line) {
  size_t at = 0;
  while (at < line.size() && (line[at] == ' ' || line[at] == '-' || line[at] == '/')) ++at;
  if (at == line.size()) return accept(SaverMode::configure, 0);
  const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(line[at++])));
  std::string rest = line.substr(at);
  while (!rest.empty() && rest.back() == ' ') rest.pop_back();

  switch (letter) {
    case 's':
      return accept(SaverMode::fullScreen, 0);
    case 'p':
    case 'l': {
      size_t start = 0;
      while (start < rest.size() && rest[start] == ' ') ++start;
      unsigned long id = 0;
      if (start == rest.size()) return refuse("preview needs a window id");
      if (start == 0) return refuse("preview needs a space before its window id '%s'", rest);
      if (!parseWindowId(rest.c_str() + start, &id))
        return refuse("'%s' is not a window id", rest.substr(start));
      return accept(SaverMode::preview, id);
    }
    case 'c': {
      // The parent window matters only to a settings dialog, and there is none.
      unsigned long id = 0;
      if (!rest.empty() && rest[0] == ':' && parseWindowId(rest.c_str() + 1, &id)) return accept(SaverMode::configure, id);
      return accept(SaverMode::configure, 0);
    }
    case 'a':
      return accept(SaverMode::changePassword, 0);
    default:
      // A word after dashes reads as an option nobody knows.
      if (line[0] == '-' && at < line.size() && std::isalpha(static_cast<unsigned char>(line[at])))
        return refuse("unknown option '%s'", line.substr(0, line.find(' ')));
      return refuse("'%s' is not a screen-saver mode", std::string(1, line[at - 1]));
  }
}

}  // namespace

SaverCommand parseSaverCommandLine(int argc, const char* const* argv, const char* saverWindowVariable) {
  if (argc >= 2 && argv[1] != nullptr && optionName(argv[1]) != nullptr)
    return parseOptionForm(argc, argv, saverWindowVariable);
  std::string line;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) line += ' ';
    line += argv[i];
  }
  return parseLetterForm(line);
}
