// SPDX-License-Identifier: MIT
// Every picture the programs carry, and each program's texture table: the
// one place that numbers them. The generator paints and embeds the pictures
// from it (tools/make_pictures.cpp), the texture tables are read from it
// (textures/texture_tables.cpp), the scenes name their slots through it, and
// the tests check the programs against it.
#pragma once

#include <cstdint>

// The pictures, each painted once; programs that share one carry the same
// bytes, under ids of their own.
enum class Picture : uint8_t {
  earth,
  greySpeckled,
  fierySun,
  orangeCratered,
  venusClouds,
  marsRed,
  jupiterBands,
  saturnBands,
  blueWavyBands,
  neptuneBlue,
  blueGreyCloudBands,
  ioVolcanic,
  iceLineNetwork,
  greyDarkPatches,
  darkGreyBrightPatches,
  whiteIcySmooth,
  greyOneLargeCrater,
  greyGrooves,
  greyDenselyCratered,
  orangeHaze,
  greySwirled,
  greyFaintRidges,
  greyBrightStreaks,
  greyDarkSpots,
  plainSmoothGrey,
  brownBeigeStreaked,
  radialWhiteGlow,
  sunGlow,
  invertedGlowMask,
  ringSystem,
};
constexpr int pictureCount = 30;

struct PictureInfo {
  Picture picture;      // its own place in the list below
  const char* file;     // the generated file, without .bmp
  const char* content;  // what it shows
  int width;
  int height;
};

inline constexpr PictureInfo pictureInfos[pictureCount] = {
    {Picture::earth, "earth", "Earth", 256, 256},
    {Picture::greySpeckled, "grey_speckled", "grey speckled", 281, 128},
    {Picture::fierySun, "sun", "sun (red-yellow fiery)", 256, 256},
    {Picture::orangeCratered, "orange_cratered", "orange cratered", 128, 128},
    {Picture::venusClouds, "venus_clouds", "Venus-like yellow-orange clouds", 128, 128},
    {Picture::marsRed, "mars_red", "Mars-like red", 128, 128},
    {Picture::jupiterBands, "jupiter_bands", "Jupiter-like banded with red spot", 256, 256},
    {Picture::saturnBands, "saturn_bands", "tan bands (Saturn-like)", 128, 128},
    {Picture::blueWavyBands, "blue_wavy_bands", "blue wavy bands", 128, 128},
    {Picture::neptuneBlue, "neptune_blue", "Neptune-like deep blue with dark spot", 128, 128},
    {Picture::blueGreyCloudBands, "blue_grey_cloud_bands", "blue-grey cloud bands", 128, 128},
    {Picture::ioVolcanic, "io_volcanic", "Io-like volcanic", 256, 256},
    {Picture::iceLineNetwork, "ice_line_network", "white ice with dark line network", 256, 256},
    {Picture::greyDarkPatches, "grey_dark_patches", "grey with dark patches", 128, 128},
    {Picture::darkGreyBrightPatches, "dark_grey_bright_patches", "dark grey speckled with bright patches", 128, 128},
    {Picture::whiteIcySmooth, "white_icy_smooth", "white icy, smooth", 128, 128},
    {Picture::greyOneLargeCrater, "grey_one_large_crater", "grey cratered with one large crater", 128, 128},
    {Picture::greyGrooves, "grey_grooves", "grey cratered with grooves", 128, 128},
    {Picture::greyDenselyCratered, "grey_densely_cratered", "grey densely cratered", 128, 128},
    {Picture::orangeHaze, "orange_haze", "plain orange haze", 256, 256},
    {Picture::greySwirled, "grey_swirled", "grey swirled terrain", 256, 256},
    {Picture::greyFaintRidges, "grey_faint_ridges", "smooth grey with faint ridges", 256, 256},
    {Picture::greyBrightStreaks, "grey_bright_streaks", "grey mottled with bright streaks", 256, 256},
    {Picture::greyDarkSpots, "grey_dark_spots", "grey with dark spots", 256, 256},
    {Picture::plainSmoothGrey, "plain_smooth_grey", "plain smooth grey", 128, 128},
    {Picture::brownBeigeStreaked, "brown_beige_streaked", "brown-beige streaked", 128, 128},
    {Picture::radialWhiteGlow, "radial_white_glow", "radial white glow on black", 128, 128},
    {Picture::sunGlow, "sun_glow", "sun glow", 64, 64},
    {Picture::invertedGlowMask, "inverted_glow_mask", "inverted glow mask", 64, 64},
    {Picture::ringSystem, "ring_system", "planetary ring system", 512, 512},
};

// One slot of a program's texture table: the picture, and the bitmap id the
// program carries it under.
struct CarriedPicture {
  Picture picture;
  uint8_t id;
};

// Each program's texture table, in slot order: slot i gets the picture of
// entry i. The scenes bind by slot, so the order is theirs.
inline constexpr CarriedPicture orrerySaverPictures[] = {
    {Picture::earth, 124},
    {Picture::greySpeckled, 108},
    {Picture::fierySun, 149},
    {Picture::orangeCratered, 105},
    {Picture::venusClouds, 128},
    {Picture::marsRed, 104},
    {Picture::jupiterBands, 103},
    {Picture::saturnBands, 113},
    {Picture::blueWavyBands, 127},
    {Picture::neptuneBlue, 109},
    {Picture::blueGreyCloudBands, 111},
    {Picture::ioVolcanic, 102},
    {Picture::iceLineNetwork, 125},
    {Picture::greyDarkPatches, 119},
    {Picture::darkGreyBrightPatches, 121},
    {Picture::whiteIcySmooth, 112},
    {Picture::greyOneLargeCrater, 106},
    {Picture::greyGrooves, 117},
    {Picture::greyDenselyCratered, 123},
    {Picture::orangeHaze, 118},
    {Picture::greySwirled, 107},
    {Picture::greyFaintRidges, 120},
    {Picture::greyBrightStreaks, 129},
    {Picture::greyDarkSpots, 110},
    {Picture::plainSmoothGrey, 126},
    {Picture::brownBeigeStreaked, 122},
    {Picture::radialWhiteGlow, 153},
};

inline constexpr CarriedPicture planetSaverPictures[] = {
    {Picture::sunGlow, 101},
    {Picture::invertedGlowMask, 103},
    {Picture::orangeCratered, 104},
    {Picture::venusClouds, 105},
    {Picture::earth, 108},
    {Picture::greySpeckled, 107},
    {Picture::marsRed, 106},
    {Picture::jupiterBands, 114},
    {Picture::ioVolcanic, 113},
    {Picture::greyDarkPatches, 112},
    {Picture::darkGreyBrightPatches, 110},
    {Picture::iceLineNetwork, 111},
    {Picture::blueWavyBands, 109},
    {Picture::greyDarkSpots, 115},
    {Picture::neptuneBlue, 119},
    {Picture::blueGreyCloudBands, 118},
    {Picture::saturnBands, 116},
    {Picture::ringSystem, 120},
};

inline constexpr CarriedPicture planetViewerPictures[] = {
    {Picture::sunGlow, 104},
    {Picture::invertedGlowMask, 108},
    {Picture::orangeCratered, 107},
    {Picture::venusClouds, 109},
    {Picture::earth, 110},
    {Picture::marsRed, 111},
    {Picture::jupiterBands, 112},
    {Picture::saturnBands, 113},
    {Picture::blueWavyBands, 114},
    {Picture::neptuneBlue, 115},
    {Picture::blueGreyCloudBands, 116},
    {Picture::greySpeckled, 117},
    {Picture::ioVolcanic, 118},
    {Picture::greyDarkPatches, 121},  // 121 before 119
    {Picture::darkGreyBrightPatches, 119},
    {Picture::iceLineNetwork, 120},
    {Picture::greyDarkSpots, 122},
    {Picture::ringSystem, 123},
};

template <int count>
constexpr int countOf(const CarriedPicture (&)[count]) {
  return count;
}

// The slot of a picture in a program's table; -1 when the program does not
// carry it (a compile error where a constant needs it).
template <int count>
constexpr int pictureSlot(const CarriedPicture (&slots)[count], Picture picture) {
  for (int slot = 0; slot < count; ++slot) {
    if (slots[slot].picture == picture) return slot;
  }
  return -1;
}

constexpr const PictureInfo& pictureInfo(Picture picture) { return pictureInfos[static_cast<int>(picture)]; }

namespace pictureCatalogueChecks {

constexpr bool infosInOrder() {
  for (int i = 0; i < pictureCount; ++i) {
    if (static_cast<int>(pictureInfos[i].picture) != i) return false;
  }
  return true;
}

// A program carries each picture at most once, under ids that differ.
template <int count>
constexpr bool carriedOnceEach(const CarriedPicture (&slots)[count]) {
  for (int a = 0; a < count; ++a) {
    for (int b = a + 1; b < count; ++b) {
      if (slots[a].picture == slots[b].picture || slots[a].id == slots[b].id) return false;
    }
  }
  return true;
}

static_assert(static_cast<int>(Picture::ringSystem) + 1 == pictureCount, "every picture has its entry");
static_assert(infosInOrder(), "pictureInfos lists the pictures in their order");
static_assert(carriedOnceEach(orrerySaverPictures) && carriedOnceEach(planetSaverPictures) &&
                  carriedOnceEach(planetViewerPictures),
              "a program carries each picture once, each under an id of its own");
static_assert(countOf(orrerySaverPictures) == 27 && countOf(planetSaverPictures) == 18 &&
                  countOf(planetViewerPictures) == 18,
              "27 orrery slots, 18 planet slots");

}  // namespace pictureCatalogueChecks
