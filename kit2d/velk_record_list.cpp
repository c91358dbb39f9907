// The record lists of parameter blocks.
#include "kit2d/velk_record_list.h"

namespace {

// Finds element records by following checked offsets from a block's list through its table to the
// entry. count() clamps the stored number to the table slots inside the image, and record() uses
// that clamped number as its bound.
constexpr uint32_t kListBytes = 8;
constexpr uint32_t kEntryBytes = 8;

}  // namespace

VelkRecordList::VelkRecordList(const _velqMomParam& block, uint32_t at) : _list(block.block(at, kListBytes)) {}

uint32_t VelkRecordList::count() const {
  if (!_list) return 0;
  const int32_t stored = _list.wordS32(0);
  if (stored <= 0) return 0;
  const uint32_t table = _list.word(4);
  const _velqHeader image = _list.image();
  if (table == 0 || !image.contains(table, 4)) return 0;
  // With a 100-byte image and the table at 80, five slots fit, so a stored count of 9 gives 5.
  const uint32_t slots = (image.size() - table) / 4;
  return static_cast<uint32_t>(stored) < slots ? static_cast<uint32_t>(stored) : slots;
}

_velqMomParam VelkRecordList::record(uint32_t i, uint32_t bytes) const {
  if (i >= count()) return _velqMomParam();
  const _velqHeader image = _list.image();
  const uint8_t* slot = image.resolve(_list.word(4) + 4 * i, 4);
  if (slot == nullptr) return _velqMomParam();
  const _velqMomParam entry(image, QetLoadU32(slot), kEntryBytes);
  if (!entry) return _velqMomParam();
  return _velqMomParam(image, entry.word(4), bytes);
}
