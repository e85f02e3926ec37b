// SPDX-License-Identifier: MIT
// The pictures each program embeds, as make-pictures generates them from the
// picture catalogue (one object library a program, bitmaps_<program>), each
// table under a name of its own so that a test can link all three. A
// program's entry hands its own to setProgramBitmaps.
#pragma once

#include "platform/bitmaps.h"

extern const BitmapResourceTable orrerySaverBitmaps;   // 27 pictures
extern const BitmapResourceTable planetSaverBitmaps;   // 18 pictures
extern const BitmapResourceTable planetViewerBitmaps;  // 18 pictures
