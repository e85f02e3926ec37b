// SPDX-License-Identifier: MIT
// planet-saver: the planet scene in its saver configuration, one frame per
// tick of the skeleton's 5 ms timer, advanced by the milliseconds between
// ticks.
#include "pictures/program_pictures.h"
#include "platform/checked_frames.h"
#include "platform/clock.h"
#include "saver/saver_glue.h"
#include "scene/planet_scene.h"
#include "scene/programs.h"

namespace {

uint32_t saverLastTick = 0;
SceneClock sceneClock;

void setUpPlanetSaver(int32_t width, int32_t height) {
  // Read as the context is made: the first tick also counts the set-up.
  saverLastTick = readMillisecondClock();
  setSaverProjection(width, height);
  initPlanetScene(saverSceneConfig);
}

void drawPlanetSaverFrame() {
  const uint32_t now = readMillisecondClock();
  advanceSceneClock(sceneClock, saverSceneConfig, now - saverLastTick);  // unsigned: right across a wrap
  noteClockStep(now - saverLastTick, now);
  saverLastTick = now;
  drawPlanetScene(sceneClock);
}

}  // namespace

const ScreenSaver thisSaver = {
    &planetSaverBitmaps,
    setUpPlanetSaver,      // its own projection, then the scene; the clock starts
    setSaverProjection,    // the projection follows the window
    drawPlanetSaverFrame,  // the clock advances by the milliseconds since the last tick
    releasePlanetScene,    // the sphere quadric goes with the window
};
