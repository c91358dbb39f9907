// seqScreenshotTest: an empty developer sequence that only waits to be left (Escape on port 1,
// or the window's close request).
#pragma once

#include "game/app/Sequence.h"

class seqScreenshotTest : public cSequence {
public:
  seqScreenshotTest() = default;
  ~seqScreenshotTest() override;

  void onCreate(void*) override {}
  void onTick(void* arg) override;
  void onExit(void*) override {}
  void onUpdate(void*) override {}
  void onDraw(void*) override {}
};
