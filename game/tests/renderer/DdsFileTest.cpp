// The DDS file: the headers it builds, a save and load round trip, a rectangle copied into a
// file on disk and in memory, the in-place BMP header, and each refusal of bad input.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "game/renderer/DDSFile.h"
#include "game/util/LittleEndian.h"
#include "platform/tests/TempDir.h"

namespace {

using Bytes = std::vector<unsigned char>;
using Header = cDDSFile::sSurfaceFormatHeader;

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// vector, which the size checks of the callers catch.
Bytes readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// An ARGB file of w x h whose pixel (x, y) is the word y << 16 | x, written through save.
std::string writeArgb(const vantortest::TempDir& dir, const std::string& name, uint32_t w, uint32_t h) {
  cDDSFile file;
  file.initialize(dir.file(name).c_str());
  Header header;
  cDDSFile::createHeaderARGB(&header, w, h);
  // The header must be set before createEmptyImage, which takes the size of the pixel buffer from
  // it.
  file.setHeader(header);
  // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in a
  // function that returns a string.
  EXPECT_TRUE(file.createEmptyImage());
  for (uint32_t y = 0; y < h; ++y)
    for (uint32_t x = 0; x < w; ++x) le::put32(file.getImage() + (y * w + x) * 4, y << 16 | x);
  // A null path makes save use the one given to initialize.
  EXPECT_TRUE(file.save(nullptr));
  return dir.file(name);
}

TEST(DdsFileTest, Headers) {
  Header dxt;
  cDDSFile::createHeaderDXT(&dxt, 4, 4, 1);
  // The encoded header is 124 bytes long and does not include the four magic bytes, so file
  // offsets are these offsets plus 4.
  uint8_t bytes[124];
  dxt.encode(bytes);
  EXPECT_EQ(le::get32(bytes + 0), 124u);
  EXPECT_EQ(le::get32(bytes + 4), 0x1006u);
  EXPECT_EQ(le::get32(bytes + 8), 4u);
  EXPECT_EQ(le::get32(bytes + 12), 4u);
  EXPECT_EQ(le::get32(bytes + 16), 16u);
  EXPECT_EQ(le::get32(bytes + 72), 32u);
  EXPECT_EQ(le::get32(bytes + 76), 4u);
  EXPECT_EQ(std::memcmp(bytes + 80, "DXT1", 4), 0);
  EXPECT_EQ(le::get32(bytes + 104), 0x1000u);
  cDDSFile file;
  file.setHeader(dxt);
  // 4 bytes of magic, 124 of header and the 16 of the linear size make 144.
  EXPECT_EQ(file.getFileSize(), 144u);
  Header other;
  cDDSFile::createHeaderDXT(&other, 8, 8, 7);
  // Type 7 gets no image size, yet its digit still goes into the code. The last character sits in
  // the top byte because the word is stored little-endian.
  EXPECT_EQ(other.ulPitchOrLinearSize, 0u);
  EXPECT_EQ(other.ulFourCC >> 24, static_cast<uint32_t>('7'));
  Header argb;
  cDDSFile::createHeaderARGB(&argb, 3, 2);
  EXPECT_EQ(argb.ulFlags, 0x1007u);
  EXPECT_EQ(argb.ulPixelFormatFlags, 0x41u);
  EXPECT_EQ(argb.ulRBitMask, 0x00FF0000u);
  EXPECT_EQ(argb.ulABitMask, 0xFF000000u);
  // Without the pitch flag the size comes from the pixels: 3 x 2 x 4 bytes = 24. With the flag
  // below it is 16 x 2 = 32, so padded rows are counted.
  EXPECT_EQ(cDDSFile::getImageBytes(argb), 24u);
  argb.ulFlags |= cDDSFile::kFLAG_PITCH;
  argb.ulPitchOrLinearSize = 16;
  EXPECT_EQ(cDDSFile::getImageBytes(argb), 32u) << "pitch x height";
  // Every word round-trips through the 124 bytes.
  Header all;
  // The header is treated as 31 consecutive 32-bit words, 31 x 4 = 124 bytes. A field of another
  // width, or padding between fields, would break this.
  uint32_t* words = &all.ulSize;
  // The largest factor, 31, turns the bytes 1, 2, 3, 4 into 31, 62, 93, 124. None carries into its
  // neighbour, so every word has four different bytes and a swapped byte order or a swapped field
  // shows.
  for (uint32_t i = 0; i < 31; ++i) words[i] = 0x01020304u * (i + 1);
  all.encode(bytes);
  const Header back = Header::decode(bytes);
  EXPECT_EQ(std::memcmp(&back, &all, sizeof all), 0);
  // With no header there is nothing to write, not even the magic, so the size is 0 and not 128.
  EXPECT_EQ(cDDSFile().getFileSize(), 0u);
}

TEST(DdsFileTest, SaveLoadAndMemory) {
  vantortest::TempDir dir("dds-");
  ASSERT_TRUE(dir.made());
  const std::string path = writeArgb(dir, "a.dds", 3, 2);
  const Bytes disk = readAll(path);
  ASSERT_EQ(disk.size(), 128u + 24u);
  EXPECT_EQ(std::memcmp(disk.data(), "DDS ", 4), 0);
  cDDSFile file;
  file.initialize(path.c_str());
  ASSERT_TRUE(file.loadImage());
  ASSERT_NE(file.getHeader(), nullptr);
  EXPECT_EQ(file.getHeader()->ulWidth, 3u);
  // Pixel (2, 1) of a three-wide image is number 1 x 3 + 2 = 5, and its word is y << 16 | x.
  EXPECT_EQ(le::get32(file.getImage() + (1 * 3 + 2) * 4), 1u << 16 | 2u);
  // saveToMemory is given no length, so the caller must provide getFileSize bytes.
  Bytes memory(static_cast<size_t>(file.getFileSize()));
  ASSERT_TRUE(file.saveToMemory(memory.data()));
  EXPECT_EQ(memory, disk);
  // Without pixels: zeros of the header's size, on disk and in memory.
  cDDSFile empty;
  empty.initialize(dir.file("zero.dds").c_str());
  empty.setHeader(*file.getHeader());
  ASSERT_TRUE(empty.save(nullptr));
  const Bytes zeros = readAll(dir.file("zero.dds"));
  ASSERT_EQ(zeros.size(), 152u);
  for (size_t i = 128; i < zeros.size(); ++i) EXPECT_EQ(zeros[i], 0) << i;
  // Filled with 0xAA beforehand, so the comparison proves that the zeros were written and not
  // merely left there.
  Bytes filled(152, 0xAA);
  ASSERT_TRUE(empty.saveToMemory(filled.data()));
  EXPECT_EQ(filled, zeros);
  cDDSFile none;
  // An object without a header refuses to save, whether to disk or to memory.
  EXPECT_FALSE(none.save(dir.file("n.dds").c_str()));
  EXPECT_FALSE(none.saveToMemory(filled.data()));
  // destroy forgets everything.
  file.destroy();
  EXPECT_EQ(file.getHeader(), nullptr);
  EXPECT_EQ(file.getImage(), nullptr);
  EXPECT_TRUE(file.getPath().empty());
}

TEST(DdsFileTest, CopyToDiskLeavesTheBytesBetweenRows) {
  vantortest::TempDir dir("dds-copy-");
  ASSERT_TRUE(dir.made());
  const std::string target = writeArgb(dir, "big.dds", 4, 4);
  const Bytes before = readAll(target);
  cDDSFile source;
  source.initialize(writeArgb(dir, "tile.dds", 2, 2).c_str());
  ASSERT_TRUE(source.loadImage());
  // The marker in the upper half cannot occur in the target, whose words are y << 16 | x with y
  // below 4, so every copied pixel can be told from an old one.
  for (uint32_t i = 0; i < 4; ++i) le::put32(source.getImage() + 4 * i, 0xC0DE0000u | i);
  cDDSFile big;
  big.initialize(target.c_str());
  // Only the header is loaded. With no pixels in memory, copy writes straight into the file on
  // disk.
  ASSERT_TRUE(big.loadHeader());
  ASSERT_TRUE(big.copy(1, 2, 2, 2, source, 0, 0));
  const Bytes after = readAll(target);
  ASSERT_EQ(after.size(), before.size());
  for (uint32_t y = 0; y < 4; ++y) {
    for (uint32_t x = 0; x < 4; ++x) {
      const size_t at = 128 + (y * 4 + x) * 4;
      // The rectangle starts at (1, 2) and is two by two. Its lower edge, 2 + 2 = 4, is the
      // image's own, so y needs no upper bound here.
      const bool inside = x >= 1 && x < 3 && y >= 2;
      // For (2, 3) the source index is (3 - 2) x 2 + (2 - 1) = 3, which gives 0xC0DE0003. Pixels
      // outside must still hold what was read before the copy.
      const uint32_t want = inside ? 0xC0DE0000u | ((y - 2) * 2 + (x - 1)) : le::get32(&before[at]);
      EXPECT_EQ(le::get32(&after[at]), want) << x << "," << y;
    }
  }
  // Into memory when the pixels are there.
  ASSERT_TRUE(big.loadImage());
  ASSERT_TRUE(big.copy(0, 0, 1, 1, source, 1, 1));
  // Source pixel (1, 1) is number 3 of the tile and lands in the first word of the loaded image.
  EXPECT_EQ(le::get32(big.getImage()), 0xC0DE0003u);
}

TEST(DdsFileTest, Refusals) {
  vantortest::TempDir dir("dds-bad-");
  ASSERT_TRUE(dir.made());
  const std::string good = writeArgb(dir, "good.dds", 4, 4);
  Bytes bytes = readAll(good);
  // Headers and images that cannot be loaded.
  struct Case {
    const char* name;
    Bytes file;
    bool header;
    bool image;
  };
  Bytes badMagic = bytes;
  badMagic[0] = 'X';
  Bytes shortImage(bytes.begin(), bytes.end() - 1);
  Bytes hugeImage = bytes;
  // The 4 skips the magic. 0x10000 x 0x10000 x 4 is 2^34, which is 0 in 32 bits, so a size worked
  // out in 32 bits would make this file look long enough.
  le::put32(&hugeImage[4 + 12], 0x10000);  // width
  le::put32(&hugeImage[4 + 8], 0x10000);   // height: 16 GiB at 32 bits
  Bytes noFlags = bytes;
  le::put32(&noFlags[4 + 4], 0x1000);
  Bytes pitchWrap = bytes;
  le::put32(&pitchWrap[4 + 4], 0x100F);
  // The pitch flag is set above, so the size is 0xFFFFFFFF x 4 = 0x3FFFFFFFC bytes, far more than
  // the file holds.
  le::put32(&pitchWrap[4 + 16], 0xFFFFFFFFu);
  const Case cases[] = {
      {"whole file", bytes, true, true},
      {"magic", badMagic, false, false},
      {"cut within the header", Bytes(bytes.begin(), bytes.begin() + 100), false, false},
      {"image one byte short", shortImage, true, false},
      {"16 GiB image in a small file", hugeImage, true, false},
      {"flags without 0x1006", noFlags, true, false},
      {"pitch x height in 64 bits", pitchWrap, true, false},
  };
  // The last five cases pass loadHeader and the last four of them fail only at the image: the
  // header alone is not checked against the file's length.
  for (const Case& c : cases) {
    const std::string path = dir.write("case.dds", c.file);
    cDDSFile file;
    file.initialize(path.c_str());
    EXPECT_EQ(file.loadHeader(), c.header) << c.name;
    cDDSFile image;
    image.initialize(path.c_str());
    EXPECT_EQ(image.loadImage(), c.image) << c.name;
    // A refused load must not leave a buffer behind that a caller could take for pixels.
    if (!c.image) {
      EXPECT_EQ(image.getImage(), nullptr) << c.name;
    }
  }
  cDDSFile missing;
  missing.initialize(dir.file("none.dds").c_str());
  EXPECT_FALSE(missing.loadHeader());
  EXPECT_FALSE(missing.createEmptyImage());
  // An empty image above 1 GiB is refused.
  cDDSFile huge;
  Header h;
  // 0x8000 x 0x2001 pixels of 4 bytes are 1 GiB plus one row of 131072 bytes, just over the limit.
  cDDSFile::createHeaderARGB(&h, 0x8000, 0x2001);
  huge.setHeader(h);
  EXPECT_FALSE(huge.createEmptyImage());
  EXPECT_EQ(huge.getImage(), nullptr);

  // Copies that leave an image or mix pixel sizes.
  cDDSFile target, source;
  Header t, s;
  cDDSFile::createHeaderARGB(&t, 4, 4);
  cDDSFile::createHeaderARGB(&s, 2, 2);
  target.setHeader(t);
  ASSERT_TRUE(target.createEmptyImage());
  source.setHeader(s);
  EXPECT_FALSE(target.copy(0, 0, 1, 1, source, 0, 0)) << "source without pixels";
  ASSERT_TRUE(source.createEmptyImage());
  // The rectangle ends exactly at the edge, 2 + 2 = 4, which is still allowed; the next lines go
  // one pixel too far on each side in turn.
  EXPECT_TRUE(target.copy(2, 2, 2, 2, source, 0, 0));
  EXPECT_FALSE(target.copy(3, 0, 2, 1, source, 0, 0)) << "past this file's width";
  EXPECT_FALSE(target.copy(0, 3, 1, 2, source, 0, 0)) << "past this file's height";
  EXPECT_FALSE(target.copy(0, 0, 2, 1, source, 1, 0)) << "past the source's width";
  EXPECT_FALSE(target.copy(0, 0, 1, 2, source, 0, 1)) << "past the source's height";
  // In 32 bits 0xFFFFFFFF + 2 wraps to 1 and would pass as inside the width of 4.
  EXPECT_FALSE(target.copy(0xFFFFFFFFu, 0, 2, 1, source, 0, 0)) << "no 32-bit wrap";
  Header wide = s;
  wide.ulRGBBitCount = 64;
  cDDSFile wider;
  wider.setHeader(wide);
  ASSERT_TRUE(wider.createEmptyImage());
  EXPECT_FALSE(target.copy(0, 0, 2, 2, wider, 0, 0)) << "differing pixel sizes";
  Header dxt;
  cDDSFile::createHeaderDXT(&dxt, 4, 4, 5);
  cDDSFile compressed;
  compressed.setHeader(dxt);
  ASSERT_TRUE(compressed.createEmptyImage());
  // The rectangle lies within the image and the sizes match, so the refusal comes from the pixel
  // size: block-compressed data has no bytes for a single pixel.
  EXPECT_FALSE(compressed.copy(0, 0, 2, 2, compressed, 0, 0)) << "0 bits per pixel";
  cDDSFile headerless;
  EXPECT_FALSE(headerless.copy(0, 0, 1, 1, source, 0, 0));
  // A header that claims more than its image holds.
  Header liar = s;
  liar.ulFlags |= cDDSFile::kFLAG_PITCH;
  // A pitch of 1 over two rows makes an image of 2 bytes, while the copy needs 2 x 4 = 8 for each
  // row. The rectangle fits the stated width and height, so only a check against the real byte
  // count stops it.
  liar.ulPitchOrLinearSize = 1;
  cDDSFile small;
  small.setHeader(liar);
  ASSERT_TRUE(small.createEmptyImage());
  EXPECT_FALSE(target.copy(0, 0, 2, 2, small, 0, 0)) << "source rows beyond its bytes";
}

TEST(DdsFileTest, ToBmp) {
  vantortest::TempDir dir("dds-bmp-");
  ASSERT_TRUE(dir.made());
  const std::string path = writeArgb(dir, "p.dds", 2, 2);
  const Bytes before = readAll(path);
  ASSERT_TRUE(cDDSFile::toBmp(path.c_str()));
  const Bytes after = readAll(path);
  // The length does not change: 128 bytes of headers and 2 x 2 x 4 = 16 of pixels.
  ASSERT_EQ(after.size(), 144u);
  EXPECT_EQ(after[0], 'B');
  EXPECT_EQ(after[1], 'M');
  EXPECT_EQ(le::get32(&after[2]), 144u);
  EXPECT_EQ(le::get32(&after[6]), 0u);
  // The BMP's pixel offset is 128, where the DDS pixels already begin, so only the headers are
  // overwritten and no pixel moves.
  EXPECT_EQ(le::get32(&after[10]), 128u);
  EXPECT_EQ(le::get32(&after[14]), 40u);
  EXPECT_EQ(le::get32(&after[18]), 2u);
  // A negative height marks a BMP as stored from the top row down, the order in which the DDS rows
  // lie.
  EXPECT_EQ(static_cast<int32_t>(le::get32(&after[22])), -2);
  EXPECT_EQ(le::get16(&after[26]), 1);
  EXPECT_EQ(le::get16(&after[28]), 32);
  EXPECT_EQ(le::get32(&after[30]), 0u);
  EXPECT_EQ(le::get32(&after[34]), 16u);
  // These 16 bytes are the rest of the 40-byte info header, which ends at 14 + 40 = 54.
  for (size_t i = 38; i < 54; ++i) EXPECT_EQ(after[i], 0) << i;
  EXPECT_TRUE(std::equal(after.begin() + 54, after.end(), before.begin() + 54)) << "the rest stays";
  // A DXT file would only be wrecked: refused, untouched.
  cDDSFile dxt;
  dxt.initialize(dir.file("d.dds").c_str());
  Header h;
  cDDSFile::createHeaderDXT(&h, 4, 4, 5);
  dxt.setHeader(h);
  ASSERT_TRUE(dxt.save(nullptr));
  const Bytes dxtBefore = readAll(dir.file("d.dds"));
  EXPECT_FALSE(cDDSFile::toBmp(dir.file("d.dds").c_str()));
  // The refusal has to come before the first write, or the file would be left with half a header.
  EXPECT_EQ(readAll(dir.file("d.dds")), dxtBefore);
  EXPECT_FALSE(cDDSFile::toBmp(dir.file("none.dds").c_str()));
  EXPECT_FALSE(cDDSFile::toBmp(nullptr));
}

}  // namespace
