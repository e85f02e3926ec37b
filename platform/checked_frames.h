// SPDX-License-Identifier: MIT
// Checked builds (ORRELIA_CHECKED_BUILD) read the GL error state once per
// frame, just before the buffer swap, and sum it up when the program ends.
// Every 10 s they also say how much heap the program holds at that point of
// a frame, for the soak to judge leaks by. Both window-system backends call
// these; other builds never do.
#pragma once

// Counts one frame and reports (the first few) GL errors pending in it; every
// 10 s "heap in use N KiB at S s, frame F" on stderr.
void checkFrame(const char* programName);
// "N frames, M GL errors" on stderr.
void reportCheckedFrames(const char* programName);
