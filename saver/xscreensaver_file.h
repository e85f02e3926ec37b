// SPDX-License-Identifier: MIT
// orrelia-xscreensaver-setup's work on the user's ~/.xscreensaver: the file
// is read only when it is a regular file (or a link to one) that belongs to
// the user whose home it is in, edited as xscreensaver reads it, written
// beside itself with its owner, group and mode, and renamed over itself once
// the old one is kept whole as ~/.xscreensaver.orrelia-backup. Anything
// else leaves every file as it was.
#pragma once

#include <string>

#include "saver/xscreensaver_list.h"

struct XscreensaverSetup {
  SaverListEdit edit;
  std::string home;          // the folder that holds .xscreensaver
  std::string defaultsPath;  // xscreensaver's own defaults (its app-defaults file)
  std::string saverFolder;   // where planet-saver and orrery-saver are installed
};

// Lists the savers in (or takes them out of) the file; what the program
// says goes to *said (its standard output) and *complaints (its standard
// error). Returns the exit status: 0 done or nothing to do, 1 refused.
int setUpXscreensaverList(const XscreensaverSetup& setup, std::string* said, std::string* complaints);
