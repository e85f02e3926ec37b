// SPDX-License-Identifier: MIT
// The planet scene held to its numbers: the GL and GLU calls of its set-up
// and of one frame (straightforward path, tests/support/gl_recorder.h), and
// the clock's rates, against one table of the scene written out below in
// both configurations: every body's texture slot, sphere detail, radius,
// orbit, translation and tilt, the moons' offsets, Saturn's ring and the
// Sun's two quads with their blend functions, the star pass and the star
// field, the light and the set-up's order.
#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "pictures/program_pictures.h"
#include "scene/perspective.h"
#include "scene/planet_scene.h"
#include "scene/programs.h"
#include "tests/support/gl_recorder.h"
#include "tests/support/headless_gl.h"

namespace {

using F = GlFunction;

constexpr int width = 640;
constexpr int height = 480;
// Fixed calendar second used for the seed. The set-up reads it through time() and passes it to
// srand, and starsOfSecond seeds with the same value to rebuild the expected star field.
constexpr long long calendarSecond = 1712345678;  // what time() reads during the set-ups here

// A value that differs between the two programs: planet-viewer's, then planet-saver's.
template <typename T>
struct Both {
  // The viewer side of a Both. The in helper chooses between this side and the saver side
  // according to the program's viewer flag.
  T viewer;
  T saver;
};

// Three floats that serve as translations, tilt axes and moon offsets.
struct Vector {
  float x, y, z;
};

// ---- The scene's table ---------------------------------------------------------

enum class Companions { none, earthMoon, jupiterMoons, uranusMoons, plutoMoon, saturnRing };

// One row per planet. expectedFrame turns each row into this sequence: push, bind, orbit turn
// about Y, translation, tilt, sphere, companions, then pop.
struct PlanetRow {
  const char* name;
  ClockAngle angle;  // the clock entry that turns its orbit
  Both<Vector> translation;
  float tiltDegrees;
  Vector tiltAxis;
  double radius;  // 0.267f: a single-precision constant widened to double
  Both<int> detail;  // slices, and as many stacks
  // Index into the texture names the set-up generated. texture() maps an index to its name, so 0
  // to 17 are the valid slots here.
  Both<int> slot;
  // Chooses which branch of addCompanions runs. It is drawn after the planet's own sphere and
  // inside that planet's matrix push.
  Companions companions;
};

// In draw order: Saturn after the others, the Sun (below) after everything.
const PlanetRow planetRows[] = {
    {"Mercury", mercuryAngle, {{0, 0, 5.79f}, {0, 0, 5.79f}}, 105, {-1, 0, 0}, 0.267f, {30, 7}, {2, 2}, Companions::none},
    {"Venus", venusAngle, {{0, 0, -10.8f}, {0, 0, -10.8f}}, 75, {-1, 0, 0}, 0.664f, {30, 10}, {3, 3}, Companions::none},
    {"Earth", earthAngle, {{14.96f, 0, 0}, {14.96f, 0, 0}}, 105, {-1, 0, 0}, 0.699f, {30, 10}, {4, 4},
     Companions::earthMoon},
    {"Mars", marsAngle, {{-22.7f, 0, 0}, {-22.7f, 0, 0}}, 105, {1, 0, 0}, 0.471f, {30, 10}, {5, 6}, Companions::none},
    {"Jupiter", jupiterAngle, {{30.94f, 0, 0}, {30.94f, 0, 0}}, 105, {-1, 0, 0}, 1.914, {30, 30}, {6, 7},
     Companions::jupiterMoons},
    {"Uranus", uranusAngle, {{0, 0, 48.94f}, {0, 0, 48.94f}}, 105, {-1, 0, 0}, 1.288, {30, 30}, {8, 12},
     Companions::uranusMoons},
    {"Neptune", neptuneAngle, {{0, 0, -55.94f}, {0, 0, -55.94f}}, 75, {-1, 0, 0}, 1.1, {30, 30}, {9, 14},
     Companions::none},
    {"Pluto", plutoAngle, {{0, 0, -59.94f}, {0, 0, 59.94f}}, 75, {-1, 0, 0}, 0.224, {30, 30}, {10, 15},
     Companions::plutoMoon},
    {"Saturn", saturnAngle, {{0, 0, -39.94f}, {0, 0, -39.94f}}, 75, {-1, 0, 0}, 1.5, {30, 30}, {7, 16},
     Companions::saturnRing},
};

// A moon of Jupiter or Uranus. Its detail is not stored, because addCompanions always draws these
// moons at 30 slices and 30 stacks.
struct MoonRow {
  Vector offset;
  double radius;
  Both<int> slot;
};

// Drawn in the planet's tilted frame, after its turn about the pole, each
// inside a matrix push of its own, 30 x 30 in both programs.
const MoonRow jupiterMoonRows[] = {
    {{0, 2.5f, 0}, 0.2, {12, 8}},
    {{2.5f, 0, 0}, 0.3, {13, 9}},
    {{2.5f, 2.5f, 0}, 0.3, {14, 10}},
    {{0, -2.5f, 0}, 0.5, {15, 11}},
};
// All four Uranian moons share one texture slot in each program (16 in the viewer, 13 in the
// saver), so the same bind repeats and only the offsets and radii differ.
const MoonRow uranusMoonRows[] = {
    {{2, 0, 0}, 0.3, {16, 13}},
    {{2, 2, 0}, 0.123, {16, 13}},
    {{0, 2, 0}, 0.4, {16, 13}},
    {{-2, -2, 0}, 0.2, {16, 13}},
};

// Earth's Moon: no push of its own, turned about Earth's pole, then moved out.
constexpr float moonDistance = 1.5f;
// The Moon's radius is the same in both programs. Only its detail and texture slot differ: 30
// against 6, and 11 against 5.
constexpr double moonRadius = 0.2;
constexpr Both<int> moonDetail = {30, 6};
constexpr Both<int> moonSlot = {11, 5};
// Pluto's moon: moved beside Pluto first, then turned twice by Pluto's angle.
constexpr float plutoMoonOffset = 0.4f;
// Pluto's moon makes no bind call, so the texture bound for Pluto is still bound when this sphere
// is drawn.
constexpr double plutoMoonRadius = 0.1;

// The ring uses the same texture slot in both programs. It is the highest of the 18 generated
// names.
constexpr int ringSlot = 17;
constexpr float ringHalfSize = 4;
// The source factor is GL_ONE in the viewer and GL_SRC_ALPHA in the saver. With a destination
// factor of GL_ONE in both, the ring adds to what is already drawn.
constexpr Both<GLenum> ringSourceFactor = {GL_ONE, GL_SRC_ALPHA};
constexpr GLenum ringDestinationFactor = GL_ONE;
constexpr int sunMaskSlot = 1;  // inverted glow mask, first pass
constexpr int sunGlowSlot = 0;  // sun glow, second pass
// Each Sun quad spans from -10.6 to 10.6 in x and y.
constexpr float sunHalfSize = 10.6f;

// Stars: 500 points, x from rand() % 180 - 90 then y from rand() % 150 - 75,
// at this depth after the translation by -150.
constexpr int stars = 500;
// After the translation by -150, the viewer's stars end up at eye depth -165 and the saver's at
// -150.
constexpr Both<float> starDepth = {-15, 0};

// One full turn of each clock entry takes 360 x N milliseconds.
struct RateRow {
  const char* entry;
  ClockAngle angle;
  // N in milliseconds per degree, so the rate is 1/N degrees per millisecond. For example, the
  // viewer's sun has N = 80, which gives 12.5 degrees after 1000 ms and a full turn at 28800 ms.
  Both<int> n;
};
// Ten entries, one per clock angle the scene's rotations use. The rate test checks each one.
const RateRow rateRows[] = {
    {"sun", sunAngle, {80, 67}},         {"Mercury", mercuryAngle, {29, 49}}, {"Venus", venusAngle, {38, 48}},
    {"Earth", earthAngle, {43, 53}},     {"Mars", marsAngle, {45, 55}},       {"Jupiter", jupiterAngle, {52, 62}},
    {"Saturn", saturnAngle, {54, 64}},   {"Uranus", uranusAngle, {56, 66}},   {"Neptune", neptuneAngle, {57, 67}},
    {"Pluto", plutoAngle, {58, 68}},
};

// With w = 1 this is a positional light, set with GL_POSITION during the set-up.
constexpr GLfloat lightPosition[4] = {0, 0, -100, 1};
constexpr GLfloat lightColour[4] = {1, 1, 1, 1};  // ambient and diffuse alike

// The set-up steps in each program's order.
enum class Step { loadTextures, clearColour, clearDepth, depthFunction, depthTest, smoothShading, perspectiveHint,
                  // Every set-up step expectedSetUp knows how to spell out as calls. Each program
                  // lists the ones it makes, in its own order.
                  texturing, light, lightZero, lighting, quadric, seed, generateStars, culling };
// The viewer's fifteen steps: textures first, a perspective hint, light 0 configured before
// lighting is enabled, and stars generated right after seeding.
const std::vector<Step> viewerSetup = {
    Step::loadTextures, Step::clearColour, Step::clearDepth, Step::depthFunction, Step::depthTest,
    Step::smoothShading, Step::perspectiveHint, Step::texturing, Step::light, Step::lightZero,
    Step::lighting, Step::quadric, Step::seed, Step::generateStars, Step::culling};
// The saver's fourteen steps. It has no perspective hint, enables lighting before configuring
// light 0, and loads textures only after the stars are generated.
const std::vector<Step> saverSetup = {
    Step::clearColour, Step::clearDepth, Step::depthFunction, Step::depthTest, Step::smoothShading,
    Step::lighting, Step::lightZero, Step::light, Step::seed, Step::texturing,
    Step::generateStars, Step::loadTextures, Step::quadric, Step::culling};

// ---- Building the calls the table asks for ---------------------------------------

struct PlanetProgram {
  const char* name;
  const PlanetSceneConfig* config;
  const BitmapResourceTable* bitmaps;
  // Selects everything that differs between the programs: the Both sides, the projection's near
  // plane, the set-up order and the shape of the star pass.
  bool viewer;
};

// googletest calls this to name a parameter in failure output, instead of dumping the struct's
// bytes.
void PrintTo(const PlanetProgram& program, std::ostream* out) { *out << program.name; }

template <typename T>
T in(const Both<T>& value, const PlanetProgram& program) {
  // Returns the viewer side when the program is the viewer and the saver side otherwise.
  return program.viewer ? value.viewer : value.saver;
}

struct StarPosition {
  float x, y;
};

// The field the C library's generator gives when seeded with this second.
std::vector<StarPosition> starsOfSecond(long long second) {
  // Reseeding with the same second reproduces the sequence, provided the scene draws x then y for
  // each star from this same generator. Each star consumes two draws, matching the 2 × stars rand
  // count expected in the set-up.
  std::srand(static_cast<unsigned>(second));
  std::vector<StarPosition> field;
  for (int i = 0; i < stars; ++i) {
    // rand() % 180 - 90 lies in -90 to 89, and the y draw below lies in -75 to 74. Both are whole
    // numbers, so the float conversion is exact.
    const int x = std::rand() % 180 - 90;
    const int y = std::rand() % 150 - 75;
    field.push_back({static_cast<float>(x), static_cast<float>(y)});
  }
  return field;
}

// SetUp records the projection and the scene set-up for one program and keeps those calls and the
// generated texture names. Each test compares a recording against calls built from the table.
class PlanetSceneCalls : public testing::TestWithParam<PlanetProgram> {
 protected:
  void SetUp() override {
    const PlanetProgram& program = GetParam();
    // Recording starts just before the projection, so setupCalls begins with the projection calls.
    // The first test splits the recording at exactly that count.
    setProgramBitmaps(*program.bitmaps);
    ASSERT_TRUE(openHeadlessGl(width, height));
    setPlanetSceneDrawingPath(DrawingPath::straightforward);
    setCalendarTime(calendarSecond);
    startRecordingGl();
    setProgramProjection(program.viewer ? planetViewerProgram : planetSaverProgram, width, height);
    initPlanetScene(*program.config);
    stopRecordingGl();
    // The clock is changed once recording stops, so calendarSecond is set only while the
    // projection and initPlanetScene run.
    setCalendarTime(-1);
    setupCalls = recordedGlCalls();
    textureNames = lastGeneratedTextureNames();
  }
  void TearDown() override {
    // The scene is released before the GL context closes, and the fast path is restored for
    // whatever runs next.
    releasePlanetScene();
    closeHeadlessGl();
    setPlanetSceneDrawingPath(DrawingPath::fast);
  }

  // Recorded values are doubles, so the name is widened. An unsigned name never widens to -1, so
  // an out-of-range slot can match no bind.
  double texture(int slot) const { return slot < static_cast<int>(textureNames.size()) ? textureNames[slot] : -1; }

  // The quadric the set-up made, as its calls name it.
  double quadric() const {
    for (const GlCall& call : setupCalls) {
      if (call.function == F::gluNewQuadric) return call.values[0];
    }
    return -1;
  }

  void addSphere(ExpectedGlCalls& calls, const std::string& what, double radius, int detail) const {
    // The detail is passed as both the slice count and the stack count.
    calls.add(what, F::gluSphere, {quadric(), radius, static_cast<double>(detail), static_cast<double>(detail)});
  }

  void addBind(ExpectedGlCalls& calls, const std::string& what, int slot) const {
    calls.add(what, F::bindTexture, {GL_TEXTURE_2D, texture(slot)});
  }

  // One quad of half-size h in the plane z = 0, counter-clockwise from +Z.
  static void addQuad(ExpectedGlCalls& calls, const std::string& what, float h) {
    calls.add(what, F::begin, {GL_QUADS});
    calls.add(what, F::texCoord2f, {0, 0});
    calls.add(what, F::vertex3f, {-h, -h, 0});
    calls.add(what, F::texCoord2f, {1, 0});
    calls.add(what, F::vertex3f, {h, -h, 0});
    calls.add(what, F::texCoord2f, {1, 1});
    calls.add(what, F::vertex3f, {h, h, 0});
    calls.add(what, F::texCoord2f, {0, 1});
    calls.add(what, F::vertex3f, {-h, h, 0});
    calls.add(what, F::end);
  }

  // Viewport, then a 45-degree perspective with aspect 640/480 ≈ 1.333 and far plane 200, then
  // back to an identity modelview.
  ExpectedGlCalls expectedProjection() const {
    ExpectedGlCalls calls;
    const char* what = "projection";
    calls.add(what, F::viewport, {0, 0, width, height});
    calls.add(what, F::matrixMode, {GL_PROJECTION});
    calls.add(what, F::loadIdentity);
    // The saver's near plane is the float 0.1f widened to double (about 0.10000000149), so it
    // compares equal only to that value and not to the double 0.1.
    const double nearPlane = GetParam().viewer ? 1.0 : static_cast<double>(0.1f);
    calls.add(what, F::gluPerspective, {45, static_cast<double>(width) / height, nearPlane, 200});
    calls.add(what, F::matrixMode, {GL_MODELVIEW});
    calls.add(what, F::loadIdentity);
    return calls;
  }

  // Builds the expected calls step by step, in the chosen program's order, from the switch below.
  ExpectedGlCalls expectedSetUp() const {
    ExpectedGlCalls calls;
    for (Step step : GetParam().viewer ? viewerSetup : saverSetup) {
      switch (step) {
        case Step::loadTextures:
          // One genTextures call for 18 names stands for the whole loading step. The test compares
          // against withoutTextureLoading of the recording.
          calls.add("texture set", F::genTextures, {18});
          break;
        case Step::clearColour:
          calls.add("clear colour", F::clearColor, {0, 0, 0, 0.5f});
          break;
        case Step::clearDepth:
          calls.add("clear depth", F::clearDepth, {1});
          break;
        case Step::depthFunction:
          calls.add("depth function", F::depthFunc, {GL_LEQUAL});
          break;
        case Step::depthTest:
          calls.add("depth test", F::enable, {GL_DEPTH_TEST});
          break;
        case Step::smoothShading:
          calls.add("shading", F::shadeModel, {GL_SMOOTH});
          break;
        case Step::perspectiveHint:
          calls.add("perspective hint", F::hint, {GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST});
          break;
        case Step::texturing:
          calls.add("texturing", F::enable, {GL_TEXTURE_2D});
          break;
        case Step::light:
          // Ambient and diffuse get the same white colour, and the position follows them.
          for (GLenum colour : {GL_AMBIENT, GL_DIFFUSE}) {
            calls.add("light 0", F::lightfv, {GL_LIGHT0, static_cast<double>(colour), lightColour[0], lightColour[1],
                                              lightColour[2], lightColour[3]});
          }
          calls.add("light 0", F::lightfv, {GL_LIGHT0, GL_POSITION, lightPosition[0], lightPosition[1],
                                            lightPosition[2], lightPosition[3]});
          break;
        case Step::lightZero:
          calls.add("light 0 on", F::enable, {GL_LIGHT0});
          break;
        case Step::lighting:
          calls.add("lighting", F::enable, {GL_LIGHTING});
          break;
        case Step::quadric:
          calls.add("sphere quadric", F::gluNewQuadric, {quadric()});
          calls.add("sphere quadric", F::gluQuadricTexture, {quadric(), GL_TRUE});
          calls.add("sphere quadric", F::gluQuadricDrawStyle, {quadric(), GLU_FILL});
          break;
        case Step::seed:
          // time() is expected to return calendarSecond, and srand is expected to receive that
          // same value.
          calls.add("seed: the calendar second", F::time, {calendarSecond});
          calls.add("seed: the calendar second", F::srand, {calendarSecond});
          break;
        case Step::generateStars:
          // A single entry carrying the count 1000, two draws per star.
          calls.add("star field: x and y of each star", F::rand, {2 * stars});
          break;
        case Step::culling:
          calls.add("culling", F::enable, {GL_CULL_FACE});
          calls.add("culling", F::cullFace, {GL_BACK});
          break;
      }
    }
    return calls;
  }

  // The viewer disables lighting and sets grey before the translation, and turns texturing off and
  // on around every point. The saver disables lighting and texturing once, after the translation.
  // Both re-enable lighting at the end; the viewer also restores white, and the saver re-enables
  // texturing.
  void addStarPass(ExpectedGlCalls& calls) const {
    const PlanetProgram& program = GetParam();
    // The same field the set-up generated, rebuilt from the same second.
    const std::vector<StarPosition> field = starsOfSecond(calendarSecond);
    const float depth = in(starDepth, program);
    if (program.viewer) {
      calls.add("stars", F::disable, {GL_LIGHTING});
      calls.add("stars: grey", F::color3f, {0.5f, 0.5f, 0.5f});
    }
    calls.add("stars", F::loadIdentity);
    calls.add("stars", F::translatef, {0, 0, -150});
    if (!program.viewer) {
      calls.add("stars", F::disable, {GL_LIGHTING});
      calls.add("stars", F::disable, {GL_TEXTURE_2D});
    }
    for (int i = 0; i < stars; ++i) {
      const std::string what = "star " + std::to_string(i);
      if (program.viewer) calls.add(what, F::disable, {GL_TEXTURE_2D});
      calls.add(what, F::begin, {GL_POINTS});
      calls.add(what, F::vertex3f, {field[i].x, field[i].y, depth});
      calls.add(what, F::end);
      if (program.viewer) calls.add(what, F::enable, {GL_TEXTURE_2D});
    }
    calls.add("stars", F::enable, {GL_LIGHTING});
    if (program.viewer) {
      calls.add("stars: white again", F::color3f, {1, 1, 1});
    } else {
      calls.add("stars", F::enable, {GL_TEXTURE_2D});
    }
  }

  // Called after the planet's sphere and before its pop, so every companion inherits the planet's
  // orbit turn, translation and tilt.
  void addCompanions(ExpectedGlCalls& calls, const PlanetRow& planet, const SceneClock& clock) const {
    const PlanetProgram& program = GetParam();
    const std::string of = std::string(planet.name) + "'s ";
    switch (planet.companions) {
      case Companions::none:
        break;
      case Companions::earthMoon:
        addBind(calls, "the Moon", in(moonSlot, program));
        // The Moon is turned about the tilted frame's Z axis by Earth's own angle, then moved 1.5
        // along Y. Without a push of its own, these changes last until Earth's pop.
        calls.add("the Moon", F::rotatef, {clock.angles[earthAngle], 0, 0, 1});
        calls.add("the Moon", F::translatef, {0, moonDistance, 0});
        addSphere(calls, "the Moon", moonRadius, in(moonDetail, program));
        break;
      case Companions::jupiterMoons:
      case Companions::uranusMoons: {
        const bool jupiter = planet.companions == Companions::jupiterMoons;
        // A single turn by the planet's own angle comes before all of its moons. Each moon then
        // pushes and pops, so the offsets do not add up from one moon to the next.
        calls.add(of + "moons", F::rotatef, {clock.angles[planet.angle], 0, 0, 1});
        int number = 1;
        for (const MoonRow& moon : jupiter ? jupiterMoonRows : uranusMoonRows) {
          const std::string what = of + "moon " + std::to_string(number++);
          calls.add(what, F::pushMatrix);
          addBind(calls, what, in(moon.slot, program));
          calls.add(what, F::translatef, {moon.offset.x, moon.offset.y, moon.offset.z});
          addSphere(calls, what, moon.radius, 30);
          calls.add(what, F::popMatrix);
        }
        break;
      }
      case Companions::plutoMoon:
        // Because the turns come after the translation, they spin the sphere about its own centre.
        // The moon stays 0.4 along Y from Pluto whatever the angle.
        calls.add("Pluto's moon", F::translatef, {0, plutoMoonOffset, 0});
        calls.add("Pluto's moon", F::rotatef, {clock.angles[plutoAngle], 0, 0, 1});
        calls.add("Pluto's moon", F::rotatef, {clock.angles[plutoAngle], 0, 0, 1});
        addSphere(calls, "Pluto's moon", plutoMoonRadius, 30);
        break;
      case Companions::saturnRing: {
        const char* what = "Saturn's ring";
        // Culling is off so the quad shows from both sides, and lighting is off. Depth writes stop
        // while the depth test stays on. Each of these is restored after the quad is drawn.
        calls.add(what, F::disable, {GL_CULL_FACE});
        calls.add(what, F::disable, {GL_LIGHTING});
        calls.add(what, F::depthMask, {GL_FALSE});
        calls.add(what, F::enable, {GL_BLEND});
        calls.add(what, F::blendFunc, {static_cast<double>(in(ringSourceFactor, program)), ringDestinationFactor});
        addBind(calls, what, ringSlot);
        addQuad(calls, what, ringHalfSize);
        calls.add(what, F::enable, {GL_CULL_FACE});
        calls.add(what, F::depthMask, {GL_TRUE});
        calls.add(what, F::disable, {GL_BLEND});
        calls.add(what, F::enable, {GL_LIGHTING});
        break;
      }
    }
  }

  // The whole frame: clear, stars, camera, the nine planets in table order, then the Sun's two
  // blended quads.
  ExpectedGlCalls expectedFrame(const SceneClock& clock) const {
    const PlanetProgram& program = GetParam();
    ExpectedGlCalls calls;
    calls.add("clear", F::clear, {GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT});
    addStarPass(calls);
    calls.add("camera", F::loadIdentity);
    // The eye sits at (0, 30, 110) looking at the origin, with Y up.
    calls.add("camera", F::gluLookAt, {0, 30, 110, 0, 0, 0, 0, 1, 0});
    calls.add("white for the quads", F::color3f, {1, 1, 1});
    for (const PlanetRow& planet : planetRows) {
      const Vector& translation = in(planet.translation, program);
      calls.add(planet.name, F::pushMatrix);
      addBind(calls, planet.name, in(planet.slot, program));
      // The orbit turn about Y comes before the translation, so it sweeps the translation vector
      // around the Sun. The tilt applies after both.
      calls.add(std::string(planet.name) + "'s orbit", F::rotatef, {clock.angles[planet.angle], 0, 1, 0});
      calls.add(planet.name, F::translatef, {translation.x, translation.y, translation.z});
      calls.add(std::string(planet.name) + "'s tilt", F::rotatef,
                {planet.tiltDegrees, planet.tiltAxis.x, planet.tiltAxis.y, planet.tiltAxis.z});
      addSphere(calls, planet.name, planet.radius, in(planet.detail, program));
      addCompanions(calls, planet, clock);
      calls.add(planet.name, F::popMatrix);
    }
    const char* sun = "the Sun";
    calls.add(sun, F::pushMatrix);
    // The Sun is only turned about Z, with no translation, so it stays at the origin. It is drawn
    // last so that its blended quads land over the planets.
    calls.add(sun, F::rotatef, {clock.angles[sunAngle], 0, 0, 1});
    calls.add(sun, F::disable, {GL_LIGHTING});
    calls.add(sun, F::depthMask, {GL_FALSE});
    calls.add(sun, F::enable, {GL_BLEND});
    // GL_DST_COLOR with GL_ZERO multiplies the framebuffer by the mask texture. The glow pass then
    // adds its texture with GL_ONE, GL_ONE.
    calls.add("the Sun's mask", F::blendFunc, {GL_DST_COLOR, GL_ZERO});
    addBind(calls, "the Sun's mask", sunMaskSlot);
    addQuad(calls, "the Sun's mask", sunHalfSize);
    calls.add("the Sun's glow", F::blendFunc, {GL_ONE, GL_ONE});
    addBind(calls, "the Sun's glow", sunGlowSlot);
    addQuad(calls, "the Sun's glow", sunHalfSize);
    calls.add(sun, F::depthMask, {GL_TRUE});
    calls.add(sun, F::disable, {GL_BLEND});
    calls.add(sun, F::enable, {GL_LIGHTING});
    calls.add(sun, F::popMatrix);
    return calls;
  }

  std::vector<GlCall> setupCalls;
  std::vector<unsigned> textureNames;
};

// Every clock entry at an angle of its own, so that a body turned by
// another body's angle shows.
SceneClock distinctAngles() {
  // Entry i reads 7.25 + 13.5 × i, giving 7.25, 20.75, 34.25 and so on. No two entries are equal,
  // so a rotation that uses the wrong entry shows up as a mismatch.
  SceneClock clock = {};
  for (int i = 0; i < clockAngleCount; ++i) clock.angles[i] = 7.25f + 13.5f * static_cast<float>(i);
  return clock;
}

TEST_P(PlanetSceneCalls, ProjectionAndSetUpMakeTheirCallsInTheProgramsOrder) {
  const std::vector<GlCall>& calls = setupCalls;
  const ExpectedGlCalls projection = expectedProjection();
  ASSERT_GE(calls.size(), projection.calls().size());
  // The first calls are checked against the projection and the rest against the set-up, so a call
  // in the wrong phase fails even if the overall order looks right.
  const std::vector<GlCall> projectionCalls(calls.begin(), calls.begin() + static_cast<long>(projection.calls().size()));
  EXPECT_TRUE(sameGlCalls(projection, projectionCalls));
  const std::vector<GlCall> setUp(calls.begin() + static_cast<long>(projection.calls().size()), calls.end());
  EXPECT_TRUE(sameGlCalls(expectedSetUp(), withoutTextureLoading(setUp)));
  // Eighteen names, one for each texture slot 0 to 17.
  EXPECT_EQ(textureNames.size(), 18u);
}

TEST_P(PlanetSceneCalls, StarFieldIsTheGeneratorsSeededWithTheCalendarSecond) {
  const std::vector<StarPosition> expected = starsOfSecond(calendarSecond);
  // Exact equality holds because both sides hold whole numbers converted to float.
  const Star* field = planetStarField();
  for (int i = 0; i < stars; ++i) {
    EXPECT_EQ(field[i].x, expected[i].x) << "star " << i;
    EXPECT_EQ(field[i].y, expected[i].y) << "star " << i;
  }
}

TEST_P(PlanetSceneCalls, AFrameDrawsEveryBodyWithItsNumbers) {
  const SceneClock clock = distinctAngles();
  // Turned on only while the frame is recorded, and off again before the comparison.
  skipGluSpheres(true);
  startRecordingGl();
  drawPlanetScene(clock);
  stopRecordingGl();
  skipGluSpheres(false);
  EXPECT_TRUE(sameGlCalls(expectedFrame(clock), recordedGlCalls()));
}

// After t milliseconds from zero an angle reads t x (1/N), the rate held in
// single precision and the sum rounded to single precision.
TEST_P(PlanetSceneCalls, EveryClockEntryTurnsOnceIn360TimesNMilliseconds) {
  const PlanetProgram& program = GetParam();
  // Seven milliseconds tests a small fraction of a degree. 28800 ms is 360 × 80, one full turn of
  // the viewer's sun.
  for (uint32_t elapsed : {1000u, 7u, 360u * 80u}) {
    SceneClock clock = {};
    advanceSceneClock(clock, *program.config, elapsed);
    for (const RateRow& row : rateRows) {
      const float rate = 1.0f / static_cast<float>(in(row.n, program));
      // The float rate is widened, multiplied by the elapsed time in double, and the product is
      // rounded to float. For example, 1000 × (1/80) gives 12.5 for the viewer's sun.
      EXPECT_EQ(clock.angles[row.angle], static_cast<float>(elapsed * static_cast<double>(rate)))
          << row.entry << " after " << elapsed << " ms";
    }
  }
}

// Each test runs once per entry: the viewer with its configuration and bitmaps, then the saver.
const PlanetProgram planetPrograms[] = {
    {"Viewer", &viewerSceneConfig, &planetViewerBitmaps, true},
    {"Saver", &saverSceneConfig, &planetSaverBitmaps, false},
};

// The test name's suffix is the program's name, so failures read as Viewer or Saver.
INSTANTIATE_TEST_SUITE_P(BothPrograms, PlanetSceneCalls, testing::ValuesIn(planetPrograms),
                         [](const testing::TestParamInfo<PlanetProgram>& info) { return std::string(info.param.name); });

}  // namespace
