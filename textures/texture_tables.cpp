// SPDX-License-Identifier: MIT
// Each program's texture table, read from the picture catalogue: slot i of
// the table becomes texture i of its set.
#include "textures/texture_set.h"

static_assert(countOf(orrerySaverPictures) <= maxTextureSlots && countOf(planetSaverPictures) <= maxTextureSlots &&
                  countOf(planetViewerPictures) <= maxTextureSlots,
              "a TextureSet holds every slot");

const TextureTable orreryTextureTable = {orrerySaverPictures, countOf(orrerySaverPictures)};
const TextureTable planetSaverTextureTable = {planetSaverPictures, countOf(planetSaverPictures)};
const TextureTable planetViewerTextureTable = {planetViewerPictures, countOf(planetViewerPictures)};
