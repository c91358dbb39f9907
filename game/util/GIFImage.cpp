// cGIFImage: the file records, the colour conversions and compress, which puts the palette
// (GIFImage_palette.cpp), the LZW runs and the packing (GIFImage_lzw.cpp) together.
#include "game/util/GIFImage.h"

#include <cstring>

namespace {

// Low byte first, the order GIF uses for its 16-bit fields: 640 (0x0280) is stored as 80 02.
// Writing single bytes keeps the result independent of the host's byte order and of the alignment
// of p.
void putU16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}

// bit is a mask, not a bit number, and the other bits keep their values: 0x77 with 0x80 switched
// on becomes 0xF7.
void setBit(uint8_t& packed, uint8_t bit, bool on) {
  packed = static_cast<uint8_t>(on ? packed | bit : packed & ~bit);
}

// The three-bit size field of a table of entries: floor(log2(entries)) - 1; 0 and 1 give 7.
uint8_t tableSizeField(uint32_t entries) {
  if (entries < 2) return 7;
  uint32_t log = 0;
  while (entries >> (log + 1) != 0) ++log;
  // The field n stands for 2^(n + 1) entries, so 256 gives log 8 and field 7, and 2 gives field 0.
  // A count between powers is rounded down: 200 gives log 7 and field 6, which is 128 entries.
  return static_cast<uint8_t>((log - 1) & 7);
}

// Truncates to a byte, so 84.9 gives 84. The range is limited before the cast because converting a
// float outside the integer's range is undefined.
uint8_t channel(float v) {
  // Written as a negated test so that NaN, which fails every comparison, also gives 0.
  if (!(v > 0.0f)) return 0;
  const uint32_t i = static_cast<uint32_t>(v > 255.0f ? 255.0f : v);
  return static_cast<uint8_t>(i > 255 ? 255 : i);
}

}  // namespace

// Packed fields --------------------------------------------------------------------------------

void cGIFImage::sGIFHeader::sLogicalScreenDescriptor::setEnableGCT(bool enable) { setBit(ubPackedFields, 0x80, enable); }

// Bits 4 to 6 hold the resolution minus one, so 8 bits are stored as 7 and set the mask 0x70.
void cGIFImage::sGIFHeader::sLogicalScreenDescriptor::setColorResolution(uint32_t bits) {
  ubPackedFields = static_cast<uint8_t>((ubPackedFields & ~0x70) | ((bits - 1) & 7) << 4);
}

void cGIFImage::sGIFHeader::sLogicalScreenDescriptor::setEnableSortGCT(bool enable) {
  setBit(ubPackedFields, 0x08, enable);
}

// Changes only the size field. createGCT, getBytes and write all derive the table's length from
// it, so it must be set before createGCT and left alone while that table exists.
void cGIFImage::sGIFHeader::sLogicalScreenDescriptor::setGCTSize(uint32_t entries) {
  ubPackedFields = static_cast<uint8_t>((ubPackedFields & ~0x07) | tableSizeField(entries));
}

uint32_t cGIFImage::sGIFHeader::sLogicalScreenDescriptor::getGCTSize() const {
  return 1u << ((ubPackedFields & 7) + 1);
}

void cGIFImage::sImage::sImageDescriptor::setEnableLCT(bool enable) { setBit(ubPackedFields, 0x80, enable); }

void cGIFImage::sImage::sImageDescriptor::setEnableInterlace(bool enable) { setBit(ubPackedFields, 0x40, enable); }

void cGIFImage::sImage::sImageDescriptor::setEnableSortLCT(bool enable) { setBit(ubPackedFields, 0x20, enable); }

// Sets the size field alone. A table in pLocalColorTable must hold 3 x getLCTSize() bytes, because
// getBytes and write use that length without knowing the real one.
void cGIFImage::sImage::sImageDescriptor::setLCTSize(uint32_t entries) {
  ubPackedFields = static_cast<uint8_t>((ubPackedFields & ~0x07) | tableSizeField(entries));
}

uint32_t cGIFImage::sImage::sImageDescriptor::getLCTSize() const { return 1u << ((ubPackedFields & 7) + 1); }

// Header ---------------------------------------------------------------------------------------

cGIFImage::sGIFHeader::sGIFHeader()
    : header{"GIF", {0x38, 0x39, 0x61}}, logicalScreenDescriptor{0, 0, 0x77, 0, 0}, pGlobalColorTable(nullptr) {}

cGIFImage::sGIFHeader::~sGIFHeader() { delete[] pGlobalColorTable; }

// The new table's contents are undefined, so the caller has to fill every entry, including those
// it does not use.
void cGIFImage::sGIFHeader::createGCT() {
  delete[] pGlobalColorTable;
  pGlobalColorTable = new uint8_t[3 * logicalScreenDescriptor.getGCTSize()];
}

// 6 bytes of signature and version plus 7 of screen descriptor, then the table: with 256 entries
// 13 + 768 = 781. The pointer decides whether the table counts, not the flag in the packed field,
// so the two have to agree.
uint32_t cGIFImage::sGIFHeader::getBytes() const {
  return 13 + (pGlobalColorTable != nullptr ? 3 * logicalScreenDescriptor.getGCTSize() : 0);
}

// The destination needs getBytes() bytes. Fields are stored one at a time because the structs hold
// a pointer and may contain padding, so their memory layout is not the file's.
void cGIFImage::sGIFHeader::write(uint8_t* d) const {
  std::memcpy(d, header.pSignature, 3);
  std::memcpy(d + 3, header.aVersion, 3);
  putU16(d + 6, logicalScreenDescriptor.usWidth);
  putU16(d + 8, logicalScreenDescriptor.usHeight);
  d[10] = logicalScreenDescriptor.ubPackedFields;
  d[11] = logicalScreenDescriptor.ubBackgroundColorIndex;
  d[12] = logicalScreenDescriptor.ubPixelAspectRatio;
  if (pGlobalColorTable != nullptr) std::memcpy(d + 13, pGlobalColorTable, 3 * logicalScreenDescriptor.getGCTSize());
}

// Image ----------------------------------------------------------------------------------------

cGIFImage::sImage::sImage()
    : imageDescriptor{0x2C, 0, 0, 0, 0, 0}, pLocalColorTable(nullptr), tableBasedImageData{0, {}, 0} {}

// The vector holds plain pointers, so each block and its byte array are freed here.
cGIFImage::sImage::~sImage() {
  delete[] pLocalColorTable;
  for (sTableBasedImageData::sImageData* block : tableBasedImageData.aSubBlocks) {
    delete[] block->pData;
    delete block;
  }
}

// length must not be 0: in the file a sub-block of length 0 is the terminator, and a reader would
// stop there.
void cGIFImage::sImage::addSubBlock(const uint8_t* bytes, uint8_t length) {
  auto* block = new sTableBasedImageData::sImageData{length, new uint8_t[length]};
  std::memcpy(block->pData, bytes, length);
  tableBasedImageData.aSubBlocks.push_back(block);
}

uint32_t cGIFImage::sImage::getBytes() const {
  uint32_t bytes = 11;
  if (pLocalColorTable != nullptr) bytes += 3 * imageDescriptor.getLCTSize();
  for (const auto* block : tableBasedImageData.aSubBlocks) bytes += 1u + block->ubLength;
  return bytes + 1;
}

// Must produce exactly getBytes() bytes, in the order a decoder reads them. The local table is
// written when its pointer is set, whatever the packed field says.
void cGIFImage::sImage::write(uint8_t* d) const {
  d[0] = imageDescriptor.ubSeparator;
  putU16(d + 1, imageDescriptor.usLeft);
  putU16(d + 3, imageDescriptor.usTop);
  putU16(d + 5, imageDescriptor.usWidth);
  putU16(d + 7, imageDescriptor.usHeight);
  d[9] = imageDescriptor.ubPackedFields;
  d += 10;
  if (pLocalColorTable != nullptr) {
    const uint32_t bytes = 3 * imageDescriptor.getLCTSize();
    std::memcpy(d, pLocalColorTable, bytes);
    d += bytes;
  }
  *d++ = tableBasedImageData.ubLZWMinimumCodeSize;
  for (const auto* block : tableBasedImageData.aSubBlocks) {
    *d++ = block->ubLength;
    std::memcpy(d, block->pData, block->ubLength);
    d += block->ubLength;
  }
  *d = tableBasedImageData.ubBlockTerminator;
}

// Image object ---------------------------------------------------------------------------------

cGIFImage::cGIFImage() : pPixelBuffer(nullptr), ulWidth(0), ulHeight(0), pOutput(nullptr), ulOutputBytes(0) {}

cGIFImage::~cGIFImage() { destroy(); }

// The sizes are kept, so they may be non-zero while there is no pixel buffer. compress therefore
// derives its pixel count from the pointer as well as the sizes.
void cGIFImage::destroy() {
  delete[] pPixelBuffer;
  delete[] pOutput;
  pPixelBuffer = nullptr;
  pOutput = nullptr;
  ulOutputBytes = 0;
}

unsigned char* cGIFImage::initialize(uint32_t width, uint32_t height) {
  destroy();
  // Cleared before the size check, since destroy keeps the old sizes and a refused call must not
  // leave them behind.
  ulWidth = 0;
  ulHeight = 0;
  if (width > kMaxSize || height > kMaxSize) return nullptr;
  ulWidth = width;
  ulHeight = height;
  // The product is computed in size_t because the largest picture needs 65535 x 65535 x 3 bytes,
  // which does not fit in 32 bits.
  pPixelBuffer = new unsigned char[static_cast<size_t>(width) * height * 3];
  return pPixelBuffer;
}

// Each run starts with a clear code, so the decoder empties its dictionary where the compressor
// empties its own. For count 0 only the end code is written: 257 in 9 bits gives the two bytes 01
// 01.
void cGIFImage::compressIndexMap(const uint8_t* indices, size_t count, std::vector<uint8_t>& packed) {
  cPacker packer;
  // 9 bits a pixel is room for every code: a run never writes more codes than pixels it takes.
  packer.initialize(kCodeWidth, static_cast<uint32_t>(count > 0xFFFFFFFEu ? 0xFFFFFFFEu : count + 2));
  cLZWCompressor coder;
  coder.initialize(kFirstCode, kLastCode);
  size_t position = 0;
  while (position < count) {
    packer.addCode(kClearCode);
    // A run consumes at least one byte, as its empty dictionary has room for the first string, so
    // the loop ends. Bytes of a match that no longer fitted are not counted and open the next run.
    position += coder.compress(indices + position, count - position);
    for (uint16_t code : coder.getCodes()) packer.addCode(code);
  }
  packer.addCode(kEndCode);
  coder.destroy();
  packed = packer.getBytes();
}

// Works in eight steps, each using the results of those before. Without a pixel buffer, or with a
// zero dimension, it still writes a complete file whose image data holds just the end code.
void cGIFImage::compress() {
  const size_t pixels = pPixelBuffer != nullptr ? static_cast<size_t>(ulWidth) * ulHeight : 0;
  const size_t bytes = pixels * 3;

  // 1. Colour reduction in place: each component 0 or a multiple of 8 from 32 to 248.
  for (size_t i = 0; i < bytes; ++i) {
    const uint8_t b = pPixelBuffer[i];
    // For example 31 becomes 0, 32 stays 32 and 255 becomes 248. The low three bits are zero
    // afterwards, which the lookup key of step 5 depends on.
    pPixelBuffer[i] = static_cast<uint8_t>(b <= 31 ? 0 : b & 0xF8);
  }

  // 2, 3. The palette tree over every pixel.
  cBSPTree root;
  root.initialize(0);
  root.pSamples->reserve(pixels);
  for (size_t i = 0; i < bytes; i += 3) {
    root.addSample(static_cast<uint32_t>(pPixelBuffer[i]) | static_cast<uint32_t>(pPixelBuffer[i + 1]) << 8 |
                   static_cast<uint32_t>(pPixelBuffer[i + 2]) << 16);
  }
  root.split(kPaletteLimit);

  // 4. Header and global colour table; the entries no leaf uses stay zero.
  sGIFHeader header;
  header.logicalScreenDescriptor.usWidth = static_cast<uint16_t>(ulWidth);
  header.logicalScreenDescriptor.usHeight = static_cast<uint16_t>(ulHeight);
  header.logicalScreenDescriptor.setEnableGCT(true);
  header.logicalScreenDescriptor.setColorResolution(8);
  header.logicalScreenDescriptor.setEnableSortGCT(false);
  header.logicalScreenDescriptor.setGCTSize(256);
  header.createGCT();
  std::memset(header.pGlobalColorTable, 0, 3 * header.logicalScreenDescriptor.getGCTSize());
  // Visits the tree with an explicit stack. Only leaves own palette entries; the visiting order is
  // irrelevant because each leaf is stored at its own index.
  std::vector<const cBSPTree*> stack{&root};
  while (!stack.empty()) {
    const cBSPTree* node = stack.back();
    stack.pop_back();
    if (node->pLower != nullptr && node->pUpper != nullptr) {
      stack.push_back(node->pLower);
      stack.push_back(node->pUpper);
      continue;
    }
    // The same mask is applied to the index in step 5, so a pixel always refers to the entry
    // written here.
    uint8_t* entry = header.pGlobalColorTable + (node->ulIndex & 0xFF) * 3;
    // ulColor has the pixel's third byte, red, in bits 16-23, while the table wants red first, so
    // the byte order is reversed here.
    entry[0] = static_cast<uint8_t>(node->ulColor >> 16);
    entry[1] = static_cast<uint8_t>(node->ulColor >> 8);
    entry[2] = static_cast<uint8_t>(node->ulColor);
  }

  // 5. The index map, top row first: the buffer's last row. A reduced colour has 32 values a
  // channel, so each distinct colour walks the tree once.
  const uint32_t width = static_cast<uint16_t>(ulWidth);
  const uint32_t height = static_cast<uint16_t>(ulHeight);
  std::vector<uint8_t> indices(pixels);
  // -1 marks a colour not looked up yet. It needs a signed type wider than a byte, as 0 to 255 are
  // all possible indices.
  std::vector<int16_t> known(32 * 32 * 32, -1);
  // The test on pixels keeps the loop away from a null buffer when destroy left the sizes set.
  for (uint32_t r = 0; r < height && pixels != 0; ++r) {
    const uint8_t* row = pPixelBuffer + static_cast<size_t>(height - 1 - r) * width * 3;
    uint8_t* out = indices.data() + static_cast<size_t>(r) * width;
    for (uint32_t x = 0; x < width; ++x, row += 3) {
      // Five bits a channel, with nothing lost after step 1: the bytes 32, 64, 248 give 4 + (8 <<
      // 5) + (31 << 10) = 32004.
      const uint32_t key = static_cast<uint32_t>(row[0] >> 3) | static_cast<uint32_t>(row[1] >> 3) << 5 |
                           static_cast<uint32_t>(row[2] >> 3) << 10;
      // A reference into the table, so the assignment below also stores the result for later
      // pixels of this colour.
      int16_t& index = known[key];
      if (index < 0) {
        const uint32_t color = static_cast<uint32_t>(row[0]) | static_cast<uint32_t>(row[1]) << 8 |
                               static_cast<uint32_t>(row[2]) << 16;
        index = static_cast<int16_t>(root.getSpace(color)->ulIndex & 0xFF);
      }
      out[x] = static_cast<uint8_t>(index);
    }
  }

  // 6. The LZW stream.
  std::vector<uint8_t> packed;
  compressIndexMap(indices.data(), indices.size(), packed);

  // 7. Sub-blocks of 255 bytes, the last one of the rest.
  sImage image;
  image.imageDescriptor.usWidth = static_cast<uint16_t>(ulWidth);
  image.imageDescriptor.usHeight = static_cast<uint16_t>(ulHeight);
  // Tells the decoder that symbols have 8 bits, which fixes the clear code at 256, the end code at
  // 257 and the first code width at 9 bits, in step with the class constants.
  image.tableBasedImageData.ubLZWMinimumCodeSize = 8;
  // 600 packed bytes become blocks of 255, 255 and 90. The loop condition rules out an empty
  // block.
  for (size_t at = 0; at < packed.size(); at += kSubBlockBytes) {
    const size_t length = packed.size() - at < kSubBlockBytes ? packed.size() - at : kSubBlockBytes;
    image.addSubBlock(packed.data() + at, static_cast<uint8_t>(length));
  }

  // 8. Assembly. The length is a 32-bit count: a picture whose file would not fit one gets no
  // output (only pictures near the 65535 by 65535 limit come so far).
  delete[] pOutput;
  pOutput = nullptr;
  ulOutputBytes = 0;
  const uint32_t headerBytes = header.getBytes();
  // 11 is the descriptor and minimum code size, then one length byte a sub-block, the data, and 2
  // for terminator and trailer. A 1 by 1 picture has three codes, 27 bits in 4 bytes: 781 + 11 + 1
  // + 4 + 2 = 799.
  const size_t total = headerBytes + 11 + image.tableBasedImageData.aSubBlocks.size() + packed.size() + 2;
  if (total > 0xFFFFFFFFu) return;
  ulOutputBytes = static_cast<uint32_t>(total);
  pOutput = new unsigned char[ulOutputBytes];
  header.write(pOutput);
  image.write(pOutput + headerBytes);
  pOutput[ulOutputBytes - 1] = 0x3B;
}

// Y goes to bits 16-23, U to 8-15 and V to 0-7; adding 128 moves the signed U and V into byte
// range. Red 0xFF0000 gives 76.2, 84.9 and 255.5, stored as 0x4C54FF.
uint32_t cGIFImage::convRGB2YUV(uint32_t color) {
  const float r = static_cast<float>(color >> 16 & 0xFF);
  const float g = static_cast<float>(color >> 8 & 0xFF);
  const float b = static_cast<float>(color & 0xFF);
  const float y = 0.299f * r + 0.587f * g + 0.114f * b;
  const float u = -0.169f * r - 0.331f * g + 0.5f * b + 128.0f;
  const float v = 0.5f * r - 0.419f * g - 0.081f * b + 128.0f;
  return static_cast<uint32_t>(channel(y)) << 16 | static_cast<uint32_t>(channel(u)) << 8 | channel(v);
}

// Not an exact inverse, because both directions truncate and clamp: 0x4C54FF gives y 76, u -44, v
// 127 and comes back as 0xFE0000 instead of 0xFF0000.
uint32_t cGIFImage::convYUV2RGB(uint32_t color) {
  auto limit = [](float v) { return v < -128.0f ? -128.0f : (v > 127.0f ? 127.0f : v); };
  const float y = static_cast<float>(color >> 16 & 0xFF);
  const float u = limit(static_cast<float>(color >> 8 & 0xFF) - 128.0f);
  const float v = limit(static_cast<float>(color & 0xFF) - 128.0f);
  const float r = y + 1.402f * v;
  const float g = y - 0.344f * u - 0.714f * v;
  const float b = y + 1.772f * u;
  return static_cast<uint32_t>(channel(r)) << 16 | static_cast<uint32_t>(channel(g)) << 8 | channel(b);
}
