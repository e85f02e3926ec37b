// SPDX-License-Identifier: MIT
// The planet scene's set-up and star pass in a headless GL context.
#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <ctime>
#include <vector>

#include "pictures/program_pictures.h"
#include "scene/perspective.h"
#include "scene/planet_scene.h"
#include "scene/programs.h"
#include "tests/support/headless_gl.h"

namespace {

// Both the headless context and the projection use this size, and the star pass reads back all 640
// × 480 pixels.
constexpr int width = 640;
constexpr int height = 480;

// What the hosts do before the set-up: their projection, then the identity.
void setProjection(const PlanetSceneConfig* config) {
  // Any configuration other than the viewer's gets the saver program's projection. The choice
  // compares addresses, not contents.
  setProgramProjection(config == &viewerSceneConfig ? planetViewerProgram : planetSaverProgram, width, height);
}

// Parameterised over a configuration pointer. SetUp and TearDown open and release a fresh context
// and scene around every test, so no GL state or star field carries over from one test to the
// next.
class PlanetSceneSetup : public testing::TestWithParam<const PlanetSceneConfig*> {
 protected:
  void SetUp() override {
    setProgramBitmaps(GetParam() == &viewerSceneConfig ? planetViewerBitmaps : planetSaverBitmaps);
    ASSERT_TRUE(openHeadlessGl(width, height));
    setProjection(GetParam());
    // initPlanetScene is expected to return 1. The ASSERT stops the test in SetUp before any of
    // its checks run on a scene that failed to set up.
    ASSERT_EQ(initPlanetScene(*GetParam()), 1);
  }
  void TearDown() override {
    releasePlanetScene();
    closeHeadlessGl();
  }
  bool isViewer() const { return GetParam() == &viewerSceneConfig; }
};

TEST_P(PlanetSceneSetup, LeavesTheFixedState) {
  GLfloat position[4];
  // Expected (0, 0, -100, 1): a positional light 100 units ahead of the eye along -z.
  glGetLightfv(GL_LIGHT0, GL_POSITION, position);  // read back in eye coordinates
  EXPECT_EQ(position[0], 0.0f);
  EXPECT_EQ(position[1], 0.0f);
  EXPECT_EQ(position[2], -100.0f);
  EXPECT_EQ(position[3], 1.0f);
  GLfloat ambient[4];
  GLfloat diffuse[4];
  glGetLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
  glGetLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(ambient[i], 1.0f);
    EXPECT_EQ(diffuse[i], 1.0f);
  }

  EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
  EXPECT_TRUE(glIsEnabled(GL_LIGHT0));
  EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
  EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
  EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
  EXPECT_FALSE(glIsEnabled(GL_BLEND));
  EXPECT_FALSE(glIsEnabled(GL_COLOR_MATERIAL));

  EXPECT_EQ(glInteger(GL_CULL_FACE_MODE), GL_BACK);
  EXPECT_EQ(glInteger(GL_DEPTH_FUNC), GL_LEQUAL);
  EXPECT_EQ(glInteger(GL_SHADE_MODEL), GL_SMOOTH);
  // The only state in this test that differs between the two configurations.
  EXPECT_EQ(glInteger(GL_PERSPECTIVE_CORRECTION_HINT), isViewer() ? GL_NICEST : GL_DONT_CARE);
  EXPECT_EQ(glInteger(GL_MATRIX_MODE), GL_MODELVIEW);

  GLfloat clear[4];
  glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
  EXPECT_EQ(clear[0], 0.0f);
  // Only red and alpha of the clear colour are checked, and alpha must be exactly 0.5.
  EXPECT_EQ(clear[3], 0.5f);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_P(PlanetSceneSetup, StarFieldHoldsWholeNumbersInItsRanges) {
  const Star* stars = planetStarField();
  bool sawNegative = false;
  for (int i = 0; i < starCount; ++i) {
    // Truncating to int and back gives the same float only for a whole number. For example, 12.5
    // becomes 12 and fails.
    EXPECT_EQ(stars[i].x, static_cast<float>(static_cast<int>(stars[i].x)));
    EXPECT_EQ(stars[i].y, static_cast<float>(static_cast<int>(stars[i].y)));
    EXPECT_GE(stars[i].x, -90.0f);
    EXPECT_LE(stars[i].x, 89.0f);
    EXPECT_GE(stars[i].y, -75.0f);
    EXPECT_LE(stars[i].y, 74.0f);
    sawNegative = sawNegative || stars[i].x < 0;
  }
  // At least one negative x is required, so a field that lies wholly at x ≥ 0 fails even if every
  // star is in range.
  EXPECT_TRUE(sawNegative);
}

TEST_P(PlanetSceneSetup, SetUpsInTheSameSecondGiveTheSameField) {
  // After three attempts that each cross a second boundary, the test ends having compared nothing.
  for (int attempt = 0; attempt < 3; ++attempt) {
    // Both set-ups here, between two readings of the calendar second: the
    // fixture's own set-up may lie in an earlier second.
    const std::time_t before = std::time(nullptr);
    releasePlanetScene();
    initPlanetScene(*GetParam());
    std::vector<Star> first(planetStarField(), planetStarField() + starCount);
    releasePlanetScene();
    initPlanetScene(*GetParam());
    std::vector<Star> second(planetStarField(), planetStarField() + starCount);
    // The field is only required to match when both set-ups fall in the same calendar second, so a
    // change in the reading skips the comparison.
    if (std::time(nullptr) != before) continue;  // crossed a second boundary: try again
    for (int i = 0; i < starCount; ++i) {
      EXPECT_EQ(first[i].x, second[i].x);
      EXPECT_EQ(first[i].y, second[i].y);
    }
    return;
  }
}

// The viewer's stars are grey at half intensity, the saver's white; the pass
// leaves lighting and texturing on.
TEST_P(PlanetSceneSetup, StarPassDrawsPointsInTheConfiguredColour) {
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  drawStarField();
  // Three bytes per pixel. Pack alignment 1 keeps the rows tightly packed whatever the width.
  std::vector<unsigned char> pixels(width * height * 3);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  // The frame is never swapped, so the stars are read from the back buffer they were drawn into.
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
  int lit = 0;
  const int expected = isViewer() ? 128 : 255;
  for (size_t i = 0; i < pixels.size(); i += 3) {
    // Black pixels are skipped. Every other pixel must be an even grey within 1 of the configured
    // level.
    if (pixels[i] == 0 && pixels[i + 1] == 0 && pixels[i + 2] == 0) continue;
    ++lit;
    EXPECT_NEAR(pixels[i], expected, 1);
    EXPECT_EQ(pixels[i], pixels[i + 1]);
    EXPECT_EQ(pixels[i], pixels[i + 2]);
  }
  // 500 points; the field is wider than the view, so some fall off screen.
  EXPECT_GT(lit, 300);
  EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
  EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
  GLfloat colour[4];
  glGetFloatv(GL_CURRENT_COLOR, colour);
  // Only red is checked: the pass must leave the current colour's red at 1 after drawing grey or
  // white points.
  EXPECT_EQ(colour[0], 1.0f);
}

INSTANTIATE_TEST_SUITE_P(BothConfigurations, PlanetSceneSetup, testing::Values(&viewerSceneConfig, &saverSceneConfig),
                         [](const testing::TestParamInfo<const PlanetSceneConfig*>& info) {
                           // Names the two instances Viewer and Saver in the test output.
                           return info.param == &viewerSceneConfig ? std::string("Viewer") : std::string("Saver");
                         });

}  // namespace
