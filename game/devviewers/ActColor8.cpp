#include "game/devviewers/ActColor8.h"

#include "game/devviewers/ActLinear.h"

namespace {

// The four channels, from the top byte down: alpha, red, green, blue.
constexpr int kShifts[4] = {24, 16, 8, 0};

int32_t channel(const _sSerial::_sColor8& c, int shift) { return static_cast<int32_t>((c.ulColor >> shift) & 0xFFu); }

}  // namespace

int32_t cActColor8Linear::fade(int32_t from, int32_t to, int32_t count, int32_t duration) {
  if (duration == 0) return clampStimulus(to);
  // The channel difference is at most 255 either way; held in 64 bits the product never
  // overflows, and for every count a frame reaches it is the 32-bit product itself.
  const int64_t v = from + static_cast<int64_t>(to - from) * count / duration;
  return clampStimulus(v < INT32_MIN ? INT32_MIN : (v > INT32_MAX ? INT32_MAX : static_cast<int32_t>(v)));
}

void cActColor8Linear::update() {
  if (slDuration < 1) {
    colValue = colEnd;
    return;
  }
  uint32_t out = 0;
  for (int shift : kShifts) {
    const uint32_t c = static_cast<uint32_t>(fade(channel(colStart, shift), channel(colEnd, shift), slCount, slDuration));
    out |= c << shift;
  }
  colValue.ulColor = out;
  act_linear::advance(slCount, slDuration);
}

void cActColor8Linear2::update() {
  if (slDuration < 1) {
    colValue = colEnd;
    return;
  }
  const int32_t half = slDuration >> 1;
  uint32_t out = 0;
  for (int shift : kShifts) {
    const int32_t start = channel(colStart, shift);
    const int32_t end = channel(colEnd, shift);
    const int32_t c = slCount < half ? fade(start, end, slCount, half) : fade(end, start, slCount - half, half);
    out |= static_cast<uint32_t>(c) << shift;
  }
  colValue.ulColor = out;
  act_linear::advance(slCount, slDuration);
}
