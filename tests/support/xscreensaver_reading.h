// SPDX-License-Identifier: MIT
// A preferences file (~/.xscreensaver) as xscreensaver reads it, for the
// tests to judge what orrelia-xscreensaver-setup wrote: a line whose last
// character is a backslash goes on in the next (comments too; not a line
// that is only a backslash, and the last line of a file without a final
// newline loses its last two characters when the first is a backslash),
// escapes are resolved after that, a line starting with "#", "!" or ";" is
// a comment, and the key before the first colon is compared without regard
// to case ("*programs" is no key of this file). The last "programs" holds
// the list, one saver per line of its value; the last "selected" the chosen
// saver's place in it. In xscreensaver's own defaults the list's key is
// "*programs".
#pragma once

#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

#include "saver/xscreensaver_list.h"

struct XscreensaverReading {
  bool hasList = false;
  std::vector<std::string> programs;  // what each saver of the list runs
  long selected = -1;
};

inline XscreensaverReading readAsXscreensaver(const std::string& text, bool appDefaults = false) {
  XscreensaverReading reading;
  std::vector<std::string> lines;  // each with its newline, where it has one
  for (size_t at = 0; at < text.size();) {
    const size_t end = text.find('\n', at);
    lines.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end + 1 - at));
    at = end == std::string::npos ? text.size() : end + 1;
  }
  const auto strip = [](const std::string& s) {
    const char* blanks = " \t\r\n";
    const size_t first = s.find_first_not_of(blanks);
    if (first == std::string::npos) return std::string();
    return s.substr(first, s.find_last_not_of(blanks) + 1 - first);
  };
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string joined = lines[i];
    while (joined.size() > 2 && joined.back() == '\n' && joined[joined.size() - 2] == '\\') {
      joined.resize(joined.size() - 2);
      if (i + 1 < lines.size()) joined += lines[++i];
    }
    if (joined.size() > 2 && joined.back() != '\n' && joined[joined.size() - 2] == '\\') joined.resize(joined.size() - 2);
    std::string plain;
    for (size_t c = 0; c < joined.size(); ++c) {
      if (joined[c] != '\\') {
        plain += joined[c];
      } else if (c + 1 < joined.size()) {
        const char next = joined[++c];
        plain += next == 'n' ? '\n' : next == 't' ? '\t' : next == 'r' ? '\r' : next;
      } else {
        break;
      }
    }
    const std::string line = strip(plain);
    const size_t colon = line.find(':');
    if (line.empty() || line[0] == '#' || line[0] == '!' || line[0] == ';' || colon == std::string::npos) continue;
    std::string key = line.substr(0, colon);
    for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (appDefaults && key.rfind('*') != std::string::npos) key = key.substr(key.rfind('*') + 1);
    const std::string value = strip(line.substr(colon + 1));
    if (key == "selected") reading.selected = value.empty() ? -1 : std::atol(value.c_str());
    if (key != "programs") continue;
    reading.hasList = true;
    reading.programs.clear();
    for (size_t from = 0; from < value.size();) {
      while (from < value.size() && (value[from] == ' ' || value[from] == '\t' || value[from] == '\n')) ++from;
      const size_t end = value.find('\n', from);
      reading.programs.push_back(programOfListLine(value.substr(from, end == std::string::npos ? end : end - from)));
      from = end == std::string::npos ? value.size() : end + 1;
    }
  }
  return reading;
}
