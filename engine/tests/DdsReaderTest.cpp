// The DDS header reader without GL: which images each mode takes, their formats, and where
// each face level lies, against files from the DDS writer; and every refusal of outside bytes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/zirn_dds.h"
#include "tools/ddswriter/DdsWriter.h"

namespace {

namespace dds = zirn::dds;
using ddswriter::Bytes;
using dds::Mode;

// What one level of a face must look like. The offset counts from the start of the file, header
// included. A level with upload false still takes its bytes, and so moves the offsets after it,
// but is not meant for GL.
struct LevelRow {
  uint32_t face;
  uint32_t level;
  uint32_t width;
  uint32_t height;
  uint64_t offset;
  uint64_t size;
  bool upload;
};

struct Case {
  // A refused row needs only the first four arguments, because the test reads none of the later
  // ones for it. The options are not a parameter, so a row that changes them is built as a named
  // object first.
  Case(const char* what_, Bytes bytes_, Mode mode_, bool accepted_, uint32_t internalFormat_ = 0,
       uint32_t sizeUnit_ = 0, uint32_t levelsPerFace_ = 0, uint32_t reportedCount_ = 0, int32_t maxLevel_ = -1,
       uint64_t end_ = 0, std::vector<LevelRow> levels_ = {})
      : what(what_),
        bytes(std::move(bytes_)),
        mode(mode_),
        accepted(accepted_),
        internalFormat(internalFormat_),
        sizeUnit(sizeUnit_),
        levelsPerFace(levelsPerFace_),
        reportedCount(reportedCount_),
        maxLevel(maxLevel_),
        end(end_),
        levels(std::move(levels_)) {}

  const char* what;
  Bytes bytes;
  Mode mode;
  bool accepted;
  uint32_t internalFormat;
  // Bytes of a 4 x 4 group of texels: 8 for a DXT1 block, 16 for A8, 64 for BGRA8 and 128 for
  // RGBA16F.
  uint32_t sizeUnit;       // separate mode
  // Counts the stepped-over levels as well: the DXT3 cube has 4 here, though only 2 of each face
  // are uploaded.
  uint32_t levelsPerFace;
  uint32_t reportedCount;  // embedded mode
  // Index of the last level uploaded: a chain from 256 down to 4 gives 6.
  int32_t maxLevel;
  // The byte after the last level laid out. It can lie before the end of the file, as when an
  // embedded DXT1 chain stops at 4 x 4, or past the bytes given, as in separate mode with a header
  // alone.
  uint64_t end;
  std::vector<LevelRow> levels;  // those to check
  dds::Options options{};
};

// The level sizes come from the writer, so the reader's layout is held against a second
// calculation. The rows check only the layout, so the texels can all be 0.
Bytes zeros(const ddswriter::Spec& spec) {
  return ddswriter::file(spec, [&](uint32_t, uint32_t level) { return Bytes(spec.levelBytes(level), 0); });
}

// A file of the header that spec describes, followed by n bytes.
Bytes headerAnd(const ddswriter::Spec& spec, size_t n) {
  // With n = 0 only the 128 header bytes are left, which is enough for a separate-mode row to be
  // accepted.
  Bytes out = ddswriter::header(spec);
  out.resize(out.size() + n, 0);
  return out;
}

std::vector<Case> cases() {
  std::vector<Case> all;
  // Shared by an embedded, a separate and a cut-short row. Levels 0 to 5 take 43680 bytes, and
  // levels 6, 7 and 8 are one 8-byte block each, which makes 43704 in all.
  const auto dxt1_256 = ddswriter::dxt("DXT1", 256, 256, 9);

  // Embedded: a whole file uploaded at once.
  all.push_back({"embedded DXT1 256 x 256 of 9 levels uploads 7 (256 down to 4)",
                 zeros(dxt1_256), Mode::kEmbedded, true, dds::glenum::kCOMPRESSED_RGBA_S3TC_DXT1, 0, 7, 7, 6,
                 128 + 32768 + 8192 + 2048 + 512 + 128 + 32 + 8,
                 {{0, 0, 256, 256, 128, 32768, true},
                  {0, 1, 128, 128, 128 + 32768, 8192, true},
                  {0, 6, 4, 4, 128 + 32768 + 8192 + 2048 + 512 + 128 + 32, 8, true}}});
  // Sides that are not multiples of 4: each level is whole blocks, as GL takes it, and the next
  // level starts after them.
  all.push_back({"embedded DXT1 10 x 10 of 2 levels: 3 x 3 blocks, then 2 x 2", zeros(ddswriter::dxt("DXT1", 10, 10, 2)),
                 Mode::kEmbedded, true, dds::glenum::kCOMPRESSED_RGBA_S3TC_DXT1, 0, 2, 2, 1, 128 + 72 + 32,
                 {{0, 0, 10, 10, 128, 72, true}, {0, 1, 5, 5, 128 + 72, 32, true}}});
  {
    // The bit count alone picks the RGB format over the RGBA one. The size stays that of DXT1: 2 x
    // 2 blocks of 8 bytes are 32.
    auto opaque = ddswriter::dxt("DXT1", 8, 8, 1);
    opaque.rgbBitCount = 24;
    all.push_back({"embedded DXT1 with 24 bits is the opaque form", zeros(opaque), Mode::kEmbedded, true,
                   dds::glenum::kCOMPRESSED_RGB_S3TC_DXT1, 0, 1, 1, 0, 128 + 32});
  }
  // Level 0 is 64 x 1 blocks of 16 bytes, 1024 in all. Level 1 would be 128 x 2, with a side under
  // 4, so the chain ends before it although the file holds it.
  all.push_back({"embedded DXT5 256 x 4 uploads only level 0", zeros(ddswriter::dxt("DXT5", 256, 4, 2)),
                 Mode::kEmbedded, true, dds::glenum::kCOMPRESSED_RGBA_S3TC_DXT5, 0, 1, 1, 0, 128 + 1024,
                 {{0, 0, 256, 4, 128, 1024, true}}});
  // A face takes 64 + 16 + 16 + 16 = 112 bytes, so face 1 starts at 128 + 112 = 240. The small
  // levels cannot simply end the chain here, because the next face lies after them.
  all.push_back({"embedded DXT3 cube 8 x 8 of 4 levels: 2 uploaded per face, the small ones stepped over",
                 zeros(ddswriter::dxt("DXT3", 8, 8, 4, true)), Mode::kEmbedded, true,
                 dds::glenum::kCOMPRESSED_RGBA_S3TC_DXT3, 0, 4, 2, 1, 128 + 6 * 112,
                 {{0, 0, 8, 8, 128, 64, true},
                  {0, 1, 4, 4, 192, 16, true},
                  {0, 2, 2, 2, 208, 16, false},
                  {0, 3, 1, 1, 224, 16, false},
                  {1, 0, 8, 8, 240, 64, true},
                  {5, 3, 1, 1, 128 + 5 * 112 + 96, 16, false}}});
  {
    // A8 2 x 2 with 2 levels: level 1 (1 byte) starts 4 bytes after level 0.
    Bytes a8 = ddswriter::header(ddswriter::a8(2, 2, 2));
    a8.resize(128 + 4 + 1, 0x55);
    all.push_back({"embedded A8 2 x 2: level 1 four bytes after level 0", a8, Mode::kEmbedded, true, dds::glenum::kALPHA,
                   0, 2, 2, 1, 133, {{0, 0, 2, 2, 128, 4, true}, {0, 1, 1, 1, 132, 1, true}}});
    // A8 3 x 3: the embedded layout pads level 0 to 12 bytes, the separate one does not.
    Bytes odd = ddswriter::header(ddswriter::a8(3, 3, 2));
    odd.resize(128 + 12 + 1, 0);
    all.push_back({"embedded A8 3 x 3 pads its levels to 4 bytes", odd, Mode::kEmbedded, true, dds::glenum::kALPHA, 0, 2, 2,
                   1, 141, {{0, 1, 1, 1, 140, 1, true}}});
    // The same bytes as the row above in the other mode: level 1 starts at 128 + 9 = 137 and the
    // layout ends at 138, leaving the last 3 bytes of the file unused.
    all.push_back({"separate A8 3 x 3 does not pad", odd, Mode::kSeparate, true, dds::glenum::kALPHA, 16, 2, 2, 1, 138,
                   {{0, 0, 3, 3, 128, 9, true}, {0, 1, 1, 1, 137, 1, true}}});
  }
  // The 2 x 2 and 1 x 1 levels are uploaded here: the stop at sides under 4 applies to the
  // compressed formats.
  all.push_back({"embedded BGRA8 4 x 4 full chain", zeros(ddswriter::bgra8(4, 4, 3)), Mode::kEmbedded, true,
                 dds::glenum::kRGBA, 0, 3, 3, 2, 128 + 64 + 16 + 4,
                 {{0, 0, 4, 4, 128, 64, true}, {0, 1, 2, 2, 192, 16, true}, {0, 2, 1, 1, 208, 4, true}}});
  {
    auto noFlag = ddswriter::bgra8(4, 4, 0);
    // The only difference from the flagged spec below. Without the flag the count is not believed
    // and one level is taken; with it, 0 is taken at its word and refused.
    noFlag.mipMapCountValid = false;
    all.push_back({"a count of 0 without its flag is one level", zeros(noFlag), Mode::kEmbedded, true, dds::glenum::kRGBA,
                   0, 1, 1, 0, 128 + 64});
    auto flagged = ddswriter::bgra8(4, 4, 0);
    all.push_back({"a count of 0 with its flag is no level", zeros(flagged), Mode::kEmbedded, false});
  }
  {
    // DXT1 8 x 4: the embedded layout ends at level 1 (4 x 2); the separate one keeps it.
    const auto wide = ddswriter::dxt("DXT1", 8, 4, 3);
    all.push_back({"embedded DXT1 8 x 4 ends at its first small level", zeros(wide), Mode::kEmbedded, true,
                   dds::glenum::kCOMPRESSED_RGBA_S3TC_DXT1, 0, 1, 1, 0, 128 + 16});
    // All three levels are laid out, but the last one uploaded is level 0, so maxLevel is 0 while
    // levelsPerFace is 3. The header alone is enough in this mode.
    all.push_back({"separate DXT1 8 x 4 steps over its small levels", headerAnd(wide, 0), Mode::kSeparate, true,
                   dds::glenum::kCOMPRESSED_RGBA_S3TC_DXT1, 8, 3, 3, 0, 128 + 16 + 8 + 8,
                   {{0, 0, 8, 4, 128, 16, true}, {0, 1, 4, 2, 144, 8, false}, {0, 2, 2, 1, 152, 8, false}}});
  }
  {
    ddswriter::Spec half = ddswriter::dxt("DXT1", 4, 4, 1);
    // The DXT1 spec serves as a template for a header with a four-character code. With 113 there
    // the reader takes four 16-bit floats a texel, so 4 x 4 texels are 128 bytes.
    half.fourCC[0] = 113;
    Case refusedHalf{"embedded half floats without GL_ARB_half_float_pixel", zeros(half), Mode::kEmbedded, false};
    refusedHalf.options.halfFloatPixel = false;
    all.push_back(refusedHalf);
    all.push_back({"separate half floats take no option", headerAnd(half, 0), Mode::kSeparate, true,
                   dds::glenum::kRGBA16F, 128, 1, 1, 0, 128 + 128});
    ddswriter::Spec full = half;
    // Four 32-bit floats are 16 bytes a texel, so the level is 256 bytes. One level is laid out
    // while the reported count stays 0.
    full.fourCC[0] = 116;
    all.push_back({"embedded four 32-bit floats report no level count", headerAnd(full, 256), Mode::kEmbedded, true,
                   dds::glenum::kRGBA32F, 0, 1, 0, 0, 128 + 256});
  }

  // Separate: level sizes from the halving rule.
  all.push_back({"separate DXT1 256 x 256 of 9 levels: 128 + 43704 bytes", headerAnd(dxt1_256, 0), Mode::kSeparate, true,
                 dds::glenum::kCOMPRESSED_RGBA_S3TC_DXT1, 8, 9, 9, 6, 128 + 43704,
                 {{0, 0, 256, 256, 128, 32768, true},
                  {0, 5, 8, 8, 128 + 32768 + 8192 + 2048 + 512 + 128, 32, true},
                  {0, 6, 4, 4, 128 + 43680, 8, true},
                  {0, 7, 2, 2, 128 + 43688, 8, false},
                  {0, 8, 1, 1, 128 + 43696, 8, false}}});
  all.push_back({"separate BGRA8 cube 16 x 16: face 1 at byte 1152", headerAnd(ddswriter::bgra8(16, 16, 1, true), 0),
                 Mode::kSeparate, true, dds::glenum::kRGBA, 64, 1, 1, 0, 128 + 6 * 1024,
                 {{1, 0, 16, 16, 1152, 1024, true}, {5, 0, 16, 16, 128 + 5 * 1024, 1024, true}}});

  // Refusals.
  {
    Bytes shortHeader = ddswriter::header(ddswriter::bgra8(4, 4, 1));
    // One byte less than the 4 bytes of magic and the 124 of the header. The length has to be
    // checked before any field is read.
    shortHeader.resize(127);
    all.push_back({"a header of 127 bytes", shortHeader, Mode::kEmbedded, false});
    all.push_back({"a header of 127 bytes, separate", shortHeader, Mode::kSeparate, false});
    // Long enough for a header, so it is the missing magic that refuses it and not the length.
    all.push_back({"no magic", Bytes(200, 0), Mode::kEmbedded, false});
  }
  // A side of 0 makes a level of 0 bytes, which fits in any file, so a check against the end would
  // let it through.
  all.push_back({"a width of 0", zeros(ddswriter::bgra8(0, 4, 1)), Mode::kEmbedded, false});
  all.push_back({"a height of 0", headerAnd(ddswriter::dxt("DXT1", 4, 0, 1), 64), Mode::kSeparate, false});
  // A side of 8 allows 4 levels: 8, 4, 2 and 1. Those need only 340 bytes, so the 1024 given make
  // sure that the count is refused and not a short file.
  all.push_back({"5 levels of 8 x 8", headerAnd(ddswriter::bgra8(8, 8, 5), 1024), Mode::kEmbedded, false});
  {
    auto endless = ddswriter::dxt("DXT1", 4, 4, 1);
    // A 4 x 4 image has at most 3 levels. The count must be checked before it sizes a table or
    // drives a loop.
    endless.mipMapCount = 0xFFFFFFFF;
    all.push_back({"2^32 - 1 levels", headerAnd(endless, 64), Mode::kSeparate, false});
    all.push_back({"2^32 - 1 levels, embedded", headerAnd(endless, 64), Mode::kEmbedded, false});
  }
  {
    auto noUnit = ddswriter::a8(4, 4, 1);
    // The masks still match the alpha row, so the bit count has to be checked apart from them.
    // Taken as given, it would make each level 0 bytes long.
    noUnit.rgbBitCount = 0;
    all.push_back({"a texel size of 0 (bit count 0, an alpha row)", headerAnd(noUnit, 16), Mode::kSeparate, false});
    all.push_back({"bit count 0, embedded", headerAnd(noUnit, 16), Mode::kEmbedded, false});
    auto narrow = ddswriter::bgra8(4, 4, 1);
    narrow.rgbBitCount = 16;  // 8888 texels said to be 2 bytes: GL would read past each level
    all.push_back({"a bit count the layout disagrees with", headerAnd(narrow, 64), Mode::kEmbedded, false});
    all.push_back({"a bit count the layout disagrees with, separate", headerAnd(narrow, 64), Mode::kSeparate, false});
    // The 48 bytes are the full 4 x 4 x 3, so the refusal comes from the texel size and not from
    // missing data.
    auto threeBytes = ddswriter::bgra8(4, 4, 1);
    threeBytes.rgbBitCount = 24;
    all.push_back({"24-bit texels", headerAnd(threeBytes, 48), Mode::kEmbedded, false});
    all.push_back({"24-bit texels, separate", headerAnd(threeBytes, 48), Mode::kSeparate, false});
    // The bit count stays 32 and the data is complete, so only the exchanged red and blue masks
    // can refuse it.
    auto swapped = ddswriter::bgra8(4, 4, 1);
    swapped.redMask = 0xFF;
    swapped.blueMask = 0xFF0000;
    all.push_back({"32-bit masks matching no row", headerAnd(swapped, 64), Mode::kEmbedded, false});
  }
  {
    // Sides whose level sizes pass what GL takes: sides of 2^31 (or 2^32 - 1) make sizes that
    // wrap round to 0 even in 64 bits, which no end check would see.
    all.push_back({"separate BGRA8 cube of sides 2^31", headerAnd(ddswriter::bgra8(0x80000000u, 0x80000000u, 1, true), 0),
                   Mode::kSeparate, false});
    // 2^31 x 2^31 texels of 4 bytes are 2^64, which wraps to 0. The level would then seem to end
    // at byte 128, well inside this file.
    all.push_back({"embedded BGRA8 of sides 2^31", headerAnd(ddswriter::bgra8(0x80000000u, 0x80000000u, 1), 64),
                   Mode::kEmbedded, false});
    // Rounding this side up to whole blocks is a trap of its own: 2^32 - 1 plus 3 wraps to 2 in 32
    // bits, and 2 / 4 is 0 blocks.
    all.push_back({"embedded DXT5 of sides 2^32 - 1", headerAnd(ddswriter::dxt("DXT5", 0xFFFFFFFFu, 0xFFFFFFFFu, 1), 64),
                   Mode::kEmbedded, false});
    all.push_back({"separate DXT1 of sides 2^32 - 1", headerAnd(ddswriter::dxt("DXT1", 0xFFFFFFFFu, 0xFFFFFFFFu, 1), 0),
                   Mode::kSeparate, false});
    // At 16 bytes a texel, 2^30 x 2^30 is again 2^64, so a limit on the sides that only looked for
    // 2^31 would miss it.
    ddswriter::Spec floats = ddswriter::dxt("DXT1", 0x40000000u, 0x40000000u, 1);
    floats.fourCC[0] = 116;
    all.push_back({"separate 32-bit floats of sides 2^30", headerAnd(floats, 0), Mode::kSeparate, false});
    // The largest level GL takes, and one byte a row more.
    all.push_back({"separate A8 32767 x 65536: 2^31 - 65536 bytes", headerAnd(ddswriter::a8(32767, 65536, 1), 0),
                   Mode::kSeparate, true, dds::glenum::kALPHA, 16, 1, 1, 0, 128 + 0x7FFF0000ull,
                   {{0, 0, 32767, 65536, 128, 0x7FFF0000ull, true}}});
    // GL takes sizes as signed 32-bit numbers, whose largest value is 2^31 - 1, so this level is
    // one byte too large.
    all.push_back({"separate A8 32768 x 65536: 2^31 bytes", headerAnd(ddswriter::a8(32768, 65536, 1), 0),
                   Mode::kSeparate, false});
  }
  // Each 4 x 4 image of these is one block of 16 bytes, which the separate rows supply, so it is
  // the code that is refused.
  for (const char* refused : {"DXT2", "DXT4", "ATI2"}) {
    all.push_back({refused, zeros(ddswriter::dxt(refused, 4, 4, 1)), Mode::kEmbedded, false});
    all.push_back({refused, headerAnd(ddswriter::dxt(refused, 4, 4, 1), 16), Mode::kSeparate, false});
  }
  {
    Bytes cut = zeros(dxt1_256);
    cut.resize(128 + 43680 + 7);  // level 6 one byte short
    all.push_back({"a level past the end of the file", cut, Mode::kEmbedded, false});
    Bytes cube = zeros(ddswriter::dxt("DXT3", 8, 8, 4, true));
    // The missing byte belongs to a level that is never uploaded. The whole layout must still lie
    // inside the file, not just the uploaded levels.
    cube.pop_back();  // the last face's last (stepped-over) level one byte short
    all.push_back({"a stepped-over level past the end", cube, Mode::kEmbedded, false});
  }
  return all;
}

}  // namespace

// Runs each row through parse and compares the layout field by field, then the listed levels. A
// refused row checks only the refusal, as its other fields mean nothing.
TEST(DdsReader, EachModeLaysOutTheLevelsOrRefusesTheImage) {
  for (const Case& c : cases()) {
    // The mode is part of the trace because some rows share a name, such as the two for "DXT2".
    SCOPED_TRACE(std::string(c.what) + (c.mode == Mode::kEmbedded ? " (embedded)" : " (separate)"));
    // A new layout for each row, so that nothing left by the row before can satisfy a check.
    dds::Layout layout;
    const bool accepted = dds::parse(c.bytes.data(), c.bytes.size(), c.mode, c.options, &layout);
    // A wrong verdict ends the test here: the fields below have no meaning when it is not the
    // expected one.
    ASSERT_EQ(accepted, c.accepted) << layout.refusal;
    EXPECT_EQ(layout.accepted, accepted);
    if (!accepted) {
      // The caller must get a reason with every refusal, so an empty one fails.
      EXPECT_STRNE(layout.refusal, "");
      continue;
    }
    EXPECT_EQ(layout.internalFormat, c.internalFormat);
    // Embedded rows hold only a filler 0 for this value. In the same way, the count that separate
    // rows give for embedded mode is not compared below.
    if (c.mode == Mode::kSeparate) {
      EXPECT_EQ(layout.sizeUnit, c.sizeUnit);
    }
    EXPECT_EQ(layout.levelsPerFace, c.levelsPerFace);
    if (c.mode == Mode::kEmbedded) {
      EXPECT_EQ(layout.reportedCount, c.reportedCount);
    }
    EXPECT_EQ(layout.maxLevel, c.maxLevel);
    EXPECT_EQ(layout.end, c.end);
    for (const LevelRow& want : c.levels) {
      SCOPED_TRACE("face " + std::to_string(want.face) + " level " + std::to_string(want.level));
      // Must come before the call to level(), which would otherwise be asked for a level that the
      // layout does not have.
      ASSERT_LT(want.level, layout.levelsPerFace);
      const dds::Level& got = layout.level(want.face, want.level);
      EXPECT_EQ(got.width, want.width);
      EXPECT_EQ(got.height, want.height);
      EXPECT_EQ(got.offset, want.offset);
      EXPECT_EQ(got.size, want.size);
      EXPECT_EQ(got.upload, want.upload);
    }
  }
}

TEST(DdsReader, TheHeaderIsReadFieldByField) {
  // The sides and the level count all differ, so two fields read in each other's place would show.
  ddswriter::Spec spec = ddswriter::dxt("DXT5", 64, 32, 6, true);
  // The four bytes differ, so a wrong byte order shows: reversed, the value would read 0x44332211.
  // It makes no sense for DXT5, and readHeader must still hand it over unjudged.
  spec.rgbBitCount = 0x11223344;
  spec.alphaMask = 0xA1A2A3A4;
  const Bytes bytes = ddswriter::header(spec);
  dds::Header h;
  ASSERT_TRUE(dds::readHeader(bytes.data(), bytes.size(), &h));
  EXPECT_EQ(h.width, 64u);
  EXPECT_EQ(h.height, 32u);
  EXPECT_EQ(h.mipMapCount, 6u);
  EXPECT_NE(h.flags & dds::kFLAG_MIPMAPCOUNT, 0u);
  EXPECT_EQ(h.pixelFlags, dds::kPIXEL_FOURCC);
  EXPECT_TRUE(h.hasFourCC("DXT5"));
  EXPECT_EQ(h.rgbBitCount, 0x11223344u);
  EXPECT_EQ(h.alphaMask, 0xA1A2A3A4u);
  EXPECT_TRUE(h.isCubemap());
  EXPECT_FALSE(dds::readHeader(bytes.data(), 127, &h));
  // The first three bytes do match the magic, so the answer must come from the length, without
  // reading a fourth.
  EXPECT_FALSE(dds::hasMagic(bytes.data(), 3));

  // The uncompressed table: thirteen layouts, then the end row that matches nothing.
  EXPECT_EQ(dds::findPixelLayout(0xFF000000, 0xFF0000, 0xFF00, 0xFF)->type, dds::glenum::kUNSIGNED_INT_8_8_8_8_REV);
  // The masks go in the order alpha, red, green, blue. Here 16 bits of red and 16 of green, with
  // no alpha or blue, are taken as luminance and alpha.
  EXPECT_EQ(dds::findPixelLayout(0, 0xFFFF, 0xFFFF0000, 0)->internalFormat, dds::glenum::kLUMINANCE16_ALPHA16);
  EXPECT_EQ(dds::findPixelLayout(0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF), nullptr);
  // The sixth face, negative z: GL numbers the cube faces in a row from 0x8515, and 0x8515 + 5 is
  // 0x851A.
  EXPECT_EQ(dds::g_texCubeMapFaceID[5], 0x851Au);
}

// The seed corpus of fuzz/engine_dds: accepted images of each kind and the refusals. With
// VANTOR_WRITE_DDS_CORPUS=1 the test writes them; otherwise it checks the committed seeds.
TEST(DdsCorpus, Seeds) {
  // File names with their bytes. They are built on every run, so writing and checking work from
  // the same data.
  std::vector<std::pair<std::string, Bytes>> seeds;
  seeds.emplace_back("bgra8_4x4_chain.dds",
                     ddswriter::bgra8File(ddswriter::bgra8(4, 4, 3),
                                          [](uint32_t, uint32_t level, uint32_t x, uint32_t y) {
                                            // Each texel of the chain gets its own value with full
                                            // alpha: level 1, x 1, y 0 gives 0xFF100100. A level
                                            // or texel read from the wrong place can then be told
                                            // apart.
                                            return 0xFF000000u | level << 20 | x << 8 | y;
                                          }));
  seeds.emplace_back("bgra8_cube_4x4.dds", zeros(ddswriter::bgra8(4, 4, 1, true)));
  seeds.emplace_back("dxt1_64x64.dds", ddswriter::solidDxtFile(ddswriter::dxt("DXT1", 64, 64, 7),
                                                              [](uint32_t, uint32_t level) {
                                                                // One 16-bit colour for each level, from 0 at level
                                                                // 0 to 0x6666 at level 6, so the cast loses nothing.
                                                                return static_cast<uint16_t>(0x1111 * level);
                                                              }));
  seeds.emplace_back("dxt3_cube_8x8.dds", zeros(ddswriter::dxt("DXT3", 8, 8, 4, true)));
  seeds.emplace_back("dxt5_256x4.dds", zeros(ddswriter::dxt("DXT5", 256, 4, 2)));
  {
    Bytes a8 = ddswriter::header(ddswriter::a8(3, 3, 2));
    // Level 0 is padded from 9 to 12 bytes, which the embedded layout needs. The separate layout
    // accepts these bytes too and ends 3 bytes earlier.
    a8.resize(128 + 12 + 1, 0x40);
    seeds.emplace_back("a8_3x3.dds", a8);
    ddswriter::Spec half = ddswriter::dxt("DXT1", 4, 4, 1);
    half.fourCC[0] = 113;
    seeds.emplace_back("half_float_4x4.dds", headerAnd(half, 128));
    auto endless = ddswriter::dxt("DXT1", 4, 4, 1);
    endless.mipMapCount = 0xFFFFFFFF;
    seeds.emplace_back("endless_levels.dds", headerAnd(endless, 64));
    auto noUnit = ddswriter::a8(4, 4, 1);
    noUnit.rgbBitCount = 0;
    seeds.emplace_back("texel_size_0.dds", headerAnd(noUnit, 16));
    Bytes cut = ddswriter::header(ddswriter::bgra8(4, 4, 1));
    cut.resize(100);
    seeds.emplace_back("short_header.dds", cut);
  }
  // The two literals are joined at compile time, so ENGINE_CORPUS_DIR has to be defined as a
  // string literal.
  const std::string dir = ENGINE_CORPUS_DIR "/engine_dds";
  const char* write = std::getenv("VANTOR_WRITE_DDS_CORPUS");
  // Only the exact value "1" turns writing on. With the variable unset or set to "0", the seeds
  // are checked.
  const bool writing = write != nullptr && std::strcmp(write, "1") == 0;
  // If the directory is already there, the call fails and changes nothing. It makes only the last
  // part of the path, so the corpus directory above it must exist.
  if (writing) mkdir(dir.c_str(), 0755);
  for (const auto& [name, bytes] : seeds) {
    const std::string path = dir + "/" + name;
    if (writing) {
      // The stream is a temporary, so the file is flushed and closed at the end of this statement.
      // Opening it has already emptied any earlier seed of that name.
      std::ofstream(path, std::ios::binary)
          .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
      // A writing run compares nothing, so the seeds are checked only by a further run without the
      // variable.
      continue;
    }
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << path;
    // The extra parentheses keep this from being parsed as a function declaration. The iterators
    // read raw bytes, so none are skipped as white space.
    const Bytes stored((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The comparison is of whole files, so a change in the writer that alters even one byte fails
    // here until the seeds are written again.
    EXPECT_EQ(stored, bytes) << "seed " << path << " is out of date";
  }
}
