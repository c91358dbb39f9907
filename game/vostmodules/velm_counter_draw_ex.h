// _velmCounterDrawEx (2049): the counter of _velmCounterDraw whose value is kept as a high
// part (the value divided by 10,000,000, truncated toward zero) and a seven-digit low part
// (the remainder, with the value's sign), so that more than ten digits can be shown. The cell
// grid always comes from texture 0 of the leaf's texture (its size over the cell size,
// truncated), any nonzero shadow word draws shadows, and every digit quad takes the sort group
// base + 1.
//
// Parameter block: as _velmCounterDraw's up to 71 (8 and 12 not read), then 72 high part,
// 76 low part, 80 digit table.
//
// The split: of the k digit positions (those without a fixed cell), the first h = k - 7 (0
// when k is 7 or less) show the high part's magnitude from its most significant digit (the
// first of them takes the whole quotient, so a larger high part shows a cell past the digits),
// the rest the low part's magnitude modulo 10,000,000 from its 10^6 digit down. Fixed
// positions show their cells and take no digit. The minus cell is shown for a negative high
// part, and for a negative low part under a high part of 0.
#pragma once

#include <cstdint>

#include "game/vostmodules/velm_counter_draw.h"

class _velmCounterDrawEx : public _velmCounterDraw {
public:
  static constexpr uint32_t kId = 2049;
  static constexpr uint32_t kLayoutBytes = 84;
  static constexpr int32_t kLowRange = 10000000;

  _velmCounterDrawEx(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf);
  ~_velmCounterDrawEx() override;

  static _velkMomBase* SetUp(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf);
  static unsigned long GetId() { return kId; }

  void DrawCallingNow(QetMatrix* m, float step) override;

  void calcCounter();
  // The unmultiplied cell rectangle.
  bool calcUV(long cell);
  static _sSerial::_sVertexPCT _setVertex(float x, float y, float z, float u, float v,
                                          const _sSerial::_sColor8& colour, const QetMatrix* m);

  // A value as the screen objects write it: high = value / 10,000,000 (toward zero), low =
  // value - high x 10,000,000; false, writing nothing, for a block without the two words.
  static bool writeValue(const cVostBlock& block, int32_t value);
};
