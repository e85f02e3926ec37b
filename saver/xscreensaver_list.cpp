// SPDX-License-Identifier: MIT
#include "saver/xscreensaver_list.h"

#include <cctype>
#include <string>
#include <vector>

namespace {

// One resource of the file: the physical lines from `first` to `last`
// (inclusive), its name, and its value with the continuations joined.
struct Resource {
  size_t first;
  size_t last;
  std::string name;
  std::string value;
};

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string trim(const std::string& text) {
  size_t start = 0;
  size_t end = text.size();
  while (start < end && std::isspace(static_cast<unsigned char>(text[start]))) ++start;
  while (end > start && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
  return text.substr(start, end - start);
}

// A line ending in an odd number of backslashes goes on in the next line.
bool continues(const std::string& line) {
  size_t backslashes = 0;
  for (size_t i = line.size(); i > 0 && line[i - 1] == '\\'; --i) ++backslashes;
  return backslashes % 2 == 1;
}

std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find('\n', start);
    if (end == std::string::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// Reads the resources of a file; false, with the reason, for a file that is
// not a resource file this can safely edit.
bool readResources(const std::vector<std::string>& lines, std::vector<Resource>* resources, std::string* problem) {
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string stripped = trim(lines[i]);
    if (stripped.empty() || stripped[0] == '!' || stripped[0] == '#') continue;
    Resource resource{i, i, "", ""};
    std::string joined = lines[i];
    while (continues(joined)) {
      if (resource.last + 1 == lines.size()) {
        *problem = "line " + std::to_string(i + 1) + " goes on past the end of the file";
        return false;
      }
      joined.pop_back();
      joined += lines[++resource.last];
    }
    const size_t colon = joined.find(':');
    if (colon == std::string::npos) {
      *problem = "line " + std::to_string(i + 1) + " is not a setting (no colon)";
      return false;
    }
    resource.name = trim(joined.substr(0, colon));
    resource.value = joined.substr(colon + 1);
    resources->push_back(resource);
    i = resource.last;
  }
  return true;
}

// "programs", "*programs" and "XScreenSaver.programs" all name the list.
bool namesTheList(const std::string& name) {
  const size_t separator = name.find_last_of(".*");
  return (separator == std::string::npos ? name : name.substr(separator + 1)) == "programs";
}

// The lines of the list: its value split at the escaped newlines.
bool splitList(const std::string& value, std::vector<std::string>* entries, std::string* problem) {
  size_t start = 0;
  for (;;) {
    const size_t end = value.find("\\n", start);
    const std::string entry = trim(value.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (!entry.empty()) {
      size_t quotes = 0;
      for (char c : entry) quotes += c == '"' ? 1 : 0;
      if (quotes % 2 != 0) {
        *problem = "a line of the programs list has a name with no closing quote: " + entry.substr(0, 60);
        return false;
      }
      entries->push_back(entry);
    }
    if (end == std::string::npos) return true;
    start = end + 2;
  }
}

// The list as xscreensaver writes it: one saver a line.
std::string writeList(const std::vector<std::string>& entries) {
  std::string text = "programs:\t\t\t\t\t\t\t\t      \\\n";
  for (size_t i = 0; i < entries.size(); ++i)
    text += "\t\t" + entries[i] + (i + 1 < entries.size() ? "\t\t\t\t    \\n\\\n" : "\t\t\t\t    \\n\n");
  if (entries.empty()) text = "programs:\n";
  return text;
}

// The text of a line of the list without its line continuation.
std::string withoutContinuation(const std::string& line) {
  return continues(line) ? line.substr(0, line.size() - 1) : line;
}

// The saver a physical line of the list holds, when every line holds at most
// one, each ending in its escaped newline (the last may lack it), as
// xscreensaver writes the list, none on the first. False for any other layout.
bool oneSaverPerLine(const std::vector<std::string>& block, std::vector<std::string>* saverOfLine) {
  for (size_t i = 0; i < block.size(); ++i) {
    std::string body = trim(withoutContinuation(i == 0 ? block[i].substr(block[i].find(':') + 1) : block[i]));
    const size_t newline = body.find("\\n");
    if (newline != std::string::npos && newline + 2 != body.size()) return false;
    if (newline == std::string::npos && !body.empty() && i + 1 != block.size()) return false;
    if (newline != std::string::npos) body = trim(body.substr(0, newline));
    if (i == 0 && !body.empty()) return false;  // a saver on the line of the name itself
    saverOfLine->push_back(body);
  }
  return true;
}

bool isOurs(const std::string& entry, const SaverListEntry* ours, int ourCount) {
  const std::string program = programOfListLine(entry);
  for (int i = 0; i < ourCount; ++i) {
    if (program == programOfListLine(ours[i].command)) return true;
  }
  return false;
}

}  // namespace

std::string programOfListLine(const std::string& line) {
  size_t at = 0;
  auto skipBlanks = [&] {
    while (at < line.size() && isBlank(line[at])) ++at;
  };
  skipBlanks();
  if (at < line.size() && line[at] == '-') ++at;  // disabled
  skipBlanks();
  // A visual: a word ending in a colon.
  size_t word = at;
  while (word < line.size() && (std::isalnum(static_cast<unsigned char>(line[word])) || line[word] == '-' ||
                                line[word] == '_'))
    ++word;
  if (word > at && word < line.size() && line[word] == ':') at = word + 1;
  skipBlanks();
  if (at < line.size() && line[at] == '"') {  // the display name
    const size_t close = line.find('"', at + 1);
    if (close == std::string::npos) return "";
    at = close + 1;
  }
  skipBlanks();
  size_t end = at;
  while (end < line.size() && !std::isspace(static_cast<unsigned char>(line[end]))) ++end;
  const std::string program = line.substr(at, end - at);
  const size_t slash = program.rfind('/');
  return slash == std::string::npos ? program : program.substr(slash + 1);
}

SaverListOutcome editSaverList(const std::string* preferences, const std::string& defaults, SaverListEdit edit,
                               const SaverListEntry* entries, int entryCount, std::string* edited,
                               std::string* problem) {
  const std::string text = preferences != nullptr ? *preferences : std::string();
  if (text.find('\0') != std::string::npos) {
    *problem = "it holds binary data";
    return SaverListOutcome::refused;
  }
  const std::vector<std::string> lines = splitLines(text);
  std::vector<Resource> resources;
  if (!readResources(lines, &resources, problem)) return SaverListOutcome::refused;
  const Resource* list = nullptr;
  for (const Resource& resource : resources) {
    if (!namesTheList(resource.name)) continue;
    if (list != nullptr) {
      *problem = "it has two programs lists (lines " + std::to_string(list->first + 1) + " and " +
                 std::to_string(resource.first + 1) + ")";
      return SaverListOutcome::refused;
    }
    list = &resource;
  }

  std::vector<std::string> listed;
  if (list != nullptr) {
    if (!splitList(list->value, &listed, problem)) return SaverListOutcome::refused;
  } else {
    if (edit == SaverListEdit::remove) return SaverListOutcome::unchanged;
    // No list of the user's yet: xscreensaver's own is in force; start from it.
    std::vector<Resource> defaultResources;
    std::string defaultsProblem;
    const std::vector<std::string> defaultLines = splitLines(defaults);
    const Resource* defaultList = nullptr;
    if (readResources(defaultLines, &defaultResources, &defaultsProblem)) {
      for (const Resource& resource : defaultResources) {
        if (namesTheList(resource.name)) defaultList = &resource;
      }
    }
    if (defaultList == nullptr || !splitList(defaultList->value, &listed, &defaultsProblem) || listed.empty()) {
      *problem = "xscreensaver's own list of savers could not be read" +
                 (defaultsProblem.empty() ? std::string() : ": " + defaultsProblem);
      return SaverListOutcome::refused;
    }
  }

  std::vector<std::string> result;
  if (edit == SaverListEdit::remove) {
    for (const std::string& entry : listed) {
      if (!isOurs(entry, entries, entryCount)) result.push_back(entry);
    }
    if (result.size() == listed.size()) return SaverListOutcome::unchanged;
  } else {
    result = listed;
    for (int i = 0; i < entryCount; ++i) {
      bool present = false;
      for (const std::string& entry : listed) present = present || isOurs(entry, &entries[i], 1);
      if (!present) result.push_back(std::string("GL: \"") + entries[i].displayName + "\" " + entries[i].command);
    }
    if (list != nullptr && result.size() == listed.size()) return SaverListOutcome::unchanged;
  }

  // Every line but the list's stays as it was. Where the list holds one
  // saver a line, only the lines of our savers come or go; else the list is
  // written anew where it was.
  std::string out;
  std::vector<std::string> block;
  std::vector<std::string> saverOfLine;
  if (list != nullptr) block.assign(lines.begin() + static_cast<long>(list->first), lines.begin() + static_cast<long>(list->last) + 1);
  if (list != nullptr && oneSaverPerLine(block, &saverOfLine)) {
    std::vector<std::string> kept;
    for (size_t i = 0; i < block.size(); ++i) {
      if (i == 0 || saverOfLine[i].empty() || !isOurs(saverOfLine[i], entries, entryCount)) kept.push_back(block[i]);
    }
    if (edit == SaverListEdit::add) {
      // The last saver of the list ends in an escaped newline before others follow it.
      std::string& last = kept.back();
      if (kept.size() > 1 && withoutContinuation(last).find("\\n") == std::string::npos)
        last = withoutContinuation(last) + " \\n";
      for (size_t i = listed.size(); i < result.size(); ++i) kept.push_back("\t\t" + result[i] + "\t\t\t\t    \\n");
    }
    // Every line of the list but its last goes on in the next.
    for (size_t i = 0; i < kept.size(); ++i)
      kept[i] = withoutContinuation(kept[i]) + (i + 1 < kept.size() ? "\\" : "");
    for (size_t i = 0; i < lines.size(); ++i) {
      if (i == list->first) {
        for (const std::string& line : kept) out += line + "\n";
        i = list->last;
        continue;
      }
      out += lines[i] + "\n";
    }
    *edited = out;
    return SaverListOutcome::changed;
  }
  for (size_t i = 0; i < lines.size(); ++i) {
    if (list != nullptr && i == list->first) {
      out += writeList(result);
      i = list->last;
      continue;
    }
    out += lines[i] + "\n";
  }
  if (list == nullptr) {
    if (preferences == nullptr) {
      out = "# XScreenSaver preferences: the savers to run. xscreensaver-settings\n"
            "# fills in every other setting when it saves.\n";
    }
    if (out.size() >= 2 && out.compare(out.size() - 2, 2, "\n\n") != 0) out += "\n";
    out += writeList(result);
  }
  *edited = out;
  return SaverListOutcome::changed;
}
