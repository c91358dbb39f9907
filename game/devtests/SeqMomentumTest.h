// seqMomentumTest: the game clock beside a sequence timer that the End key pauses and resumes,
// over a free viewer camera; BackSpace or Escape returns.
#pragma once

#include <cstdint>

#include "game/app/Sequence.h"

class seqMomentumTest : public cSequence {
public:
  seqMomentumTest() = default;
  ~seqMomentumTest() override;

  void onCreate(void* arg) override;
  void onTick(void* arg) override;
  void onExit(void* arg) override;
  void onUpdate(void* arg) override;
  void onDraw(void* arg) override;

  int32_t getTimerHandle() const { return slTimer; }
  int32_t getPausePresses() const { return slPausePresses; }
  int32_t getCameraSlot() const { return slCamera; }

private:
  int32_t slTimer = -1;
  int32_t slPausePresses = 0;
  int32_t slCamera = -1;
  int32_t slTicks = 0;
};
