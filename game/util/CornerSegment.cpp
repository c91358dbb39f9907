#include "game/util/CornerSegment.h"

#include <cstdio>

#include "game/util/FileUtil.h"

namespace {

uint16_t readU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t readU32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}
void putU16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
void putU32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

}  // namespace

cCornerSegment::cCornerSegment() : slCount(0) {}

cCornerSegment::~cCornerSegment() = default;

void cCornerSegment::clear() {
  aCorners.clear();
  aCorners.shrink_to_fit();
  slCount = 0;
}

bool cCornerSegment::load(const char* path) {
  clear();
  FILE* file = cFileUtil::fopen(path, "rb");
  if (file == nullptr) return false;
  // The header says how much to read; a count is refused before anything is allocated for it.
  uint8_t header[kHeaderSize] = {};
  std::vector<uint8_t> bytes;
  const size_t got = std::fread(header, 1, sizeof(header), file);
  bytes.assign(header, header + got);
  if (got == sizeof(header)) {
    const int32_t count = static_cast<int32_t>(readU32(header + 4));
    if (count >= 0 && count <= kMaxCount) {
      bytes.resize(kHeaderSize + static_cast<size_t>(count) * kRecordSize);
      const size_t body = std::fread(bytes.data() + kHeaderSize, 1, bytes.size() - kHeaderSize, file);
      bytes.resize(kHeaderSize + body);
    }
  }
  std::fclose(file);
  return loadFromMemory(bytes.data(), bytes.size());
}

bool cCornerSegment::loadFromMemory(const uint8_t* data, size_t size) {
  clear();
  if (data == nullptr || size < kHeaderSize) return false;
  const int32_t count = static_cast<int32_t>(readU32(data + 4));
  if (count < 0 || count > kMaxCount) return false;
  aCorners.assign(static_cast<size_t>(count), CORNER{0, 0, 0, 0});
  const size_t whole = (size - kHeaderSize) / kRecordSize;  // records that are there in full
  for (size_t i = 0; i < aCorners.size() && i < whole; ++i) {
    const uint8_t* p = data + kHeaderSize + i * kRecordSize;
    aCorners[i].usSide = readU16(p);
    aCorners[i].ssStart = static_cast<int16_t>(readU16(p + 2));
    aCorners[i].ssEnd = static_cast<int16_t>(readU16(p + 4));
    aCorners[i].ssApex = static_cast<int16_t>(readU16(p + 6));
  }
  slCount = count;
  return true;
}

bool cCornerSegment::save(const char* path) const {
  FILE* file = cFileUtil::fopen(path, "wb");
  if (file == nullptr) return false;
  std::vector<uint8_t> bytes(kHeaderSize + aCorners.size() * kRecordSize);
  putU32(bytes.data(), kVersion);
  putU32(bytes.data() + 4, static_cast<uint32_t>(slCount));
  for (size_t i = 0; i < aCorners.size(); ++i) {
    uint8_t* p = bytes.data() + kHeaderSize + i * kRecordSize;
    putU16(p, aCorners[i].usSide);
    putU16(p + 2, static_cast<uint16_t>(aCorners[i].ssStart));
    putU16(p + 4, static_cast<uint16_t>(aCorners[i].ssEnd));
    putU16(p + 6, static_cast<uint16_t>(aCorners[i].ssApex));
  }
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  return std::fclose(file) == 0 && written;
}

const cCornerSegment::CORNER* cCornerSegment::getCorner(int32_t index) const {
  if (index < 0 || index >= slCount) return nullptr;
  return &aCorners[static_cast<size_t>(index)];
}

const cCornerSegment::CORNER* cCornerSegment::getNextCorner(int32_t position, COURSE_DIRECTION direction) const {
  if (direction == kCOURSE_DIRECTION_FORWARD) {
    for (const CORNER& c : aCorners) {
      if (c.ssEnd >= position) return &c;
    }
    return nullptr;
  }
  for (size_t i = aCorners.size(); i > 0; --i) {
    if (aCorners[i - 1].ssStart <= position) return &aCorners[i - 1];
  }
  return nullptr;
}
