// SPDX-License-Identifier: MIT
// The stored-bitmap reader: what it accepts, what it refuses, and that it
// never reads outside the bytes it is given.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "platform/bitmaps.h"
#include "tests/textures/stored_bitmap_fixtures.h"

namespace {

// A copy of some bytes placed so that the byte after the last one is on an
// unreadable page: any read past the end faults, sanitizer or not.
class FencedBytes {
 public:
  // Rounds the byte count up to whole pages and maps one extra page beyond them. Example: 102
  // bytes on 4096-byte pages give dataPages_ 4096 and a mapping of 8192 bytes.
  explicit FencedBytes(const std::vector<uint8_t>& bytes) : size_(bytes.size()) {
    size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    dataPages_ = (size_ + page - 1) / page * page;
    // Empty input still gets one data page, so the mapping is never only the fence, and data_ then
    // points at the fence's first byte.
    if (dataPages_ == 0) dataPages_ = page;
    void* mapping = mmap(nullptr, dataPages_ + page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    mapping_ = static_cast<uint8_t*>(mapping);
    // Only the extra page becomes unreadable. The data pages stay writable so the copy below can
    // fill them.
    mprotect(mapping_ + dataPages_, page, PROT_NONE);
    // The bytes are placed flush against the fence, so the first byte past the end faults. Reading
    // before the start only reaches readable filler and is not caught.
    data_ = mapping_ + dataPages_ - size_;
    // The copy is skipped for empty input, where bytes.data() need not point anywhere.
    if (size_ > 0) std::memcpy(data_, bytes.data(), size_);
    // Kept so the destructor unmaps the data pages and the fence together.
    totalBytes_ = dataPages_ + page;
  }
  ~FencedBytes() { munmap(mapping_, totalBytes_); }
  // Copies are refused because two objects would unmap the same mapping.
  FencedBytes(const FencedBytes&) = delete;
  FencedBytes& operator=(const FencedBytes&) = delete;

  // Points into the mapping, so it is valid only while this object lives.
  const unsigned char* data() const { return data_; }
  size_t size() const { return size_; }

 private:
  size_t size_;
  size_t dataPages_ = 0;
  size_t totalBytes_ = 0;
  uint8_t* mapping_ = nullptr;
  uint8_t* data_ = nullptr;
};

// 281 pixels wide: 843 bytes of pixels and one padding byte per row. The last
// column is a colour no other column has.
const FixtureColour lastColumnColour = {250, 20, 140};
// Column x gets red x and green row, both cut to 8 bits, and blue 60. Only column 280 has blue
// 140, so a wrong row stride or column offset reads a visibly different colour.
std::vector<uint8_t> makeWideFixture() {
  return makeStoredBitmap(281, 128, [](int x, int row) {
    if (x == 280) return lastColumnColour;
    return FixtureColour{static_cast<uint8_t>(x), static_cast<uint8_t>(row), 60};
  });
}

// Each row holds 281 * 3 = 843 pixel bytes, padded to 844, so the file is 54 + 844 * 128 bytes.
// The reader must point into the given bytes right after the 54-byte headers rather than copy
// them.
TEST(StoredBitmapReader, AcceptsA281WidePictureWithRowPadding) {
  std::vector<uint8_t> bytes = makeWideFixture();
  ASSERT_EQ(bytes.size(), 54u + 844u * 128u);
  FencedBytes fenced(bytes);
  BitmapDescription description{};
  ASSERT_TRUE(parseStoredBitmap(fenced.data(), fenced.size(), &description));
  EXPECT_EQ(description.width, 281);
  EXPECT_EQ(description.height, 128);
  ASSERT_EQ(description.pixels, fenced.data() + 54);
  // The first, second, middle and last rows, so a stride off by the padding byte drifts visibly by
  // the last one.
  for (int row : {0, 1, 64, 127}) {
    // Pixels are stored blue, green, red. The last pixel starts at 840, and byte 843 is the row's
    // padding, which the test expects to read 0xA5.
    const unsigned char* last = description.pixels + 844 * row + 280 * 3;
    EXPECT_EQ(last[0], lastColumnColour.b) << "row " << row;
    EXPECT_EQ(last[1], lastColumnColour.g) << "row " << row;
    EXPECT_EQ(last[2], lastColumnColour.r) << "row " << row;
    EXPECT_EQ(last[3], 0xA5) << "row " << row << ": the padding byte";
  }
}

TEST(StoredBitmapReader, RefusesEveryTruncationOfAValidPicture) {
  // 5 x 3: 15 pixel bytes + 1 padding byte per row. Cutting even the last
  // padding byte leaves the last row short.
  std::vector<uint8_t> bytes = makeSolidBitmap(5, 3, {1, 2, 3});
  // 5 x 3 gives 54 + 3 * 16 = 102 bytes. Every shorter prefix, down to empty, gets its own fence,
  // so a reader that trusts the header faults instead of reading leftovers.
  for (size_t size = 0; size < bytes.size(); ++size) {
    std::vector<uint8_t> prefix(bytes.begin(), bytes.begin() + static_cast<long>(size));
    FencedBytes fenced(prefix);
    BitmapDescription description{};
    EXPECT_FALSE(parseStoredBitmap(fenced.data(), fenced.size(), &description)) << size << " bytes";
  }
  // And with the file size field agreeing with each truncation, too.
  for (size_t size = 54; size < bytes.size(); ++size) {
    std::vector<uint8_t> prefix(bytes.begin(), bytes.begin() + static_cast<long>(size));
    // Rewriting the file size field to the cut length takes that field away as a reason to refuse,
    // so the short rows alone must fail it. Starting at 54 keeps every header field present.
    putU32At(prefix, 2, static_cast<uint32_t>(size));
    FencedBytes fenced(prefix);
    BitmapDescription description{};
    EXPECT_FALSE(parseStoredBitmap(fenced.data(), fenced.size(), &description)) << size << " bytes, size field agrees";
  }
}

// One header field to overwrite with `value`. fieldBytes picks putU16At or putU32At.
struct DamageCase {
  const char* what;
  size_t offset;
  int fieldBytes;  // 2 or 4
  uint32_t value;
};

// Damage to one header field of a valid 5 x 3 picture (102 bytes).
const DamageCase damageCases[] = {
    {"magic is not BM", 0, 2, 'B' | 'A' << 8},
    {"file size beyond the data", 2, 4, 103},
    {"file size smaller than the headers", 2, 4, 20},
    {"pixel offset past the end", 10, 4, 103},
    {"pixel offset inside the headers", 10, 4, 40},
    {"pixel offset leaves the rows short", 10, 4, 58},
    {"pixel offset near 4 GB", 10, 4, 0xfffffff0U},
    {"info header of 12 bytes", 14, 4, 12},
    {"info header of 108 bytes", 14, 4, 108},
    {"info header of 124 bytes", 14, 4, 124},
    {"width zero", 18, 4, 0},
    {"width negative", 18, 4, static_cast<uint32_t>(-5)},
    {"width huge", 18, 4, 0x7fffffffU},
    {"width one over the cap", 18, 4, 16385},
    {"height zero", 22, 4, 0},
    {"height negative (top-down rows)", 22, 4, static_cast<uint32_t>(-3)},
    {"height huge", 22, 4, 0x40000000U},
    {"two planes", 26, 2, 2},
    {"zero planes", 26, 2, 0},
    {"8 bits per pixel", 28, 2, 8},
    {"32 bits per pixel", 28, 2, 32},
    {"16 bits per pixel", 28, 2, 16},
    {"RLE8 compression", 30, 4, 1},
    {"bit-field compression", 30, 4, 3},
    {"JPEG compression", 30, 4, 4},
    {"a colour table that cannot fit", 46, 4, 0xffffffffU},
};

// Each case starts from a fresh 102-byte picture, so exactly one field is wrong. It must fail both
// the parser and loading through a one-entry table.
TEST(StoredBitmapReader, RefusesDamagedHeaders) {
  for (const DamageCase& damage : damageCases) {
    std::vector<uint8_t> bytes = makeSolidBitmap(5, 3, {1, 2, 3});
    ASSERT_EQ(bytes.size(), 102u);
    if (damage.fieldBytes == 2) putU16At(bytes, damage.offset, damage.value);
    else putU32At(bytes, damage.offset, damage.value);
    FencedBytes fenced(bytes);
    BitmapDescription description{};
    EXPECT_FALSE(parseStoredBitmap(fenced.data(), fenced.size(), &description)) << damage.what;

    // Id 150 is arbitrary. The table only gives loadBitmapFrom something to find, so its own
    // checks are exercised.
    const BitmapResource entry = {150, fenced.data(), fenced.size()};
    BitmapHandle handle = loadBitmapFrom({&entry, 1}, 150);
    EXPECT_EQ(handle, nullptr) << damage.what;
    // Releasing whatever came back keeps a wrongly accepted picture from holding a pool slot
    // through the later cases.
    releaseBitmap(handle);
  }
}

// 16384 x 16384 needs 49152 * 16384 = 805306368 row bytes. 0x55555556 * 3 is 0x100000002, which
// wraps to 2 in 32 bits, and 1 x 0x80000000 gives 4 * 0x80000000, which wraps to 0. Wrapped sizes
// like these would fit the 102 bytes given.
TEST(StoredBitmapReader, RefusesSidesWhoseRowsWouldOverflow) {
  // Both sides at the cap would need 805 MB of rows; far beyond 32 bits once
  // the cap is lifted. Neither may pass by wrapping round.
  const uint32_t sides[][2] = {{16384, 16384}, {0x55555556U, 3}, {1, 0x80000000U}, {0x40000000U, 0x40000000U}};
  for (const auto& side : sides) {
    std::vector<uint8_t> bytes = makeSolidBitmap(5, 3, {1, 2, 3});
    putU32At(bytes, 18, side[0]);
    putU32At(bytes, 22, side[1]);
    FencedBytes fenced(bytes);
    BitmapDescription description{};
    EXPECT_FALSE(parseStoredBitmap(fenced.data(), fenced.size(), &description)) << side[0] << " x " << side[1];
  }
}

// The file size field is set to the grown length first and the case's field second, so "bytes
// after the file" declares 102 while 118 bytes are given. The image size field is ignored in
// favour of the computed 3 * 16 = 48. For "a gap before the pixels", offset 58 plus 48 ends
// exactly at the 106 bytes given.
TEST(StoredBitmapReader, ComputesTheImageSizeAndHonoursTheHeaderFields) {
  struct AcceptCase {
    const char* what;
    size_t offset;
    uint32_t value;
    size_t extraBytes;
    size_t expectedPixelOffset;
  };
  const AcceptCase cases[] = {
      {"image size 0", 34, 0, 0, 54},
      {"image size wrong", 34, 999999, 0, 54},
      {"a gap before the pixels", 10, 58, 4, 58},
      {"bytes after the file", 2, 102, 16, 54},
  };
  for (const AcceptCase& accept : cases) {
    std::vector<uint8_t> bytes = makeSolidBitmap(5, 3, {1, 2, 3});
    bytes.insert(bytes.end(), accept.extraBytes, 0x5A);
    putU32At(bytes, 2, static_cast<uint32_t>(bytes.size()));
    putU32At(bytes, accept.offset, accept.value);
    FencedBytes fenced(bytes);
    BitmapDescription description{};
    ASSERT_TRUE(parseStoredBitmap(fenced.data(), fenced.size(), &description)) << accept.what;
    EXPECT_EQ(description.pixels, fenced.data() + accept.expectedPixelOffset) << accept.what;
    EXPECT_EQ(description.width, 5) << accept.what;
    EXPECT_EQ(description.height, 3) << accept.what;
  }
}

// Handles are found by id: a missing id and an empty table both give null. describeBitmap returns
// nonzero on success and 0 for a null handle, and releaseBitmap takes null as well.
TEST(BitmapHandles, FindPicturesByIdAndDescribeThem) {
  std::vector<uint8_t> small = makeSolidBitmap(2, 2, {9, 8, 7});
  std::vector<uint8_t> wide = makeWideFixture();
  const BitmapResource entries[] = {{101, small.data(), small.size()}, {117, wide.data(), wide.size()}};
  const BitmapResourceTable table = {entries, 2};

  EXPECT_EQ(loadBitmapFrom(table, 102), nullptr);
  EXPECT_EQ(loadBitmapFrom({nullptr, 0}, 101), nullptr);

  BitmapHandle handle = loadBitmapFrom(table, 117);
  ASSERT_NE(handle, nullptr);
  BitmapDescription description{};
  ASSERT_NE(describeBitmap(handle, &description), 0);
  EXPECT_EQ(description.width, 281);
  EXPECT_EQ(description.height, 128);
  // Because pixels are read in place, the table's bytes must outlive every handle made from them.
  EXPECT_EQ(description.pixels, wide.data() + 54) << "pixels are read in place, not copied";
  releaseBitmap(handle);

  EXPECT_EQ(describeBitmap(nullptr, &description), 0);
  releaseBitmap(nullptr);
}

// loadBitmap reads the program's own pictures, once its entry handed them in.
TEST(BitmapHandles, LoadBitmapReadsThePicturesTheProgramHandedIn) {
  // Both tables use id 101, so only the width, 2 or 4, shows which table setProgramBitmaps left in
  // force.
  std::vector<uint8_t> first = makeSolidBitmap(2, 2, {9, 8, 7});
  std::vector<uint8_t> second = makeSolidBitmap(4, 1, {1, 2, 3});
  const BitmapResource firstEntries[] = {{101, first.data(), first.size()}};
  const BitmapResource secondEntries[] = {{101, second.data(), second.size()}};
  const BitmapResourceTable firstTable = {firstEntries, 1};
  const BitmapResourceTable secondTable = {secondEntries, 1};

  EXPECT_EQ(loadBitmap(101), nullptr) << "found a picture before any were handed in";
  for (const auto& [table, width] : {std::pair{&firstTable, 2}, std::pair{&secondTable, 4}}) {
    // The second pass shows that a later call replaces the earlier table, not merely adds to it.
    setProgramBitmaps(*table);
    BitmapHandle handle = loadBitmap(101);
    ASSERT_NE(handle, nullptr);
    BitmapDescription description{};
    ASSERT_NE(describeBitmap(handle, &description), 0);
    EXPECT_EQ(description.width, width);
    releaseBitmap(handle);
    EXPECT_EQ(loadBitmap(102), nullptr);
  }
}

// The same id is loaded until refused, at most 1000 times. Each held handle must be distinct, and
// the pool must fill between 2 and 999 loads, showing its size is fixed.
TEST(BitmapHandles, AFullPoolRefusesUntilAPictureIsReleased) {
  std::vector<uint8_t> bytes = makeSolidBitmap(2, 2, {9, 8, 7});
  const BitmapResource entry = {101, bytes.data(), bytes.size()};
  const BitmapResourceTable table = {&entry, 1};
  std::vector<BitmapHandle> held;
  for (int i = 0; i < 1000; ++i) {
    BitmapHandle handle = loadBitmapFrom(table, 101);
    if (handle == nullptr) break;
    for (BitmapHandle other : held) ASSERT_NE(other, handle) << "a held handle was given out twice";
    held.push_back(handle);
  }
  ASSERT_GE(held.size(), 2u);
  ASSERT_LT(held.size(), 1000u) << "the pool never filled: is it allocating?";

  releaseBitmap(held[0]);
  // The freed slot is the only free one, so the next load must return that very handle.
  BitmapHandle again = loadBitmapFrom(table, 101);
  EXPECT_EQ(again, held[0]);
  BitmapDescription description{};
  EXPECT_NE(describeBitmap(held[1], &description), 0) << "releasing one handle must not release another";
  // held[0] is skipped because it was handed out again as `again`, which is released once below.
  for (size_t i = 1; i < held.size(); ++i) releaseBitmap(held[i]);
  releaseBitmap(again);
}

}  // namespace
