// The DDS file: header decoding and building, loading with its checks, saving, the rectangle
// copy and the in-place BMP conversion.
#include "game/renderer/DDSFile.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <new>

#include "game/util/FileUtil.h"
#include "game/util/LittleEndian.h"

namespace {

// The first four bytes of the file. The header's offsets count from after them, so header offset 0
// is file offset 4.
constexpr uint8_t kMagic[4] = {'D', 'D', 'S', ' '};

// Closes the handle when a File leaves scope, so the early returns below need no fclose of their
// own.
struct FileCloser {
  void operator()(FILE* fp) const {
    if (fp != nullptr) std::fclose(fp);
  }
};
using File = std::unique_ptr<FILE, FileCloser>;

File open(const std::string& path, const char* mode) { return File(cFileUtil::fopen(path.c_str(), mode)); }

// The size of the file at path, -1 when it cannot be examined.
int64_t fileSizeOf(const char* path) {
  struct stat st {};
  if (path == nullptr || ::stat(path, &st) != 0) return -1;
  return static_cast<int64_t>(st.st_size);
}

// True only when all n bytes went out. A write of 0 bytes succeeds without touching data.
bool writeAll(FILE* fp, const void* data, uint64_t n) {
  return n == 0 || std::fwrite(data, 1, static_cast<size_t>(n), fp) == n;
}

}  // namespace

// ---- Header ------------------------------------------------------------------------------

cDDSFile::sSurfaceFormatHeader cDDSFile::sSurfaceFormatHeader::decode(const uint8_t* b) {
  // b must hold 124 bytes and start after the magic. The values are taken as they stand; the
  // callers that depend on flags or sizes check them.
  sSurfaceFormatHeader h;
  h.ulSize = le::get32(b + 0);
  h.ulFlags = le::get32(b + 4);
  h.ulHeight = le::get32(b + 8);
  h.ulWidth = le::get32(b + 12);
  h.ulPitchOrLinearSize = le::get32(b + 16);
  h.ulDepth = le::get32(b + 20);
  h.ulMipMapCount = le::get32(b + 24);
  // The eleven reserved words fill offsets 28 to 71 (the last at 28 + 4 x 10 = 68), so the pixel
  // format starts at 72.
  for (int i = 0; i < 11; ++i) h.aulReserved1[i] = le::get32(b + 28 + 4 * i);
  h.ulPixelFormatSize = le::get32(b + 72);
  h.ulPixelFormatFlags = le::get32(b + 76);
  h.ulFourCC = le::get32(b + 80);
  h.ulRGBBitCount = le::get32(b + 84);
  h.ulRBitMask = le::get32(b + 88);
  h.ulGBitMask = le::get32(b + 92);
  h.ulBBitMask = le::get32(b + 96);
  h.ulABitMask = le::get32(b + 100);
  h.ulCaps = le::get32(b + 104);
  h.ulCaps2 = le::get32(b + 108);
  h.ulCaps3 = le::get32(b + 112);
  h.ulCaps4 = le::get32(b + 116);
  h.ulReserved2 = le::get32(b + 120);
  return h;
}

// The mirror of decode: an offset changed in one must change in the other. The 31 words cover all
// 124 bytes, so a caller's uninitialised buffer is fully overwritten.
void cDDSFile::sSurfaceFormatHeader::encode(uint8_t* b) const {
  le::put32(b + 0, ulSize);
  le::put32(b + 4, ulFlags);
  le::put32(b + 8, ulHeight);
  le::put32(b + 12, ulWidth);
  le::put32(b + 16, ulPitchOrLinearSize);
  le::put32(b + 20, ulDepth);
  le::put32(b + 24, ulMipMapCount);
  for (int i = 0; i < 11; ++i) le::put32(b + 28 + 4 * i, aulReserved1[i]);
  le::put32(b + 72, ulPixelFormatSize);
  le::put32(b + 76, ulPixelFormatFlags);
  le::put32(b + 80, ulFourCC);
  le::put32(b + 84, ulRGBBitCount);
  le::put32(b + 88, ulRBitMask);
  le::put32(b + 92, ulGBitMask);
  le::put32(b + 96, ulBBitMask);
  le::put32(b + 100, ulABitMask);
  le::put32(b + 104, ulCaps);
  le::put32(b + 108, ulCaps2);
  le::put32(b + 112, ulCaps3);
  le::put32(b + 116, ulCaps4);
  le::put32(b + 120, ulReserved2);
}

void cDDSFile::createHeaderDXT(sSurfaceFormatHeader* header, uint32_t width, uint32_t height, uint32_t n) {
  if (header == nullptr) return;
  *header = sSurfaceFormatHeader();
  header->ulSize = sSurfaceFormatHeader::kBytes;
  // Height, width and pixel format: exactly the bits createEmptyImage demands.
  header->ulFlags = 0x1006;
  header->ulHeight = height;
  header->ulWidth = width;
  // For any other n the size stays 0, and getImageBytes then also gives 0, because the bit count
  // of this header is 0.
  header->ulPitchOrLinearSize = n >= 1 && n <= 5 ? width * height : 0;
  header->ulPixelFormatSize = 32;
  header->ulPixelFormatFlags = kPF_FOURCC;
  // The letters lie in file order from the lowest byte up: n = 5 gives 0x35545844, stored as D, X,
  // T, 5.
  header->ulFourCC = static_cast<uint32_t>('D') | static_cast<uint32_t>('X') << 8 | static_cast<uint32_t>('T') << 16 |
                     static_cast<uint32_t>(static_cast<uint8_t>('0' + n)) << 24;
  header->ulCaps = 0x1000;
}

void cDDSFile::createHeaderARGB(sSurfaceFormatHeader* header, uint32_t width, uint32_t height) {
  if (header == nullptr) return;
  *header = sSurfaceFormatHeader();
  header->ulSize = sSurfaceFormatHeader::kBytes;
  header->ulFlags = 0x1007;
  header->ulHeight = height;
  header->ulWidth = width;
  // No pitch flag and no linear size, so getImageBytes works the size out from the dimensions: 64
  // x 32 at 32 bits is 8192 bytes.
  header->ulPitchOrLinearSize = 0;
  header->ulPixelFormatSize = 32;
  header->ulPixelFormatFlags = 0x41;
  header->ulRGBBitCount = 32;
  // Blue is the lowest byte of the little-endian pixel word, so the bytes lie as blue, green, red,
  // alpha. A 32-bit BMP has the same order, which lets toBmp leave the pixels alone.
  header->ulRBitMask = 0x00FF0000u;
  header->ulGBitMask = 0x0000FF00u;
  header->ulBBitMask = 0x000000FFu;
  header->ulABitMask = 0xFF000000u;
  header->ulCaps = 0x1000;
}

uint64_t cDDSFile::getImageBytes(const sSurfaceFormatHeader& header) {
  // The flag has to be tested first, since the same field means bytes per row with it and bytes of
  // the whole image without it. A pitch of 4096 and a height of 256 give 1048576 bytes. The cast
  // comes before the multiplication so that the product is formed in 64 bits.
  if ((header.ulFlags & kFLAG_PITCH) != 0) return static_cast<uint64_t>(header.ulPitchOrLinearSize) * header.ulHeight;
  if (header.ulPitchOrLinearSize != 0) return header.ulPitchOrLinearSize;
  return static_cast<uint64_t>(header.ulWidth) * header.ulHeight * header.ulRGBBitCount / 8;
}

// ---- The object ----------------------------------------------------------------------------

void cDDSFile::initialize(const char* path) {
  // Nothing is opened here; the file is first touched when a header or image is loaded, saved or
  // copied. A null path becomes an empty one.
  pHeader.reset();
  pImage.reset();
  ulImageBytes = 0;
  strPath = path != nullptr ? path : "";
}

void cDDSFile::destroy() {
  strPath.clear();
  pHeader.reset();
  pImage.reset();
  ulImageBytes = 0;
}

void cDDSFile::setHeader(const sSurfaceFormatHeader& header) {
  // The old pixels were sized by the old header, so they go with it.
  pImage.reset();
  ulImageBytes = 0;
  // The copy is complete before the previous header is freed, so the argument may be this object's
  // own header.
  pHeader = std::make_unique<sSurfaceFormatHeader>(header);
}

// Reckoned from the header alone, whether or not pixels are in memory. The 64 x 32 ARGB image
// gives 128 + 8192 = 8320, the room saveToMemory needs.
uint64_t cDDSFile::getFileSize() const { return pHeader == nullptr ? 0 : kDataOffset + getImageBytes(*pHeader); }

bool cDDSFile::loadHeader() {
  // Dropped first and set again only after both reads succeed, so a failed load leaves no header
  // behind.
  pHeader.reset();
  File fp = open(strPath, "rb");
  if (fp == nullptr) return false;
  uint8_t magic[4];
  if (std::fread(magic, 1, 4, fp.get()) != 4 || std::memcmp(magic, kMagic, 4) != 0) return false;
  uint8_t bytes[sSurfaceFormatHeader::kBytes];
  if (std::fread(bytes, 1, sizeof bytes, fp.get()) != sizeof bytes) return false;
  pHeader = std::make_unique<sSurfaceFormatHeader>(sSurfaceFormatHeader::decode(bytes));
  return true;
}

bool cDDSFile::createEmptyImage() {
  if (pHeader == nullptr && !loadHeader()) return false;
  // All three bits must be set; the caps bit is not asked for, as createHeaderDXT leaves it out.
  if ((pHeader->ulFlags & 0x1006) != 0x1006) return false;
  pImage.reset();
  ulImageBytes = 0;
  const uint64_t bytes = getImageBytes(*pHeader);
  if (bytes > kMaxImageBytes) return false;
  // At least one byte is allocated, so an empty image still has a non-null pImage, which save,
  // saveToMemory and copy take as the sign that pixels are in memory. The trailing parentheses
  // zero the array.
  pImage.reset(new (std::nothrow) uint8_t[bytes > 0 ? bytes : 1]());
  if (pImage == nullptr) return false;
  ulImageBytes = bytes;
  return true;
}

bool cDDSFile::loadImage() {
  if (pHeader == nullptr && !loadHeader()) return false;
  // The file must hold the whole image before anything is allocated for it.
  const int64_t size = fileSizeOf(strPath.c_str());
  // The negative size is ruled out first, because the cast would turn -1 into a huge value that
  // passes the comparison.
  if (size < 0 || static_cast<uint64_t>(size) < kDataOffset + getImageBytes(*pHeader)) return false;
  if (!createEmptyImage()) return false;
  File fp = open(strPath, "rb");
  if (fp == nullptr || std::fseek(fp.get(), static_cast<long>(kDataOffset), SEEK_SET) != 0) return false;
  return ulImageBytes == 0 || std::fread(pImage.get(), 1, static_cast<size_t>(ulImageBytes), fp.get()) == ulImageBytes;
}

bool cDDSFile::save(const char* path) {
  if (pHeader == nullptr) return false;
  // Opening with "wb" empties an existing file at once, so a later failure does not bring its old
  // content back.
  File fp = open(path != nullptr ? std::string(path) : strPath, "wb");
  if (fp == nullptr) return false;
  uint8_t head[kDataOffset];
  std::memcpy(head, kMagic, 4);
  pHeader->encode(head + 4);
  if (!writeAll(fp.get(), head, sizeof head)) return false;
  if (pImage != nullptr) return writeAll(fp.get(), pImage.get(), ulImageBytes);
  uint64_t left = getImageBytes(*pHeader);
  if (left == 0) return true;
  // Zeros go out from one reused buffer instead of an allocation as large as the image: 40 MiB is
  // written as 16, 16 and 8 MiB.
  const uint64_t piece = left < kZeroPiece ? left : kZeroPiece;
  std::unique_ptr<uint8_t[]> zeros(new (std::nothrow) uint8_t[piece]());
  if (zeros == nullptr) return false;
  while (left > 0) {
    const uint64_t n = left < piece ? left : piece;
    if (!writeAll(fp.get(), zeros.get(), n)) return false;
    left -= n;
  }
  return true;
}

bool cDDSFile::saveToMemory(uint8_t* destination) const {
  if (pHeader == nullptr || destination == nullptr) return false;
  // Magic and header fill bytes 0 to 127, and the image follows at 128, the same layout save
  // writes.
  std::memcpy(destination, kMagic, 4);
  pHeader->encode(destination + 4);
  // Without pixels in memory the image is zeros, of the size the header gives (the size the
  // destination holds), so no byte of it is left unwritten.
  if (pImage != nullptr) {
    std::memcpy(destination + kDataOffset, pImage.get(), static_cast<size_t>(ulImageBytes));
  } else {
    std::memset(destination + kDataOffset, 0, static_cast<size_t>(getImageBytes(*pHeader)));
  }
  return true;
}

bool cDDSFile::copy(uint32_t dx, uint32_t dy, uint32_t w, uint32_t h, const cDDSFile& source, uint32_t sx,
                    uint32_t sy) {
  if (source.pImage == nullptr || source.pHeader == nullptr || pHeader == nullptr) return false;
  const sSurfaceFormatHeader& dst = *pHeader;
  const sSurfaceFormatHeader& src = *source.pHeader;
  // The sums are formed in 64 bits, so a large offset plus a width cannot wrap around and pass.
  if (static_cast<uint64_t>(dx) + w > dst.ulWidth || static_cast<uint64_t>(dy) + h > dst.ulHeight) return false;
  if (static_cast<uint64_t>(sx) + w > src.ulWidth || static_cast<uint64_t>(sy) + h > src.ulHeight) return false;
  // One pixel size on both sides: a wider source pixel would carry rows past this file's.
  const uint64_t bpp = dst.ulRGBBitCount / 8;
  // Headers from createHeaderDXT have a bit count of 0 and are refused here; block-compressed data
  // has no single pixels to address.
  if (bpp == 0 || src.ulRGBBitCount / 8 != bpp) return false;
  // An empty rectangle within both images succeeds with nothing copied. It must leave before the
  // end offsets below, where h - 1 would wrap for h = 0.
  if (w == 0 || h == 0) return true;
  const uint64_t rowBytes = static_cast<uint64_t>(w) * bpp;
  const uint64_t dstPitch = static_cast<uint64_t>(dst.ulWidth) * bpp;
  const uint64_t srcPitch = static_cast<uint64_t>(src.ulWidth) * bpp;
  // The last row's end inside each image's bytes.
  const uint64_t srcEnd = (static_cast<uint64_t>(sy) + h - 1) * srcPitch + static_cast<uint64_t>(sx) * bpp + rowBytes;
  // For example, a 3 x 2 rectangle at (2, 0) of an 8-pixel-wide 32-bit image ends at 32 + 8 + 12 =
  // 52 bytes.
  const uint64_t dstEnd = (static_cast<uint64_t>(dy) + h - 1) * dstPitch + static_cast<uint64_t>(dx) * bpp + rowBytes;
  if (srcEnd > source.ulImageBytes) return false;
  const uint8_t* from = source.pImage.get() + static_cast<uint64_t>(sy) * srcPitch + static_cast<uint64_t>(sx) * bpp;
  if (pImage != nullptr) {
    if (dstEnd > ulImageBytes) return false;
    uint8_t* to = pImage.get() + static_cast<uint64_t>(dy) * dstPitch + static_cast<uint64_t>(dx) * bpp;
    for (uint32_t r = 0; r < h; ++r) std::memcpy(to + r * dstPitch, from + r * srcPitch, static_cast<size_t>(rowBytes));
    return true;
  }
  // Without pixels in memory the limit is the image size the header declares.
  if (dstEnd > getImageBytes(dst)) return false;
  // "r+b" keeps the existing content and needs the file to exist already; "wb" would wipe the
  // tiles stitched in before.
  File fp = open(strPath, "r+b");
  if (fp == nullptr) return false;
  // At (16, 2) in a 1024-pixel-wide 32-bit image this is 128 + (2 x 1024 + 16) x 4 = 8384.
  const uint64_t start = kDataOffset + (static_cast<uint64_t>(dy) * dst.ulWidth + dx) * bpp;
  if (std::fseek(fp.get(), static_cast<long>(start), SEEK_SET) != 0) return false;
  for (uint32_t r = 0; r < h; ++r) {
    if (!writeAll(fp.get(), from + r * srcPitch, rowBytes)) return false;
    // After a row the position is just past its last pixel, so skipping the rest of the pitch
    // reaches the same column one row down: 4096 - 1024 = 3072 bytes for 256 of 1024 pixels. The
    // last row needs no skip.
    if (r + 1 < h && std::fseek(fp.get(), static_cast<long>(dstPitch - rowBytes), SEEK_CUR) != 0) return false;
  }
  return true;
}

bool cDDSFile::toBmp(const char* path) {
  cDDSFile file;
  file.initialize(path);
  // Also refuses a file converted earlier, since it now starts with BM instead of the DDS magic.
  if (!file.loadHeader()) return false;
  const sSurfaceFormatHeader& header = *file.pHeader;
  // Only a 32-bit RGB image has the pixels a 32-bit BMP can show; rewriting any other file
  // would only wreck it.
  if ((header.ulPixelFormatFlags & kPF_RGB) == 0 || header.ulRGBBitCount != 32) return false;
  const int64_t size = fileSizeOf(path);
  const uint64_t imageSize = static_cast<uint64_t>(header.ulWidth) * 4 * header.ulHeight;
  // The BMP stores these sizes in 32-bit fields and its dimensions as signed numbers, so the
  // height must also survive being negated.
  if (size < 0 || static_cast<uint64_t>(size) > 0xFFFFFFFFu || imageSize > 0xFFFFFFFFu ||
      header.ulWidth > 0x7FFFFFFFu || header.ulHeight > 0x7FFFFFFFu) {
    return false;
  }
  uint8_t bmp[54] = {};
  bmp[0] = 'B';
  bmp[1] = 'M';
  le::put32(bmp + 2, static_cast<uint32_t>(size));
  // The pixels stay at byte 128. The 74 bytes between the 54 written here and that offset keep
  // their DDS content, and a BMP reader skips them.
  le::put32(bmp + 10, static_cast<uint32_t>(kDataOffset));
  le::put32(bmp + 14, 40);
  le::put32(bmp + 18, header.ulWidth);
  // Negative: rows top first, as the DDS holds them.
  le::put32(bmp + 22, static_cast<uint32_t>(-static_cast<int32_t>(header.ulHeight)));
  le::put16(bmp + 26, 1);
  le::put16(bmp + 28, 32);
  le::put32(bmp + 34, static_cast<uint32_t>(imageSize));
  // Opened for update, so only the first 54 bytes change and the file keeps its length.
  File fp = open(path, "r+b");
  if (fp == nullptr) return false;
  return writeAll(fp.get(), bmp, sizeof bmp);
}
