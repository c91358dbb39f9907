// The DDS writer.
#include "tools/ddswriter/DdsWriter.h"

#include <cstring>

namespace ddswriter {

namespace {

// Header flags: caps, height, width, pixel format, and the mip-map count when it is valid.
constexpr uint32_t kHeaderFlags = 0x1 | 0x2 | 0x4 | 0x1000;
constexpr uint32_t kCapsTexture = 0x1000;
constexpr uint32_t kCapsComplex = 0x8;
constexpr uint32_t kCapsMipMap = 0x400000;

// Rounds up, so a side of 1 to 4 gives one block and 5 gives two. The side is widened before the
// addition, so one near the 32-bit limit does not wrap.
uint64_t blocks(uint32_t side) { return (static_cast<uint64_t>(side) + 3) / 4; }

}  // namespace

// A compressed spec with a code other than DXT1 gets 16 bytes. isCompressed wants pixelFlags to
// equal kPixelFourCC exactly, so one more flag bit makes rgbBitCount decide the size.
uint32_t Spec::unitBytes() const {
  if (isCompressed()) return std::memcmp(fourCC, "DXT1", 4) == 0 ? 8 : 16;
  return rgbBitCount / 8;
}

// Halves the width once per level, rounding down, and stops at 1: width 5 gives 5, 2, 1, 1.
// Shifting a 32-bit value by 32 or more is undefined, hence the test on level.
uint32_t Spec::levelWidth(uint32_t level) const {
  const uint32_t w = level < 32 ? width >> level : 0;
  return w != 0 ? w : 1;
}

uint32_t Spec::levelHeight(uint32_t level) const {
  const uint32_t h = level < 32 ? height >> level : 0;
  return h != 0 ? h : 1;
}

uint64_t Spec::levelBytes(uint32_t level) const {
  const uint32_t w = levelWidth(level);
  const uint32_t h = levelHeight(level);
  if (isCompressed()) return blocks(w) * blocks(h) * unitBytes();
  return static_cast<uint64_t>(w) * h * unitBytes();
}

// Skips whole faces first, then the levels before this one. With 4 by 4 BGRA8 and three levels a
// face is 64 + 16 + 4 = 84 bytes, so face 1, level 1 starts at 128 + 84 + 64 = 276.
uint64_t Spec::levelOffset(uint32_t face, uint32_t level) const {
  uint64_t perFace = 0;
  for (uint32_t i = 0; i < levels(); ++i) perFace += levelBytes(i);
  uint64_t at = kHeaderSize + perFace * face;
  for (uint32_t i = 0; i < level; ++i) at += levelBytes(i);
  return at;
}

// The face one past the last would start where the file ends.
uint64_t Spec::fileBytes() const { return levelOffset(faces(), 0); }

Spec bgra8(uint32_t width, uint32_t height, uint32_t levels, bool cubemap) {
  Spec s;
  s.width = width;
  s.height = height;
  s.mipMapCount = levels;
  s.cubemap = cubemap;
  s.pixelFlags = kPixelRGB | kPixelAlphaPixels;
  s.rgbBitCount = 32;
  s.redMask = 0x00FF0000;
  s.greenMask = 0x0000FF00;
  s.blueMask = 0x000000FF;
  s.alphaMask = 0xFF000000;
  return s;
}

Spec dxt(const char* fourCC, uint32_t width, uint32_t height, uint32_t levels, bool cubemap) {
  Spec s;
  s.width = width;
  s.height = height;
  s.mipMapCount = levels;
  s.cubemap = cubemap;
  s.pixelFlags = kPixelFourCC;
  // Takes exactly four characters without a terminator. rgbBitCount and the masks stay 0 unless
  // the caller sets them afterwards.
  std::memcpy(s.fourCC, fourCC, 4);
  return s;
}

Spec a8(uint32_t width, uint32_t height, uint32_t levels) {
  Spec s;
  s.width = width;
  s.height = height;
  s.mipMapCount = levels;
  s.pixelFlags = kPixelAlphaPixels;
  s.rgbBitCount = 8;
  s.alphaMask = 0xFF;
  return s;
}

void appendWord(Bytes& out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void setWord(Bytes& out, uint32_t offset, uint32_t value) {
  for (uint32_t i = 0; i < 4; ++i) out[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}

// The fields have no names in the output, so their order is the format. They must add up to
// kHeaderSize, where levelOffset places the first level.
Bytes header(const Spec& spec) {
  Bytes out;
  out.reserve(kHeaderSize);
  out.insert(out.end(), {'D', 'D', 'S', ' '});
  appendWord(out, 124);
  appendWord(out, kHeaderFlags | (spec.mipMapCountValid ? kFlagMipMapCount : 0));
  appendWord(out, spec.height);
  appendWord(out, spec.width);
  appendWord(out, static_cast<uint32_t>(spec.levelBytes(0)));  // pitch or linear size
  appendWord(out, 0);                                           // depth
  // The count goes out as given: a 0 stays 0 although levels() treats it as 1, and clearing
  // mipMapCountValid drops only the flag.
  appendWord(out, spec.mipMapCount);
  for (int i = 0; i < 11; ++i) appendWord(out, 0);  // reserved
  appendWord(out, 32);                               // pixel format size
  appendWord(out, spec.pixelFlags);
  for (char c : spec.fourCC) out.push_back(static_cast<uint8_t>(c));
  appendWord(out, spec.rgbBitCount);
  appendWord(out, spec.redMask);
  appendWord(out, spec.greenMask);
  appendWord(out, spec.blueMask);
  appendWord(out, spec.alphaMask);
  const bool complex = spec.cubemap || spec.levels() > 1;
  appendWord(out, kCapsTexture | (complex ? kCapsComplex : 0) | (spec.levels() > 1 ? kCapsMipMap : 0));
  appendWord(out, spec.cubemap ? kCaps2Cubemap : 0);
  appendWord(out, 0);  // caps 3
  appendWord(out, 0);  // caps 4
  appendWord(out, 0);  // reserved
  return out;
}

Bytes file(const Spec& spec, const LevelFn& bytes) {
  Bytes out = header(spec);
  // Faces outside and levels inside is the order levelOffset assumes.
  for (uint32_t face = 0; face < spec.faces(); ++face) {
    for (uint32_t level = 0; level < spec.levels(); ++level) {
      const Bytes part = bytes(face, level);
      out.insert(out.end(), part.begin(), part.end());
    }
  }
  return out;
}

Bytes bgra8File(const Spec& spec, const TexelFn& texel) {
  return file(spec, [&](uint32_t face, uint32_t level) {
    Bytes out;
    for (uint32_t y = 0; y < spec.levelHeight(level); ++y) {
      // The little-endian word turns 0xAARRGGBB into blue, green, red, alpha. A texel takes four
      // bytes whatever rgbBitCount says.
      for (uint32_t x = 0; x < spec.levelWidth(level); ++x) appendWord(out, texel(face, level, x, y));
    }
    return out;
  });
}

void appendSolidDxt1Block(Bytes& out, uint16_t colour) {
  // Colour 0 is the colour, colour 1 black, every index 0: each texel takes colour 0.
  out.push_back(static_cast<uint8_t>(colour));
  out.push_back(static_cast<uint8_t>(colour >> 8));
  // Index 0 selects colour 0 in both DXT1 block modes, so black, which makes the two colours
  // equal, still gives opaque texels.
  out.insert(out.end(), 6, 0);
}

Bytes solidDxtFile(const Spec& spec, const BlockColourFn& colour) {
  const bool dxt1 = std::memcmp(spec.fourCC, "DXT1", 4) == 0;
  const bool dxt3 = std::memcmp(spec.fourCC, "DXT3", 4) == 0;
  return file(spec, [&](uint32_t face, uint32_t level) {
    Bytes out;
    const uint64_t n = blocks(spec.levelWidth(level)) * blocks(spec.levelHeight(level));
    for (uint64_t b = 0; b < n; ++b) {
      // The 8 alpha bytes go before the 8 colour bytes, making the 16 that unitBytes counts. A
      // code that is neither DXT1 nor DXT3 gets the DXT5 form.
      if (dxt3) {
        out.insert(out.end(), 8, 0xFF);  // every explicit alpha 15
      } else if (!dxt1) {
        out.insert(out.end(), {0xFF, 0xFF, 0, 0, 0, 0, 0, 0});  // alpha 0 and 1 both 255, indices 0
      }
      appendSolidDxt1Block(out, colour(face, level));
    }
    return out;
  });
}

// Drops the low bits without rounding: 255, 128, 0 becomes 31, 32, 0, packed as 0xFC00.
uint16_t rgb565(uint8_t red, uint8_t green, uint8_t blue) {
  return static_cast<uint16_t>((red >> 3) << 11 | (green >> 2) << 5 | (blue >> 3));
}

}  // namespace ddswriter
