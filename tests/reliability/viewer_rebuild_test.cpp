// SPDX-License-Identifier: MIT
// The real planet-viewer rebuilt fifty times with F1, between a window and
// full screen: every rebuild shows textured planets, the process ends with
// status 0 (under LeakSanitizer, a leak turns that into 23), and its
// resident memory stays flat. Checked builds also report on stderr how many
// slots of each loaded texture set hold a picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/x_session.h"

namespace {

const int rebuilds = std::getenv("ORRELIA_REBUILDS") != nullptr ? std::atoi(std::getenv("ORRELIA_REBUILDS")) : 50;

// The Sun's glow and the planets are the only colour in the frame: a frame
// drawn without textures has grey and white bodies and a white square for
// the glow.
int countColouredPixels(const Screenshot& shot) {
  int coloured = 0;
  for (const Pixel& pixel : shot.pixels) {
    const int high = std::max({pixel.r, pixel.g, pixel.b});
    const int low = std::min({pixel.r, pixel.g, pixel.b});
    if (high - low > 40) ++coloured;
  }
  return coloured;
}

int countOccurrences(const std::string& text, const std::string& part) {
  int count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
  return count;
}

TEST(ViewerRebuilds, FiftyF1RebuildsEachWithACompleteTextureSetAndNoLeak) {
  ASSERT_TRUE(startXServer("1280x1024x24", true));
  const std::string log = "viewer_rebuilds.log";
  const pid_t pid = startProgram(PLANET_VIEWER_PATH, {}, {}, log);
  const unsigned long box = waitForWindow("Start FullScreen?");
  ASSERT_NE(box, 0u);
  typeKey(box, "Escape");
  unsigned long window = waitForWindow("Orrelia");
  ASSERT_NE(window, 0u);

  std::vector<long> resident;
  for (int rebuild = 1; rebuild <= rebuilds; ++rebuild) {
    SCOPED_TRACE("rebuild " + std::to_string(rebuild));
    const auto pressed = std::chrono::steady_clock::now();
    // The viewer reads its keys once a frame: F1 stays down until it acted.
    ASSERT_TRUE(holdKeyUntil(window, "F1", [&] { return !windowExists(window); }))
        << "F1 rebuilt nothing\n" << readTextFile(log);
    const auto gone = std::chrono::steady_clock::now();
    window = waitForWindow("Orrelia");
    ASSERT_NE(window, 0u) << readTextFile(log);
    const auto shown = std::chrono::steady_clock::now();
    if (rebuild <= 2)
      std::printf("rebuild %d: old window gone after %lld ms, new one shown %lld ms later\n", rebuild,
                  static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(gone - pressed).count()),
                  static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(shown - gone).count()));
    // The textures load before the first frame, so the first frame drawn is
    // textured; until it comes the window is black.
    Screenshot shot;
    const bool textured = waitUntil([&] {
      shot = takeScreenshot(window);
      return countColouredPixels(shot) > 1500;
    });
    if (!textured) writePpm(shot, "viewer_rebuild_" + std::to_string(rebuild) + ".ppm");
    EXPECT_TRUE(textured) << "untextured frame: " << countColouredPixels(shot) << " coloured pixels";
    resident.push_back(residentKilobytes(pid));
  }
  holdKeyUntil(window, "Escape", [&] { return hasEnded(pid); });
  EXPECT_EQ(waitForExit(pid), 0) << readTextFile(log);
  stopXServer();

  const std::string output = readTextFile(log);
#ifdef ORRELIA_CHECKED_BUILD
  EXPECT_EQ(countOccurrences(output, "texture set: 18 of 18 slots hold a picture"), rebuilds + 1) << output;
  EXPECT_EQ(countOccurrences(output, "GL error 0x"), 0) << output;
  EXPECT_EQ(countOccurrences(output, " 0 GL errors"), 1) << output;
#endif
  EXPECT_EQ(countOccurrences(output, "LeakSanitizer"), 0) << output;

  // The first rebuilds warm caches up; after them a leak shows as steady growth.
  const long settled = resident[9];
  const long last = resident.back();
  const long highest = *std::max_element(resident.begin(), resident.end());
  std::printf("resident memory: %ld KiB after rebuild 1, %ld after 10, %ld after %d, highest %ld\n", resident[0],
              settled, last, rebuilds, highest);
#ifndef __SANITIZE_ADDRESS__
  // A lost texture set is megabytes; forty of them could not hide in this.
  // (AddressSanitizer holds freed memory back in quarantine, so there the
  // figures only grow; LeakSanitizer judges leaks instead.)
  EXPECT_LT(last - settled, 16 * 1024) << "resident memory grew by " << last - settled << " KiB over 40 rebuilds";
#endif
}

}  // namespace
