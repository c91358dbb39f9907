/*
 * Turns slValue into ten UV patterns and writes them to the effect on each tick. The owner only
 * assigns slValue, and the next tick shows it, so no setter or change flag is needed.
 */
#include "game/race_screens/VostResultVS_WinNum.h"

#include <algorithm>

#include "game/screens2d/VostPath.h"

cVostResultVS_WinNum::cVostResultVS_WinNum() : cVostEffect(VOST_GAMEPATH("RSL_V_010_result_n_R8")) {}

cVostResultVS_WinNum::~cVostResultVS_WinNum() = default;

void cVostResultVS_WinNum::initialize() { cVostEffect::initialize(0L); }

void cVostResultVS_WinNum::destroy() { cVostEffect::destroy(); }

void cVostResultVS_WinNum::onUpdate(float step) { cVostEffect::onUpdate(step); }

// For 205 the places hold 5, 0, 2 and two blanks: keys 0 to 3 get 10, keys 4 and 5 get 2, keys 6
// and 7 get 0, keys 8 and 9 get 5. The inner zero stays because blanking stops at the first
// non-zero digit from the top.
void cVostResultVS_WinNum::patternsOf(int32_t value, int32_t out[10]) {
  int32_t d[5];  // d[0] ones .. d[4] ten-thousands
  if (value < 0) {
    d[0] = 0;
    for (int32_t i = 1; i < 5; ++i) d[i] = kBlankPattern;
  } else {
    // Capped first, so five places are enough: 123456 shows as 99999.
    int32_t v = std::min(value, kMaxValue);
    for (int32_t i = 0; i < 5; ++i) {
      d[i] = v % 10;
      v /= 10;
    }
    // Leading zeros vanish; the ones always show.
    for (int32_t i = 4; i >= 1 && d[i] == 0; --i) d[i] = kBlankPattern;
  }
  for (int32_t place = 0; place < 5; ++place) {
    // Keys 2k and 2k + 1 show place 4 - k.
    out[2 * (4 - place)] = d[place];
    out[2 * (4 - place) + 1] = d[place];
  }
}

void cVostResultVS_WinNum::tick(float) {
  int32_t patterns[10];
  patternsOf(slValue, patterns);
  // Ones first, the ten-thousands last.
  for (int32_t key = 9; key >= 0; --key) setUvControl(key, patterns[key], true);
}
