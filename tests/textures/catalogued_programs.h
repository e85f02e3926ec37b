// SPDX-License-Identifier: MIT
// Each program of the program table, beside what the build made of it: the
// pictures it embeds.
#pragma once

#include <cstring>
#include <vector>

#include "pictures/every_program_pictures.h"
#include "scene/programs.h"

struct CataloguedProgram {
  const char* name;
  const Program* program;
  const BitmapResourceTable* embedded;  // null when the build made no pictures for it
  const CarriedPicture* slots;
  int slotCount;
};

inline std::vector<CataloguedProgram> catalogueEveryProgram() {
  std::vector<CataloguedProgram> catalogued;
  for (const Program* program : programs) {
    const BitmapResourceTable* embedded = nullptr;
    for (const ProgramPictures& pictures : everyProgramPictures) {
      if (std::strcmp(pictures.program, program->name) == 0) embedded = pictures.bitmaps;
    }
    catalogued.push_back({program->name, program, embedded, program->pictures->slots, program->pictures->count});
  }
  return catalogued;
}

inline const std::vector<CataloguedProgram> cataloguedPrograms = catalogueEveryProgram();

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
