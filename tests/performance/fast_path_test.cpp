// SPDX-License-Identifier: MIT
// The fast drawing path must show what the straightforward path shows:
// every pixel the same, at every size the benchmark draws, frame after frame
// while the bodies move; and the GL state a frame leaves (which the next
// frame starts from) the same. Built once per program, with its pictures.
//
// Each path draws in a child process of its own: the orrery's angles belong
// to the process and only grow, so one process cannot draw the same frame
// twice. The children draw the same frames from program start in lock-step:
// at each compared frame both read their pixels and state into shared
// memory and wait on a pipe until the test has compared them. Both seed
// their star field from the calendar second; a pair that straddles a second
// is run again.
#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "pictures/program_pictures.h"
#include "scene/orrery.h"
#include "scene/perspective.h"
#include "scene/planet_scene.h"
#include "scene/programs.h"
#include "tests/support/headless_gl.h"

namespace {

struct Size {
  int width;
  int height;
};

// The benchmark's sizes.
constexpr Size sizes[] = {{640, 480}, {1920, 1080}, {3840, 2160}};
constexpr int largestPixels = 3840 * 2160;

// What a frame leaves that the next one could see.
struct FrameState {
  GLfloat normal[4];
  GLfloat texCoord[4];
  GLfloat colour[4];
  GLfloat modelview[16];
  GLint texture;
  GLint blendSource;
  GLint blendDestination;
  GLint clientStackDepth;
  GLboolean depthWrites;
  GLboolean enabled[9];
  void* vertexPointer;
  GLenum error;
};

constexpr GLenum enables[] = {GL_LIGHTING, GL_TEXTURE_2D, GL_CULL_FACE, GL_BLEND, GL_DEPTH_TEST,
                              GL_VERTEX_ARRAY, GL_NORMAL_ARRAY, GL_TEXTURE_COORD_ARRAY, GL_COLOR_ARRAY};

void readState(FrameState& state) {
  std::memset(&state, 0, sizeof(state));
  glGetFloatv(GL_CURRENT_NORMAL, state.normal);
  glGetFloatv(GL_CURRENT_TEXTURE_COORDS, state.texCoord);
  glGetFloatv(GL_CURRENT_COLOR, state.colour);
  glGetFloatv(GL_MODELVIEW_MATRIX, state.modelview);
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &state.texture);
  glGetIntegerv(GL_BLEND_SRC, &state.blendSource);
  glGetIntegerv(GL_BLEND_DST, &state.blendDestination);
  glGetIntegerv(GL_CLIENT_ATTRIB_STACK_DEPTH, &state.clientStackDepth);
  glGetBooleanv(GL_DEPTH_WRITEMASK, &state.depthWrites);
  for (size_t i = 0; i < std::size(enables); ++i) state.enabled[i] = glIsEnabled(enables[i]);
  glGetPointerv(GL_VERTEX_ARRAY_POINTER, &state.vertexPointer);
  state.error = glGetError();
}

#if defined(SCENE_PROGRAM_orrery_saver)
// Every call steps the orrery once (Mercury's orbit 1.2 degrees): the first
// frames are compared one by one, so the bodies cross pixel boundaries; then
// every sixth, so that in 100 steps the orbits turn far enough (60 to 120
// degrees) for every body to come nearer and go farther.
constexpr int frameCount = 100;
bool isCompared(int frame) { return frame <= 4 || frame % 6 == 0; }
void setUp(const Size& size) { initOrrery(size.width, size.height); }
void drawFrame(int) { drawOrrery(); }
void setPath(DrawingPath path) { setOrreryDrawingPath(path); }
float starsChecksum() {
  float sum = 0;
  for (int i = 0; i < orreryStarCount; ++i)
    sum += orreryStarField()[i].x * 3 + orreryStarField()[i].y * 7 + orreryStarField()[i].z * (i % 13);
  return sum;
}
#else
// The program's own configuration, projection and step per frame, as its
// record gives them.
const PlanetSceneConfig& config = *PROGRAM.planetScene;
void setProjection(int width, int height) { setProgramProjection(PROGRAM, width, height); }
const uint32_t millisecondsPerFrame = PROGRAM.benchStepMilliseconds;
constexpr int frameCount = 20;
bool isCompared(int) { return true; }
SceneClock clock = {};
// What the host does before the set-up: its own projection.
void setUp(const Size& size) {
  setProjection(size.width, size.height);
  initPlanetScene(config);
}
// Odd frames advance by the host's own step, so the bodies move by a
// fraction of a pixel to a few pixels; even frames jump far ahead, so the
// frames see the bodies in many places, nearer and farther, Saturn's ring
// and Pluto in front of the Sun and behind it.
void drawFrame(int frame) {
  const uint32_t step = frame % 2 == 1 ? millisecondsPerFrame : millisecondsPerFrame * 997u * static_cast<uint32_t>(frame);
  advanceSceneClock(clock, config, step);
  drawPlanetScene(clock);
}
void setPath(DrawingPath path) { setPlanetSceneDrawingPath(path); }
float starsChecksum() {
  float sum = 0;
  for (int i = 0; i < starCount; ++i) sum += planetStarField()[i].x * 3 + planetStarField()[i].y * (i % 13);
  return sum;
}
#endif

// One path's side of the shared memory: the compared frame it has just
// drawn.
struct PathFrame {
  float starsChecksum;
  int frame;
  FrameState state;
  unsigned char pixels[largestPixels * 3];
};

struct SharedFrames {
  PathFrame paths[2];  // straightforward, fast
};

constexpr DrawingPath pathOf[2] = {DrawingPath::straightforward, DrawingPath::fast};

// In a child: draws every frame on one path; at each compared frame reads
// pixels and state, says so on `ready` and waits for a byte on `proceed`
// (end of file: stop).
[[noreturn]] void drawPath(int p, const Size& size, SharedFrames& shared, int ready, int proceed) {
  PathFrame& out = shared.paths[p];
  setProgramBitmaps(PROGRAM_BITMAPS);
  if (!openHeadlessGl(size.width, size.height)) _exit(1);
  setPath(pathOf[p]);
  setUp(size);
  out.starsChecksum = starsChecksum();
  for (int frame = 1; frame <= frameCount; ++frame) {
    drawFrame(frame);
    if (!isCompared(frame)) continue;
    glFinish();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, size.width, size.height, GL_RGB, GL_UNSIGNED_BYTE, out.pixels);
    readState(out.state);
    out.frame = frame;
    char byte = 1;
    if (write(ready, &byte, 1) != 1 || read(proceed, &byte, 1) != 1) break;
  }
  closeHeadlessGl();
  _exit(0);
}

// What the test saw at one compared frame.
struct Comparison {
  int frame;
  long lit;          // bytes of the straightforward frame that are not black
  long offending;    // bytes that differ
  int worst;         // largest difference
  int firstX, firstY;
  FrameState states[2];
};

struct PathsRun {
  bool drawn = false;  // both paths drew every compared frame from the same star field
  std::string failure;
  std::vector<Comparison> comparisons;
};

bool readByte(int descriptor) {
  char byte = 0;
  return read(descriptor, &byte, 1) == 1;
}

PathsRun compareOnce(const Size& size, SharedFrames& shared, bool& sameStars) {
  PathsRun run;
  int ready[2][2], proceed[2][2];
  pid_t children[2] = {-1, -1};
  for (int p = 0; p < 2; ++p) {
    if (pipe(ready[p]) != 0 || pipe(proceed[p]) != 0) {
      run.failure = "pipe";
      return run;
    }
  }
  for (int p = 0; p < 2; ++p) {
    children[p] = fork();
    if (children[p] == 0) {
      for (int q = 0; q < 2; ++q) {
        close(ready[q][0]);
        close(proceed[q][1]);
        if (q != p) {
          close(ready[q][1]);
          close(proceed[q][0]);
        }
      }
      drawPath(p, size, shared, ready[p][1], proceed[p][0]);
    }
  }
  for (int p = 0; p < 2; ++p) {
    close(ready[p][1]);
    close(proceed[p][0]);
  }
  sameStars = true;
  const int width = size.width, bytes = size.width * size.height * 3;
  for (int frame = 1; frame <= frameCount; ++frame) {
    if (!isCompared(frame)) continue;
    if (!readByte(ready[0][0]) || !readByte(ready[1][0])) {
      run.failure = "a path stopped before frame " + std::to_string(frame);
      break;
    }
    const PathFrame& expected = shared.paths[0];
    const PathFrame& actual = shared.paths[1];
    if (expected.starsChecksum != actual.starsChecksum) {
      sameStars = false;
      break;
    }
    Comparison c{};
    c.frame = frame;
    c.firstX = c.firstY = -1;
    if (expected.frame != frame || actual.frame != frame) {
      run.failure = "the paths are not at frame " + std::to_string(frame);
      break;
    }
    for (int i = 0; i < bytes; ++i) {
      if (expected.pixels[i] != 0) ++c.lit;
      const int difference = std::abs(expected.pixels[i] - actual.pixels[i]);
      if (difference == 0) continue;
      if (c.offending++ == 0) {
        c.firstX = i / 3 % width;
        c.firstY = i / 3 / width;
      }
      if (difference > c.worst) c.worst = difference;
    }
    c.states[0] = expected.state;
    c.states[1] = actual.state;
    run.comparisons.push_back(c);
    char byte = 1;
    if (write(proceed[0][1], &byte, 1) != 1 || write(proceed[1][1], &byte, 1) != 1) {
      run.failure = "a path went away at frame " + std::to_string(frame);
      break;
    }
  }
  // Closing the pipes stops a child still waiting; then both are reaped.
  for (int p = 0; p < 2; ++p) {
    close(proceed[p][1]);
    close(ready[p][0]);
  }
  for (pid_t child : children) {
    int status = 0;
    if (child > 0 && (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) &&
        run.failure.empty() && sameStars)
      run.failure = "a path's process failed";
  }
  run.drawn = run.failure.empty() && sameStars;
  return run;
}

PathsRun compareBothPaths(const Size& size) {
  void* memory = mmap(nullptr, sizeof(SharedFrames), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (memory == MAP_FAILED) {
    PathsRun run;
    run.failure = "no shared memory";
    return run;
  }
  SharedFrames& shared = *static_cast<SharedFrames*>(memory);
  PathsRun run;
  for (int attempt = 0; attempt < 3; ++attempt) {
    bool sameStars = true;
    run = compareOnce(size, shared, sameStars);
    if (sameStars) break;
    run.failure = "never drawn from the same star field";
  }
  munmap(memory, sizeof(SharedFrames));
  return run;
}

class FastPath : public testing::TestWithParam<int> {};

// One test per size: the paths are drawn once for both checks.
TEST_P(FastPath, ShowsThePixelsAndLeavesTheStateOfTheStraightforwardPath) {
  const PathsRun run = compareBothPaths(sizes[GetParam()]);
  ASSERT_TRUE(run.drawn) << run.failure;
  for (const Comparison& c : run.comparisons) {
    SCOPED_TRACE(testing::Message() << "frame " << c.frame);
    EXPECT_GT(c.lit, 1000) << "the frame should show something";
    EXPECT_EQ(c.offending, 0) << "bytes differ; largest difference " << c.worst << ", first at pixel (" << c.firstX
                              << ", " << c.firstY << ")";
    const FrameState& expected = c.states[0];
    const FrameState& actual = c.states[1];
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(actual.normal[i], expected.normal[i]) << "current normal " << i;
      EXPECT_EQ(actual.texCoord[i], expected.texCoord[i]) << "current texture coordinate " << i;
      EXPECT_EQ(actual.colour[i], expected.colour[i]) << "current colour " << i;
    }
    for (int i = 0; i < 16; ++i) EXPECT_EQ(actual.modelview[i], expected.modelview[i]) << "modelview " << i;
    EXPECT_EQ(actual.texture, expected.texture);
    EXPECT_EQ(actual.blendSource, expected.blendSource);
    EXPECT_EQ(actual.blendDestination, expected.blendDestination);
    EXPECT_EQ(actual.clientStackDepth, 0);
    EXPECT_EQ(actual.depthWrites, expected.depthWrites);
    for (size_t i = 0; i < std::size(enables); ++i) EXPECT_EQ(actual.enabled[i], expected.enabled[i]) << enables[i];
    EXPECT_EQ(actual.vertexPointer, nullptr);
    EXPECT_EQ(actual.error, static_cast<GLenum>(GL_NO_ERROR));
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, FastPath, testing::Range(0, static_cast<int>(std::size(sizes))),
                         [](const testing::TestParamInfo<int>& info) {
                           return std::to_string(sizes[info.param].width) + "x" +
                                  std::to_string(sizes[info.param].height);
                         });

}  // namespace
