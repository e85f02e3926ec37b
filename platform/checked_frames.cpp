// SPDX-License-Identifier: MIT
#include "platform/checked_frames.h"

#include <GL/gl.h>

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
  std::fprintf(stderr, "%s: checked build: %llu frames, %llu GL errors\n", programName, checkedFrames,
               checkedGlErrors);
}
