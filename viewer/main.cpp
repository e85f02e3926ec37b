// SPDX-License-Identifier: MIT
#include "pictures/program_pictures.h"
#include "platform/window.h"
#include "scene/programs.h"
#include "viewer/viewer.h"

// Hands over the viewer's bitmaps and starts the platform first, then runs the viewer and stops
// the platform; a failed start returns 1 without stopping it.
int main() {
  setProgramBitmaps(planetViewerBitmaps);
  if (!startPlatform(planetViewerProgram.name)) return 1;
  const int code = runViewer();
  stopPlatform();
  return code;  // -1 reaches the shell as 255
}
