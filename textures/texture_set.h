// SPDX-License-Identifier: MIT
// Texture tables and the loader that turns one into mipmapped GL textures.
//
// A program's TextureTable lists its pictures and their bitmap ids in slot
// order (each program's record, scene/programs.h); loadTextureSet gives slot
// i the picture of table entry i, loaded from the program's own bitmaps.
// Scenes bind textures only by slot number.
#pragma once

#include <GL/gl.h>
#include <cstdint>

#include "textures/picture_catalogue.h"

constexpr int maxTextureSlots = 27;

struct TextureTable {
  const CarriedPicture* slots;  // slot order
  int count;
};

struct TextureSet {
  GLuint names[maxTextureSlots];
};

// The table over a constant array of slots.
template <int count>
constexpr TextureTable textureTableOf(const CarriedPicture (&slots)[count]) {
  return TextureTable{slots, count};
}

// The slot of a picture in a table; -1 when the table does not carry it (a
// compile error where a constant needs it).
constexpr int pictureSlot(const TextureTable& table, Picture picture) {
  for (int slot = 0; slot < table.count; ++slot) {
    if (table.slots[slot].picture == picture) return slot;
  }
  return -1;
}

// Fills `set` from `table` in the current GL context: one glGenTextures for
// every slot, then each picture mipmapped into its slot. A picture that cannot
// be loaded leaves its slot with a name that never gets an image; later slots
// keep their places. Leaves the last slot's texture bound.
void loadTextureSet(const TextureTable& table, TextureSet& set);
