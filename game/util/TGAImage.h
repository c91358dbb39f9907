// cTGAImage: one image in the Truevision TGA file format, exactly as stored: the 18-byte header
// as separate fields, the identification field, the colour map and the pixel bytes, each in a
// buffer of its own. It reads from a file or from memory and writes the parts back to an open
// file; it does not interpret the image (no run-length decoding, no reordering): the pixel
// bytes are the width x height x depth / 8 bytes after the header, identification and map.
// Its users (the resource loader, the car texture composer, the screenshot overlay) work on
// those bytes themselves.
//
// Sizes are computed in 64 bits; an image whose pixel bytes exceed 2^32 - 1 is refused. Data
// shorter than the header announces fails the file variant (false) and leaves the memory
// variant's object empty; neither reads past its input.
#pragma once

#include <cstdint>
#include <cstdio>

class cTGAImage {
public:
  static constexpr uint32_t kHeaderSize = 18;

  // The file header, one field each, in file order.
  struct TGA_HEADER {
    uint8_t ubIDLength;
    uint8_t ubColorMapType;  // 0: no colour map
    uint8_t ubImageType;
    int16_t ssColorMapFirstEntry;
    uint16_t usColorMapLength;  // entries
    uint8_t ubColorMapEntrySize;  // bits
    int16_t ssXOrigin;
    int16_t ssYOrigin;
    uint16_t usWidth;
    uint16_t usHeight;
    uint8_t ubPixelDepth;  // bits
    uint8_t ubImageDescriptor;
  };

  cTGAImage();
  ~cTGAImage();
  cTGAImage(const cTGAImage&) = delete;
  cTGAImage& operator=(const cTGAImage&) = delete;

  // Opens the file with cFileUtil::fopen ("rb") and reads it: false when it cannot be opened
  // or is shorter than its header announces (the object then stays empty).
  bool initialize(const char* path);
  // Reads a whole file's bytes from memory, never past count; data shorter than the header
  // announces leaves the object empty.
  void initialize(const unsigned char* bytes, unsigned long count);
  // The header field by field, then the identification field, colour map and pixel bytes that
  // are present. False when a write fails.
  bool write(FILE* file) const;
  void destroy();

  const TGA_HEADER& getFileHeader() const { return header; }
  const unsigned char* getImageDataBuffer() const { return pImageData; }
  uint32_t getImageDataBufferBytes() const { return ulImageDataBytes; }
  const unsigned char* getImageIDBuffer() const { return pImageID; }
  const unsigned char* getColorMapDataBuffer() const { return pColorMapData; }
  uint32_t getColorMapDataBufferBytes() const { return ulColorMapDataBytes; }

private:
  bool decode(const unsigned char* bytes, uint64_t count);

  unsigned char* pImageData;
  uint32_t ulImageDataBytes;
  unsigned char* pImageID;
  unsigned char* pColorMapData;
  uint32_t ulColorMapDataBytes;
  TGA_HEADER header;
};
