// The VLDA record views: table entries, block fields and the trunk getters (the resolver and
// the checked making of views are inline in the header).
// The check of a whole image is in velk_data_format_solve.cpp.
#include "kit2d/velk_data_format.h"

#include <cstring>

#include "kit2d/velk_mom_lib.h"

uint32_t _velqRecord::entryOffset(uint32_t countAt, uint32_t tableAt, uint32_t i) const {
  if (_pBase == nullptr || i >= u32(countAt)) return 0;
  const uint32_t table = u32(tableAt);
  const uint64_t at = uint64_t{table} + uint64_t{4} * i;
  if (table == 0 || !image().contains(at, 4)) return 0;
  return QetLoadU32(_pBase + at);
}

int32_t _velqResourceRef::defaultPattern() const {
  if (!image().contains(uint64_t{_uAt} + 4, 4)) return -1;
  return i32(4);
}

uint8_t* _velqMomParam::resolve(uint32_t at, uint32_t need) const {
  if (!inside(at, 4)) return nullptr;
  return image().resolve(u32(at), need);
}

_velqMomParam _velqMom::param(uint32_t bytes) const {
  if (_pBase == nullptr) return _velqMomParam();
  return _velqMomParam(image(), pParam(), bytes);
}

_velqMomParam _velqMom::param() const {
  if (_pBase == nullptr) return _velqMomParam();
  return param(VelkMomBlockBytes(_velkGetDefaultMomentumServer(), momId()));
}

int VelkVersionCheckVLDA(const QetChunk* chunk, uint32_t bytes) {
  if (chunk == nullptr || bytes < 20) return 0;
  const uint8_t* p = QetChunkBytes(chunk);
  return QetLoadU32(p) == _velqHeader::kTag && QetLoadU32(p + 16) == _velqHeader::kVersion ? 1 : 0;
}

uint32_t VelkGetTrunkNum(const _velqHeader* header) {
  if (header == nullptr || !*header || header->tag() != _velqHeader::kTag) return 0;
  return header->trunkNum();
}

namespace {

// Trunk table entry n; null when n is not below trunkNum or the entry is outside the image.
const uint8_t* trunkEntry(const _velqHeader* header, uint32_t n) {
  if (n >= VelkGetTrunkNum(header)) return nullptr;
  const uint64_t at = _velqHeader::kSize + uint64_t{_velqHeader::kTrunkEntrySize} * n;
  return at <= UINT32_MAX ? header->resolve(static_cast<uint32_t>(at), _velqHeader::kTrunkEntrySize) : nullptr;
}

}  // namespace

uint32_t VelkGetTrunkParam(const _velqHeader* header, uint32_t n) {
  const uint8_t* entry = trunkEntry(header, n);
  return entry != nullptr ? QetLoadU32(entry + 4) : 0;
}

_velqTrunkControl VelkGetTrunkData(const _velqHeader* header, uint32_t n) {
  const uint8_t* entry = trunkEntry(header, n);
  if (entry == nullptr) return _velqTrunkControl();
  const uint32_t block = QetLoadU32(entry);
  const uint8_t* words = header->resolve(block, 12);
  if (words == nullptr) return _velqTrunkControl();
  const uint64_t record = uint64_t{block} + QetLoadU32(words + 8);
  if (record > UINT32_MAX) return _velqTrunkControl();
  return _velqTrunkControl(*header, static_cast<uint32_t>(record));
}
