// cVostResultVS_WinNum: a five-digit win counter on "RSL_V_010_result_n_R8": UV-control keys 0
// to 9, two per digit from the ten-thousands down to the ones; pattern n shows digit n,
// pattern 10 nothing. Every frame it shows its owner's value, capped at 99999, without leading
// zeros; a negative value shows the single digit 0.
//
// Main thread only.
#pragma once

#include <cstdint>

#include "game/screens2d/VostEffect.h"

class cVostResultVS_WinNum : private cVostEffect {
public:
  static constexpr int32_t kBlankPattern = 10;
  static constexpr int32_t kMaxValue = 99999;

  cVostResultVS_WinNum();
  ~cVostResultVS_WinNum() override;

  void initialize();
  void destroy() override;
  void onUpdate(float step) override;
  void tick(float step) override;

  // The ten UV patterns of a value, by key (0 and 1 the ten-thousands ... 8 and 9 the ones).
  static void patternsOf(int32_t value, int32_t out[10]);

  cVostEffect& effect() { return *this; }
  const cVostEffect& effect() const { return *this; }

  int32_t slValue = 0;

private:
  using cVostEffect::initialize;
};
