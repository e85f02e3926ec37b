// SPDX-License-Identifier: MIT
// The list of screen savers in xscreensaver's preferences file
// (~/.xscreensaver), and the edits orrelia-xscreensaver-setup makes to it.
//
// The file is read as xscreensaver reads it: a line whose last character is
// a backslash goes on in the next one (a comment too), escapes ("\n", "\t",
// "\\") are resolved after that, a line that starts with "#", "!" or ";" is
// a comment, and a setting's key, the text before its first colon, is
// compared without regard to case. Its "programs" setting holds one saver
// per line of its value, each line ending in "\n" (written "\n\" at the end
// of a line of the file, so that the setting goes on in the next line). A
// saver's line is
//   [-] [VISUAL:] ["Display name"] command arguments
// where "-" disables the saver and the display name is what
// xscreensaver-settings shows. "selected" is the chosen saver's place in the
// list, counted from 0. Everything else in the file is the user's and is
// kept byte for byte.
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
// line that runs one of them; "selected" is moved with the saver it names.
// `preferences` is the file's text, or null when there is no file; a list
// that is missing (as xscreensaver reads the file) starts from `defaults`,
// the text of xscreensaver's own defaults (its app-defaults file), so the
// user keeps every stock saver. The edited text is read back as xscreensaver
// reads it before it goes to *edited. A file this cannot read safely, or an
// edit that would not read back as meant, is refused, with the reason in
// *problem. *note (when not null) gets what the user should know of a file
// that does not say what it seems to (a list xscreensaver does not read).
SaverListOutcome editSaverList(const std::string* preferences, const std::string& defaults, SaverListEdit edit,
                               const SaverListEntry* entries, int entryCount, std::string* edited,
                               std::string* problem, std::string* note = nullptr);

// The program a list line runs (the first word of its command, without a
// directory), or "" for a line that runs nothing.
std::string programOfListLine(const std::string& line);

// Whether xscreensaver can run a saver from this folder as listed: it cuts a
// command at spaces and hands one with a shell's special characters to the
// shell, so a folder with either would run another program. False, with the
// reason in *problem, for such a folder.
bool isListableSaverFolder(const std::string& folder, std::string* problem);
