// SPDX-License-Identifier: MIT
// The diagnostics of checked builds (ORRELIA_CHECKED_BUILD), in one place.
// Product code calls these wherever the event happens; in every other build
// they are empty inline functions that compile to nothing, so no product
// folder needs a build switch of its own.
//
// What a checked build tells on stderr, each line led by the program's name:
//   "GL error 0x0500 in frame N"      the first few GL errors, read just before each swap
//   "heap in use N KiB at S s, frame F"  every 10 s, at that same point of a frame
//   "texture set: N of M slots hold a picture"  after every texture set is loaded
//   "largest clock step N ms, clock now T"  at exit, when the program stepped a
//                                     clock: its largest step and its last reading
//   "checked build: N frames, M GL errors"  at exit
// The soak (tools/soak.sh) and the reliability tests read these lines.
#pragma once

#include <cstdint>

#ifdef ORRELIA_CHECKED_BUILD

// Counts one frame and reports (the first few) GL errors pending in it; every
// 10 s the heap in use. The window-system backends call it before each swap.
void checkFrame(const char* programName);
// The backends call it when the program ends: the largest clock step, when
// one was noted, then the frames and GL errors.
void reportCheckedFrames(const char* programName);
// A step of a program's millisecond clock by which its scene was advanced,
// and the clock reading it ended at.
void noteClockStep(uint32_t milliseconds, uint32_t now);
// How many of the `count` textures named hold a picture (a level 0 with a
// width). Binds each in turn, so the last one stays bound.
void checkTextureSet(const unsigned int* names, int count);

#else

inline void checkFrame(const char*) {}
inline void reportCheckedFrames(const char*) {}
inline void noteClockStep(uint32_t, uint32_t) {}
inline void checkTextureSet(const unsigned int*, int) {}

#endif
