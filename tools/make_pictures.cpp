// SPDX-License-Identifier: MIT
// make-pictures: paints every picture of the picture catalogue
// (textures/picture_catalogue.h), writes each as a stored 24-bit bitmap, and
// writes for each program the source that embeds its pictures under its own
// resource ids, in its slot order.
//
//   make-pictures OUTPUT_DIR
//
// writes OUTPUT_DIR/<picture>.bmp (30 pictures), icon.bmp (4-bit),
// icon.png, icon_<size>.png for the desktop's larger icon sizes,
// manifest.txt (for the contact sheet) and, per program,
// <program>_bitmaps.cpp. The output is the same on every run.
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "textures/picture_catalogue.h"
#include "tools/file_writers.h"
#include "tools/painters.h"

namespace {

// How each picture of the catalogue is painted.
struct PictureMaker {
  Picture picture;
  Painter paint;
};

constexpr PictureMaker pictureMakers[pictureCount] = {
    {Picture::earth, paintEarth},
    {Picture::greySpeckled, paintMoonSpeckled},
    {Picture::fierySun, paintSun},
    {Picture::orangeCratered, paintOrangeCratered},
    {Picture::venusClouds, paintVenusClouds},
    {Picture::marsRed, paintMarsRed},
    {Picture::jupiterBands, paintJupiterBands},
    {Picture::saturnBands, paintSaturnBands},
    {Picture::blueWavyBands, paintBlueWavyBands},
    {Picture::neptuneBlue, paintNeptuneBlue},
    {Picture::blueGreyCloudBands, paintBlueGreyCloudBands},
    {Picture::ioVolcanic, paintIoVolcanic},
    {Picture::iceLineNetwork, paintIceLineNetwork},
    {Picture::greyDarkPatches, paintGreyDarkPatches},
    {Picture::darkGreyBrightPatches, paintDarkGreyBrightPatches},
    {Picture::whiteIcySmooth, paintWhiteIcySmooth},
    {Picture::greyOneLargeCrater, paintGreyOneLargeCrater},
    {Picture::greyGrooves, paintGreyGrooves},
    {Picture::greyDenselyCratered, paintGreyDenselyCratered},
    {Picture::orangeHaze, paintOrangeHaze},
    {Picture::greySwirled, paintGreySwirled},
    {Picture::greyFaintRidges, paintGreyFaintRidges},
    {Picture::greyBrightStreaks, paintGreyBrightStreaks},
    {Picture::greyDarkSpots, paintGreyDarkSpots},
    {Picture::plainSmoothGrey, paintPlainSmoothGrey},
    {Picture::brownBeigeStreaked, paintBrownBeigeStreaked},
    {Picture::radialWhiteGlow, paintRadialWhiteGlow},
    {Picture::sunGlow, paintSunGlow},
    {Picture::invertedGlowMask, paintInvertedGlowMask},
    {Picture::ringSystem, paintRingSystem},
};

constexpr bool makersInOrder() {
  for (int i = 0; i < pictureCount; ++i) {
    if (static_cast<int>(pictureMakers[i].picture) != i) return false;
  }
  return true;
}
static_assert(makersInOrder(), "one painter for each picture, in the catalogue's order");

struct ProgramEntry {
  const char* name;        // the executable
  const char* identifier;  // prefix of its generated C++ names
  const char* file;        // prefix of its generated files
  const char* symbol;      // prefix of its assembler symbols
  const CarriedPicture* slots;  // its texture table, slot order
  int slotCount;
};

const ProgramEntry programCatalog[] = {
    {"orrery-saver", "orrerySaver", "orrery_saver", "orreliaOrrerySaverBitmap", orrerySaverPictures,
     countOf(orrerySaverPictures)},
    {"planet-saver", "planetSaver", "planet_saver", "orreliaPlanetSaverBitmap", planetSaverPictures,
     countOf(planetSaverPictures)},
    {"planet-viewer", "planetViewer", "planet_viewer", "orreliaPlanetViewerBitmap", planetViewerPictures,
     countOf(planetViewerPictures)},
};
constexpr int programCount = sizeof(programCatalog) / sizeof(programCatalog[0]);

struct PaintedPicture {
  std::vector<uint8_t> bytes;
};

std::string joinPath(const std::string& directory, const std::string& name) { return directory + "/" + name; }

// Paints and encodes catalogue entries first, first + stride, ...
void paintPictures(std::vector<PaintedPicture>& painted, int first, int stride) {
  for (int i = first; i < pictureCount; i += stride) {
    const PictureInfo& entry = pictureInfos[i];
    Image image = pictureMakers[i].paint(entry.width, entry.height);
    const int32_t resolutions[4] = {0, 2835, 3780, 2834};
    // Every other picture leaves the image-size field 0, as many writers do.
    painted[i].bytes = encodeBitmap24(quantizeImage(image), i % 2 == 0, resolutions[i % 4]);
  }
}

std::string quoteForAssembler(const std::string& path) {
  std::string quoted;
  for (char c : path) {
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted;
}

std::vector<uint8_t> convertToBytes(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

// The data source: the pictures pulled in by the assembler's .incbin (fast
// to compile, unlike a large array initialiser) and the table over them.
std::string composeDataSource(int programIndex, const std::string& directory,
                            const std::vector<PaintedPicture>& painted) {
  const ProgramEntry& program = programCatalog[programIndex];
  std::string text = "// Generated by make-pictures: the pictures of " + std::string(program.name) +
                     ", in texture-slot order. Do not edit.\n#include \"textures/program_pictures.h\"\n\n__asm__(R\"orrelia(\n"
                     "  .pushsection .rodata.orrelia_bitmaps,\"a\"\n";
  std::string declarations;
  std::string entries;
  for (int slot = 0; slot < program.slotCount; ++slot) {
    const int id = program.slots[slot].id;
    const PictureInfo* picture = &pictureInfo(program.slots[slot].picture);
    size_t size = painted[static_cast<size_t>(program.slots[slot].picture)].bytes.size();
    std::string symbol = program.symbol + std::to_string(id);
    text += "  .balign 4\n  .globl " + symbol + "\n  .hidden " + symbol + "\n  .type " + symbol + ", %object\n" +
            symbol + ":\n  .incbin \"" + quoteForAssembler(joinPath(directory, std::string(picture->file) + ".bmp")) +
            "\"\n  .size " + symbol + ", " + std::to_string(size) + "\n";
    declarations += "extern const unsigned char " + symbol + "[" + std::to_string(size) + "];\n";
    entries += "    {" + std::to_string(id) + ", " + symbol + ", " + std::to_string(size) + "},  // " +
               picture->content + "\n";
  }
  std::string count = std::to_string(program.slotCount);
  std::string identifier = program.identifier;
  text += "  .popsection\n)orrelia\");\n\nextern \"C\" {\n" + declarations + "}\n\n";
  text += "extern const BitmapResource " + identifier + "BitmapEntries[" + count + "];\n";
  text += "const BitmapResource " + identifier + "BitmapEntries[" + count + "] = {\n" + entries + "};\n\n";
  text += "const BitmapResourceTable " + identifier + "Bitmaps = {" + identifier + "BitmapEntries, " + count + "};\n";
  return text;
}

std::string composeManifest() {
  std::string text;
  for (const PictureInfo& entry : pictureInfos) {
    text += std::string(entry.file) + ".bmp\t" + std::to_string(entry.width) + "\t" + std::to_string(entry.height) +
            "\t" + entry.content + "\t";
    const char* programs[programCount] = {"O", "S", "V"};
    bool first = true;
    for (int p = 0; p < programCount; ++p) {
      for (int slot = 0; slot < programCatalog[p].slotCount; ++slot) {
        if (programCatalog[p].slots[slot].picture != entry.picture) continue;
        text += std::string(first ? "" : "  ") + programs[p] + std::to_string(programCatalog[p].slots[slot].id);
        first = false;
      }
    }
    text += "\n";
  }
  return text;
}

// The hicolor theme's usual sizes above the 32-pixel icon.
const int largeIconSizes[] = {48, 64, 128, 256};

bool writeIcon(const std::string& directory) {
  uint8_t indices[32 * 32];
  uint8_t palette[16][3];
  paintIcon(indices, palette);
  ByteImage rgb{32, 32, std::vector<uint8_t>(32 * 32 * 3)};
  for (int i = 0; i < 32 * 32; ++i)
    for (int c = 0; c < 3; ++c) rgb.rgb[i * 3 + c] = palette[indices[i]][c];
  if (!writeFile(joinPath(directory, "icon.bmp").c_str(), encodeBitmap4(32, 32, indices, palette)) ||
      !writeFile(joinPath(directory, "icon.png").c_str(), encodePng(rgb)))
    return false;
  // Menus and launchers ask for larger icons; the design is drawn again at
  // each size rather than the 32-pixel picture blown up and blurred.
  for (int size : largeIconSizes)
    if (!writeFile(joinPath(directory, "icon_" + std::to_string(size) + ".png").c_str(),
                   encodePng(quantizeImage(paintIconAt(size)))))
      return false;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make-pictures OUTPUT_DIR\n");
    return 2;
  }
  std::string directory = argv[1];
  auto start = std::chrono::steady_clock::now();

  std::vector<PaintedPicture> painted(pictureCount);
  unsigned threadCount = std::thread::hardware_concurrency();
  if (threadCount < 1) threadCount = 1;
  if (threadCount > 8) threadCount = 8;
  std::vector<std::thread> threads;
  for (unsigned t = 1; t < threadCount; ++t) threads.emplace_back(paintPictures, std::ref(painted), t, threadCount);
  paintPictures(painted, 0, static_cast<int>(threadCount));
  for (std::thread& thread : threads) thread.join();

  for (int i = 0; i < pictureCount; ++i) {
    std::string path = joinPath(directory, std::string(pictureInfos[i].file) + ".bmp");
    if (!writeFile(path.c_str(), painted[i].bytes)) {
      std::fprintf(stderr, "make-pictures: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  for (int p = 0; p < programCount; ++p) {
    std::string data = composeDataSource(p, directory, painted);
    std::string prefix = programCatalog[p].file;
    if (!writeFile(joinPath(directory, prefix + "_bitmaps.cpp").c_str(), convertToBytes(data))) {
      std::fprintf(stderr, "make-pictures: cannot write the sources of %s\n", programCatalog[p].name);
      return 1;
    }
  }
  if (!writeIcon(directory) || !writeFile(joinPath(directory, "manifest.txt").c_str(), convertToBytes(composeManifest()))) {
    std::fprintf(stderr, "make-pictures: cannot write the icon or the manifest\n");
    return 1;
  }
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("make-pictures: %d pictures in %.2f s\n", pictureCount, seconds);
  return 0;
}
