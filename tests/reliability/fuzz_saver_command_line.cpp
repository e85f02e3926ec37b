// SPDX-License-Identifier: MIT
// libFuzzer target for the screen-saver command line. The input is split at
// NUL bytes: the first piece is $XSCREENSAVER_WINDOW (absent when empty), the
// others are the arguments. Whatever they are, the parser must give one of
// its modes with a window id only where the mode takes one, and agree with
// the rules a desktop relies on.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/saver_host.h"

namespace {

constexpr size_t maxArguments = 8;

bool isOptionNamed(const std::string& argument, const char* name) {
  return argument == std::string("-") + name || argument == std::string("--") + name;
}

bool isXscreensaverOption(const std::string& argument) {
  return isOptionNamed(argument, "root") || isOptionNamed(argument, "window") || isOptionNamed(argument, "window-id");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> pieces;
  std::string piece;
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      pieces.push_back(piece);
      piece.clear();
      if (pieces.size() > maxArguments) break;
    } else {
      piece += static_cast<char>(data[i]);
    }
  }
  if (pieces.size() <= maxArguments) pieces.push_back(piece);

  const char* variable = pieces[0].empty() ? nullptr : pieces[0].c_str();
  std::vector<const char*> argv = {"saver"};
  for (size_t i = 1; i < pieces.size(); ++i) argv.push_back(pieces[i].c_str());
  const int argc = static_cast<int>(argv.size());

  const SaverCommand command = parseSaverCommandLine(argc, argv.data(), variable);
  const SaverCommand again = parseSaverCommandLine(argc, argv.data(), variable);
  if (command.mode != again.mode || command.window != again.window) __builtin_trap();

  switch (command.mode) {
    case SaverMode::preview:
    case SaverMode::windowId:
      if (command.window == 0 || command.window > 0xFFFFFFFFul) __builtin_trap();
      break;
    case SaverMode::root:
    case SaverMode::configure:
      if (command.window > 0xFFFFFFFFul) __builtin_trap();
      break;
    case SaverMode::fullScreen:
    case SaverMode::changePassword:
    case SaverMode::invalid:
    case SaverMode::window:
      if (command.window != 0) __builtin_trap();
      break;
    default:
      __builtin_trap();  // not a mode at all
  }

  // A refused line says why; an accepted one has nothing to say.
  if ((command.mode == SaverMode::invalid) != (command.problem[0] != '\0')) __builtin_trap();
  if (std::memchr(command.problem, '\0', sizeof(command.problem)) == nullptr) __builtin_trap();

  // The xscreensaver options: each at most once, --window alone, and
  // --window-id with its id winning over --root.
  if (argc >= 2 && isXscreensaverOption(argv[1])) {
    int roots = 0, windows = 0, windowIds = 0;
    bool onlyOptions = true;
    bool idValid = false;
    unsigned long id = 0;
    for (int i = 1; i < argc; ++i) {
      if (isOptionNamed(argv[i], "root")) {
        ++roots;
      } else if (isOptionNamed(argv[i], "window")) {
        ++windows;
      } else if (isOptionNamed(argv[i], "window-id")) {
        ++windowIds;
        idValid = i + 1 < argc && parseWindowId(argv[i + 1], &id);
        ++i;
      } else {
        onlyOptions = false;
      }
    }
    const bool wellFormed = onlyOptions && roots <= 1 && windows <= 1 && windowIds <= 1 &&
                            (windows == 0 || roots + windowIds == 0);
    if (!wellFormed && command.mode != SaverMode::invalid) __builtin_trap();
    if (wellFormed && windows == 1 && command.mode != SaverMode::window) __builtin_trap();
    if (wellFormed && windowIds == 1 && (command.mode == SaverMode::windowId) != idValid) __builtin_trap();
    if (wellFormed && windowIds == 1 && idValid && command.window != id) __builtin_trap();
    if (wellFormed && windowIds == 0 && roots == 1 && command.mode != SaverMode::root &&
        (variable == nullptr || parseWindowId(variable, &id)))
      __builtin_trap();
  }

  // The letter form: after spaces, hyphens and slashes, the first letter of
  // the joined line names the mode, in either case.
  std::string line;
  for (int i = 1; i < argc; ++i) line += (i > 1 ? " " : "") + std::string(argv[i]);
  const size_t letterAt = line.find_first_not_of(" -/");
  const bool optionForm = argc >= 2 && isXscreensaverOption(argv[1]);
  if (!optionForm) {
    if (letterAt == std::string::npos) {
      if (command.mode != SaverMode::configure || command.window != 0) __builtin_trap();
    } else {
      const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(line[letterAt])));
      const bool expected = (letter == 's' && command.mode == SaverMode::fullScreen) ||
                            (letter == 'c' && command.mode == SaverMode::configure) ||
                            (letter == 'a' && command.mode == SaverMode::changePassword) ||
                            ((letter == 'p' || letter == 'l') &&
                             (command.mode == SaverMode::preview || command.mode == SaverMode::invalid)) ||
                            (std::string("scapl").find(letter) == std::string::npos && command.mode == SaverMode::invalid);
      if (!expected) __builtin_trap();
    }
  }
  return 0;
}
