// SPDX-License-Identifier: MIT
// Every picture the programs carry: the one list of them, with the file the
// generator writes for each (tools/make_pictures.cpp), what it shows and its
// size. Which program carries which picture, in which slot and under which
// bitmap id, is each program's texture table (scene/programs.h).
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

constexpr const PictureInfo& pictureInfo(Picture picture) { return pictureInfos[static_cast<int>(picture)]; }

namespace pictureCatalogueChecks {

constexpr bool infosInOrder() {
  for (int i = 0; i < pictureCount; ++i) {
    if (static_cast<int>(pictureInfos[i].picture) != i) return false;
  }
  return true;
}

static_assert(static_cast<int>(Picture::ringSystem) + 1 == pictureCount, "every picture has its entry");
static_assert(infosInOrder(), "pictureInfos lists the pictures in their order");

}  // namespace pictureCatalogueChecks
