// VelkRecordList: the reader of the record lists that parameter blocks carry (goals, spline
// keys, notices, receivers): a field of the block names the list; the list holds a signed
// count and the offset of a table of one offset per entry; each entry's word 1 names the
// element record (word 0 is not read). Element i is list -> table[i] -> entry -> record.
//
// Everything is read in place at each call and checked against the image: an element whose
// table slot, entry or record does not lie inside the image is a null block, and the count
// never exceeds the table slots that lie inside it, so a module can walk 0 .. count() - 1
// without checking the stored count itself.
#pragma once

#include <cstdint>

#include "kit2d/velk_data_format.h"

class VelkRecordList {
public:
  // No list: count 0.
  VelkRecordList() = default;
  // The list that the offset field at byte `at` of block names; no list when the field lies
  // outside the block, holds 0 or names fewer than the list's 8 bytes inside the image.
  VelkRecordList(const _velqMomParam& block, uint32_t at);

  explicit operator bool() const { return static_cast<bool>(_list); }
  // The stored count; 0 when it is negative or there is no list; at most the number of table
  // slots inside the image (0 without a table).
  uint32_t count() const;
  // The record of element i, `bytes` long; a null block when i is not below count() or the
  // entry or the record does not lie inside the image.
  _velqMomParam record(uint32_t i, uint32_t bytes) const;

private:
  _velqMomParam _list;
};
