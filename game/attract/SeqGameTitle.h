// seqGameTitle: the attract loop's title screen ("A230_title_n_R8") for a little over 8 s with
// the view-change lamp blinking. Start and view change from the parent end it with their code;
// a coin is passed on; a live cast (5) only makes its result 5.
#pragma once

#include <cstdint>
#include <memory>

#include "game/app/Sequence.h"

class cVostEffect;

class seqGameTitle : public cSequence {
public:
  static constexpr const char* kResource = "A230_title_n_R8";
  static constexpr int32_t kShowMs = 8000;

  seqGameTitle();
  ~seqGameTitle() override;

  void onCreate(void* arg) override;
  void onTick(void* arg) override;
  void onExit(void* arg) override;
  bool parentSignalHandler(long sender, long signal, void* data) override;
  void makeName() override;

  cVostEffect* getScreen() const { return pScreen.get(); }

  int32_t slClock = -1;
  int32_t slElapsed = 0;
  std::unique_ptr<cVostEffect> pScreen;
};
