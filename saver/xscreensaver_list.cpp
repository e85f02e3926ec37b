// SPDX-License-Identifier: MIT
#include "saver/xscreensaver_list.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

// A physical line of the file, without its newline.
struct Line {
  std::string_view text;
  bool hasNewline;
};

enum class EntryKind { ignored, setting, unparsable };  // ignored: blank or a comment

// One entry of the file as xscreensaver reads it: the physical lines
// `first` to `last` joined where a line ends in a backslash, escapes
// resolved; for a setting, the text before its first colon and the value
// after it.
struct Entry {
  size_t first;
  size_t last;
  EntryKind kind;
  bool goesOnPastEnd;  // its last line ends in a backslash and no line follows
  std::string key;
  std::string value;
};

// One line of a programs list, as xscreensaver takes it apart.
struct Saver {
  bool enabled = true;
  std::string visual;
  std::string name;
  std::string command;
  bool operator==(const Saver& other) const {
    return enabled == other.enabled && visual == other.visual && name == other.name && command == other.command;
  }
};

bool isSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
bool isStripped(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string strip(std::string_view text) {
  size_t start = 0;
  size_t end = text.size();
  while (start < end && isStripped(text[start])) ++start;
  while (end > start && isStripped(text[end - 1])) --end;
  return std::string(text.substr(start, end - start));
}

bool sameWord(std::string_view a, const char* b) {
  const size_t length = std::strlen(b);
  if (a.size() != length) return false;
  for (size_t i = 0; i < length; ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

std::vector<Line> splitLines(std::string_view text) {
  std::vector<Line> lines;
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find('\n', start);
    if (end == std::string_view::npos) {
      lines.push_back({text.substr(start), false});
      break;
    }
    lines.push_back({text.substr(start, end - start), true});
    start = end + 1;
  }
  return lines;
}

// "\n", "\r" and "\t" become those characters, a backslash before any other
// character leaves that character, and one at the very end ends the text.
std::string unescape(std::string_view text) {
  std::string plain;
  plain.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      plain += text[i];
      continue;
    }
    if (i + 1 == text.size()) break;
    const char next = text[++i];
    plain += next == 'n' ? '\n' : next == 'r' ? '\r' : next == 't' ? '\t' : next;
  }
  return plain;
}

// The inverse, for a saver's line written into the file.
std::string escape(std::string_view text) {
  std::string escaped;
  for (char c : text) {
    if (c == '\\') {
      escaped += "\\\\";
    } else if (c == '\r') {
      escaped += "\\r";
    } else if (c == '\n') {
      escaped += "\\n";
    } else {
      escaped += c;
    }
  }
  return escaped;
}

// The entries of a file, read in one pass. A line goes on in the next while
// what is read so far, newline included, is longer than two characters and
// ends in a backslash and a newline. The last line of a file without a
// final newline loses its last two characters when the first of them is a
// backslash, as xscreensaver's reader has it.
std::vector<Entry> readEntries(const std::vector<Line>& lines) {
  std::vector<Entry> entries;
  std::string read;
  for (size_t i = 0; i < lines.size(); ++i) {
    Entry entry{i, i, EntryKind::ignored, false, "", ""};
    read.assign(lines[i].text);
    if (lines[i].hasNewline) read += '\n';
    while (read.size() > 2 && read.back() == '\n' && read[read.size() - 2] == '\\') {
      read.resize(read.size() - 2);
      if (i + 1 == lines.size()) {
        entry.goesOnPastEnd = true;
        break;
      }
      read.append(lines[++i].text);
      if (lines[i].hasNewline) read += '\n';
    }
    if (!lines[i].hasNewline && read.size() > 2 && read[read.size() - 2] == '\\') read.resize(read.size() - 2);
    entry.last = i;
    const std::string stripped = strip(unescape(read));
    if (!stripped.empty() && stripped[0] != '#' && stripped[0] != '!' && stripped[0] != ';') {
      const size_t colon = stripped.find(':');
      if (colon == std::string::npos) {
        entry.kind = EntryKind::unparsable;
      } else {
        entry.kind = EntryKind::setting;
        entry.key = stripped.substr(0, colon);
        entry.value = strip(std::string_view(stripped).substr(colon + 1));
      }
    }
    entries.push_back(std::move(entry));
  }
  return entries;
}

bool isSetting(const Entry& entry, const char* key) {
  return entry.kind == EntryKind::setting && sameWord(entry.key, key);
}

// The lines of a programs list: blanks and newlines before each are
// skipped, and each goes to the next newline.
std::vector<std::string> saverLinesOf(const std::string& value) {
  std::vector<std::string> savers;
  size_t start = 0;
  while (start < value.size()) {
    while (start < value.size() && (value[start] == ' ' || value[start] == '\t' || value[start] == '\n')) ++start;
    size_t end = value.find('\n', start);
    if (end == std::string::npos) end = value.size();
    savers.push_back(value.substr(start, end - start));
    start = end + 1;
  }
  return savers;
}

// The command as xscreensaver keeps it: runs of blanks made one space up to
// the first quote or backslash, no blanks at the end, and a final " -root"
// read as " --root".
std::string normalCommand(std::string_view text) {
  std::string command;
  for (size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (c == '\'' || c == '"' || c == '`' || c == '\\') {
      command.append(text.substr(i));
      break;
    }
    if (c == ' ' || c == '\t') {
      while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
      command += ' ';
      continue;
    }
    command += c;
    ++i;
  }
  while (!command.empty() && isSpace(command.back())) command.pop_back();
  if (command.size() > 7 && command.compare(command.size() - 6, 6, " -root") == 0)
    command.replace(command.size() - 6, 6, " --root");
  return command;
}

Saver parseSaver(std::string_view line) {
  Saver saver;
  size_t at = 0;
  auto skipSpaces = [&] {
    while (at < line.size() && isSpace(line[at])) ++at;
  };
  skipSpaces();
  if (at < line.size() && line[at] == '-') {
    saver.enabled = false;
    ++at;
    skipSpaces();
  }
  size_t word = at;
  while (word < line.size() && line[word] != ':' && line[word] != '"' && !isSpace(line[word])) ++word;
  if (word < line.size() && line[word] == ':') {
    saver.visual = std::string(line.substr(at, word - at));
    at = word + 1;
    skipSpaces();
  }
  if (at < line.size() && line[at] == '"') {
    const size_t close = line.find('"', at + 1);
    const size_t end = close == std::string_view::npos ? line.size() : close;
    saver.name = std::string(line.substr(at + 1, end - at - 1));
    at = close == std::string_view::npos ? line.size() : close + 1;
    skipSpaces();
  }
  saver.command = normalCommand(line.substr(at));
  return saver;
}

std::string programOf(const Saver& saver) {
  size_t end = 0;
  while (end < saver.command.size() && !isSpace(saver.command[end])) ++end;
  const std::string program = saver.command.substr(0, end);
  const size_t slash = program.rfind('/');
  return slash == std::string::npos ? program : program.substr(slash + 1);
}

bool isOurs(const std::string& line, const SaverListEntry* ours, int ourCount) {
  const std::string program = programOfListLine(line);
  for (int i = 0; i < ourCount; ++i) {
    if (program == programOfListLine(ours[i].command)) return true;
  }
  return false;
}

// An integer setting as xscreensaver reads it: decimal (a final ".0"
// allowed) or 0x hex, blanks around it; anything else reads as 0. An empty
// "selected" names no saver (-1).
long selectedValue(const std::string& value) {
  if (value.empty()) return -1;
  std::string digits = value;
  int base = 10;
  if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
    base = 16;
    digits = digits.substr(2);
  } else if (digits.size() > 2 && digits.compare(digits.size() - 2, 2, ".0") == 0) {
    digits.resize(digits.size() - 2);
  }
  size_t at = 0;
  while (at < digits.size() && isSpace(digits[at])) ++at;
  bool negative = false;
  if (at < digits.size() && (digits[at] == '-' || digits[at] == '+')) negative = digits[at++] == '-';
  long number = 0;
  size_t count = 0;
  for (; at < digits.size() && std::isxdigit(static_cast<unsigned char>(digits[at])); ++at, ++count) {
    const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(digits[at])));
    const int digit = c <= '9' ? c - '0' : c - 'a' + 10;
    if (digit >= base || number > 0x7FFFFFFFL) return 0;
    number = number * base + digit;
  }
  while (at < digits.size() && isSpace(digits[at])) ++at;
  if (count == 0 || at != digits.size() || number > 0x7FFFFFFFL) return 0;
  return negative ? -number : number;
}

// What xscreensaver takes from a file: its list (when it has one) and every
// other setting in order, "selected" among them.
struct Reading {
  bool hasList = false;
  std::vector<Saver> savers;
  std::vector<std::pair<std::string, std::string>> settings;  // all but the list
};

Reading readAsXscreensaver(const std::vector<Entry>& entries) {
  Reading reading;
  for (const Entry& entry : entries) {
    if (entry.kind != EntryKind::setting) continue;
    if (!isSetting(entry, "programs")) {
      reading.settings.emplace_back(entry.key, entry.value);
      continue;
    }
    reading.hasList = true;
    reading.savers.clear();
    for (const std::string& line : saverLinesOf(entry.value)) reading.savers.push_back(parseSaver(line));
  }
  return reading;
}

// Lines of the file that take the place of lines first to last.
struct Replacement {
  size_t first;
  size_t last;
  std::vector<std::string> lines;
};

std::string listLine(const std::string& saver, bool more) {
  return "\t\t" + escape(saver) + "\t\t\t\t    \\n" + (more ? "\\" : "");
}

// The list as xscreensaver writes it: one saver a line.
std::vector<std::string> listLines(const std::vector<std::string>& savers) {
  if (savers.empty()) return {"programs:"};
  std::vector<std::string> lines = {"programs:\t\t\t\t\t\t\t\t      \\"};
  for (size_t i = 0; i < savers.size(); ++i) lines.push_back(listLine(savers[i], i + 1 < savers.size()));
  return lines;
}

// The list's own lines with only the lines of our savers taken out or added,
// where the list holds one saver a line, each but the last ending in its
// escaped newline, none on the line of the key, as xscreensaver writes it.
// False for any other layout.
bool editListInPlace(const std::vector<Line>& lines, const Entry& list, const std::vector<std::string>& savers,
                     SaverListEdit edit, const SaverListEntry* ours, int ourCount,
                     const std::vector<std::string>& added, std::vector<std::string>* edited) {
  std::vector<std::string> kept;
  size_t saverCount = 0;
  int lastSaverLine = -1;
  bool lastSaverEnded = false;
  for (size_t j = list.first; j <= list.last; ++j) {
    std::string_view content = lines[j].text;
    if (j < list.last) content.remove_suffix(1);  // the backslash that goes on
    if (j == list.last && !lines[j].hasNewline) return false;
    if (!content.empty() && content.back() == '\\') return false;
    std::string_view body = content;
    if (j == list.first) {
      const size_t colon = content.find(':');
      if (colon == std::string_view::npos || content.substr(0, colon).find('\\') != std::string_view::npos) return false;
      body = content.substr(colon + 1);
    }
    const std::string plain = unescape(body);
    const size_t newline = plain.find('\n');
    if (newline != std::string::npos && !strip(std::string_view(plain).substr(newline + 1)).empty()) return false;
    const std::string saver = strip(std::string_view(plain).substr(0, newline));
    if (!saver.empty() && (j == list.first || (newline == std::string::npos && j < list.last))) return false;
    if (!saver.empty()) {
      if (saverCount >= savers.size() || !(parseSaver(saver) == parseSaver(savers[saverCount]))) return false;
      ++saverCount;
      if (edit == SaverListEdit::remove && isOurs(saver, ours, ourCount)) continue;
      lastSaverLine = static_cast<int>(kept.size());
      lastSaverEnded = newline != std::string::npos;
    }
    kept.emplace_back(content);
  }
  if (saverCount != savers.size()) return false;
  if (!added.empty() && lastSaverLine >= 0 && !lastSaverEnded) kept[static_cast<size_t>(lastSaverLine)] += " \\n";
  for (const std::string& saver : added) kept.push_back(listLine(saver, false));
  for (size_t i = 0; i + 1 < kept.size(); ++i) kept[i] += "\\";
  *edited = kept;
  return true;
}

std::string assemble(const std::vector<Line>& lines, const std::vector<Replacement>& replacements,
                     const std::vector<std::string>& appended) {
  std::string text;
  size_t next = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (next < replacements.size() && replacements[next].first == i) {
      for (const std::string& line : replacements[next].lines) text.append(line).append("\n");
      i = replacements[next++].last;
      continue;
    }
    text.append(lines[i].text).append("\n");
  }
  for (const std::string& line : appended) text.append(line).append("\n");
  return text;
}

std::string lineNumber(size_t index) { return "line " + std::to_string(index + 1); }

}  // namespace

std::string programOfListLine(const std::string& line) { return programOf(parseSaver(line)); }

bool isListableSaverFolder(const std::string& folder, std::string* problem) {
  for (char c : folder) {
    const unsigned char byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F || c == ' ') {
      *problem = "xscreensaver cuts a saver's command at its first space, so it would run another program";
      return false;
    }
    if (std::strchr("*?$&!<>[];`'\\\"=#~%|(){}", c) != nullptr) {
      *problem = std::string("xscreensaver hands a command with '") + c +
                 "' in it to the shell, which would read it as its own";
      return false;
    }
  }
  return true;
}

SaverListOutcome editSaverList(const std::string* preferences, const std::string& defaults, SaverListEdit edit,
                               const SaverListEntry* entries, int entryCount, std::string* edited,
                               std::string* problem, std::string* note) {
  const std::string text = preferences != nullptr ? *preferences : std::string();
  if (text.find('\0') != std::string::npos) {
    *problem = "it holds binary data";
    return SaverListOutcome::refused;
  }
  const std::vector<Line> lines = splitLines(text);
  const std::vector<Entry> fileEntries = readEntries(lines);
  const Entry* list = nullptr;
  std::vector<const Entry*> selected;
  for (const Entry& entry : fileEntries) {
    if (entry.kind != EntryKind::ignored && entry.goesOnPastEnd) {
      *problem = lineNumber(entry.first) + " goes on past the end of the file";
      return SaverListOutcome::refused;
    }
    if (entry.kind == EntryKind::unparsable) {
      *problem = lineNumber(entry.first) + " is not a setting (no colon)";
      return SaverListOutcome::refused;
    }
    if (isSetting(entry, "selected")) selected.push_back(&entry);
    if (!isSetting(entry, "programs")) continue;
    if (list != nullptr) {
      *problem = "it has two programs lists (" + lineNumber(list->first) + " and " + lineNumber(entry.first) + ")";
      return SaverListOutcome::refused;
    }
    list = &entry;
  }

  std::vector<std::string> listed;
  if (list != nullptr) {
    listed = saverLinesOf(list->value);
  } else {
    if (edit == SaverListEdit::remove) return SaverListOutcome::unchanged;
    // No list of the user's: xscreensaver's own is in force; start from it.
    // Its key there is "*programs" (or "XScreenSaver.programs").
    const std::vector<Line> defaultLines = splitLines(defaults);
    for (const Entry& entry : readEntries(defaultLines)) {
      const size_t separator = entry.key.find_last_of(".*");
      if (entry.kind == EntryKind::setting &&
          sameWord(std::string_view(entry.key).substr(separator == std::string::npos ? 0 : separator + 1), "programs"))
        listed = saverLinesOf(entry.value);
    }
    if (listed.empty()) {
      *problem = "xscreensaver's own list of savers could not be read";
      return SaverListOutcome::refused;
    }
    if (note != nullptr) {
      for (const Entry& entry : fileEntries) {
        const size_t separator = entry.key.find_last_of(".*");
        if (entry.kind == EntryKind::setting && separator != std::string::npos &&
            sameWord(std::string_view(entry.key).substr(separator + 1), "programs"))
          *note += "xscreensaver reads no \"" + entry.key + ":\" from this file (" + lineNumber(entry.first) +
                   "), only \"programs:\"; the savers go into a programs list of their own. ";
        for (size_t j = entry.first + 1; entry.kind == EntryKind::ignored && j <= entry.last; ++j) {
          const std::string line = strip(lines[j].text);
          if (line.size() >= 8 && sameWord(std::string_view(line).substr(0, 8), "programs"))
            *note += lineNumber(j) + " is part of the comment on " + lineNumber(entry.first) +
                     " (a line that ends in a backslash goes on in the next): xscreensaver reads no list there. ";
        }
      }
    }
  }
  for (const std::string& saver : listed) {
    size_t quotes = 0;
    for (char c : saver) quotes += c == '"' ? 1 : 0;
    if (quotes % 2 != 0) {
      *problem = "a line of the programs list has a name with no closing quote: " + saver.substr(0, 60);
      return SaverListOutcome::refused;
    }
  }

  // The new list, and where each saver of the old one went.
  std::vector<std::string> result;
  std::vector<std::string> added;
  std::vector<long> newPlace(listed.size(), -1);
  for (size_t i = 0; i < listed.size(); ++i) {
    if (edit == SaverListEdit::remove && isOurs(listed[i], entries, entryCount)) continue;
    newPlace[i] = static_cast<long>(result.size());
    result.push_back(listed[i]);
  }
  if (edit == SaverListEdit::add) {
    for (int i = 0; i < entryCount; ++i) {
      bool present = false;
      for (const std::string& saver : listed) present = present || isOurs(saver, &entries[i], 1);
      if (!present) added.push_back(std::string("GL: \"") + entries[i].displayName + "\" " + entries[i].command);
    }
    result.insert(result.end(), added.begin(), added.end());
  }
  if (result.size() == listed.size() && added.empty()) return SaverListOutcome::unchanged;

  // "selected" stays on the saver it names; a place past the old list's end
  // named none, and names none once the list reaches it.
  auto movedSelection = [&](long place) -> long {
    if (place < 0) return place;
    if (place >= static_cast<long>(listed.size())) return place < static_cast<long>(result.size()) ? -1 : place;
    return newPlace[static_cast<size_t>(place)];
  };
  std::vector<Replacement> selections;
  std::vector<long> expectedSelections;
  for (const Entry* entry : selected) {
    const long place = selectedValue(entry->value);
    const long moved = movedSelection(place);
    expectedSelections.push_back(moved);
    if (moved == place) continue;
    const std::string_view first = lines[entry->first].text;
    const size_t colon = first.find(':');
    std::string prefix = "selected:\t";
    if (colon != std::string_view::npos && first.substr(0, colon).find('\\') == std::string_view::npos) {
      size_t value = colon + 1;
      while (value < first.size() && (first[value] == ' ' || first[value] == '\t')) ++value;
      prefix = std::string(first.substr(0, value));
    }
    selections.push_back({entry->first, entry->last, {prefix + std::to_string(moved)}});
  }

  // What xscreensaver must read from the edited file: the same settings but
  // for "selected", moved, and the new list.
  const Reading before = readAsXscreensaver(fileEntries);
  std::vector<Saver> expectedSavers;
  for (const std::string& saver : result) expectedSavers.push_back(parseSaver(saver));
  auto readsAsMeant = [&](const std::string& candidate, std::string* fault) {
    const std::vector<Line> newLines = splitLines(candidate);
    const std::vector<Entry> newEntries = readEntries(newLines);
    for (const Entry& entry : newEntries) {
      if (entry.kind == EntryKind::unparsable || (entry.kind != EntryKind::ignored && entry.goesOnPastEnd)) {
        *fault = lineNumber(entry.first) + " would not read as a setting";
        return false;
      }
    }
    const Reading after = readAsXscreensaver(newEntries);
    if (!after.hasList || after.savers != expectedSavers) {
      *fault = "the programs list would not read as the list meant";
      return false;
    }
    size_t selection = 0;
    bool same = after.settings.size() == before.settings.size();
    for (size_t i = 0; same && i < after.settings.size(); ++i) {
      if (sameWord(before.settings[i].first, "selected")) {
        same = sameWord(after.settings[i].first, "selected") &&
               selectedValue(after.settings[i].second) == expectedSelections[selection++];
      } else {
        same = after.settings[i] == before.settings[i];
      }
    }
    if (!same) *fault = "another setting would not read as it did";
    return same;
  };

  std::string fault;
  for (int attempt = 0; attempt < 2; ++attempt) {
    std::vector<Replacement> replacements;
    std::vector<std::string> appended;
    if (list != nullptr) {
      Replacement listReplacement{list->first, list->last, {}};
      if (attempt == 1 ||
          !editListInPlace(lines, *list, listed, edit, entries, entryCount, added, &listReplacement.lines))
        listReplacement.lines = listLines(result);
      replacements.push_back(listReplacement);
    } else {
      if (preferences == nullptr) {
        appended = {"# XScreenSaver preferences: the savers to run. xscreensaver-settings",
                    "# fills in every other setting when it saves."};
      } else if (!lines.empty() && !strip(lines.back().text).empty()) {
        appended.push_back("");
      }
      const std::vector<std::string> newList = listLines(result);
      appended.insert(appended.end(), newList.begin(), newList.end());
    }
    replacements.insert(replacements.end(), selections.begin(), selections.end());
    std::sort(replacements.begin(), replacements.end(),
              [](const Replacement& a, const Replacement& b) { return a.first < b.first; });
    const std::string candidate = assemble(lines, replacements, appended);
    if (readsAsMeant(candidate, &fault)) {
      *edited = candidate;
      return SaverListOutcome::changed;
    }
  }
  *problem = "the edited file would not read back as meant (" + fault + ")";
  return SaverListOutcome::refused;
}
