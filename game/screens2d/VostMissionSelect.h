// cVostMissionSelect: the two-way mission choice of the car select: up or down flips the
// choice, the end plays the closing list of the choice made.
#pragma once

#include <cstdint>

#include "game/screens2d/VostEffect.h"

class cVostMissionSelect : public cRawVostEffect {
public:
  using cRawVostEffect::initialize;
  bool initialize(VelkDataInst* inst, unsigned long trunkNo, float speed) override;
  void tick(float) override {}
  void start() override { swapMomlist(1, 0, 0, 1); }
  void change();
  void end() { swapMomlist(1, 0, static_cast<unsigned long>(slClosingList), 1); }

  uint8_t ucChoice = 0;
  int32_t slClosingList = 4;
};
