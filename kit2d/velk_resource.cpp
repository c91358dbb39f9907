// The resource pack's checks and readers.
#include "kit2d/velk_resource.h"

#include "kit2d/velk_report.h"

namespace {

// Validates a resource pack in memory, relocates it once and then hands out its entries by number.
// VelkSolveChunkVLRS must come first, because only it builds a non-null _velxHeader. The getters
// share packOk for the pack and VelkGetResourceNum for the entry bound, then read the entry table
// in place. VelkGetStreamLength serves both the check at solving and the later size query, so the
// two agree on how a stream's length is read.
constexpr uint32_t kStreamMagic = 0x58524F4B;         // "KORX" as a little-endian word
constexpr uint32_t kStreamMagicSwapped = 0x4B4F5258;  // "XROK"
constexpr uint32_t kStreamHeader = 16;

uint32_t swap32(uint32_t v) { return (v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24); }

bool refuse(const char* line, const char* source) {
  VelkReport(source, "%s", line);
  return false;
}

// The header, the entry table and every entry's stream lie inside the image.
bool entriesInside(const uint8_t* p, uint32_t bytes) {
  const uint64_t n = QetLoadU32(p + 20);
  // The 64-bit n keeps the product from wrapping: 0x20000000 entries would take 2^32 bytes, which
  // is 0 in 32 bits and would pass.
  if (n * _velxHeader::kEntrySize > bytes - _velxHeader::kSize) return false;
  for (uint32_t i = 0; i < n; ++i) {
    const uint32_t data = QetLoadU32(p + _velxHeader::kSize + _velxHeader::kEntrySize * i);
    if (data == 0) continue;  // an entry without data
    if (data >= bytes) return false;
    if (VelkGetStreamLength(p + data, bytes - data) == 0) return false;
  }
  return true;
}

// The null-base test has to precede tag(), which reads through the base pointer.
bool packOk(const _velxHeader* pack) { return pack != nullptr && *pack && pack->tag() == _velxHeader::kTag; }

}  // namespace

uint32_t VelkGetStreamLength(const uint8_t* stream, uint32_t available) {
  if (stream == nullptr || available < 8) return 0;
  const uint32_t magic = QetLoadU32(stream);
  uint64_t length;
  if (magic == kStreamMagic || magic == kStreamMagicSwapped) {
    if (available < 12) return 0;
    const uint32_t body = QetLoadU32(stream + 8);
    // The sum is formed in 64 bits so that a body of 0xFFFFFFF8 gives a length above 32 bits,
    // refused below, instead of wrapping to 8.
    length = uint64_t{magic == kStreamMagic ? body : swap32(body)} + kStreamHeader;
  } else {
    length = QetLoadU32(stream + 4);
  }
  if (length == 0 || length > available) return 0;
  return static_cast<uint32_t>(length);
}

_velxHeader VelkSolveChunkVLRS(QetChunk* chunk, uint32_t bytes, const char* source) {
  if (chunk == nullptr) {
    refuse("[Velk][Err]VLRS chunk is NULL.", source);
    return _velxHeader();
  }
  uint8_t* p = QetChunkBytes(chunk);
  // The order of the tests matters: entriesInside reads the count at byte 20 and subtracts the
  // header size from bytes, so bytes must already be known to cover the header.
  if (bytes < 4 || QetLoadU32(p) != _velxHeader::kTag || bytes < _velxHeader::kSize || !entriesInside(p, bytes)) {
    refuse("[Velk][Err]VLRS is wrong.", source);
    return _velxHeader();
  }
  const uint32_t flags = QetLoadU32(p + kQetChunkFlagsAt);
  if ((flags & kQetChunkFlagRelocated) != 0) return _velxHeader(p, bytes);
  const uint32_t version = QetLoadU32(p + kQetChunkVersionAt);
  if (version != _velxHeader::kVersion) {
    VelkReportVersion(source, "VLRS", "Velostra Resource Data", version);
    return _velxHeader();
  }
  QetChunk* table = nullptr;
  if (!QetChunkFindPOF0(chunk, bytes, &table) || table == nullptr ||
      QetPOF0_ManualInitialize(chunk, table, 0, bytes) == 0) {
    refuse("[Velk][Err]Not found POF0.", source);
    return _velxHeader();
  }
  // Set only after relocation succeeded, so a refused pack is not taken for a relocated one; the
  // other flag bits are kept.
  QetStoreU32(p + kQetChunkFlagsAt, flags | kQetChunkFlagRelocated);
  return _velxHeader(p, bytes);
}

bool VelkVersionCheckVLRS(const QetChunk* chunk, uint32_t bytes) {
  if (chunk == nullptr || bytes < 20) return false;
  const uint8_t* p = QetChunkBytes(chunk);
  return QetLoadU32(p) == _velxHeader::kTag && QetLoadU32(p + kQetChunkVersionAt) == _velxHeader::kVersion;
}

uint32_t VelkGetResourceNum(const _velxHeader* pack) { return packOk(pack) ? pack->resourceNum() : 0; }

int32_t VelkGetVirtualResourceId(const _velxHeader* pack, unsigned long i) {
  const uint32_t n = static_cast<uint32_t>(i);
  if (n >= VelkGetResourceNum(pack)) return 0;
  return pack->entryVirtualId(n);
}

QetChunk* VelkGetResourceData(const _velxHeader* pack, unsigned long i) {
  const uint32_t n = static_cast<uint32_t>(i);
  if (n >= VelkGetResourceNum(pack)) return nullptr;
  const uint32_t data = pack->entryData(n);
  if (data == 0 || data >= pack->size()) return nullptr;
  return QetChunkOf(pack->bytes() + data);
}

uint32_t VelkGetResourceDataSize(const _velxHeader* pack, unsigned long i) {
  QetChunk* data = VelkGetResourceData(pack, i);
  if (data == nullptr) return 0;
  // The stream may use only what is left of the pack after its own offset, so that remainder is
  // the limit passed on.
  const uint32_t at = static_cast<uint32_t>(QetChunkBytes(data) - pack->bytes());
  return VelkGetStreamLength(QetChunkBytes(data), pack->size() - at);
}
