// SPDX-License-Identifier: MIT
// orrery-saver: the orrery, stepped once per tick of the skeleton's 5 ms
// timer; its speed follows the rate of the ticks.
#include "pictures/program_pictures.h"
#include "saver/saver_glue.h"
#include "scene/orrery.h"
#include "scene/perspective.h"
#include "scene/programs.h"

namespace {

void resizeOrrery(int32_t width, int32_t height) { setProgramProjection(orrerySaverProgram, width, height); }

}  // namespace

const ScreenSaver thisSaver = {
    &orrerySaverBitmaps,
    initOrrery,    // sets its own projection, then the scene
    resizeOrrery,  // the projection follows the window
    drawOrrery,    // draws and steps every angle once
    nullptr,       // the orrery's quadric lives until the process ends
};
