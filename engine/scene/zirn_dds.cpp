// The DDS header reader and its two level layouts.
#include "engine/scene/zirn_dds.h"

#include <cstring>

namespace zirn::dds {

using namespace glenum;

// Turns the first 128 bytes of a DDS image into a table of levels, without touching pixel data.
// parse drives it: it reads the header words, checks the sides and the level count, lets one of
// two choosers pick the GL formats and unit size, then has the matching layout function walk faces
// and levels with a running offset. That order matters, since the layout functions rely on the
// count and sizes set before them. A failed step goes through refuse, which leaves the reason in
// the Layout.
const uint32_t g_texCubeMapFaceID[kMaxFaces] = {
    kTEXTURE_CUBE_MAP_POSITIVE_X,     kTEXTURE_CUBE_MAP_POSITIVE_X + 1, kTEXTURE_CUBE_MAP_POSITIVE_X + 2,
    kTEXTURE_CUBE_MAP_POSITIVE_X + 3, kTEXTURE_CUBE_MAP_POSITIVE_X + 4, kTEXTURE_CUBE_MAP_POSITIVE_X + 5,
};

// Rows that share colour masks differ in alpha: 0x7C00, 0x03E0, 0x001F with alpha 0x8000 is stored
// as kRGBA, with alpha 0 as kRGB, so the spare bit does not turn into transparency. The 16-bit
// luminance row carries its second mask in the green column, not the alpha one.
const sDDSPixelToGLType smpsDDSPixelToGLTypeTable[14] = {
    {0, 0xE0, 0x1C, 0x03, kRGB, kRGB, kUNSIGNED_BYTE_3_3_2},
    {0xFF, 0, 0, 0, kALPHA, kALPHA, kUNSIGNED_BYTE},
    {0, 0xF800, 0x07E0, 0x001F, kRGB, kRGB, kUNSIGNED_SHORT_5_6_5},
    {0, 0x7C00, 0x03E0, 0x001F, kRGB, kBGRA, kUNSIGNED_SHORT_1_5_5_5_REV},
    {0x8000, 0x7C00, 0x03E0, 0x001F, kRGBA, kBGRA, kUNSIGNED_SHORT_1_5_5_5_REV},
    {0xF000, 0x0F00, 0x00F0, 0x000F, kRGBA, kBGRA, kUNSIGNED_SHORT_4_4_4_4_REV},
    {0, 0x0F00, 0x00F0, 0x000F, kRGB, kBGRA, kUNSIGNED_SHORT_4_4_4_4_REV},
    {0xFF000000, 0x00FF0000, 0x0000FF00, 0x000000FF, kRGBA, kBGRA, kUNSIGNED_INT_8_8_8_8_REV},
    {0, 0x00FF0000, 0x0000FF00, 0x000000FF, kRGB, kBGRA, kUNSIGNED_INT_8_8_8_8_REV},
    {0xC0000000, 0x3FF00000, 0x000FFC00, 0x000003FF, kRGBA, kBGRA, kUNSIGNED_INT_2_10_10_10_REV},
    {0, 0xFF, 0, 0, kLUMINANCE8, kLUMINANCE, kUNSIGNED_BYTE},
    {0xFF00, 0xFF, 0, 0, kLUMINANCE8_ALPHA8, kLUMINANCE_ALPHA, kUNSIGNED_BYTE},
    {0, 0xFFFF, 0xFFFF0000, 0, kLUMINANCE16_ALPHA16, kLUMINANCE_ALPHA, kUNSIGNED_SHORT},
    {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0, 0, 0},
};

const sDDSPixelToGLType* findPixelLayout(uint32_t alpha, uint32_t red, uint32_t green, uint32_t blue) {
  for (const sDDSPixelToGLType& row : smpsDDSPixelToGLTypeTable) {
    // Tested before the comparison below, because a header with four masks of 0xFFFFFFFF would
    // otherwise match this row and hand out formats of 0.
    if (row.alphaMask == 0xFFFFFFFF && row.redMask == 0xFFFFFFFF && row.greenMask == 0xFFFFFFFF &&
        row.blueMask == 0xFFFFFFFF) {
      return nullptr;  // the end row
    }
    if (row.alphaMask == alpha && row.redMask == red && row.greenMask == green && row.blueMask == blue) return &row;
  }
  return nullptr;
}

uint32_t texelBytes(uint32_t format, uint32_t type) {
  uint32_t channels = 0;
  switch (format) {
    case kALPHA:
    case kLUMINANCE: channels = 1; break;
    case kLUMINANCE_ALPHA: channels = 2; break;
    case kRGB: channels = 3; break;
    case kRGBA:
    case kBGRA: channels = 4; break;
    default: return 0;
  }
  // A packed type holds the whole texel, so the channel count drops out; the plain types multiply
  // by it. kLUMINANCE_ALPHA gives 2 bytes with kUNSIGNED_BYTE and 4 with kUNSIGNED_SHORT.
  switch (type) {
    case kUNSIGNED_BYTE_3_3_2: return 1;
    case kUNSIGNED_SHORT_5_6_5:
    case kUNSIGNED_SHORT_4_4_4_4_REV:
    case kUNSIGNED_SHORT_1_5_5_5_REV: return 2;
    case kUNSIGNED_INT_8_8_8_8_REV:
    case kUNSIGNED_INT_2_10_10_10_REV: return 4;
    case kUNSIGNED_BYTE: return channels;
    case kUNSIGNED_SHORT:
    case kHALF_FLOAT: return 2 * channels;
    case kFLOAT: return 4 * channels;
    default: return 0;
  }
}

namespace {

// Built byte by byte, so neither the alignment of p nor the host's byte order matters. Each byte
// is widened before its shift, as 0x80 or more moved up 24 bits would not fit an int. Bounds are
// the caller's duty.
uint32_t word(const unsigned char* p, uint32_t offset) {
  return static_cast<uint32_t>(p[offset]) | static_cast<uint32_t>(p[offset + 1]) << 8 |
         static_cast<uint32_t>(p[offset + 2]) << 16 | static_cast<uint32_t>(p[offset + 3]) << 24;
}

uint32_t floorLog2(uint32_t v) {
  uint32_t n = 0;
  while (v > 1) {
    v >>= 1;
    ++n;
  }
  return n;
}

// Partial blocks count whole: a side of 5 takes 2 blocks. Widening comes first so that adding 3 to
// a side near 2^32 cannot wrap.
uint64_t blocks(uint32_t side) { return (static_cast<uint64_t>(side) + 3) / 4; }

uint64_t roundUp4(uint64_t n) { return (n + 3) & ~uint64_t(3); }

// a * b * c / divisor into *out, false when the product wraps round or the level it sizes is
// larger than GL takes.
bool levelBytes(uint64_t a, uint64_t b, uint64_t c, uint64_t divisor, uint64_t* out) {
  uint64_t ab = 0;
  uint64_t abc = 0;
  if (__builtin_mul_overflow(a, b, &ab) || __builtin_mul_overflow(ab, c, &abc)) return false;
  *out = abc / divisor;
  return *out <= kMaxLevelBytes;
}

bool refuse(Layout* out, const char* why) {
  out->accepted = false;
  out->refusal = why;
  return false;
}

// The formats of the embedded mode (a whole file uploaded at once).
bool chooseEmbeddedFormat(const Header& h, const Options& options, Layout* out) {
  if (h.pixelFlags == kPIXEL_FOURCC) {
    if (h.hasFourCC("DXT1")) {
      out->kind = Kind::kCompressed;
      // Only a bit count of 24 selects the format without alpha; any other value, 0 included,
      // selects the one with it.
      out->internalFormat = h.rgbBitCount == 24 ? kCOMPRESSED_RGB_S3TC_DXT1 : kCOMPRESSED_RGBA_S3TC_DXT1;
      out->blockBytes = 8;
      return true;
    }
    if (h.hasFourCC("DXT3") || h.hasFourCC("DXT5")) {
      out->kind = Kind::kCompressed;
      out->internalFormat = h.hasFourCC("DXT3") ? kCOMPRESSED_RGBA_S3TC_DXT3 : kCOMPRESSED_RGBA_S3TC_DXT5;
      out->blockBytes = 16;
      return true;
    }
    if (h.fourCC[0] == kFOURCC_HALF_FLOAT) {
      if (!options.halfFloatPixel) return refuse(out, "half floats without GL_ARB_half_float_pixel");
      out->kind = Kind::kFloat;
      out->type = kHALF_FLOAT;
      out->internalFormat = options.textureFloat ? kRGBA16F : kRGBA;
      out->format = kRGBA;
      out->texelBytes = 8;
      return true;
    }
    if (h.fourCC[0] == kFOURCC_FLOAT) {
      out->kind = Kind::kFloat;
      out->type = kFLOAT;
      out->internalFormat = options.textureFloat ? kRGBA32F : kRGBA;
      out->format = kRGBA;
      out->texelBytes = 16;
      return true;
    }
    return refuse(out, "FourCC format not supported");
  }
  uint32_t bytes = 0;
  switch (h.rgbBitCount) {
    case 8: bytes = 1; break;
    case 16: bytes = 2; break;
    case 32: bytes = 4; break;
    default: return refuse(out, "RGB bit count not 8, 16 or 32");
  }
  const sDDSPixelToGLType* row = findPixelLayout(h.alphaMask, h.redMask, h.greenMask, h.blueMask);
  if (row == nullptr) return refuse(out, "pixel masks match no layout");
  // GL reads texels of the layout's size: a bit count that says otherwise would have it read
  // past the level.
  if (texelBytes(row->format, row->type) != bytes) return refuse(out, "bit count disagrees with the pixel layout");
  out->kind = Kind::kUncompressed;
  out->internalFormat = row->internalFormat;
  out->format = row->format;
  out->type = row->type;
  out->texelBytes = bytes;
  return true;
}

// The formats of the separate mode (storage made first, the levels fed later).
bool chooseSeparateFormat(const Header& h, Layout* out) {
  if (h.pixelFlags == kPIXEL_FOURCC && h.fourCC[0] != kFOURCC_HALF_FLOAT && h.fourCC[0] != kFOURCC_FLOAT) {
    out->kind = Kind::kCompressed;
    if (h.hasFourCC("DXT1")) {
      out->internalFormat = h.rgbBitCount == 24 ? kCOMPRESSED_RGB_S3TC_DXT1 : kCOMPRESSED_RGBA_S3TC_DXT1;
      out->blockBytes = 8;
    } else if (h.hasFourCC("DXT3") || h.hasFourCC("DXT5")) {
      out->internalFormat = h.hasFourCC("DXT3") ? kCOMPRESSED_RGBA_S3TC_DXT3 : kCOMPRESSED_RGBA_S3TC_DXT5;
      out->blockBytes = 16;
    } else {
      return refuse(out, "FourCC format not supported");
    }
    out->format = out->internalFormat;
    out->sizeUnit = out->blockBytes;
    return true;
  }
  // 0 is let through for the float formats below, whose texel size comes from the FourCC and not
  // from the bit count.
  if (h.rgbBitCount != 0 && h.rgbBitCount != 8 && h.rgbBitCount != 16 && h.rgbBitCount != 32) {
    return refuse(out, "RGB bit count not 0, 8, 16 or 32");
  }
  const uint32_t bytes = h.rgbBitCount / 8;
  if (const sDDSPixelToGLType* row = findPixelLayout(h.alphaMask, h.redMask, h.greenMask, h.blueMask)) {
    // A texel size of 0 would divide the uploads by zero; one the layout disagrees with would
    // have GL read past the bytes offered.
    if (bytes == 0) return refuse(out, "texel size 0");
    if (texelBytes(row->format, row->type) != bytes) return refuse(out, "bit count disagrees with the pixel layout");
    out->kind = Kind::kUncompressed;
    out->internalFormat = row->internalFormat;
    out->format = row->format;
    out->type = row->type;
    out->texelBytes = bytes;
    // The bytes of 16 texels, so that one field serves both kinds: 4-byte texels give 64, which
    // laySeparate divides by 16 again.
    out->sizeUnit = bytes * 16;
    return true;
  }
  // Reached only when the masks match no row, so a header with known masks is laid out by them
  // even if it carries a float code.
  if (h.fourCC[0] == kFOURCC_HALF_FLOAT || h.fourCC[0] == kFOURCC_FLOAT) {
    const bool half = h.fourCC[0] == kFOURCC_HALF_FLOAT;
    out->kind = Kind::kFloat;
    out->internalFormat = half ? kRGBA16F : kRGBA32F;
    out->format = kRGBA;
    out->type = half ? kHALF_FLOAT : kFLOAT;
    out->texelBytes = half ? 8 : 16;
    out->sizeUnit = half ? 128 : 256;
    return true;
  }
  return refuse(out, "pixel masks match no layout");
}

// Embedded: level i of a face is max(w >> i, 1) by h >> i. False when a level is too large.
bool layEmbedded(Layout* out) {
  // Float images share the compressed rules about small levels, though their sizes are counted in
  // texels.
  const bool compressedRules = out->kind != Kind::kUncompressed;
  const bool cube = out->cubemap;
  uint64_t at = kHeaderSize;
  uint32_t uploaded = 0;
  uint32_t reported = out->levelCount;
  uint32_t perFace = 0;
  for (uint32_t face = 0; face < out->faces; ++face) {
    uint32_t faceUploaded = 0;
    uint32_t i = 0;
    for (; i < out->levelCount; ++i) {
      // The shift stays below 32 because parse limits levelCount by the longest side. Only the
      // width is held at 1: an 8 by 2 image with 4 levels has heights 2, 1, 0, 0.
      const uint32_t w = out->width >> i != 0 ? out->width >> i : 1;
      const uint32_t h = out->height >> i;
      const bool large = h != 0 && w >= 4 && h >= 4;
      // A two-dimensional compressed or float image ends at its first level too small.
      if (compressedRules && !cube && !large) break;
      Level& level = out->levels[face][i];
      level.width = w;
      level.offset = at;
      switch (out->kind) {
        case Kind::kCompressed:
          level.height = h;
          // A height of 0 is sized as 1, so a 1 by 0 cube level still occupies one block in the
          // file.
          if (!levelBytes(blocks(w), blocks(h != 0 ? h : 1), out->blockBytes, 1, &level.size)) return false;
          level.upload = large;
          at += roundUp4(level.size);
          break;
        case Kind::kFloat:
          level.height = h;
          if (!levelBytes(w, h != 0 ? h : 1, out->texelBytes, 1, &level.size)) return false;
          level.upload = large;
          at += level.size;
          break;
        case Kind::kUncompressed:
          level.height = h != 0 ? h : 1;
          if (!levelBytes(w, level.height, out->texelBytes, 1, &level.size)) return false;
          level.upload = true;
          // A 3 by 3 level of 2-byte texels holds 18 bytes, yet the next level starts 20 bytes on;
          // size stays 18.
          at += roundUp4(level.size);
          break;
      }
      // reported only ever falls, so it ends as the lowest skipped index. A 16 by 16 DXT1 cube
      // with 5 levels skips 2 by 2 and 1 by 1, which gives 3 uploaded and 3 reported.
      if (level.upload) {
        ++faceUploaded;
      } else if (i < reported) {
        reported = i;
      }
    }
    // After a break, i is the number of levels laid out and not the header's count: the same image
    // without cube faces stops at 3.
    perFace = i;
    uploaded = faceUploaded;
  }
  out->levelsPerFace = perFace;
  out->uploadedPerFace = uploaded;
  switch (out->kind) {
    case Kind::kCompressed: out->reportedCount = cube ? reported : uploaded; break;
    case Kind::kFloat: out->reportedCount = 0; break;
    case Kind::kUncompressed: out->reportedCount = out->levelCount; break;
  }
  out->maxLevel = static_cast<int32_t>(uploaded) - 1;
  // A two-dimensional DXT or float image with a first side under 4 has no level at all; the guard
  // keeps the index from wrapping below 0, and end stays at 128.
  const Level& last = out->levels[out->faces - 1][perFace != 0 ? perFace - 1 : 0];
  // Taken from the last level and not from at, which may include padding: a lone 18-byte level
  // ends at 146, not 148.
  out->end = perFace != 0 ? last.offset + last.size : kHeaderSize;
  return true;
}

// Separate: each level halves the one before, never below 1; no padding. False when a level
// is too large.
bool laySeparate(Layout* out) {
  uint64_t at = kHeaderSize;
  uint32_t created = 0;
  for (uint32_t face = 0; face < out->faces; ++face) {
    uint32_t w = out->width;
    uint32_t h = out->height;
    uint32_t faceCreated = 0;
    bool ended = false;
    for (uint32_t i = 0; i < out->levelCount; ++i) {
      if (i != 0) {
        w = w / 2 != 0 ? w / 2 : 1;
        h = h / 2 != 0 ? h / 2 : 1;
      }
      Level& level = out->levels[face][i];
      level.width = w;
      level.height = h;
      level.offset = at;
      if (out->kind == Kind::kCompressed) {
        if (!levelBytes(out->sizeUnit, blocks(w), blocks(h), 1, &level.size)) return false;
        level.upload = w > 3 && h > 3;
        // The storage ends at the first level too small; the smaller ones are stepped over.
        if (!level.upload) ended = true;
        if (!ended) ++faceCreated;
      } else {
        // The unit is the bytes of 16 texels.
        if (!levelBytes(out->sizeUnit, w, h, 16, &level.size)) return false;
        level.upload = true;
        ++faceCreated;
      }
      at += level.size;
    }
    created = faceCreated;
  }
  // Counts the stepped-over levels too. A 16 by 16 DXT5 image with 5 levels has sizes 256, 64, 16,
  // 16, 16, so end is 496, while created is 3 and maxLevel 2.
  out->levelsPerFace = out->levelCount;
  out->uploadedPerFace = created;
  out->reportedCount = out->levelCount;
  out->maxLevel = static_cast<int32_t>(created) - 1;
  out->end = at;
  return true;
}

}  // namespace

bool Header::hasFourCC(const char* code) const { return std::memcmp(fourCC, code, 4) == 0; }

bool hasMagic(const void* bytes, size_t size) {
  return bytes != nullptr && size >= 4 && std::memcmp(bytes, "DDS ", 4) == 0;
}

// out is written only after both checks pass; word and the copy below rely on the 128 bytes being
// there.
bool readHeader(const void* bytes, size_t size, Header* out) {
  if (size < kHeaderSize || !hasMagic(bytes, size)) return false;
  const auto* p = static_cast<const unsigned char*>(bytes);
  out->flags = word(p, kOffsetFlags);
  out->height = word(p, kOffsetHeight);
  out->width = word(p, kOffsetWidth);
  out->mipMapCount = word(p, kOffsetMipMapCount);
  out->pixelFlags = word(p, kOffsetPixelFlags);
  std::memcpy(out->fourCC, p + kOffsetFourCC, 4);
  out->rgbBitCount = word(p, kOffsetRGBBitCount);
  out->redMask = word(p, kOffsetRedMask);
  out->greenMask = word(p, kOffsetGreenMask);
  out->blueMask = word(p, kOffsetBlueMask);
  out->alphaMask = word(p, kOffsetAlphaMask);
  out->caps2 = word(p, kOffsetCaps2);
  return true;
}

// The Layout is cleared first, so nothing of an earlier image survives. A refusal may leave the
// fields filled in so far; only accepted tells whether they form a whole.
bool parse(const void* bytes, size_t size, Mode mode, const Options& options, Layout* out) {
  *out = Layout{};
  out->mode = mode;
  if (!hasMagic(bytes, size)) return refuse(out, "no DDS magic");
  Header h;
  if (!readHeader(bytes, size, &h)) return refuse(out, "header shorter than 128 bytes");
  out->cubemap = h.isCubemap();
  out->faces = out->cubemap ? kMaxFaces : 1;
  out->width = h.width;
  out->height = h.height;
  if (h.width == 0 || h.height == 0) return refuse(out, "a side of 0");
  // A count of 0 means one level unless the flag declares it valid, in which case the image is
  // refused below. A nonzero count is taken with or without the flag.
  out->levelCount = h.mipMapCount == 0 && (h.flags & kFLAG_MIPMAPCOUNT) == 0 ? 1 : h.mipMapCount;
  if (out->levelCount == 0) return refuse(out, "no level");
  const uint32_t longest = h.width > h.height ? h.width : h.height;
  // A 256 by 64 image may have 9 levels. This also holds levelCount to 32, which keeps the indexes
  // into levels and the shifts by level in range, so it must come before the layout.
  if (out->levelCount > floorLog2(longest) + 1) return refuse(out, "more levels than the sides halve to");
  if (mode == Mode::kEmbedded) {
    if (!chooseEmbeddedFormat(h, options, out)) return false;
    if (!layEmbedded(out)) return refuse(out, "a level larger than GL takes");
    // Every level the upload reads or steps over lies inside the bytes given.
    for (uint32_t face = 0; face < out->faces; ++face) {
      for (uint32_t i = 0; i < out->levelsPerFace; ++i) {
        const Level& level = out->levels[face][i];
        // The sum cannot wrap: each size is below 2^31 and there are at most 192 levels. Padding
        // after the last level is not asked for.
        if (level.offset + level.size > size) return refuse(out, "a level passes the end of the file");
      }
    }
  } else {
    if (!chooseSeparateFormat(h, out)) return false;
    if (!laySeparate(out)) return refuse(out, "a level larger than GL takes");
  }
  out->accepted = true;
  return true;
}

}  // namespace zirn::dds
