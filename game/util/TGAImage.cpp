/*
 * Loads a TGA image from a file or from memory into separately allocated blocks for the ID, the
 * colour map and the pixels, and writes it out again. Both initialize overloads end in decode,
 * which first empties the object, checks the announced sizes against the bytes given and only then
 * takes over the header and copies the blocks. Pixel bytes are kept exactly as stored, with no
 * unpacking or conversion by image type. The header is read and written byte by byte, so struct
 * padding and the machine's byte order don't matter.
 */
#include "game/util/TGAImage.h"

#include <cstring>
#include <vector>

#include "game/util/FileUtil.h"

namespace {

// The low byte comes first: 0x20, 0x03 reads as 0x0320, which is 800.
uint16_t readU16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
void putU16(unsigned char* p, uint16_t v) {
  p[0] = static_cast<unsigned char>(v);
  p[1] = static_cast<unsigned char>(v >> 8);
}

// Bytes of the colour map and of the pixels the header announces, in 64 bits.
uint64_t colorMapBytes(const cTGAImage::TGA_HEADER& h) {
  // Without a colour map the length and entry size are ignored, whatever they hold. With one, 256
  // entries of 24 bits take 768 bytes.
  if (h.ubColorMapType == 0) return 0;
  return static_cast<uint64_t>(h.usColorMapLength) * h.ubColorMapEntrySize / 8;
}
uint64_t pixelBits(const cTGAImage::TGA_HEADER& h) {
  // Widening the first factor makes the whole product 64-bit; the largest header values would
  // overflow 32 bits. An image of 640 by 480 at 32 bits gives 9830400 bits, or 1228800 bytes.
  return static_cast<uint64_t>(h.usWidth) * h.usHeight * h.ubPixelDepth;
}

}  // namespace

cTGAImage::cTGAImage()
    : pImageData(nullptr), ulImageDataBytes(0), pImageID(nullptr), pColorMapData(nullptr), ulColorMapDataBytes(0),
      header{} {}

cTGAImage::~cTGAImage() { destroy(); }

// Resetting the pointers and sizes makes repeated calls harmless, as decode and the destructor
// both call this.
void cTGAImage::destroy() {
  delete[] pImageData;
  delete[] pImageID;
  delete[] pColorMapData;
  pImageData = nullptr;
  pImageID = nullptr;
  pColorMapData = nullptr;
  ulImageDataBytes = 0;
  ulColorMapDataBytes = 0;
}

bool cTGAImage::initialize(const char* path) {
  FILE* file = cFileUtil::fopen(path, "rb");
  if (file == nullptr) return false;
  std::vector<unsigned char> bytes;
  unsigned char block[65536];
  // Reads blocks until fread returns nothing, so the file's length needn't be known beforehand. An
  // empty file reaches decode with a count of 0 and is refused there.
  size_t got = 0;
  while ((got = std::fread(block, 1, sizeof(block), file)) > 0) bytes.insert(bytes.end(), block, block + got);
  std::fclose(file);
  return decode(bytes.data(), bytes.size());
}

// The result of decode is dropped here; after a failure the object has a zeroed header and no
// blocks.
void cTGAImage::initialize(const unsigned char* bytes, unsigned long count) { decode(bytes, count); }

bool cTGAImage::decode(const unsigned char* bytes, uint64_t count) {
  destroy();
  header = TGA_HEADER{};
  if (bytes == nullptr || count < kHeaderSize) return false;
  TGA_HEADER h{};
  h.ubIDLength = bytes[0];
  h.ubColorMapType = bytes[1];
  h.ubImageType = bytes[2];
  h.ssColorMapFirstEntry = static_cast<int16_t>(readU16(bytes + 3));
  h.usColorMapLength = readU16(bytes + 5);
  h.ubColorMapEntrySize = bytes[7];
  h.ssXOrigin = static_cast<int16_t>(readU16(bytes + 8));
  h.ssYOrigin = static_cast<int16_t>(readU16(bytes + 10));
  h.usWidth = readU16(bytes + 12);
  h.usHeight = readU16(bytes + 14);
  h.ubPixelDepth = bytes[16];
  h.ubImageDescriptor = bytes[17];

  const uint64_t idBytes = h.ubIDLength;
  const uint64_t mapBytes = colorMapBytes(h);
  const uint64_t bits = pixelBits(h);
  const uint64_t imageBytes = bits >= 8 ? bits / 8 : 0;
  // ulImageDataBytes has 32 bits, so a larger image is refused instead of having its size cut.
  if (imageBytes > UINT32_MAX) return false;
  // The sum can't overflow 64 bits, since the image part is already limited and the others come
  // from small fields. Surplus bytes after the pixels are accepted but not kept, so write doesn't
  // reproduce them.
  if (kHeaderSize + idBytes + mapBytes + imageBytes > count) return false;

  // The header is taken over only after the checks, so it never announces blocks that were
  // refused.
  header = h;
  const unsigned char* p = bytes + kHeaderSize;
  if (idBytes != 0) {
    pImageID = new unsigned char[idBytes];
    std::memcpy(pImageID, p, idBytes);
    p += idBytes;
  }
  if (mapBytes != 0) {
    pColorMapData = new unsigned char[mapBytes];
    std::memcpy(pColorMapData, p, mapBytes);
    ulColorMapDataBytes = static_cast<uint32_t>(mapBytes);
    p += mapBytes;
  }
  if (imageBytes != 0) {
    pImageData = new unsigned char[imageBytes];
    std::memcpy(pImageData, p, imageBytes);
    ulImageDataBytes = static_cast<uint32_t>(imageBytes);
  }
  return true;
}

// Writes in the order decode reads: header, ID, colour map, pixels. An empty object gives a header
// of zeros and still returns true. The stream stays open for the caller.
bool cTGAImage::write(FILE* file) const {
  if (file == nullptr) return false;
  unsigned char h[kHeaderSize];
  h[0] = header.ubIDLength;
  h[1] = header.ubColorMapType;
  h[2] = header.ubImageType;
  putU16(h + 3, static_cast<uint16_t>(header.ssColorMapFirstEntry));
  putU16(h + 5, header.usColorMapLength);
  h[7] = header.ubColorMapEntrySize;
  putU16(h + 8, static_cast<uint16_t>(header.ssXOrigin));
  putU16(h + 10, static_cast<uint16_t>(header.ssYOrigin));
  putU16(h + 12, header.usWidth);
  putU16(h + 14, header.usHeight);
  h[16] = header.ubPixelDepth;
  h[17] = header.ubImageDescriptor;
  // From here on ok carries the first short write forward, and the && keeps later blocks from
  // being written after it.
  bool ok = std::fwrite(h, 1, sizeof(h), file) == sizeof(h);
  if (header.ubIDLength != 0 && pImageID != nullptr) {
    ok = ok && std::fwrite(pImageID, 1, header.ubIDLength, file) == header.ubIDLength;
  }
  if (header.ubColorMapType != 0 && ulColorMapDataBytes != 0) {
    ok = ok && std::fwrite(pColorMapData, 1, ulColorMapDataBytes, file) == ulColorMapDataBytes;
  }
  if (ulImageDataBytes != 0) ok = ok && std::fwrite(pImageData, 1, ulImageDataBytes, file) == ulImageDataBytes;
  return ok;
}
