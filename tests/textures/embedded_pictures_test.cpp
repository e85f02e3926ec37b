// SPDX-License-Identifier: MIT
// The pictures each program embeds: the right ids at the right sizes, shared
// pictures identical across programs, and the pictures whose shape is fixed
// drawn to their radii and colours.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "tests/textures/catalogued_programs.h"

namespace {

// A view into embedded bytes that owns nothing. Null pixels mean the picture was not found or did
// not parse.
struct StoredPicture {
  int width = 0;
  int height = 0;
  const unsigned char* pixels = nullptr;
  const unsigned char* file = nullptr;

  // Each row is rounded up to a multiple of 4 bytes: width 5 gives 15 rounded to 16, and width 281
  // gives 843 rounded to 844.
  size_t rowBytes() const { return (static_cast<size_t>(width) * 3 + 3) & ~static_cast<size_t>(3); }
  size_t pixelBytes() const { return rowBytes() * height; }
  // Red, green, blue of the pixel at x, with row 0 the bottom row.
  const unsigned char* at(int x, int row) const { return pixels + rowBytes() * row + static_cast<size_t>(x) * 3; }
  // Pixels are stored blue, green, red, so red is at index 2 and blue at 0.
  int red(int x, int row) const { return at(x, row)[2]; }
  int green(int x, int row) const { return at(x, row)[1]; }
  int blue(int x, int row) const { return at(x, row)[0]; }
  int brightest(int x, int row) const { return std::max({red(x, row), green(x, row), blue(x, row)}); }
  // Distance of a pixel centre from the picture's centre.
  double radius(int x, int row) const { return std::hypot(x + 0.5 - width / 2.0, row + 0.5 - height / 2.0); }
  // Calls check(x, row, radius) for every pixel, bottom row first, until a
  // check fails fatally.
  template <typename Check>
  void forEachPixel(Check check) const {
    for (int row = 0; row < height; ++row) {
      for (int x = 0; x < width; ++x) {
        check(x, row, radius(x, row));
        // Checked after every call, so an ASSERT inside `check` ends the walk at the first bad
        // pixel instead of failing once per remaining pixel.
        if (testing::Test::HasFatalFailure()) return;
      }
    }
  }
};

// Every entry is scanned, and a later entry with the same id overwrites an earlier one. With no
// match, or a first match that does not parse, the result stays empty with null pixels, which the
// tests check.
StoredPicture findPicture(const BitmapResourceTable& table, int id) {
  StoredPicture picture;
  for (size_t i = 0; i < table.count; ++i) {
    if (static_cast<int>(table.entries[i].id) != id) continue;
    BitmapDescription description{};
    if (!parseStoredBitmap(table.entries[i].bytes, table.entries[i].size, &description)) return picture;
    picture.width = description.width;
    picture.height = description.height;
    picture.pixels = description.pixels;
    picture.file = table.entries[i].bytes;
  }
  return picture;
}

// The picture as a program carries it, found through its texture table.
StoredPicture findPicture(const BitmapResourceTable& table, const TextureTable& slots, Picture picture) {
  // pictureSlot is negative when the program's texture table has no slot for the picture, giving
  // an empty picture.
  const int slot = pictureSlot(slots, picture);
  return slot < 0 ? StoredPicture{} : findPicture(table, slots.slots[slot].id);
}

// Both helpers pair a program's embedded bytes with that same program's texture table, so ids are
// looked up in the table that assigned them.
StoredPicture findInOrrery(Picture picture) { return findPicture(orrerySaverBitmaps, orreryTextureTable, picture); }
StoredPicture findInPlanetSaver(Picture picture) {
  return findPicture(planetSaverBitmaps, planetSaverTextureTable, picture);
}

// Sizes are compared first, so both sides have the same pixelBytes. The comparison covers row
// padding too.
bool haveSamePixels(const StoredPicture& a, const StoredPicture& b) {
  return a.width == b.width && a.height == b.height && std::memcmp(a.pixels, b.pixels, a.pixelBytes()) == 0;
}

// Little-endian read. The top byte is widened to unsigned before shifting by 24, since an int
// shift of a byte of 128 or more would overflow.
uint32_t readHeaderField(const StoredPicture& picture, size_t offset) {
  const unsigned char* p = picture.file + offset;
  return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
}

// Each program's scene loads the texture table of its own record, and the
// build embedded pictures for every program of the table.
TEST(TextureTables, EveryProgramsSceneLoadsItsOwnTableAndItsPicturesAreEmbedded) {
  // A program with a planet scene must point that scene at its own catalogued texture table, not
  // another program's.
  for (const CataloguedProgram& program : cataloguedPrograms) {
    EXPECT_NE(program.embedded, nullptr) << program.name;
    if (program.program->planetScene != nullptr) {
      EXPECT_EQ(program.program->planetScene->textureTable, program.program->pictures) << program.name;
    }
  }
  EXPECT_EQ(orrerySaverProgram.planetScene, nullptr) << "the orrery draws a scene of its own";
}

TEST(EmbeddedPictures, EachProgramCarriesEveryIdOfItsTableOnceAtItsCataloguedSize) {
  for (const CataloguedProgram& program : cataloguedPrograms) {
    ASSERT_NE(program.embedded, nullptr) << program.name;
    ASSERT_EQ(program.embedded->count, static_cast<size_t>(program.slotCount)) << program.name;
    for (int slot = 0; slot < program.slotCount; ++slot) {
      const CarriedPicture& carried = program.slots[slot];
      const PictureInfo& info = pictureInfo(carried.picture);
      int copies = 0;
      // Each equality adds 0 or 1. Together with the count check above, ids map one-to-one onto
      // slots.
      for (size_t i = 0; i < program.embedded->count; ++i) copies += program.embedded->entries[i].id == carried.id;
      EXPECT_EQ(copies, 1) << program.name << " id " << int{carried.id};
      // In slot order, so that the loader's look-ups go in order too.
      EXPECT_EQ(program.embedded->entries[slot].id, carried.id) << program.name << " slot " << slot;
      StoredPicture picture = findPicture(*program.embedded, carried.id);
      // A missing picture ends the whole test, since the size checks below would read null pixels.
      ASSERT_NE(picture.pixels, nullptr) << program.name << " id " << int{carried.id} << " is missing or unreadable";
      EXPECT_EQ(picture.width, info.width) << program.name << " " << info.content;
      EXPECT_EQ(picture.height, info.height) << program.name << " " << info.content;
    }
  }
}

// Programs that carry the same picture carry the same bytes, under ids of their own.
TEST(EmbeddedPictures, SharedPicturesHaveIdenticalPixelsInEveryProgram) {
  // For every known picture, each slot of each program that carries it is compared against the
  // first carrier's pixels. `shared` counts pictures carried by more than one program.
  int shared = 0;
  for (const PictureInfo& info : pictureInfos) {
    StoredPicture first;
    int carriers = 0;
    for (const CataloguedProgram& program : cataloguedPrograms) {
      for (int slot = 0; slot < program.slotCount; ++slot) {
        if (program.slots[slot].picture != info.picture) continue;
        const StoredPicture picture = findPicture(*program.embedded, program.slots[slot].id);
        ASSERT_NE(picture.pixels, nullptr) << program.name << " " << info.content;
        if (carriers++ == 0) {
          first = picture;
        } else {
          EXPECT_TRUE(haveSamePixels(first, picture)) << program.name << " " << info.content;
        }
      }
    }
    EXPECT_GE(carriers, 1) << info.content << " is carried by no program";
    shared += carriers > 1 ? 1 : 0;
  }
  EXPECT_EQ(shared, 18) << "the pictures of the two planet programs, fifteen of them in the orrery too";
}

TEST(EmbeddedPictures, ThirtyDistinctPictures) {
  std::vector<StoredPicture> distinct;
  // The orrery's slots plus three pictures only the planet programs carry make 30. All 435 pairs
  // must differ.
  for (const CarriedPicture& carried : orrerySaverPictures) distinct.push_back(findInOrrery(carried.picture));
  for (Picture picture : {Picture::sunGlow, Picture::invertedGlowMask, Picture::ringSystem})
    distinct.push_back(findInPlanetSaver(picture));
  ASSERT_EQ(distinct.size(), 30u);
  for (size_t a = 0; a < distinct.size(); ++a)
    for (size_t b = a + 1; b < distinct.size(); ++b)
      EXPECT_FALSE(haveSamePixels(distinct[a], distinct[b])) << "pictures " << a << " and " << b << " are the same";

  // Every header is the plain 24-bit kind; about half leave the image size 0
  // and the rest give it correctly.
  int zeroSizes = 0;
  for (const StoredPicture& picture : distinct) {
    // Offset 46 is the colours-used count, 0 for 24-bit pictures. Offset 34 is the image size:
    // either 0 or exact, as for 64 x 64, where 192 * 64 = 12288.
    EXPECT_EQ(readHeaderField(picture, 46), 0u) << "colours used";
    uint32_t imageSize = readHeaderField(picture, 34);
    if (imageSize == 0) ++zeroSizes;
    else EXPECT_EQ(imageSize, picture.pixelBytes());
  }
  EXPECT_GE(zeroSizes, 10);
  EXPECT_LE(zeroSizes, 20);
}

TEST(ShapedPictures, SunGlowIsAPaleYellowDiscInAnEvenlyFadingYellowHalo) {
  // Pixel centres sit at half-pixel offsets, so radii are measured from 32, 32 on the 64 x 64
  // grid. The band between 6.4 and 7.6 is the disc's edge and is left unchecked.
  StoredPicture glow = findInPlanetSaver(Picture::sunGlow);
  ASSERT_EQ(glow.width, 64);
  ASSERT_EQ(glow.height, 64);
  glow.forEachPixel([&](int x, int row, double r) {
    if (r <= 6.4) {
      EXPECT_EQ(glow.red(x, row), 255) << x << "," << row;
      EXPECT_EQ(glow.green(x, row), 255) << x << "," << row;
      EXPECT_EQ(glow.blue(x, row), 111) << x << "," << row;
    } else if (r >= 32.0) {
      EXPECT_EQ(glow.brightest(x, row), 0) << x << "," << row << " lies outside the halo";
    } else if (r >= 7.6) {
      // Yellow: red leads, green close behind, blue well below.
      EXPECT_GE(glow.red(x, row), glow.green(x, row)) << x << "," << row;
      // Integer halving plus 2 allows for rounding in the stored values.
      EXPECT_LE(glow.blue(x, row), glow.green(x, row) / 2 + 2) << x << "," << row;
    }
  });
  // Along a radius the halo falls by the same step each pixel, to black.
  const int row = 32;
  // Pixel 40 of row 32 lies at radius 8.5, just outside the disc.
  EXPECT_GT(glow.red(40, row), 128) << "the halo starts bright";
  // From pixel 41 to 62, each value must be below its left neighbour. A second difference of at
  // most 2 means equal steps: a straight fade, not a curve.
  for (int x = 41; x < 63; ++x) {
    int before = glow.red(x - 1, row), here = glow.red(x, row), after = glow.red(x + 1, row);
    EXPECT_LT(here, before) << x;
    EXPECT_LE(std::abs(after - 2 * here + before), 2) << "uneven fade at x " << x;
  }
}

TEST(ShapedPictures, InvertedGlowMaskIsTheBrightnessComplementOfTheGlow) {
  StoredPicture glow = findInPlanetSaver(Picture::sunGlow);
  StoredPicture mask = findInPlanetSaver(Picture::invertedGlowMask);
  ASSERT_EQ(mask.width, 64);
  for (int row = 0; row < 64; ++row) {
    for (int x = 0; x < 64; ++x) {
      ASSERT_EQ(mask.red(x, row), mask.green(x, row)) << x << "," << row;
      ASSERT_EQ(mask.red(x, row), mask.blue(x, row)) << x << "," << row;
      // Every pixel is grey, and grey plus the glow's brightest channel is 255, so the glow's
      // white centre is black in the mask and its black corners are white.
      ASSERT_EQ(mask.red(x, row) + glow.brightest(x, row), 255) << x << "," << row;
    }
  }
  EXPECT_EQ(mask.red(32, 32), 0);
  EXPECT_EQ(mask.red(0, 0), 255);
}

TEST(ShapedPictures, RingSystemIsFineGreyBandsBetweenRadii128And248) {
  StoredPicture ring = findInPlanetSaver(Picture::ringSystem);
  ASSERT_EQ(ring.width, 512);
  double sum = 0.0, innerEdge = 0.0, middle = 0.0, outerEdge = 0.0;
  int count = 0, innerCount = 0, middleCount = 0, outerCount = 0;
  for (int row = 0; row < 512; ++row) {
    for (int x = 0; x < 512; ++x) {
      double r = ring.radius(x, row);
      int value = ring.red(x, row);
      ASSERT_EQ(value, ring.green(x, row));
      ASSERT_EQ(value, ring.blue(x, row));
      // Black inside radius 128 and beyond 250. Between 248 and 250 only greyness is checked, and
      // those pixels are kept out of the averages.
      if (r < 128.0 || r > 250.0) {
        ASSERT_EQ(value, 0) << x << "," << row << " at radius " << r;
        continue;
      }
      if (r > 248.0) continue;
      sum += value;
      ++count;
      // Inner edge 128–132, outer edge 244–248, middle 160–220. The comma operator adds the value
      // and counts the pixel in one statement.
      if (r < 132.0) innerEdge += value, ++innerCount;
      else if (r > 244.0) outerEdge += value, ++outerCount;
      else if (r > 160.0 && r < 220.0) middle += value, ++middleCount;
    }
  }
  EXPECT_NEAR(sum / count, 115.0, 10.0);
  EXPECT_LT(innerEdge / innerCount, 0.5 * middle / middleCount) << "fades in at the inner edge";
  EXPECT_LT(outerEdge / outerCount, 0.5 * middle / middleCount) << "fades out at the outer edge";

  // Fine bands: many separate peaks along one radius.
  int peaks = 0;
  // Row 256 from pixel 386 to 501 spans radii 130.5 to 245.5. A peak must rise above its left
  // neighbour and not fall to its right, so a flat top counts once.
  for (int x = 256 + 130; x < 256 + 246; ++x) {
    int before = ring.red(x - 1, 256), here = ring.red(x, 256), after = ring.red(x + 1, 256);
    if (here > before && here >= after) ++peaks;
  }
  EXPECT_GE(peaks, 20);
}

TEST(ShapedPictures, RadialWhiteGlowFadesEvenlyFromGrey193ToBlackAtRadius64) {
  StoredPicture glow = findInOrrery(Picture::radialWhiteGlow);
  ASSERT_EQ(glow.width, 128);
  ASSERT_EQ(glow.height, 128);
  // The expected value falls linearly: at r = 32 it is 193 * 32 / 64 = 96.5, with 3 allowed either
  // way.
  ASSERT_NO_FATAL_FAILURE(glow.forEachPixel([&](int x, int row, double r) {
    const int value = glow.red(x, row);
    ASSERT_EQ(value, glow.green(x, row));
    ASSERT_EQ(value, glow.blue(x, row));
    if (r >= 64.0) ASSERT_EQ(value, 0) << x << "," << row;
    else EXPECT_NEAR(value, 193.0 * (64.0 - r) / 64.0, 3.0) << x << "," << row;
  }));
  // These two pixels lie at radius about 0.71, where the formula gives about 191. They must still
  // hold the full 193.
  for (int x : {63, 64}) EXPECT_EQ(glow.red(x, 64), 193);
}

// Sphere textures: longitude wraps from the right edge to the left, so the
// step across that edge must look like any other step between columns.
TEST(SphereTextures, WrapRoundInLongitudeWithoutASeam) {
  // Compares the mean difference across the wrap, from last column to first, with the mean step
  // between neighbouring columns, per row and channel.
  for (const CarriedPicture& carried : orrerySaverPictures) {
    if (carried.picture == Picture::radialWhiteGlow) continue;  // not a sphere texture
    StoredPicture picture = findInOrrery(carried.picture);
    double seam = 0.0, step = 0.0;
    for (int row = 0; row < picture.height; ++row) {
      for (int channel = 0; channel < 3; ++channel) {
        seam += std::abs(picture.at(picture.width - 1, row)[channel] - picture.at(0, row)[channel]);
        for (int x = 0; x + 1 < picture.width; ++x)
          step += std::abs(picture.at(x + 1, row)[channel] - picture.at(x, row)[channel]);
      }
    }
    seam /= picture.height * 3.0;
    step /= picture.height * 3.0 * (picture.width - 1);
    // Doubling allows normal variation. The +1 keeps near-flat textures, whose step is close to 0,
    // from failing on a difference of one.
    EXPECT_LE(seam, 2.0 * step + 1.0) << pictureInfo(carried.picture).content << ": a seam at the left/right edge";
  }
}

// A broad check of each orrery picture's colour against its content words.
TEST(SphereTextures, ColoursFitTheirContent) {
  struct Mean {
    double r, g, b;
  };
  using Check = std::function<bool(Mean)>;
  // Grey: all channels within 12 of red. Orange: red above green by 30 and green above blue by 20.
  // Blue: blue above red by 30.
  const Check grey = [](Mean m) { return std::fabs(m.r - m.b) < 12 && std::fabs(m.r - m.g) < 12; };
  const Check orange = [](Mean m) { return m.r > m.g + 30 && m.g > m.b + 20; };
  const Check blue = [](Mean m) { return m.b > m.r + 30; };
  struct ColourCase {
    Picture picture;
    const char* content;
    Check fits;
  };
  const ColourCase cases[] = {
      {Picture::earth, "Earth: mostly ocean", [](Mean m) { return m.b > m.r && m.b > m.g; }},
      {Picture::greySpeckled, "grey speckled", grey},
      {Picture::fierySun, "sun: red-yellow", [](Mean m) { return m.r > 200 && m.g > 60 && m.b < 60; }},
      {Picture::orangeCratered, "orange cratered", orange},
      {Picture::venusClouds, "yellow-orange clouds", orange},
      {Picture::marsRed, "Mars-like red", [](Mean m) { return m.r > 1.6 * m.g && m.r > 2.0 * m.b; }},
      {Picture::jupiterBands, "Jupiter-like", [](Mean m) { return m.r > m.g && m.g > m.b; }},
      {Picture::saturnBands, "tan bands", [](Mean m) { return m.r > m.g && m.g > m.b && m.r > 150; }},
      {Picture::blueWavyBands, "blue wavy bands", blue},
      {Picture::neptuneBlue, "deep blue", [](Mean m) { return m.b > 2.0 * m.r && m.b > 120; }},
      {Picture::blueGreyCloudBands, "blue-grey", [](Mean m) { return m.b > m.r + 5 && m.b < m.r + 50; }},
      {Picture::ioVolcanic, "Io-like yellow", [](Mean m) { return m.r > 150 && m.g > 100 && m.b < m.g - 40; }},
      {Picture::iceLineNetwork, "white ice", [](Mean m) { return m.r > 190 && m.g > 180 && m.b > 160; }},
      {Picture::greyDarkPatches, "grey", grey},
      {Picture::darkGreyBrightPatches, "dark grey", [grey](Mean m) { return grey(m) && m.r < 110; }},
      {Picture::whiteIcySmooth, "white icy", [](Mean m) { return m.r > 215 && m.g > 215 && m.b > 220; }},
      {Picture::greyOneLargeCrater, "grey", grey},
      {Picture::greyGrooves, "grey", grey},
      {Picture::greyDenselyCratered, "grey", grey},
      {Picture::orangeHaze, "orange", orange},
      {Picture::greySwirled, "grey", grey},
      {Picture::greyFaintRidges, "grey", grey},
      {Picture::greyBrightStreaks, "grey", grey},
      {Picture::greyDarkSpots, "grey", grey},
      {Picture::plainSmoothGrey, "grey", grey},
      {Picture::brownBeigeStreaked, "brown-beige", [](Mean m) { return m.r > m.g + 15 && m.g > m.b + 15; }},
  };
  // Means run over the picture's pixels only, with row padding left out.
  for (const ColourCase& colourCase : cases) {
    StoredPicture picture = findInOrrery(colourCase.picture);
    ASSERT_NE(picture.pixels, nullptr) << colourCase.content;
    Mean mean = {0, 0, 0};
    for (int row = 0; row < picture.height; ++row) {
      for (int x = 0; x < picture.width; ++x) {
        mean.r += picture.red(x, row);
        mean.g += picture.green(x, row);
        mean.b += picture.blue(x, row);
      }
    }
    // Dividing by a double keeps the means fractional.
    double pixels = static_cast<double>(picture.width) * picture.height;
    mean = {mean.r / pixels, mean.g / pixels, mean.b / pixels};
    EXPECT_TRUE(colourCase.fits(mean)) << pictureInfo(colourCase.picture).content << " (" << colourCase.content << ") averages "
                                       << mean.r << ", " << mean.g << ", " << mean.b;
  }
}

TEST(ProgramIcon, IsA16ColourYellowSunAmongWhiteStars) {
  // Reads at most 4096 bytes. A 4-bit 32 x 32 picture needs 54 header bytes, a 16-entry palette of
  // 4 bytes each, and 32 rows of 16 bytes.
  std::FILE* file = std::fopen(ORRELIA_PICTURE_DIR "/icon.bmp", "rb");
  ASSERT_NE(file, nullptr);
  std::vector<unsigned char> bytes(4096);
  bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));
  std::fclose(file);
  ASSERT_GE(bytes.size(), 54u + 64u + 16u * 32u);
  auto field = [&](size_t offset, int size) {
    uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) value = value << 8 | bytes[offset + i];
    return value;
  };
  EXPECT_EQ(bytes[0], 'B');
  EXPECT_EQ(bytes[1], 'M');
  EXPECT_EQ(field(18, 4), 32u);
  EXPECT_EQ(field(22, 4), 32u);
  EXPECT_EQ(field(28, 2), 4u) << "bits per pixel";
  EXPECT_EQ(field(46, 4), 16u) << "colours used";
  size_t pixelOffset = field(10, 4);
  // An exact size means no bytes follow the pixel rows, whatever pixel offset the header gives.
  ASSERT_EQ(bytes.size(), pixelOffset + 16u * 32u);
  auto colourAt = [&](int x, int row) {
    // Two pixels share a byte, the even x in the high nibble. Palette entries are blue, green,
    // red, spare, returned here as red, green, blue.
    int index = (bytes[pixelOffset + row * 16 + x / 2] >> (x % 2 == 0 ? 4 : 0)) & 15;
    const unsigned char* entry = &bytes[54 + index * 4];
    return std::vector<int>{entry[2], entry[1], entry[0]};
  };
  // Pixel 15, 15 is near the middle of the 32 x 32 grid.
  std::vector<int> centre = colourAt(15, 15);
  EXPECT_GT(centre[0], 200);
  EXPECT_GT(centre[1], 200);
  EXPECT_LT(centre[2], 80) << "the sun is yellow";
  int white = 0, black = 0;
  for (int row = 0; row < 32; ++row)
    for (int x = 0; x < 32; ++x) {
      std::vector<int> colour = colourAt(x, row);
      // Everything within radius 8 of the sun is skipped, so white and black are counted only in
      // the sky around it.
      if (std::hypot(x - 15.0, row - 15.0) < 8.0) continue;
      white += colour == std::vector<int>{255, 255, 255};
      black += colour == std::vector<int>{0, 0, 0};
    }
  EXPECT_GE(white, 6) << "white star dots";
  // More than half of all 1024 pixels must be black, counted outside the sun.
  EXPECT_GT(black, 32 * 32 / 2) << "on black";
}

}  // namespace
