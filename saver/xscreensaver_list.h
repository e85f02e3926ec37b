// SPDX-License-Identifier: MIT
// The list of screen savers in xscreensaver's preferences file
// (~/.xscreensaver), and the edits orrelia-xscreensaver-setup makes to it.
//
// The file is an X resource file. Its "programs:" resource holds one saver
// per line, each line ending in "\n\" (an escaped newline, then a line
// continuation), the last one in "\n". A line is
//   [-] [VISUAL:] ["Display name"] command arguments
// where "-" disables the saver and the display name is what
// xscreensaver-settings shows. Everything else in the file is the user's and
// is kept byte for byte.
#pragma once

#include <string>

struct SaverListEntry {
  const char* displayName;  // "Planet Saver"
  const char* command;      // "planet-saver --root", or the saver's full path and --root
};

enum class SaverListEdit { add, remove };
enum class SaverListOutcome { changed, unchanged, refused };

// Adds the entries that are not listed yet (a saver counts as listed when a
// line runs a program of the same name, enabled or not), or removes every
// line that runs one of them. `preferences` is the file's text, or null when
// there is no file; a list that is missing starts from `defaults`, the text
// of xscreensaver's own defaults (its app-defaults file), so the user keeps
// every stock saver. The new text goes to *edited when changed; a file this
// cannot read safely is refused, with the reason in *problem.
SaverListOutcome editSaverList(const std::string* preferences, const std::string& defaults, SaverListEdit edit,
                               const SaverListEntry* entries, int entryCount, std::string* edited,
                               std::string* problem);

// The program a list line runs (the first word of its command, without a
// directory), or "" for a line that runs nothing.
std::string programOfListLine(const std::string& line);
