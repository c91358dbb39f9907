// zirn::dds: the one reader of DDS image headers. It decodes the 128-byte header field by field
// and lays out every face level of the image: which GL formats it takes, where each level's
// bytes lie and how many there are, and which levels are uploaded. It makes no GL call; the GL
// utility (engine/scene/GL/zirn_opengl_util_tex) uploads from its table, and a texture image
// fed piecewise (engine/database) checks a separate image's header against it.
//
// Two modes, one per consumer, which lay out the same file differently:
//   kEmbedded  a whole file in memory, uploaded at once: level i is max(w >> i, 1) wide and
//              h >> i high (0 allowed where the rules say so); uncompressed levels start on
//              4-byte boundaries.
//   kSeparate  a file fed in pieces after an object stream: each level halves the previous one
//              and is never below 1 (max(1, w / 2)); levels follow one another unpadded.
// They agree only for square power-of-two images of 4-byte texels or of DXT blocks.
//
// The bytes are outside input: a header shorter than 128 bytes, a side of 0, a level count
// above floor(log2(max(w, h))) + 1, a texel size the bit count and the pixel layout disagree
// on, a texel or block size of 0, or (embedded) a level that passes the end of the bytes given
// refuse the image, and so does a level larger than kMaxLevelBytes (GL takes a level's size as
// a GLsizei): sides of 2^31 would otherwise make level sizes that wrap round, even in 64 bits,
// to a few bytes or none. Sizes are computed in 64 bits, each product checked.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zirn::dds {

constexpr uint32_t kHeaderSize = 128;
constexpr uint32_t kMaxLevels = 32;  // floor(log2(2^32 - 1)) + 1
constexpr uint32_t kMaxFaces = 6;
constexpr uint64_t kMaxLevelBytes = 0x7FFFFFFF;  // the largest GLsizei

// Header words read (little-endian, byte offsets from the start of the file).
constexpr uint32_t kOffsetFlags = 8;
constexpr uint32_t kOffsetHeight = 12;
constexpr uint32_t kOffsetWidth = 16;
constexpr uint32_t kOffsetMipMapCount = 28;
constexpr uint32_t kOffsetPixelFlags = 80;
constexpr uint32_t kOffsetFourCC = 84;
constexpr uint32_t kOffsetRGBBitCount = 88;
constexpr uint32_t kOffsetRedMask = 92;
constexpr uint32_t kOffsetGreenMask = 96;
constexpr uint32_t kOffsetBlueMask = 100;
constexpr uint32_t kOffsetAlphaMask = 104;
constexpr uint32_t kOffsetCaps2 = 112;

constexpr uint32_t kFLAG_MIPMAPCOUNT = 0x20000;  // the mip-map count is valid
constexpr uint32_t kPIXEL_FOURCC = 4;           // pixel-format flags of a FourCC format alone
constexpr uint32_t kCAPS2_CUBEMAP = 0x200;
constexpr uint8_t kFOURCC_HALF_FLOAT = 113;  // four 16-bit floats per texel
constexpr uint8_t kFOURCC_FLOAT = 116;       // four 32-bit floats per texel

// The GL values of the tables, written out so that the reader needs no GL header; the GL
// utility checks them against its headers.
namespace glenum {
constexpr uint32_t kALPHA = 0x1906;
constexpr uint32_t kRGB = 0x1907;
constexpr uint32_t kRGBA = 0x1908;
constexpr uint32_t kLUMINANCE = 0x1909;
constexpr uint32_t kLUMINANCE_ALPHA = 0x190A;
constexpr uint32_t kBGRA = 0x80E1;
constexpr uint32_t kLUMINANCE8 = 0x8040;
constexpr uint32_t kLUMINANCE8_ALPHA8 = 0x8045;
constexpr uint32_t kLUMINANCE16_ALPHA16 = 0x8048;
constexpr uint32_t kRGBA16F = 0x881A;
constexpr uint32_t kRGBA32F = 0x8814;
constexpr uint32_t kUNSIGNED_BYTE = 0x1401;
constexpr uint32_t kUNSIGNED_SHORT = 0x1403;
constexpr uint32_t kFLOAT = 0x1406;
constexpr uint32_t kHALF_FLOAT = 0x140B;
constexpr uint32_t kUNSIGNED_BYTE_3_3_2 = 0x8032;
constexpr uint32_t kUNSIGNED_SHORT_4_4_4_4_REV = 0x8365;
constexpr uint32_t kUNSIGNED_SHORT_5_6_5 = 0x8363;
constexpr uint32_t kUNSIGNED_SHORT_1_5_5_5_REV = 0x8366;
constexpr uint32_t kUNSIGNED_INT_8_8_8_8_REV = 0x8367;
constexpr uint32_t kUNSIGNED_INT_2_10_10_10_REV = 0x8368;
constexpr uint32_t kCOMPRESSED_RGB_S3TC_DXT1 = 0x83F0;
constexpr uint32_t kCOMPRESSED_RGBA_S3TC_DXT1 = 0x83F1;
constexpr uint32_t kCOMPRESSED_RGBA_S3TC_DXT3 = 0x83F2;
constexpr uint32_t kCOMPRESSED_RGBA_S3TC_DXT5 = 0x83F3;
constexpr uint32_t kTEXTURE_CUBE_MAP_POSITIVE_X = 0x8515;
}  // namespace glenum

// The six cube-map face targets in the order the faces follow each other in a file:
// GL_TEXTURE_CUBE_MAP_POSITIVE_X, NEGATIVE_X, POSITIVE_Y, NEGATIVE_Y, POSITIVE_Z, NEGATIVE_Z.
extern const uint32_t g_texCubeMapFaceID[kMaxFaces];

// One uncompressed layout: matched on all four masks, it gives the GL internal format, pixel
// format and type of the upload.
struct sDDSPixelToGLType {
  uint32_t alphaMask;
  uint32_t redMask;
  uint32_t greenMask;
  uint32_t blueMask;
  uint32_t internalFormat;
  uint32_t format;
  uint32_t type;
};
// Thirteen layouts; a fourteenth row with every mask set ends the table and matches nothing.
extern const sDDSPixelToGLType smpsDDSPixelToGLTypeTable[14];
// The row matching the masks, or null.
const sDDSPixelToGLType* findPixelLayout(uint32_t alpha, uint32_t red, uint32_t green, uint32_t blue);
// Bytes of one texel of a layout's GL format and type (0 for none known).
uint32_t texelBytes(uint32_t format, uint32_t type);

enum class Mode : uint8_t { kEmbedded, kSeparate };
enum class Kind : uint8_t { kCompressed, kUncompressed, kFloat };

// The header words the layouts depend on.
struct Header {
  uint32_t flags = 0;
  uint32_t height = 0;
  uint32_t width = 0;
  uint32_t mipMapCount = 0;
  uint32_t pixelFlags = 0;
  uint8_t fourCC[4] = {};
  uint32_t rgbBitCount = 0;
  uint32_t redMask = 0;
  uint32_t greenMask = 0;
  uint32_t blueMask = 0;
  uint32_t alphaMask = 0;
  uint32_t caps2 = 0;

  bool isCubemap() const { return (caps2 & kCAPS2_CUBEMAP) != 0; }
  bool hasFourCC(const char* code) const;
};

// Whether bytes begin with the magic "DDS " (size at least 4).
bool hasMagic(const void* bytes, size_t size);
// Reads the header words; false when fewer than 128 bytes or no magic.
bool readHeader(const void* bytes, size_t size, Header* out);

// One level of one face.
struct Level {
  uint32_t width = 0;   // as uploaded (embedded uncompressed: the height at least 1)
  uint32_t height = 0;  // may be 0 in the embedded mode, where the rules keep it so
  uint64_t offset = 0;  // from the start of the file
  uint64_t size = 0;    // bytes of the level in the file
  bool upload = false;  // false: present in the file, stepped over
};

// The options that decide the float formats of the embedded mode (the GL layer's
// GL_ARB_half_float_pixel and GL_ARB_texture_float).
struct Options {
  bool halfFloatPixel = true;
  bool textureFloat = true;
};

struct Layout {
  bool accepted = false;
  const char* refusal = "";  // why not, for diagnostics and tests

  Mode mode = Mode::kEmbedded;
  Kind kind = Kind::kUncompressed;
  bool cubemap = false;
  uint32_t width = 0;       // level 0
  uint32_t height = 0;
  uint32_t levelCount = 0;  // the header's: the mip-map count, 1 when it is 0 and not flagged valid
  uint32_t faces = 1;       // 6 for a cube map

  uint32_t internalFormat = 0;  // for compressed data the compressed format
  uint32_t format = 0;          // GL pixel format (uncompressed, float)
  uint32_t type = 0;            // GL pixel type (uncompressed, float)
  uint32_t blockBytes = 0;      // compressed: bytes of a 4 by 4 block (8 or 16)
  uint32_t texelBytes = 0;      // uncompressed, float: bytes of a texel
  // Separate mode: the bytes of a 4 by 4 block, or 16 times the bytes of a texel.
  uint32_t sizeUnit = 0;

  // Levels of each face, levelsPerFace of them.
  uint32_t levelsPerFace = 0;
  Level levels[kMaxFaces][kMaxLevels];
  // Levels uploaded on each face (the same on every face).
  uint32_t uploadedPerFace = 0;
  // The level count the embedded upload reports to its caller (compressed: the levels
  // uploaded; a cube map: the index of the first level skipped; uncompressed: the header's;
  // float: 0).
  uint32_t reportedCount = 0;
  // GL_TEXTURE_MAX_LEVEL after the upload: the last level uploaded (separate: created).
  int32_t maxLevel = -1;
  // The byte just past the last level of the last face.
  uint64_t end = kHeaderSize;

  const Level& level(uint32_t face, uint32_t i) const { return levels[face][i]; }
};

// Lays out the image in bytes. Embedded: size is all the bytes there are, and no visited
// level may pass it. Separate: bytes hold at least the header; the levels follow later, and
// the caller compares `end` with what the image will bring.
bool parse(const void* bytes, size_t size, Mode mode, const Options& options, Layout* out);

}  // namespace zirn::dds
