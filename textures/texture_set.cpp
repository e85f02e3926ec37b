// SPDX-License-Identifier: MIT
// The one texture loader: a table of bitmap ids in, mipmapped textures out.
#include "textures/texture_set.h"

#include <GL/glu.h>

#include <vector>

#include "platform/bitmaps.h"
#include "platform/checked_frames.h"

namespace {

// GL_BGR_EXT: the stored pixels are blue-green-red, handed over as they are.
constexpr GLenum bgrPixels = 0x80E0;

// The power of two GLU scales a side to (its nearestPower): the highest
// power of two not above it, doubled when the side's two highest bits are
// both set (281 -> 256, 3 -> 4, 6 -> 8).
int gluPowerOfTwo(int side) {
  int power = 1;
  for (unsigned value = static_cast<unsigned>(side); value > 1; value >>= 1) {
    if (value == 3) return power * 4;
    power *= 2;
  }
  return power;
}

// GLU 9.0.2's gluBuild2DMipmaps, when it scales a picture whose sides are
// not powers of two, leaves the top texel row of level 0 black (281 x 128
// to 256 x 128: rows 0 to 126 right, row 127 zero), while gluScaleImage on
// its own scales every row right. So such a picture is scaled here first, to
// the size GLU would choose, and the levels are built from that; pictures
// whose sides are powers of two go to GLU as they are.
void buildMipmaps(const BitmapDescription& picture, std::vector<unsigned char>& scaled) {
  const int width = gluPowerOfTwo(picture.width);
  const int height = gluPowerOfTwo(picture.height);
  if (width == picture.width && height == picture.height) {
    gluBuild2DMipmaps(GL_TEXTURE_2D, 3, picture.width, picture.height, bgrPixels, GL_UNSIGNED_BYTE, picture.pixels);
    return;
  }
  // gluScaleImage pads the rows it writes as GL_PACK_ALIGNMENT says: to 4
  // bytes here, as GL_UNPACK_ALIGNMENT reads them back.
  GLint packAlignment = 4;
  glGetIntegerv(GL_PACK_ALIGNMENT, &packAlignment);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  scaled.resize(static_cast<size_t>((width * 3 + 3) / 4 * 4) * static_cast<size_t>(height));
  const GLint result = gluScaleImage(bgrPixels, picture.width, picture.height, GL_UNSIGNED_BYTE, picture.pixels, width,
                                     height, GL_UNSIGNED_BYTE, scaled.data());
  glPixelStorei(GL_PACK_ALIGNMENT, packAlignment);
  if (result == 0) gluBuild2DMipmaps(GL_TEXTURE_2D, 3, width, height, bgrPixels, GL_UNSIGNED_BYTE, scaled.data());
}

}  // namespace

void loadTextureSet(const TextureTable& table, TextureSet& set) {
  // With no current context every GL call does nothing, but GLU's mipmap
  // builder first parses the GL_VERSION string, which is then null: it would
  // crash. A saver whose window system has no GL (an X server without GLX)
  // runs on drawing nothing, so the set stays empty.
  if (glGetString(GL_VERSION) == nullptr) {
    for (int slot = 0; slot < table.count; ++slot) set.names[slot] = 0;
    return;
  }
  glGenTextures(table.count, set.names);
  std::vector<unsigned char> scaled;  // a picture scaled to powers of two, while its levels are built
  for (int slot = 0; slot < table.count; ++slot) {
    BitmapHandle bitmap = loadBitmap(table.slots[slot].id);
    // A missing picture leaves the slot's name without an image; the later
    // slots keep their own places.
    if (bitmap == nullptr) continue;
    BitmapDescription picture = {0, 0, nullptr};
    describeBitmap(bitmap, &picture);
    // Stored rows are padded to 4 bytes; rows go over bottom first, so texel
    // row 0 (t = 0) is the picture's bottom edge.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glBindTexture(GL_TEXTURE_2D, set.names[slot]);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    // Levels down to 1 x 1, sides that are not powers of two scaled first
    // (281 -> 256).
    buildMipmaps(picture, scaled);
    releaseBitmap(bitmap);
  }
  // Checked builds tell how many slots hold a picture; binding them in order
  // leaves the last slot's texture bound, as above.
  checkTextureSet(set.names, table.count);
}
