// ddswriter: writes DDS image files, for the tests and the data-tree generators. It writes the
// common form of the format: a 128-byte header (magic "DDS " and the 124-byte header
// structure, little-endian), then for each face (one, or six for a cube map in the order +X,
// -X, +Y, -Y, +Z, -Z) every level from 0, each max(1, w >> i) by max(1, h >> i), a compressed
// level ceil(w / 4) x ceil(h / 4) blocks, with no padding between levels.
//
// Spec describes the header; the helpers make the usual ones (32-bit BGRA texels, DXT1, DXT3,
// DXT5, 8-bit alpha) and whole files with computed texels or solid blocks. Any header word
// can be set by hand, so that tests can write the damaged and the unusual headers too.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace ddswriter {

using Bytes = std::vector<uint8_t>;

constexpr uint32_t kHeaderSize = 128;
constexpr uint32_t kFlagMipMapCount = 0x20000;
constexpr uint32_t kPixelFourCC = 0x4;
constexpr uint32_t kPixelRGB = 0x40;
constexpr uint32_t kPixelAlphaPixels = 0x1;
constexpr uint32_t kCaps2Cubemap = 0x200 | 0xFC00;  // the cube-map bit and all six faces

struct Spec {
  uint32_t width = 0;
  uint32_t height = 0;
  uint32_t mipMapCount = 0;       // header word 28
  bool mipMapCountValid = true;   // flag 0x20000 of header word 8
  bool cubemap = false;
  uint32_t pixelFlags = kPixelRGB;
  char fourCC[4] = {0, 0, 0, 0};
  uint32_t rgbBitCount = 0;
  uint32_t redMask = 0;
  uint32_t greenMask = 0;
  uint32_t blueMask = 0;
  uint32_t alphaMask = 0;

  uint32_t faces() const { return cubemap ? 6 : 1; }
  // The levels the file holds: the count, 1 when it is 0.
  uint32_t levels() const { return mipMapCount == 0 ? 1 : mipMapCount; }
  bool isCompressed() const { return pixelFlags == kPixelFourCC; }
  // Bytes of a 4 by 4 block (compressed) or of a texel.
  uint32_t unitBytes() const;
  uint32_t levelWidth(uint32_t level) const;
  uint32_t levelHeight(uint32_t level) const;
  uint64_t levelBytes(uint32_t level) const;
  // The offset of a face level from the start of the file.
  uint64_t levelOffset(uint32_t face, uint32_t level) const;
  // Header and every level of every face.
  uint64_t fileBytes() const;
};

// 32-bit texels, bytes blue, green, red, alpha (masks 0xFF0000, 0xFF00, 0xFF, 0xFF000000).
Spec bgra8(uint32_t width, uint32_t height, uint32_t levels, bool cubemap = false);
// "DXT1" (bitCount 0, or 24 for the opaque form), "DXT3", "DXT5".
Spec dxt(const char* fourCC, uint32_t width, uint32_t height, uint32_t levels, bool cubemap = false);
// 8-bit alpha texels (alpha mask 0xFF).
Spec a8(uint32_t width, uint32_t height, uint32_t levels);

// The 128 header bytes.
Bytes header(const Spec& spec);

// A BGRA8 file: texel(face, level, x, y) gives 0xAARRGGBB.
using TexelFn = std::function<uint32_t(uint32_t face, uint32_t level, uint32_t x, uint32_t y)>;
Bytes bgra8File(const Spec& spec, const TexelFn& texel);

// A DXT1 block of one colour (RGB565) everywhere.
void appendSolidDxt1Block(Bytes& out, uint16_t rgb565);
// A DXT1, DXT3 or DXT5 file whose every block of a face level is solid colour(face, level)
// (RGB565), fully opaque.
using BlockColourFn = std::function<uint16_t(uint32_t face, uint32_t level)>;
Bytes solidDxtFile(const Spec& spec, const BlockColourFn& colour);

// Any file: header, then bytes(face, level) for each face level in order (each as long as
// levelBytes says, not checked).
using LevelFn = std::function<Bytes(uint32_t face, uint32_t level)>;
Bytes file(const Spec& spec, const LevelFn& bytes);

// Appends a little-endian 32-bit word.
void appendWord(Bytes& out, uint32_t value);
// Writes a little-endian 32-bit word at an offset (the file must be long enough).
void setWord(Bytes& out, uint32_t offset, uint32_t value);

// RGB565 of 8-bit channels.
uint16_t rgb565(uint8_t red, uint8_t green, uint8_t blue);

}  // namespace ddswriter
