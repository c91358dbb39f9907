// cDDSFile: a DirectDraw Surface file, its header and optionally its pixels, in memory or on
// disk. The renderer builds its uniform-colour tone textures from tiny DXT1 images made in
// memory; the offline scene renderer stitches tile images into one large file on disk
// (copy), and turns a 32-bit one into a BMP in place (toBmp).
//
// File layout: "DDS ", the 124-byte header, the image data from byte 128. The header is read
// and written field by field (32-bit little-endian words); sizes are reckoned in 64 bits, and
// every read of outside bytes is checked against the file before anything is allocated.
// Failures are reported by false (or a 0 size) only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class cDDSFile {
public:
  // The header's words in file order (offsets within the header).
  struct sSurfaceFormatHeader {
    uint32_t ulSize = 0;               // 0: 124
    uint32_t ulFlags = 0;              // 4: 1 caps, 2 height, 4 width, 8 pitch, 0x1000 pixel format
    uint32_t ulHeight = 0;             // 8
    uint32_t ulWidth = 0;              // 12
    uint32_t ulPitchOrLinearSize = 0;  // 16
    uint32_t ulDepth = 0;              // 20
    uint32_t ulMipMapCount = 0;        // 24
    uint32_t aulReserved1[11] = {};    // 28
    uint32_t ulPixelFormatSize = 0;    // 72: 32
    uint32_t ulPixelFormatFlags = 0;   // 76: 4 four-character code, 0x40 RGB, 1 alpha pixels
    uint32_t ulFourCC = 0;             // 80
    uint32_t ulRGBBitCount = 0;        // 84
    uint32_t ulRBitMask = 0;           // 88
    uint32_t ulGBitMask = 0;           // 92
    uint32_t ulBBitMask = 0;           // 96
    uint32_t ulABitMask = 0;           // 100
    uint32_t ulCaps = 0;               // 104: 0x1000 texture
    uint32_t ulCaps2 = 0;              // 108
    uint32_t ulCaps3 = 0;              // 112
    uint32_t ulCaps4 = 0;              // 116
    uint32_t ulReserved2 = 0;          // 120

    static constexpr uint32_t kBytes = 124;
    // From / to the 124 bytes of a file.
    static sSurfaceFormatHeader decode(const uint8_t* bytes);
    void encode(uint8_t* bytes) const;
  };

  static constexpr uint32_t kFLAG_CAPS = 0x1;
  static constexpr uint32_t kFLAG_HEIGHT = 0x2;
  static constexpr uint32_t kFLAG_WIDTH = 0x4;
  static constexpr uint32_t kFLAG_PITCH = 0x8;
  static constexpr uint32_t kFLAG_PIXELFORMAT = 0x1000;
  static constexpr uint32_t kPF_FOURCC = 0x4;
  static constexpr uint32_t kPF_RGB = 0x40;
  static constexpr uint64_t kDataOffset = 128;
  // The largest image createEmptyImage makes.
  static constexpr uint64_t kMaxImageBytes = 1ull << 30;
  // The largest zero piece save writes at once.
  static constexpr uint64_t kZeroPiece = 16u * 1024u * 1024u;

  cDDSFile() = default;
  ~cDDSFile() { destroy(); }
  cDDSFile(const cDDSFile&) = delete;
  cDDSFile& operator=(const cDDSFile&) = delete;

  // Forgets header and image and remembers the path.
  void initialize(const char* path);
  void destroy();
  // Forgets header and image and keeps a copy of the header.
  void setHeader(const sSurfaceFormatHeader& header);
  const sSurfaceFormatHeader* getHeader() const { return pHeader.get(); }
  const std::string& getPath() const { return strPath; }
  const uint8_t* getImage() const { return pImage.get(); }
  uint8_t* getImage() { return pImage.get(); }
  uint64_t getImageByteCount() const { return ulImageBytes; }

  // A DXTn header (n 1 to 5 has a linear size of width x height) and a 32-bit ARGB one.
  static void createHeaderDXT(sSurfaceFormatHeader* header, uint32_t width, uint32_t height, uint32_t n);
  static void createHeaderARGB(sSurfaceFormatHeader* header, uint32_t width, uint32_t height);
  // Pitch x height with the pitch flag; else the linear size when not 0; else width x height
  // x bits per pixel / 8.
  static uint64_t getImageBytes(const sSurfaceFormatHeader& header);

  // The header of the file at the path; false when it cannot be opened, lacks the magic or
  // ends within the header.
  bool loadHeader();
  // A zeroed image of the header's size (the header loaded first when there is none); false
  // without the flags 0x1006 or above 1 GiB.
  bool createEmptyImage();
  // The image from the file; refused before any allocation when the file is shorter than
  // 128 + the image bytes.
  bool loadImage();
  // 0 without a header, else 128 + the image bytes.
  uint64_t getFileSize() const;
  // The whole file to path (null: the object's own path), zeros for pixels not in memory.
  bool save(const char* path);
  // The whole file into destination, which holds getFileSize bytes.
  bool saveToMemory(uint8_t* destination) const;
  // A w x h rectangle of source's image (in memory) at (sx, sy) into this file at (dx, dy),
  // rows counted from the top: into this file's pixels when they are in memory, else into the
  // file at this object's path, row by row, leaving the bytes between the rows alone. Refused
  // when the rectangle leaves either image, the pixel sizes differ or are 0, or either image
  // holds fewer bytes than its rows need.
  bool copy(uint32_t dx, uint32_t dy, uint32_t w, uint32_t h, const cDDSFile& source, uint32_t sx, uint32_t sy);
  // Rewrites the first 54 bytes of the 32-bit RGB file at path as a BMP header whose pixels
  // are the DDS pixels at byte 128 (rows top first); false for any other file.
  static bool toBmp(const char* path);

private:
  std::string strPath;
  std::unique_ptr<sSurfaceFormatHeader> pHeader;
  uint64_t ulImageBytes = 0;
  std::unique_ptr<uint8_t[]> pImage;
};
