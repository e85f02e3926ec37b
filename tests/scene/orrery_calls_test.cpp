// SPDX-License-Identifier: MIT
// The orrery held to its numbers: the GL and GLU calls of its set-up and of
// its frames (straightforward path, tests/support/gl_recorder.h) against one
// table of the scene written out below: the Sun's turns, every planet's
// slot, start, radius and tilt, every moon system's pivot, distance and
// moons, the steps of the angles and when each is read, the star pass and
// star field, light 1 and the set-up's order.
#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "pictures/program_pictures.h"
#include "scene/orrery.h"
#include "tests/support/gl_recorder.h"
#include "tests/support/headless_gl.h"

namespace {

using F = GlFunction;

constexpr int width = 640;
constexpr int height = 480;
constexpr long long calendarSecond = 1723456789;  // what time() reads during the set-up here

// ---- The scene's table ---------------------------------------------------------

struct Vector {
  float x, y, z;
};

constexpr int stillBound = -1;  // a moon that wears the picture bound before it

struct MoonRow {
  int slot;
  Vector translation;  // from the previous moon's centre; none for the first
  double radius;
};

struct MoonSystemRow {
  float OrreryAngles::*pivot;  // turns the system about the planet's pole, about (0, 0, -1)
  float distance;              // of the first moon from the planet's centre
  std::vector<MoonRow> moons;
};

struct PlanetRow {
  const char* name;
  float OrreryAngles::*orbit;
  float step;  // the orbit's step, right after the planet's sphere
  int slot;
  float d;        // starts at (-1, 0, d)
  double radius;  // 0.15f: a single-precision constant widened to double
  MoonSystemRow moons;
};

const MoonSystemRow none = {nullptr, 0, {}};

// In draw order. Every sphere is 20 x 20.
const PlanetRow planetRows[] = {
    {"Mercury", &OrreryAngles::mercury, 1.2f, 3, -1, 0.15, none},
    {"Venus", &OrreryAngles::venus, 1.0f, 4, 2.3f, 0.3, none},
    {"Earth", &OrreryAngles::earth, 0.9f, 0, -3, 0.2, {&OrreryAngles::earth, 0.5f, {{1, {}, 0.05}}}},
    {"Mars", &OrreryAngles::mars, 0.85f, 5, -4.4f, 0.15f,
     {&OrreryAngles::moon, 0.3f, {{1, {}, 0.07}, {stillBound, {-0.6f, 0, 0}, 0.05}}}},
    {"Jupiter", &OrreryAngles::jupiter, 0.7f, 6, 5.4f, 0.4f,
     {&OrreryAngles::mars, 0.5f,
      {{11, {}, 0.1}, {12, {-1, 0, 0}, 0.05}, {13, {-0.1f, 0, -0.2f}, 0.05}, {14, {0.5f, 0.1f, -0.4f}, 0.05}}}},
    {"Saturn", &OrreryAngles::saturn, 0.65f, 7, 6.4f, 0.25,
     {&OrreryAngles::moon, 0.5f,
      {{15, {}, 0.02}, {16, {-1, 0, 0}, 0.08}, {17, {0, -0.2f, 0}, 0.03}, {18, {1, 0, -0.4f}, 0.07},
       {19, {0, 0.2f, 0.6f}, 0.05}}}},
    {"Uranus", &OrreryAngles::uranus, 0.61f, 8, -7.4f, 0.25,
     {&OrreryAngles::mars, 0.5f,
      {{20, {}, 0.02}, {21, {-1, 0, 0}, 0.08}, {22, {0, -0.2f, 0}, 0.03}, {23, {1, 0, -0.4f}, 0.07},
       {24, {0, 0.2f, 0.6f}, 0.05}}}},
    {"Neptune", &OrreryAngles::neptune, 0.57f, 9, -8.4f, 0.25,
     {&OrreryAngles::moon, 0.5f, {{1, {}, 0.07}, {stillBound, {-0.5f, 0, 0.4f}, 0.05}}}},
    {"Pluto", &OrreryAngles::pluto, 0.55f, 10, -9.4f, 0.2f, {&OrreryAngles::mars, 0.5f, {{25, {}, 0.05}}}},
};

// The moon angle steps right after Mars's moons, before Jupiter.
constexpr float moonStep = 1.0f;
constexpr float sunStep = 0.1f;
constexpr int sunSlot = 2;
constexpr double sunRadius = 0.8;
constexpr int slices = 20;  // and as many stacks

// Stars: 500 of them, x from rand() % 100 - 50, then y alike, then z from
// rand() % 5, drawn at depth -15 + z.
constexpr int stars = 500;
constexpr float starDepthBase = -15;

constexpr GLfloat lightPosition[4] = {0, 0, -18, 1};
constexpr GLfloat lightColour[4] = {1, 1, 1, 1};  // ambient, diffuse and specular alike

// ---- Building the calls the table asks for ---------------------------------------

struct StarPosition {
  float x, y, z;
};

std::vector<StarPosition> starsOfSecond(long long second) {
  std::srand(static_cast<unsigned>(second));
  std::vector<StarPosition> field;
  for (int i = 0; i < stars; ++i) {
    const int x = std::rand() % 100 - 50;
    const int y = std::rand() % 100 - 50;
    const int z = std::rand() % 5;
    field.push_back({static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)});
  }
  return field;
}

// The calls of the first set-up of the process, and the names and quadric it made.
std::vector<GlCall> setupCalls;
std::vector<unsigned> textureNames;

double quadric() {
  for (const GlCall& call : setupCalls) {
    if (call.function == F::gluNewQuadric) return call.values[0];
  }
  return -1;
}

double texture(int slot) { return slot < static_cast<int>(textureNames.size()) ? textureNames[slot] : -1; }

void addSphere(ExpectedGlCalls& calls, const std::string& what, double radius) {
  calls.add(what, F::gluSphere, {quadric(), radius, slices, slices});
}

void addBind(ExpectedGlCalls& calls, const std::string& what, int slot) {
  calls.add(what, F::bindTexture, {GL_TEXTURE_2D, texture(slot)});
}

// 105 degrees about X in two turns: the pole points down, 15 degrees off.
void addTilt(ExpectedGlCalls& calls, const std::string& what) {
  calls.add(what, F::rotatef, {90, 1, 0, 0});
  calls.add(what, F::rotatef, {15, 1, 0, 0});
}

ExpectedGlCalls expectedSetUp() {
  ExpectedGlCalls calls;
  const char* projection = "projection";
  calls.add(projection, F::viewport, {0, 0, width, height});
  calls.add(projection, F::matrixMode, {GL_PROJECTION});
  calls.add(projection, F::loadIdentity);
  calls.add(projection, F::gluPerspective, {45, static_cast<double>(width) / height, 1, 1000});
  calls.add(projection, F::matrixMode, {GL_MODELVIEW});
  calls.add(projection, F::loadIdentity);
  calls.add("texture set", F::genTextures, {27});
  calls.add("lighting", F::enable, {GL_LIGHTING});
  for (GLenum colour : {GL_AMBIENT, GL_DIFFUSE, GL_SPECULAR}) {
    calls.add("light 1", F::lightfv, {GL_LIGHT1, static_cast<double>(colour), lightColour[0], lightColour[1],
                                      lightColour[2], lightColour[3]});
  }
  calls.add("light 1", F::lightfv,
            {GL_LIGHT1, GL_POSITION, lightPosition[0], lightPosition[1], lightPosition[2], lightPosition[3]});
  calls.add("clear colour", F::clearColor, {0, 0, 0, 0.5f});
  calls.add("clear depth", F::clearDepth, {1});
  calls.add("light 1 on", F::enable, {GL_LIGHT1});
  calls.add("depth test", F::depthFunc, {GL_LEQUAL});
  calls.add("depth test", F::enable, {GL_DEPTH_TEST});
  calls.add("shading", F::shadeModel, {GL_SMOOTH});
  calls.add("perspective hint", F::hint, {GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST});
  calls.add("texturing", F::enable, {GL_TEXTURE_2D});
  calls.add("blend function, never used", F::blendFunc, {GL_SRC_ALPHA, GL_ONE});
  calls.add("point hint", F::hint, {GL_POINT_SMOOTH_HINT, GL_NICEST});
  calls.add("seed: the calendar second", F::time, {calendarSecond});
  calls.add("seed: the calendar second", F::srand, {calendarSecond});
  calls.add("star field: x, y and z of each star", F::rand, {3 * stars});
  calls.add("sphere quadric", F::gluNewQuadric, {quadric()});
  calls.add("sphere quadric", F::gluQuadricTexture, {quadric(), GL_TRUE});
  calls.add("sphere quadric", F::gluQuadricDrawStyle, {quadric(), GLU_FILL});
  return calls;
}

// The calls of one frame drawn from the angles `now`, which it steps.
ExpectedGlCalls expectedFrame(OrreryAngles& now) {
  ExpectedGlCalls calls;
  calls.add("clear", F::clear, {GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT});
  calls.add("stars' camera", F::loadIdentity);
  calls.add("stars' camera", F::gluLookAt, {0, 0, -90, 0, 0, 0, 0, 1, 0});
  calls.add("stars' camera", F::translatef, {0, 0, -1});
  calls.add("stars face the camera", F::normal3f, {0, 0, -1});
  const std::vector<StarPosition> field = starsOfSecond(calendarSecond);
  for (int i = 0; i < stars; ++i) {
    const std::string what = "star " + std::to_string(i);
    calls.add(what, F::disable, {GL_TEXTURE_2D});
    calls.add(what, F::color4f, {1, 1, 1, 1});
    calls.add(what, F::begin, {GL_POINTS});
    calls.add(what, F::vertex3f, {field[i].x, field[i].y, starDepthBase + field[i].z});
    calls.add(what, F::end);
    calls.add(what, F::enable, {GL_TEXTURE_2D});
  }

  const char* sun = "the Sun";
  calls.add(sun, F::loadIdentity);
  calls.add(sun, F::gluLookAt, {0, 0, -24, 0, 0, 0, 0, 1, 0});
  calls.add(sun, F::translatef, {0, 0, -4});
  calls.add("the Sun's pole", F::rotatef, {80, 1, 0, 0});
  calls.add("the Sun's pole", F::rotatef, {5, 0, 1, 0});
  calls.add("the Sun's turn", F::rotatef, {now.sun, 0, 0, 1});
  addBind(calls, sun, sunSlot);
  addSphere(calls, sun, sunRadius);
  now.sun += sunStep;

  for (const PlanetRow& planet : planetRows) {
    const std::string name = planet.name;
    calls.add(name + "'s camera", F::loadIdentity);
    calls.add(name + "'s camera", F::gluLookAt, {0, 6, -18, 0, 0, 0, 0, 1, 0});
    calls.add(name + "'s orbit", F::rotatef, {now.*planet.orbit, 0, 1, 0});
    calls.add(name, F::translatef, {-1, 0, planet.d});
    addTilt(calls, name + "'s tilt");
    addBind(calls, name, planet.slot);
    addSphere(calls, name, planet.radius);
    now.*planet.orbit += planet.step;
    const MoonSystemRow& system = planet.moons;
    if (system.pivot != nullptr) {
      calls.add(name + "'s moons' pivot", F::rotatef, {now.*system.pivot, 0, 0, -1});
      calls.add(name + "'s moons", F::translatef, {system.distance, 0, 0});
      addTilt(calls, name + "'s moons' tilt");
      for (size_t m = 0; m < system.moons.size(); ++m) {
        const MoonRow& moon = system.moons[m];
        const std::string what = name + "'s moon " + std::to_string(m + 1);
        if (moon.slot != stillBound) addBind(calls, what, moon.slot);
        if (m > 0) calls.add(what, F::translatef, {moon.translation.x, moon.translation.y, moon.translation.z});
        addSphere(calls, what, moon.radius);
      }
    }
    if (planet.orbit == &OrreryAngles::mars) now.moon += moonStep;
  }
  return calls;
}

class OrreryCalls : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    setProgramBitmaps(orrerySaverBitmaps);
    ASSERT_TRUE(openHeadlessGl(width, height));
    setOrreryDrawingPath(DrawingPath::straightforward);
    setCalendarTime(calendarSecond);
    startRecordingGl();
    initOrrery(width, height);
    stopRecordingGl();
    setCalendarTime(-1);
    setupCalls = recordedGlCalls();
    textureNames = lastGeneratedTextureNames();
  }
  static void TearDownTestSuite() {
    closeHeadlessGl();
    setOrreryDrawingPath(DrawingPath::fast);
  }
};

TEST_F(OrreryCalls, SetUpMakesItsCallsInOrder) {
  EXPECT_TRUE(sameGlCalls(expectedSetUp(), withoutTextureLoading(setupCalls)));
  EXPECT_EQ(textureNames.size(), 27u);
}

TEST_F(OrreryCalls, StarFieldIsTheGeneratorsSeededWithTheCalendarSecond) {
  const std::vector<StarPosition> expected = starsOfSecond(calendarSecond);
  const OrreryStar* field = orreryStarField();
  for (int i = 0; i < stars; ++i) {
    EXPECT_TRUE(field[i].flag) << "star " << i;
    EXPECT_EQ(field[i].x, expected[i].x) << "star " << i;
    EXPECT_EQ(field[i].y, expected[i].y) << "star " << i;
    EXPECT_EQ(field[i].z, expected[i].z) << "star " << i;
  }
}

// Two frames in a row, from whatever angles the process has reached: each
// draws every body with its numbers and steps every angle once.
TEST_F(OrreryCalls, EachFrameDrawsEveryBodyWithItsNumbersAndStepsEveryAngle) {
  skipGluSpheres(true);
  for (int frame = 1; frame <= 2; ++frame) {
    SCOPED_TRACE(testing::Message() << "frame " << frame);
    OrreryAngles now = orreryAngles();
    startRecordingGl();
    drawOrrery();
    stopRecordingGl();
    EXPECT_TRUE(sameGlCalls(expectedFrame(now), recordedGlCalls()));
    const OrreryAngles& after = orreryAngles();
    for (const PlanetRow& planet : planetRows) EXPECT_EQ(after.*planet.orbit, now.*planet.orbit) << planet.name;
    EXPECT_EQ(after.sun, now.sun);
    EXPECT_EQ(after.moon, now.moon);
  }
  skipGluSpheres(false);
}

}  // namespace
