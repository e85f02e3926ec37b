// SPDX-License-Identifier: MIT
// make-pictures: paints every picture of the picture catalogue
// (textures/picture_catalogue.h), writes each as a stored 24-bit bitmap, and
// writes what embeds each program's pictures, from the program table
// (scene/programs.h).
//
//   make-pictures OUTPUT_DIR [--embed elf]
//
// writes OUTPUT_DIR/<picture>.bmp (30 pictures), icon.bmp (4-bit),
// icon.png, icon_<size>.png for the desktop's larger icon sizes,
// manifest.txt (for the contact sheet), program_pictures.h, which declares
// each program's table of embedded pictures (<identifier>Bitmaps), and
// every_program_pictures.h, which lists them all for code that links every
// program's pictures (the tests).
//
// How a program carries its pictures depends on its executable's object
// format. With --embed elf it writes, per program, <file>_bitmaps.cpp: the
// pictures pulled into a read-only ELF section and the table over them, in
// slot order, under the program's own ids. Formats whose programs carry
// their pictures as resources of their own (PE/COFF) get no such source; the
// platform's build makes them from the same table. The output is the same on
// every run.
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "scene/programs.h"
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

// The names the build gives a program's generated files and symbols: its
// name's words joined by "_" (planet_viewer), and in lower camel case
// (planetViewer). tools/CMakeLists.txt derives the same from the same name.
std::string fileNameOf(const Program& program) {
  std::string file = program.name;
  for (char& c : file) c = c == '-' ? '_' : c;
  return file;
}

std::string identifierOf(const Program& program) {
  std::string identifier;
  bool wordStart = false;
  for (const char* c = program.name; *c != '\0'; ++c) {
    if (*c == '-') {
      wordStart = true;
      continue;
    }
    identifier += wordStart ? static_cast<char>(*c - 'a' + 'A') : *c;
    wordStart = false;
  }
  return identifier;
}

// The mark of a program on the contact sheet: its words' initials (PV).
std::string markOf(const Program& program) {
  std::string mark;
  bool wordStart = true;
  for (const char* c = program.name; *c != '\0'; ++c) {
    if (wordStart && *c != '-') mark += static_cast<char>(*c - 'a' + 'A');
    wordStart = *c == '-';
  }
  return mark;
}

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

// The ELF embedding: the pictures pulled in by the assembler's .incbin (fast
// to compile, unlike a large array initialiser) into a read-only section,
// and the table over them.
std::string composeElfSource(const Program& program, const std::string& directory,
                             const std::vector<PaintedPicture>& painted) {
  const std::string identifier = identifierOf(program);
  std::string symbolPrefix = "orrelia" + identifier + "Bitmap";
  symbolPrefix[7] = static_cast<char>(symbolPrefix[7] - 'a' + 'A');
  std::string text = "// Generated by make-pictures: the pictures of " + std::string(program.name) +
                     ", in texture-slot order. Do not edit.\n#include \"program_pictures.h\"\n\n__asm__(R\"orrelia(\n"
                     "  .pushsection .rodata.orrelia_bitmaps,\"a\"\n";
  std::string declarations;
  std::string entries;
  const TextureTable& table = *program.pictures;
  for (int slot = 0; slot < table.count; ++slot) {
    const int id = table.slots[slot].id;
    const PictureInfo* picture = &pictureInfo(table.slots[slot].picture);
    size_t size = painted[static_cast<size_t>(table.slots[slot].picture)].bytes.size();
    std::string symbol = symbolPrefix + std::to_string(id);
    text += "  .balign 4\n  .globl " + symbol + "\n  .hidden " + symbol + "\n  .type " + symbol + ", %object\n" +
            symbol + ":\n  .incbin \"" + quoteForAssembler(joinPath(directory, std::string(picture->file) + ".bmp")) +
            "\"\n  .size " + symbol + ", " + std::to_string(size) + "\n";
    declarations += "extern const unsigned char " + symbol + "[" + std::to_string(size) + "];\n";
    entries += "    {" + std::to_string(id) + ", " + symbol + ", " + std::to_string(size) + "},  // " +
               picture->content + "\n";
  }
  std::string count = std::to_string(table.count);
  text += "  .popsection\n)orrelia\");\n\nextern \"C\" {\n" + declarations + "}\n\n";
  text += "extern const BitmapResource " + identifier + "BitmapEntries[" + count + "];\n";
  text += "const BitmapResource " + identifier + "BitmapEntries[" + count + "] = {\n" + entries + "};\n\n";
  text += "const BitmapResourceTable " + identifier + "Bitmaps = {" + identifier + "BitmapEntries, " + count + "};\n";
  return text;
}

// The declarations of every program's table of embedded pictures; a
// program's entry hands its own to setProgramBitmaps.
std::string composeProgramPicturesHeader() {
  std::string text =
      "// Generated by make-pictures from the program table (scene/programs.h). Do not edit.\n"
      "// The table of pictures each program embeds, under a name of its own.\n"
      "#pragma once\n\n#include \"platform/bitmaps.h\"\n\n";
  for (const Program* program : programs) {
    text += "extern const BitmapResourceTable " + identifierOf(*program) + "Bitmaps;  // " + program->name + ", " +
            std::to_string(program->pictures->count) + " pictures\n";
  }
  return text;
}

// Every program's embedded pictures by its name, for code that links them all.
std::string composeEveryProgramPicturesHeader() {
  std::string text =
      "// Generated by make-pictures from the program table (scene/programs.h). Do not edit.\n"
      "// Every program's embedded pictures, for code that links every program's\n"
      "// pictures (the tests).\n"
      "#pragma once\n\n#include \"program_pictures.h\"\n\n"
      "struct ProgramPictures {\n  const char* program;\n  const BitmapResourceTable* bitmaps;\n};\n\n"
      "inline const ProgramPictures everyProgramPictures[] = {\n";
  for (const Program* program : programs)
    text += "    {\"" + std::string(program->name) + "\", &" + identifierOf(*program) + "Bitmaps},\n";
  text += "};\n";
  return text;
}

// A first line "#" and the programs' marks (PV planet-viewer, ...), then a
// line per picture: file, width, height, content and the ids it is carried
// under, each after its program's mark.
std::string composeManifest() {
  std::string text = "#";
  for (const Program* program : programs) text += " " + markOf(*program) + " " + program->name;
  text += "\n";
  for (const PictureInfo& entry : pictureInfos) {
    text += std::string(entry.file) + ".bmp\t" + std::to_string(entry.width) + "\t" + std::to_string(entry.height) +
            "\t" + entry.content + "\t";
    bool first = true;
    for (const Program* program : programs) {
      const TextureTable& table = *program->pictures;
      const int slot = pictureSlot(table, entry.picture);
      if (slot < 0) continue;
      text += std::string(first ? "" : "  ") + markOf(*program) + std::to_string(table.slots[slot].id);
      first = false;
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
  const bool embedElf = argc == 4 && std::string(argv[2]) == "--embed" && std::string(argv[3]) == "elf";
  if (argc != 2 && !embedElf) {
    std::fprintf(stderr, "usage: make-pictures OUTPUT_DIR [--embed elf]\n");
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
  if (!writeFile(joinPath(directory, "program_pictures.h").c_str(), convertToBytes(composeProgramPicturesHeader())) ||
      !writeFile(joinPath(directory, "every_program_pictures.h").c_str(),
                 convertToBytes(composeEveryProgramPicturesHeader()))) {
    std::fprintf(stderr, "make-pictures: cannot write the headers in %s\n", directory.c_str());
    return 1;
  }
  if (embedElf) {
    for (const Program* program : programs) {
      const std::string path = joinPath(directory, fileNameOf(*program) + "_bitmaps.cpp");
      if (!writeFile(path.c_str(), convertToBytes(composeElfSource(*program, directory, painted)))) {
        std::fprintf(stderr, "make-pictures: cannot write the sources of %s\n", program->name);
        return 1;
      }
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
