// SPDX-License-Identifier: MIT
// One scene of one program, headless: set-up time and the time of every
// frame, for the drawing path named on the command line. Built once per
// program of the program table (each carries its own pictures under its own
// ids); orrelia-bench runs these and gathers what they print.
//
//   bench-<program> WIDTH HEIGHT FRAMES fast|straightforward
//
// Prints "setup MS", then one "frame MS CPU_MS" line per measured frame. A
// frame is timed from the start of the draw call to the end of glFinish, so
// the rasteriser's work is in it; nothing is swapped (a pbuffer has no
// screen). CPU_MS is the processor time the whole process (the GL driver's
// threads included) spent in that span.
#include <GL/gl.h>

#include <time.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "pictures/program_pictures.h"
#include "platform/headless_gl.h"
#include "scene/drawing_path.h"
#include "scene/orrery.h"
#include "scene/perspective.h"
#include "scene/planet_scene.h"
#include "scene/programs.h"

namespace {

// The program whose scene this worker draws, from the program table.
const Program& program = BENCH_PROGRAM;
// The planet scene in its configuration, or null: the orrery. (Read through a
// function: the worker of each program would otherwise be warned that its
// own record's pointer is never null.)
const PlanetSceneConfig* planetSceneOf(const Program& drawn) { return drawn.planetScene; }
const PlanetSceneConfig* const planetScene = planetSceneOf(program);
constexpr int maxFrames = 100000;
constexpr int warmUpFrames = 10;  // shader variants are compiled on first use

double millisecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Processor time of every thread of the process so far.
double processCpuMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// As the program's host does it: the planet scene's hosts set the program's
// projection before the scene's set-up; the orrery sets its own.
double setUpScene(int width, int height) {
  const auto start = std::chrono::steady_clock::now();
  setProgramBitmaps(PROGRAM_BITMAPS);
  if (planetScene != nullptr) {
    setProgramProjection(program, width, height);
    initPlanetScene(*planetScene);
  } else {
    initOrrery(width, height);
  }
  glFinish();
  return millisecondsSince(start);
}

// The planet scene's clock advances by the program's benchmark step each
// frame; the orrery steps once per frame.
SceneClock clock = {};

void drawFrame() {
  if (planetScene != nullptr) {
    advanceSceneClock(clock, *planetScene, program.benchStepMilliseconds);
    drawPlanetScene(clock);
  } else {
    drawOrrery();
  }
}

void setPath(DrawingPath path) {
  if (planetScene != nullptr) {
    setPlanetSceneDrawingPath(path);
  } else {
    setOrreryDrawingPath(path);
  }
}

int usage(const char* program) {
  std::fprintf(stderr, "usage: %s WIDTH HEIGHT FRAMES fast|straightforward\n", program);
  return 2;
}

bool readCount(const char* text, int low, int high, int* value) {
  char* end = nullptr;
  const long number = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || number < low || number > high) return false;
  *value = static_cast<int>(number);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) return usage(argv[0]);
  int width = 0, height = 0, frames = 0;
  if (!readCount(argv[1], 1, 8192, &width) || !readCount(argv[2], 1, 8192, &height) ||
      !readCount(argv[3], 1, maxFrames, &frames))
    return usage(argv[0]);
  DrawingPath path;
  if (std::strcmp(argv[4], "fast") == 0) {
    path = DrawingPath::fast;
  } else if (std::strcmp(argv[4], "straightforward") == 0) {
    path = DrawingPath::straightforward;
  } else {
    return usage(argv[0]);
  }
  if (!openHeadlessGl(width, height)) return 1;
  setPath(path);
  std::printf("setup %.3f\n", setUpScene(width, height));
  // Finished one by one like the measured frames: frames queued unfinished
  // pile up in the rasteriser and leave the allocator in another state.
  for (int i = 0; i < warmUpFrames; ++i) {
    drawFrame();
    glFinish();
  }
  static double times[maxFrames];
  static double cpuTimes[maxFrames];
  for (int i = 0; i < frames; ++i) {
    const double cpuStart = processCpuMilliseconds();
    const auto start = std::chrono::steady_clock::now();
    drawFrame();
    glFinish();
    times[i] = millisecondsSince(start);
    cpuTimes[i] = processCpuMilliseconds() - cpuStart;
  }
  for (int i = 0; i < frames; ++i) std::printf("frame %.4f %.4f\n", times[i], cpuTimes[i]);
  if (glGetError() != GL_NO_ERROR) {
    std::fprintf(stderr, "%s: the frames left a GL error\n", argv[0]);
    return 1;
  }
  closeHeadlessGl();
  return 0;
}
