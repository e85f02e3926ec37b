// SPDX-License-Identifier: MIT
// Every program Orrelia builds, one constant record each, and the one table
// of them. The programs, the picture generator (tools/make_pictures.cpp), the
// benchmark (bench/), the tests and the build all read it; what a record
// holds is all that makes one program differ from another outside its own
// entry. Adding a program adds its record here and its row to
// scene/programs.cmake, the list the build reads (scene/programs.cpp checks
// at compile time that the two agree).
//
// In this file, in this order: each program's texture table, the two
// configurations of the planet scene side by side, then the records.
#pragma once

#include <cstdint>
#include <iterator>

#include "scene/planet_scene.h"
#include "textures/texture_set.h"

// --- Texture tables: each program's pictures in slot order, each under the
// bitmap id the program carries it by. The scenes bind by slot, so the order
// is theirs.

inline constexpr CarriedPicture orrerySaverPictures[] = {
    {Picture::earth, 124},
    {Picture::greySpeckled, 108},
    {Picture::fierySun, 149},
    {Picture::orangeCratered, 105},
    {Picture::venusClouds, 128},
    {Picture::marsRed, 104},
    {Picture::jupiterBands, 103},
    {Picture::saturnBands, 113},
    {Picture::blueWavyBands, 127},
    {Picture::neptuneBlue, 109},
    {Picture::blueGreyCloudBands, 111},
    {Picture::ioVolcanic, 102},
    {Picture::iceLineNetwork, 125},
    {Picture::greyDarkPatches, 119},
    {Picture::darkGreyBrightPatches, 121},
    {Picture::whiteIcySmooth, 112},
    {Picture::greyOneLargeCrater, 106},
    {Picture::greyGrooves, 117},
    {Picture::greyDenselyCratered, 123},
    {Picture::orangeHaze, 118},
    {Picture::greySwirled, 107},
    {Picture::greyFaintRidges, 120},
    {Picture::greyBrightStreaks, 129},
    {Picture::greyDarkSpots, 110},
    {Picture::plainSmoothGrey, 126},
    {Picture::brownBeigeStreaked, 122},
    {Picture::radialWhiteGlow, 153},
};
inline constexpr TextureTable orreryTextureTable = textureTableOf(orrerySaverPictures);

inline constexpr CarriedPicture planetSaverPictures[] = {
    {Picture::sunGlow, 101},
    {Picture::invertedGlowMask, 103},
    {Picture::orangeCratered, 104},
    {Picture::venusClouds, 105},
    {Picture::earth, 108},
    {Picture::greySpeckled, 107},
    {Picture::marsRed, 106},
    {Picture::jupiterBands, 114},
    {Picture::ioVolcanic, 113},
    {Picture::greyDarkPatches, 112},
    {Picture::darkGreyBrightPatches, 110},
    {Picture::iceLineNetwork, 111},
    {Picture::blueWavyBands, 109},
    {Picture::greyDarkSpots, 115},
    {Picture::neptuneBlue, 119},
    {Picture::blueGreyCloudBands, 118},
    {Picture::saturnBands, 116},
    {Picture::ringSystem, 120},
};
inline constexpr TextureTable planetSaverTextureTable = textureTableOf(planetSaverPictures);

inline constexpr CarriedPicture planetViewerPictures[] = {
    {Picture::sunGlow, 104},
    {Picture::invertedGlowMask, 108},
    {Picture::orangeCratered, 107},
    {Picture::venusClouds, 109},
    {Picture::earth, 110},
    {Picture::marsRed, 111},
    {Picture::jupiterBands, 112},
    {Picture::saturnBands, 113},
    {Picture::blueWavyBands, 114},
    {Picture::neptuneBlue, 115},
    {Picture::blueGreyCloudBands, 116},
    {Picture::greySpeckled, 117},
    {Picture::ioVolcanic, 118},
    {Picture::greyDarkPatches, 121},  // 121 before 119
    {Picture::darkGreyBrightPatches, 119},
    {Picture::iceLineNetwork, 120},
    {Picture::greyDarkSpots, 122},
    {Picture::ringSystem, 123},
};
inline constexpr TextureTable planetViewerTextureTable = textureTableOf(planetViewerPictures);

// --- The planet scene's two configurations: every value in which the viewer
// and the saver draw it differently.

inline constexpr PlanetSetupStep viewerSetupSteps[] = {
    PlanetSetupStep::loadTextures,    PlanetSetupStep::clearColor,      PlanetSetupStep::clearDepth,
    PlanetSetupStep::depthFunction,   PlanetSetupStep::enableDepthTest, PlanetSetupStep::smoothShading,
    PlanetSetupStep::perspectiveHint, PlanetSetupStep::enableTexturing, PlanetSetupStep::setLight,
    PlanetSetupStep::enableLight,     PlanetSetupStep::enableLighting,  PlanetSetupStep::createQuadric,
    PlanetSetupStep::seedGenerator,   PlanetSetupStep::generateStars,   PlanetSetupStep::enableCulling,
};

inline constexpr PlanetSetupStep saverSetupSteps[] = {
    PlanetSetupStep::clearColor,      PlanetSetupStep::clearDepth,      PlanetSetupStep::depthFunction,
    PlanetSetupStep::enableDepthTest, PlanetSetupStep::smoothShading,   PlanetSetupStep::enableLighting,
    PlanetSetupStep::enableLight,     PlanetSetupStep::setLight,        PlanetSetupStep::seedGenerator,
    PlanetSetupStep::enableTexturing, PlanetSetupStep::generateStars,   PlanetSetupStep::loadTextures,
    PlanetSetupStep::createQuadric,   PlanetSetupStep::enableCulling,
};

// planet-viewer
inline constexpr PlanetSceneConfig viewerSceneConfig = {
    &planetViewerTextureTable,  // its texture table
    viewerSetupSteps,  // the set-up's steps, in their order
    static_cast<int>(std::size(viewerSetupSteps)),  // how many
    // sun, Mercury, Venus, Earth, Mars, Jupiter, Saturn, Uranus, Neptune, Pluto
    {turnEvery(80), turnEvery(29), turnEvery(38), turnEvery(43), turnEvery(45), turnEvery(52), turnEvery(54),
     turnEvery(56), turnEvery(57), turnEvery(58)},
    -15.0f,  // star depth: 165 units from the eye
    true,  // grey stars
    true,  // texturing switched around every point
    // Mercury, Venus, Earth, Mars, Moon, every other sphere
    {30, 30, 30, 30, 30, 30},
    sceneSlotsIn(planetViewerTextureTable),  // the slot of each picture of the scene
    -59.94f,  // Pluto starts behind the Sun
    GL_ONE,  // the ring's blend: source factor
    GL_ONE,  // and destination factor
};

// planet-saver
inline constexpr PlanetSceneConfig saverSceneConfig = {
    &planetSaverTextureTable,  // its texture table
    saverSetupSteps,  // the set-up's steps, in their order
    static_cast<int>(std::size(saverSetupSteps)),  // how many
    // Venus turns a little faster than Mercury; the Sun and Neptune share a rate.
    {turnEvery(67), turnEvery(49), turnEvery(48), turnEvery(53), turnEvery(55), turnEvery(62), turnEvery(64),
     turnEvery(66), turnEvery(67), turnEvery(68)},
    0.0f,  // star depth: 150 units from the eye
    false,  // stars in the current colour, white
    false,  // texturing switched once around the whole pass
    {7, 10, 10, 10, 6, 30},  // slices and stacks, as above
    sceneSlotsIn(planetSaverTextureTable),  // the slot of each picture of the scene
    59.94f,  // Pluto starts in front of the Sun
    GL_SRC_ALPHA,  // the ring's blend: source factor
    GL_ONE,  // and destination factor
};

// --- The records.

enum class ProgramKind : uint8_t {
  viewer,  // started by the user: bin/ (an .exe on Windows)
  saver,   // started by the desktop's screen-saver host: libexec/xscreensaver/ (an .scr on Windows)
};

// The near and far planes of a program's perspective (45 degrees vertically,
// the client area's aspect; scene/perspective.h).
struct ProjectionPlanes {
  double nearPlane;
  double farPlane;
};

struct Program {
  const char* name;             // the executable, its CMake target and its messages' prefix
  const char* label;            // the name desktops list it by
  ProgramKind kind;
  const TextureTable* pictures;  // its texture table: every picture it carries, by id, in slot order
  uint16_t iconId;              // the group icon id of its one icon (Windows resources)
  const PlanetSceneConfig* planetScene;  // the planet scene it draws, or null: the orrery (scene/orrery.h)
  ProjectionPlanes planes;
  // What one benchmark frame advances the scene's clock by: a frame of a
  // 60 Hz display in the viewer, a 5 ms timer tick in the saver. 0: the
  // scene steps once per frame whatever the time.
  uint32_t benchStepMilliseconds;
};

// The names the build gives a program's generated sources and symbols come
// from its name: "planet-viewer" has planet_viewer_bitmaps.cpp (its file
// prefix, words joined by "_") and planetViewerBitmaps (its identifier, the
// words in lower camel case).

// name, label, kind, pictures, icon, planet scene, planes (near, far), bench step
inline constexpr Program planetViewerProgram = {
    "planet-viewer", "Planet Viewer", ProgramKind::viewer, &planetViewerTextureTable, 125, &viewerSceneConfig,
    {1.0, 200.0}, 16};
inline constexpr Program planetSaverProgram = {
    "planet-saver", "Planet Saver", ProgramKind::saver, &planetSaverTextureTable, 121, &saverSceneConfig,
    {static_cast<double>(0.1f), 200.0}, 5};  // the near plane is the single-precision 0.1, widened
inline constexpr Program orrerySaverProgram = {
    "orrery-saver", "Orrery Saver", ProgramKind::saver, &orreryTextureTable, 101, nullptr, {1.0, 1000.0}, 0};

// Every program, in the order of scene/programs.cmake.
inline constexpr const Program* programs[] = {&planetViewerProgram, &planetSaverProgram, &orrerySaverProgram};
constexpr int programCount = static_cast<int>(std::size(programs));

static_assert(orreryTextureTable.count == 27 && planetSaverTextureTable.count == 18 &&
                  planetViewerTextureTable.count == 18,
              "27 orrery slots, 18 planet slots");
static_assert(carriesEveryScenePicture(planetViewerTextureTable) && carriesEveryScenePicture(planetSaverTextureTable),
              "both planet programs carry every picture of the scene");
