// SPDX-License-Identifier: MIT
#include "platform/window.h"
#include "textures/program_pictures.h"
#include "viewer/viewer.h"

int main() {
  setProgramBitmaps(planetViewerBitmaps);
  if (!startPlatform("planet-viewer")) return 1;
  const int code = runViewer();
  stopPlatform();
  return code;  // -1 reaches the shell as 255
}
