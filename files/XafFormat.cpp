// Decoding and in-place conversion of the archive header and records.
#include "files/XafFormat.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace gorlan::xaf {

static_assert(std::endian::native == std::endian::little, "converted archives are read in little-endian order");

namespace {

void reverse(unsigned char* p, unsigned n) { std::reverse(p, p + n); }

uint16_t u16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

uint32_t u32(const unsigned char* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}

uint64_t u64(const unsigned char* p) { return static_cast<uint64_t>(u32(p)) | (static_cast<uint64_t>(u32(p + 4)) << 32); }

// Offsets of the numeric fields of a record after the name: kind, parent, next, child, then
// (layout 2) user attribute, size, stored size; the location's offset.
struct Layout {
  uint32_t nameSize;
  uint32_t firstWord;
  uint32_t wordCount;
  uint32_t location;
};
constexpr Layout kLayout1 = {kNameSizeV1, 64, 6, 88};
constexpr Layout kLayout2 = {kNameSizeV2, 128, 7, 160};

const Layout& layoutOf(uint32_t recordSize) { return recordSize == kRecordSizeV1 ? kLayout1 : kLayout2; }

}  // namespace

bool hasMagic(const unsigned char* header) {
  return header[0] == 'x' && header[1] == 'a' && header[2] == 'f' && (header[3] == '0' || header[3] == '1');
}

bool isBigEndian(const unsigned char* header) { return header[3] == '1'; }

void convertHeader(unsigned char* header) {
  reverse(header + 4, 2);
  reverse(header + 6, 2);
  for (unsigned offset : {8u, 12u, 16u, 20u, 176u, 180u}) reverse(header + offset, 4);
  for (unsigned offset : {24u, 32u, 40u}) reverse(header + offset, 8);
}

void convertRecord(unsigned char* record, uint32_t recordSize) {
  const Layout& l = layoutOf(recordSize);
  for (uint32_t i = 0; i < l.wordCount; ++i) reverse(record + l.firstWord + 4 * i, 4);
  reverse(record + l.location, 8);
}

Header readHeader(const unsigned char* header) {
  Header h;
  h.version = (static_cast<uint32_t>(u16(header + 4)) << 16) | u16(header + 6);
  h.blockSize = u32(header + 8);
  h.recordCount = u32(header + 12);
  h.directoryCount = u32(header + 16);
  h.fileCount = u32(header + 20);
  h.value24 = u64(header + 24);
  h.headerBlocks = u64(header + 32);
  h.value40 = u64(header + 40);
  h.partCount = u32(header + 176);
  h.value180 = u32(header + 180);
  return h;
}

uint32_t recordSizeOf(uint32_t version) { return (version >> 16) >= 2 ? kRecordSizeV2 : kRecordSizeV1; }

TableRecord readRecord(const unsigned char* record, uint32_t recordSize) {
  const Layout& l = layoutOf(recordSize);
  const unsigned char* w = record + l.firstWord;
  TableRecord r;
  r.name = record;
  r.nameSize = l.nameSize;
  r.kind = u32(w);
  r.parent = static_cast<int32_t>(u32(w + 4));
  r.next = static_cast<int32_t>(u32(w + 8));
  r.child = static_cast<int32_t>(u32(w + 12));
  if (recordSize == kRecordSizeV1) {
    r.userAttribute = 0;
    r.size = u32(w + 16);
    r.storedSize = u32(w + 20);
  } else {
    r.userAttribute = u32(w + 16);
    r.size = u32(w + 20);
    r.storedSize = u32(w + 24);
  }
  r.location = u64(record + l.location);
  return r;
}

bool isPartBlock(const unsigned char* block, uint32_t partNumber) {
  return std::memcmp(block, "xafs", 4) == 0 && u32(block + 4) == partNumber;
}

}  // namespace gorlan::xaf
