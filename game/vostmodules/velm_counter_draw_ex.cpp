// The counter draw module of the high and low parts.
#include "game/vostmodules/velm_counter_draw_ex.h"

#include <new>

namespace {

// Draws a number held as two block words, so a row can show more digits than one 32-bit value has.
// writeValue splits a value into the two words; on each draw calcCounter turns them into one cell
// per position, and the row drawing inherited from _velmCounterDraw turns the cells into quads.
// The cell table slCell links the two steps, so it must be filled before the row is drawn.
constexpr uint32_t kSign = 0x14;
constexpr uint32_t kPlusCell = 0x18;
constexpr uint32_t kMinusCell = 0x1C;
constexpr uint32_t kFill = 0x20;
constexpr uint32_t kFillCell = 0x24;
constexpr uint32_t kShadow = 0x28;
constexpr uint32_t kHigh = 0x48;
constexpr uint32_t kLow = 0x4C;
constexpr uint32_t kTableAt = 0x50;
constexpr uint32_t kLowDigits = 7;

}  // namespace

_velmCounterDrawEx::_velmCounterDrawEx(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf)
    : _velmCounterDraw(trunk, branch, leaf, kLayoutBytes, kTableAt, true) {}

_velmCounterDrawEx::~_velmCounterDrawEx() = default;

_velkMomBase* _velmCounterDrawEx::SetUp(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf) {
  return new (std::nothrow) _velmCounterDrawEx(trunk, branch, leaf);
}

bool _velmCounterDrawEx::writeValue(const cVostBlock& block, int32_t value) {
  // Testing the end of the low word covers both words, so a block never receives half a value.
  if (!block.holds(kLow + 4)) return false;
  const int32_t high = value / kLowRange;
  // The remainder keeps the value's sign: 123456789 splits into 12 and 3456789, and -25000000 into
  // -2 and -5000000.
  const int32_t low = value - high * kLowRange;
  block.setS32(kHigh, high);
  block.setS32(kLow, low);
  return true;
}

void _velmCounterDrawEx::calcCounter() {
  const cVostBlock b = block();
  const uint32_t n = positions();
  const int32_t high = b.s32(kHigh);
  const int32_t low = b.s32(kLow);
  const bool fill = b.s32(kFill) != 0;
  uint32_t k = 0;
  for (uint32_t i = 0; i < n; ++i) k += digit(i).slFixedCell < 0 ? 1 : 0;
  // Nine digit positions give the high part 2 and the low part 7; with seven or fewer the high
  // part is not shown.
  const uint32_t h = k > kLowDigits ? k - kLowDigits : 0;

  // The high part from its most significant digit: the first position takes the quotient.
  uint64_t highMagnitude = vostMagnitude(high);
  uint64_t highDivisor = 1;
  for (uint32_t i = 1; i < h; ++i) highDivisor *= 10;
  const uint32_t lowMagnitude = vostMagnitude(low) % static_cast<uint32_t>(kLowRange);
  uint32_t lowDivisor = static_cast<uint32_t>(kLowRange) / 10;

  uint32_t digitIndex = 0;
  for (uint32_t i = 0; i < n; ++i) {
    const sVostDigitRecord d = digit(i);
    if (d.slFixedCell >= 0) {
      slCell[i] = d.slFixedCell;
      continue;
    }
    int64_t dv;
    if (digitIndex < h) {
      // With three high positions the divisor starts at 100, so a high part of 345 gives 3, 4, 5,
      // and one of 1234 gives 12, 3, 4. The divisor is held at 1 at the end so that it never
      // becomes zero.
      dv = static_cast<int64_t>(highMagnitude / highDivisor);
      highMagnitude %= highDivisor;
      highDivisor = highDivisor > 1 ? highDivisor / 10 : 1;
    } else {
      dv = lowDivisor > 0 ? (lowMagnitude / lowDivisor) % 10 : 0;
      lowDivisor /= 10;
    }
    ++digitIndex;
    const int64_t cell = fill ? int64_t{b.s32(kFillCell)} : int64_t{d.slCellOffset} + dv;
    slCell[i] = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(cell)));
  }
  if (b.s32(kSign) != 0) {
    const bool negative = high < 0 || (high == 0 && low < 0);
    _placeSign(n, negative ? b.s32(kMinusCell) : b.s32(kPlusCell));
  }
}

bool _velmCounterDrawEx::calcUV(long cell) { return _velmCounterDraw::calcUV(cell); }

_sSerial::_sVertexPCT _velmCounterDrawEx::_setVertex(float x, float y, float z, float u, float v,
                                                     const _sSerial::_sColor8& colour, const QetMatrix* m) {
  _sSerial::_sVertexPCT out;
  vostCounterVertex(x, y, z, u, v, colour, m, out);
  return out;
}

void _velmCounterDrawEx::DrawCallingNow(QetMatrix* m, float) {
  if (isInert() || _pLeafStatus == nullptr || m == nullptr) return;
  // Counting on every draw picks up values written to the block since the last one.
  calcCounter();
  _drawRow(*m, block().s32(kShadow) != 0, false, true);
}
