// SPDX-License-Identifier: MIT
// Built into checked builds only (platform/CMakeLists.txt).
#include "platform/checked_frames.h"

#include <GL/gl.h>
#include <errno.h>

#include <chrono>
#include <cstdio>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

using SteadyClock = std::chrono::steady_clock;

unsigned long long checkedFrames = 0;
unsigned long long checkedGlErrors = 0;
SteadyClock::time_point firstFrame;
constexpr long long heapSampleSeconds = 10;
long long nextHeapSample = 0;  // seconds after the first frame

// The largest step a program's clock took, so tests can see a pause carried
// into the scene and a wrap of the clock carried over smoothly.
bool clockStepped = false;
uint32_t largestClockStep = 0;
uint32_t lastClockReading = 0;

// Bytes the program holds from malloc, in every arena and in mapped blocks:
// what it allocated and has not freed. Unlike the resident size, this does
// not grow when freed memory stays with the process or when library code is
// paged in late, so a steady rise means memory allocated and never given back.
void reportHeapInUse(const char* programName, long long seconds) {
#ifdef __GLIBC__
  const struct mallinfo2 heap = mallinfo2();
  std::fprintf(stderr, "%s: heap in use %zu KiB at %lld s, frame %llu\n", programName,
               (heap.uordblks + heap.hblkhd) / 1024, seconds, checkedFrames);
#else
  (void)programName;
  (void)seconds;
#endif
}

}  // namespace

void checkFrame(const char* programName) {
  ++checkedFrames;
  for (int drained = 0; drained < 16; ++drained) {
    const GLenum error = glGetError();
    if (error == GL_NO_ERROR) break;
    if (++checkedGlErrors <= 10)
      std::fprintf(stderr, "%s: GL error 0x%04x in frame %llu\n", programName, error, checkedFrames);
  }
  // The samples are taken at the same point of a frame, before its swap, when
  // the previous frame is wholly drawn and this one is not yet handed over.
  const SteadyClock::time_point now = SteadyClock::now();
  if (checkedFrames == 1) firstFrame = now;
  const long long seconds = std::chrono::duration_cast<std::chrono::seconds>(now - firstFrame).count();
  if (seconds >= nextHeapSample) {
    reportHeapInUse(programName, seconds);
    nextHeapSample = (seconds / heapSampleSeconds + 1) * heapSampleSeconds;
  }
}

void reportCheckedFrames(const char* programName) {
  if (clockStepped)
    std::fprintf(stderr, "%s: largest clock step %u ms, clock now %u\n", programName, largestClockStep,
                 lastClockReading);
  std::fprintf(stderr, "%s: checked build: %llu frames, %llu GL errors\n", programName, checkedFrames,
               checkedGlErrors);
}

void noteClockStep(uint32_t milliseconds, uint32_t now) {
  clockStepped = true;
  lastClockReading = now;
  if (milliseconds > largestClockStep) largestClockStep = milliseconds;
}

// Tests outside the program see from this line that every rebuild of the
// viewer got a complete set.
void checkTextureSet(const unsigned int* names, int count) {
  int filled = 0;
  for (int slot = 0; slot < count; ++slot) {
    glBindTexture(GL_TEXTURE_2D, names[slot]);
    GLint width = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    if (width > 0) ++filled;
  }
  std::fprintf(stderr, "%s: texture set: %d of %d slots hold a picture\n", program_invocation_short_name, filled,
               count);
}
