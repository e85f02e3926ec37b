// SPDX-License-Identifier: MIT
#include "scene/planet_scene.h"

namespace {

using Step = PlanetSetupStep;

constexpr Step viewerSetupSteps[] = {
    Step::loadTextures,  Step::clearColor,     Step::clearDepth,    Step::depthFunction,  Step::enableDepthTest,
    Step::smoothShading, Step::perspectiveHint, Step::enableTexturing, Step::setLight,     Step::enableLight,
    Step::enableLighting, Step::createQuadric, Step::seedGenerator, Step::generateStars,  Step::enableCulling,
};

constexpr Step saverSetupSteps[] = {
    Step::clearColor,     Step::clearDepth,  Step::depthFunction,  Step::enableDepthTest, Step::smoothShading,
    Step::enableLighting, Step::enableLight, Step::setLight,       Step::seedGenerator,   Step::enableTexturing,
    Step::generateStars,  Step::loadTextures, Step::createQuadric, Step::enableCulling,
};

// What each picture of the scene shows: the same in both programs, which
// carry the pictures in different slot orders.
constexpr Picture scenePictures[scenePictureCount] = {
    Picture::sunGlow,        Picture::invertedGlowMask, Picture::orangeCratered,     Picture::venusClouds,
    Picture::earth,          Picture::marsRed,          Picture::jupiterBands,       Picture::saturnBands,
    Picture::blueWavyBands,  Picture::neptuneBlue,      Picture::blueGreyCloudBands, Picture::greySpeckled,
    Picture::ioVolcanic,     Picture::greyDarkPatches,  Picture::darkGreyBrightPatches, Picture::iceLineNetwork,
    Picture::greyDarkSpots,  Picture::ringSystem,
};

// The slot of each picture of the scene in a program's table.
template <int count>
constexpr SceneSlots slotsIn(const CarriedPicture (&table)[count]) {
  SceneSlots slots = {};
  for (int picture = 0; picture < scenePictureCount; ++picture) slots.of[picture] = pictureSlot(table, scenePictures[picture]);
  return slots;
}

template <int count>
constexpr bool carriesEveryScenePicture(const CarriedPicture (&table)[count]) {
  for (Picture picture : scenePictures) {
    if (pictureSlot(table, picture) < 0) return false;
  }
  return true;
}
static_assert(carriesEveryScenePicture(planetViewerPictures) && carriesEveryScenePicture(planetSaverPictures),
              "both planet programs carry every picture of the scene");

// Each rate is the single-precision value nearest 1/N; a full turn takes
// 360 x N milliseconds. (Float division is correctly rounded.)
constexpr float turnEvery(int n) { return 1.0f / static_cast<float>(n); }

}  // namespace

// planet-viewer
const PlanetSceneConfig viewerSceneConfig = {
    &planetViewerTextureTable,
    viewerSetupSteps,
    static_cast<int>(sizeof(viewerSetupSteps) / sizeof(viewerSetupSteps[0])),
    // sun, Mercury, Venus, Earth, Mars, Jupiter, Saturn, Uranus, Neptune, Pluto
    {turnEvery(80), turnEvery(29), turnEvery(38), turnEvery(43), turnEvery(45), turnEvery(52), turnEvery(54),
     turnEvery(56), turnEvery(57), turnEvery(58)},
    -15.0f,  // star depth: 165 units from the eye
    true,    // grey stars
    true,    // texturing switched around every point
    // Mercury, Venus, Earth, Mars, Moon, every other sphere
    {30, 30, 30, 30, 30, 30},
    slotsIn(planetViewerPictures),
    -59.94f,  // Pluto starts behind the Sun
    GL_ONE,
    GL_ONE,
};

// planet-saver
const PlanetSceneConfig saverSceneConfig = {
    &planetSaverTextureTable,
    saverSetupSteps,
    static_cast<int>(sizeof(saverSetupSteps) / sizeof(saverSetupSteps[0])),
    // Venus turns a little faster than Mercury; the Sun and Neptune share a rate.
    {turnEvery(67), turnEvery(49), turnEvery(48), turnEvery(53), turnEvery(55), turnEvery(62), turnEvery(64),
     turnEvery(66), turnEvery(67), turnEvery(68)},
    0.0f,   // star depth: 150 units from the eye
    false,  // stars in the current colour, white
    false,  // texturing switched once around the whole pass
    {7, 10, 10, 10, 6, 30},
    slotsIn(planetSaverPictures),
    59.94f,  // Pluto starts in front of the Sun
    GL_SRC_ALPHA,
    GL_ONE,
};
