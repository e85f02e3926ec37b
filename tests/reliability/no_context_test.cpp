// SPDX-License-Identifier: MIT
// The texture loader, the fast path's screen transform and both scenes with
// no current GL context, as a saver on an X server without GLX runs them:
// every GL call does nothing there (and writes nothing back), and GLU's
// mipmap builder would read a null GL_VERSION string and crash.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <vector>

#include "pictures/program_pictures.h"
#include "platform/bitmaps.h"
#include "scene/orrery.h"
#include "scene/planet_scene.h"
#include "scene/programs.h"
#include "scene/sphere_coverage.h"
#include "scene/sphere_mesh.h"
#include "tests/textures/stored_bitmap_fixtures.h"
#include "textures/texture_set.h"

namespace {
const std::vector<uint8_t> picture = makeStoredBitmap(8, 4, [](int x, int row) {
  return FixtureColour{static_cast<uint8_t>(x * 30), static_cast<uint8_t>(row * 60), 200};
});
const BitmapResource entries[] = {{7, picture.data(), picture.size()}, {9, picture.data(), picture.size()}};
const BitmapResourceTable pictures = {entries, 2};

TEST(LoadTextureSetWithoutAContext, LoadsNothingAndLeavesEverySlotEmpty) {
  ASSERT_EQ(glGetString(GL_VERSION), nullptr) << "this test needs no context current";
  setProgramBitmaps(pictures);
  const CarriedPicture slots[] = {{Picture::earth, 7}, {Picture::marsRed, 9}, {Picture::earth, 7}};
  const TextureTable table = {slots, 3};
  TextureSet set;
  for (GLuint& name : set.names) name = 1234;  // what an earlier context left
  loadTextureSet(table, set);
  for (int slot = 0; slot < table.count; ++slot) EXPECT_EQ(set.names[slot], 0u) << "slot " << slot;
}

}  // namespace

namespace {

// Fills the stack below the caller with a pattern, so that a variable the
// next call never writes holds garbage, not zeros by luck.
__attribute__((noinline)) void dirtyTheStack() {
  volatile unsigned char junk[16384];
  for (unsigned char& byte : const_cast<unsigned char(&)[16384]>(junk)) byte = 0x7F;
}

// The fast path reads the GL's matrices for every sphere: with no context
// it reads zeros, keeps every quad and draws nothing.
TEST(ScreenTransformWithoutAContext, IsAllZerosAndKeepsEveryQuad) {
  ASSERT_EQ(glGetString(GL_VERSION), nullptr) << "this test needs no context current";
  dirtyTheStack();
  ScreenTransform transform;
  readScreenTransform(transform);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(transform.clip[i], 0.0) << "clip " << i;
  for (int i = 0; i < 4; ++i) EXPECT_EQ(transform.viewport[i], 0.0) << "viewport " << i;
  EXPECT_EQ(transform.subpixelBits, 0) << "no GL, no subpixel bits it promises";
  static SphereMeshSet meshes;
  static SphereRuns runs;
  ASSERT_TRUE(addSphereMesh(meshes, 1.0, 30, 30));
  findCoveringRuns(*findSphereMesh(meshes, 1.0, 30, 30), transform, runs);
  EXPECT_EQ(runs.quadCount, 900);
}

// Both scenes set up and draw on the fast path with no context, as the
// savers do on an X server without GLX: they run and draw nothing. (The
// memcheck run of this program shows that nothing reads what was never
// written.)
TEST(ScenesWithoutAContext, SetUpAndDrawNothing) {
  setProgramBitmaps(planetSaverBitmaps);
  initPlanetScene(saverSceneConfig);
  SceneClock clock = {};
  for (int frame = 0; frame < 2; ++frame) {
    advanceSceneClock(clock, saverSceneConfig, 5);
    drawPlanetScene(clock);
  }
  releasePlanetScene();
  setProgramBitmaps(orrerySaverBitmaps);
  initOrrery(640, 480);
  for (int frame = 0; frame < 2; ++frame) drawOrrery();
  EXPECT_EQ(planetTextureSet().names[0], 0u);
  EXPECT_EQ(orreryAngles().sun, 0.2f);
}

}  // namespace
