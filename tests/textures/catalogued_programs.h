// SPDX-License-Identifier: MIT
// Each program as the picture catalogue has it, beside what the build made
// of it: its texture table and the pictures it embeds.
#pragma once

#include "textures/picture_catalogue.h"
#include "textures/program_pictures.h"
#include "textures/texture_set.h"

struct CataloguedProgram {
  const char* name;
  const TextureTable* table;
  const BitmapResourceTable* embedded;
  const CarriedPicture* slots;
  int slotCount;
};

inline const CataloguedProgram cataloguedPrograms[] = {
    {"orrery-saver", &orreryTextureTable, &orrerySaverBitmaps, orrerySaverPictures, countOf(orrerySaverPictures)},
    {"planet-saver", &planetSaverTextureTable, &planetSaverBitmaps, planetSaverPictures, countOf(planetSaverPictures)},
    {"planet-viewer", &planetViewerTextureTable, &planetViewerBitmaps, planetViewerPictures,
     countOf(planetViewerPictures)},
};

struct PictureSize {
  int width;
  int height;
};

inline PictureSize pictureSize(Picture picture) { return {pictureInfo(picture).width, pictureInfo(picture).height}; }

// The texture GLU builds from a picture: each side scaled to the nearest
// power of two (only 281 is not one already).
inline PictureSize scaleToTextureSize(PictureSize picture) {
  return {picture.width == 281 ? 256 : picture.width, picture.height};
}
