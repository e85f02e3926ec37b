// SPDX-License-Identifier: MIT
// loadTextureSet in a real (headless) GL: what lands in each texture.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/bitmaps.h"
#include "tests/support/headless_gl.h"
#include "tests/textures/catalogued_programs.h"
#include "tests/textures/stored_bitmap_fixtures.h"
#include "textures/texture_set.h"

namespace {

// This binary's own pictures, handed in as a program's entry hands in its
// own: each test fills these entries with the pictures it wants found.
constexpr size_t testEntryCount = 32;
// The table always reports all 32 entries; entries that setTestPictures leaves unused carry id 0
// and no bytes.
BitmapResource testEntries[testEntryCount];
const BitmapResourceTable testPictures = {testEntries, testEntryCount};

// Every entry is cleared first, so a picture set by an earlier test or loop pass cannot still be
// found; the given entries then fill from index 0 in order. Each entry points at the caller's
// bytes, so those vectors must outlive the loadTextureSet call that reads them.
void setTestPictures(std::initializer_list<BitmapResource> entries) {
  for (BitmapResource& entry : testEntries) entry = {0, nullptr, 0};
  size_t i = 0;
  for (const BitmapResource& entry : entries) testEntries[i++] = entry;
}

// Tightly packed RGB, three bytes per texel, row after row: for width 256, texel (255, 1) starts
// at (1 * 256 + 255) * 3 = 1533.
struct Texels {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgb;  // row 0 first, as GL counts (t = 0)
  const unsigned char* at(int x, int row) const { return &rgb[(static_cast<size_t>(row) * width + x) * 3]; }
};

// Binds the texture, which changes the current 2D binding. A level that has no image reports width
// 0, so the vector stays empty and nothing is read back.
Texels readLevel(GLuint name, int level) {
  Texels texels;
  glBindTexture(GL_TEXTURE_2D, name);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &texels.width);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, &texels.height);
  texels.rgb.resize(static_cast<size_t>(texels.width) * texels.height * 3);
  if (!texels.rgb.empty()) {
    // Pack alignment 1 makes GL write rows of exactly width * 3 bytes to match Texels; with the
    // default of 4, a 1-texel-wide level would be written as 4-byte rows.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, level, GL_RGB, GL_UNSIGNED_BYTE, texels.rgb.data());
  }
  return texels;
}

// Starts at -1 so that a failed query can be told apart from the 0 that GL reports for a level
// with no image; the tests use that 0 to count mipmap levels.
int readLevelWidth(GLuint name, int level) {
  GLint width = -1;
  glBindTexture(GL_TEXTURE_2D, name);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &width);
  return width;
}

// A table of these ids (the pictures they show do not matter to the loader).
TextureTable makeTable(const std::vector<uint8_t>& ids) {
  // The slots are static because the returned table points into them, so each call overwrites the
  // table that the previous call returned. The picture is always earth; only the ids matter here.
  static CarriedPicture slots[maxTextureSlots];
  for (size_t slot = 0; slot < ids.size() && slot < maxTextureSlots; ++slot) slots[slot] = {Picture::earth, ids[slot]};
  return {slots, static_cast<int>(ids.size())};
}

// The loader is pointed at this binary's entries before each test, and each test gets its own
// fresh 64 x 64 headless context, which is closed afterwards.
class TextureLoader : public ::testing::Test {
 protected:
  void SetUp() override {
    setProgramBitmaps(testPictures);
    ASSERT_TRUE(openHeadlessGl(64, 64)) << "no headless GL context";
  }
  void TearDown() override { closeHeadlessGl(); }
};

// A 281-pixel row holds 843 bytes of colour and is stored as 844 bytes, so it has one padding
// byte. Reading rows as 843 bytes would shift row n by n bytes, and by row 127 the colours would
// have moved about 42 pixels and rotated their channels.
TEST_F(TextureLoader, The281WidePictureKeepsItsRowPaddingAndFillsA256By128Texture) {
  // Grey inside, a green first column and a red last column; the padding
  // byte is white. Misread padding shears each row one byte further.
  std::vector<uint8_t> picture = makeStoredBitmap(281, 128, [](int x, int) {
    if (x == 0) return FixtureColour{0, 220, 0};
    if (x == 280) return FixtureColour{220, 0, 0};
    return FixtureColour{100, 100, 100};
  }, 0xFF);
  setTestPictures({{117, picture.data(), picture.size()}});
  const std::vector<uint8_t> ids = {117};
  // A loader that leaves the unpack alignment as it finds it reads this wrongly.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  TextureSet set{};
  loadTextureSet(makeTable(ids), set);

  Texels level0 = readLevel(set.names[0], 0);
  ASSERT_EQ(level0.width, 256);
  ASSERT_EQ(level0.height, 128);
  // Every row, the top one too: GLU 9.0.2's gluBuild2DMipmaps, scaling the
  // width alone, left row 127 black whatever the picture.
  for (int row = 0; row < 128; ++row) {
    const unsigned char* first = level0.at(0, row);
    const unsigned char* middle = level0.at(128, row);
    const unsigned char* last = level0.at(255, row);
    ASSERT_TRUE(first[1] > 150 && first[0] < 60 && first[2] < 60) << "row " << row << ": first column not green";
    // Grey is checked exactly, because scaling that blends only grey neighbours must give back 100
    // unchanged.
    ASSERT_TRUE(middle[0] == 100 && middle[1] == 100 && middle[2] == 100) << "row " << row << ": middle not grey";
    ASSERT_TRUE(last[0] > 150 && last[1] < 60 && last[2] < 60) << "row " << row << ": last column not red";
  }
}

// Sides that are not powers of two go to the size GLU picks for them, and
// the picture's top row stays the texture's top row.
TEST_F(TextureLoader, ScaledPicturesKeepTheirTopAndBottomRows) {
  struct SizeCase {
    int width, height;
    int textureWidth, textureHeight;
  };
  // Each case gives a picture size and the texture size the loader is expected to build: 100 x 60
  // becomes 128 x 64, 6 x 3 becomes 8 x 4, and 64 x 20 becomes 64 x 16.
  const SizeCase cases[] = {{281, 128, 256, 128}, {100, 60, 128, 64}, {6, 3, 8, 4}, {64, 20, 64, 16}};
  for (const SizeCase& each : cases) {
    SCOPED_TRACE(testing::Message() << each.width << " x " << each.height);
    // The last stored row is the top of the picture; it is red and every other row is blue, so a
    // flipped texture or a lost top row shows in each column.
    const int top = each.height - 1;
    std::vector<uint8_t> picture = makeStoredBitmap(each.width, each.height, [top](int, int row) {
      return row == top ? FixtureColour{230, 0, 0} : FixtureColour{0, 0, 230};
    });
    setTestPictures({{160, picture.data(), picture.size()}});
    TextureSet set{};
    loadTextureSet(makeTable({160}), set);
    Texels level0 = readLevel(set.names[0], 0);
    ASSERT_EQ(level0.width, each.textureWidth);
    ASSERT_EQ(level0.height, each.textureHeight);
    for (int x = 0; x < level0.width; ++x) {
      const unsigned char* highest = level0.at(x, level0.height - 1);
      const unsigned char* lowest = level0.at(x, 0);
      ASSERT_TRUE(highest[0] > 100 && highest[0] > highest[2])
          << "column " << x << " of the top row is not red: " << int(highest[0]) << ", " << int(highest[2]);
      ASSERT_TRUE(lowest[2] > 100 && lowest[2] > lowest[0])
          << "column " << x << " of the bottom row is not blue: " << int(lowest[0]) << ", " << int(lowest[2]);
    }
  }
}

TEST_F(TextureLoader, TexelRowZeroIsTheBottomRowAndColoursKeepTheirChannels) {
  // Stored bottom row first: a blue bottom row, a red top row, green between.
  std::vector<uint8_t> picture = makeStoredBitmap(4, 4, [](int, int row) {
    if (row == 0) return FixtureColour{0, 0, 255};
    if (row == 3) return FixtureColour{255, 0, 0};
    return FixtureColour{0, 255, 0};
  });
  setTestPictures({{150, picture.data(), picture.size()}});
  const std::vector<uint8_t> ids = {150};
  TextureSet set{};
  loadTextureSet(makeTable(ids), set);

  Texels level0 = readLevel(set.names[0], 0);
  ASSERT_EQ(level0.width, 4);
  for (int x = 0; x < 4; ++x) {
    EXPECT_EQ(std::vector<int>(level0.at(x, 0), level0.at(x, 0) + 3), (std::vector<int>{0, 0, 255})) << x;
    EXPECT_EQ(std::vector<int>(level0.at(x, 3), level0.at(x, 3) + 3), (std::vector<int>{255, 0, 0})) << x;
  }
}

TEST_F(TextureLoader, APictureThatCannotBeLoadedLeavesOnlyItsOwnSlotEmpty) {
  std::vector<uint8_t> red = makeSolidBitmap(8, 8, {255, 0, 0});
  std::vector<uint8_t> green = makeSolidBitmap(16, 4, {0, 255, 0});
  std::vector<uint8_t> blue = makeSolidBitmap(4, 16, {0, 0, 255});
  std::vector<uint8_t> damaged = makeSolidBitmap(8, 8, {255, 255, 0});
  // Changes only the bits-per-pixel field, so the file size and row layout still match an 8 x 8
  // picture.
  putU16At(damaged, 28, 32);  // 32 bits per pixel: refused by the reader

  struct MissingCase {
    const char* what;
    BitmapResource second;
  };
  // In the first case the entry carries id 199, so no picture is found under id 202. In the
  // second, id 202 is found but holds the damaged bytes.
  const MissingCase cases[] = {
      {"no picture under the id", {199, damaged.data(), damaged.size()}},
      {"a picture the reader refuses", {202, damaged.data(), damaged.size()}},
  };
  for (const MissingCase& missing : cases) {
    setTestPictures({{201, red.data(), red.size()}, missing.second, {203, green.data(), green.size()},
                     {204, blue.data(), blue.size()}});
    const std::vector<uint8_t> ids = {201, 202, 203, 204};
    TextureSet set{};
    loadTextureSet(makeTable(ids), set);

    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    // Read before any readLevel call, because readLevel rebinds the texture.
    EXPECT_EQ(static_cast<GLuint>(bound), set.names[3]) << missing.what << ": the last slot stays bound";
    for (int a = 0; a < 4; ++a) {
      EXPECT_NE(set.names[a], 0u) << missing.what;
      for (int b = a + 1; b < 4; ++b) EXPECT_NE(set.names[a], set.names[b]) << missing.what;
    }
    // Slot 1 still gets its own nonzero texture name, checked above, but no level 0 image.
    EXPECT_EQ(readLevelWidth(set.names[1], 0), 0) << missing.what << ": slot 1 must have no image";

    struct Expected {
      int slot, width, height;
      std::vector<int> rgb;
    };
    // Each slot has a different size, so a picture that lands in the wrong slot shows in the width
    // and height as well as in the colour.
    const Expected expected[] = {{0, 8, 8, {255, 0, 0}}, {2, 16, 4, {0, 255, 0}}, {3, 4, 16, {0, 0, 255}}};
    for (const Expected& slot : expected) {
      Texels level0 = readLevel(set.names[slot.slot], 0);
      EXPECT_EQ(level0.width, slot.width) << missing.what << ", slot " << slot.slot;
      EXPECT_EQ(level0.height, slot.height) << missing.what << ", slot " << slot.slot;
      if (!level0.rgb.empty()) {
        EXPECT_EQ(std::vector<int>(level0.at(0, 0), level0.at(0, 0) + 3), slot.rgb)
            << missing.what << ", slot " << slot.slot << " holds another slot's picture";
      }
    }
  }
}

TEST_F(TextureLoader, SetsOnlyTheFiltersAndBuildsEveryMipmapLevel) {
  std::vector<uint8_t> picture = makeSolidBitmap(16, 4, {10, 20, 30});
  setTestPictures({{150, picture.data(), picture.size()}});
  const std::vector<uint8_t> ids = {150};
  TextureSet set{};
  loadTextureSet(makeTable(ids), set);

  GLint magnify = 0, minify = 0, wrapS = 0, wrapT = 0;
  // These queries read whichever texture the loader left bound, which is the set's last and only
  // slot.
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &magnify);
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minify);
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrapS);
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &wrapT);
  EXPECT_EQ(magnify, GL_LINEAR);
  EXPECT_EQ(minify, GL_LINEAR_MIPMAP_LINEAR);
  EXPECT_EQ(wrapS, GL_REPEAT);
  EXPECT_EQ(wrapT, GL_REPEAT);
  EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D)) << "the loader does not enable texturing";
  GLint internalFormat = 0;
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &internalFormat);
  // gluBuild2DMipmaps accepts 3, the old component-count form, so a driver may report 3, GL_RGB or
  // GL_RGB8.
  EXPECT_TRUE(internalFormat == 3 || internalFormat == GL_RGB || internalFormat == GL_RGB8) << internalFormat;
  // 16 x 4 down to 1 x 1: five levels.
  EXPECT_EQ(readLevelWidth(set.names[0], 4), 1);
  EXPECT_EQ(readLevelWidth(set.names[0], 5), 0);
}

// The names from the closed context are gone, so the second load must make new names for the same
// set rather than reuse the stale ones.
TEST_F(TextureLoader, ASecondLoadIntoAFreshContextGivesACompleteSetAgain) {
  std::vector<uint8_t> red = makeSolidBitmap(8, 8, {255, 0, 0});
  std::vector<uint8_t> wide = makeSolidBitmap(281, 128, {0, 0, 255});
  setTestPictures({{201, red.data(), red.size()}, {202, wide.data(), wide.size()}});
  const std::vector<uint8_t> ids = {201, 202};
  TextureSet set{};
  loadTextureSet(makeTable(ids), set);
  ASSERT_EQ(readLevelWidth(set.names[1], 0), 256);

  closeHeadlessGl();
  ASSERT_TRUE(openHeadlessGl(64, 64));
  loadTextureSet(makeTable(ids), set);
  EXPECT_EQ(readLevelWidth(set.names[0], 0), 8);
  Texels wideTexels = readLevel(set.names[1], 0);
  EXPECT_EQ(wideTexels.width, 256);
  EXPECT_EQ(wideTexels.height, 128);
  if (!wideTexels.rgb.empty()) {
    // A solid blue picture keeps a blue channel of exactly 255 after scaling from 281 to 256.
    EXPECT_EQ(wideTexels.at(100, 100)[2], 255);
  }
}

TEST_F(TextureLoader, EveryProgramTableLoadsEverySlotAtItsCataloguedSize) {
  for (const CataloguedProgram& program : cataloguedPrograms) {
    ASSERT_NE(program.embedded, nullptr) << program.name;
    setProgramBitmaps(*program.embedded);
    TextureSet set{};
    loadTextureSet(*program.program->pictures, set);
    for (int slot = 0; slot < program.slotCount; ++slot) {
      // pictureSize gives the stored picture's size, and scaleToTextureSize turns a width of 281
      // into 256.
      PictureSize size = scaleToTextureSize(pictureSize(program.slots[slot].picture));
      Texels level0 = readLevel(set.names[slot], 0);
      EXPECT_EQ(level0.width, size.width) << program.name << " slot " << slot;
      EXPECT_EQ(level0.height, size.height) << program.name << " slot " << slot;
      int levels = 0;
      // The number of halvings from the longer side down to 1 is the index of the last level: 256
      // x 128 gives 8, so level 8 must be 1 wide.
      for (int side = std::max(size.width, size.height); side > 1; side /= 2) ++levels;
      EXPECT_EQ(readLevelWidth(set.names[slot], levels), 1) << program.name << " slot " << slot << ": mipmaps to 1 x 1";
    }
  }
}

}  // namespace
