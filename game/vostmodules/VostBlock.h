// cVostBlock: a game module's view of its parameter block, or of a record the block refers
// to. Blocks are authored data read in place: every field a little-endian 32-bit word at its
// byte offset, every reference a 32-bit offset into the trunk data that the kit's resolver
// turns into a place inside the image. The screen objects write into blocks while trunks run,
// so modules read their fields at each use and cache nothing.
//
// Reads outside the block give 0 and writes outside it write nothing (false), so a block
// shorter than its layout is never read or written past its end; a reference or a record
// list that names bytes outside the image gives a null block or an empty list. A module
// checks holds(its layout's size) once, at construction (GetParamSize), and stays inert when
// the block is shorter.
#pragma once

#include <cstdint>

#include "kit2d/velk_data_format.h"
#include "kit2d/velk_record_list.h"

class cVostBlock {
public:
  // No block: every read 0.
  cVostBlock() = default;
  explicit cVostBlock(const _velqMomParam& block) : _block(block) {}

  explicit operator bool() const { return static_cast<bool>(_block); }
  // The block's length in bytes (0 without one).
  uint32_t size() const { return _block.size(); }
  // Whether the block is there and at least `bytes` long.
  bool holds(uint32_t bytes) const { return _block && _block.size() >= bytes; }

  uint32_t u32(uint32_t at) const { return _block.word(at); }
  int32_t s32(uint32_t at) const { return _block.wordS32(at); }
  float f32(uint32_t at) const { return _block.wordF32(at); }

  // The word at `at` := value; false, writing nothing, when it does not lie inside the block.
  bool setU32(uint32_t at, uint32_t value) const;
  bool setS32(uint32_t at, int32_t value) const { return setU32(at, static_cast<uint32_t>(value)); }
  bool setF32(uint32_t at, float value) const;

  // The record of `bytes` bytes the reference at `at` names; null when the field lies outside
  // the block, holds 0 or names bytes outside the image.
  cVostBlock block(uint32_t at, uint32_t bytes) const { return cVostBlock(_block.block(at, bytes)); }
  // The record list the reference at `at` names (empty when there is none).
  VelkRecordList list(uint32_t at) const { return VelkRecordList(_block, at); }
  // Item i (`bytes` bytes) of that list; null past its count or outside the image.
  cVostBlock item(uint32_t listAt, uint32_t i, uint32_t bytes) const {
    return cVostBlock(list(listAt).record(i, bytes));
  }

  const _velqMomParam& param() const { return _block; }

private:
  _velqMomParam _block;
};
