// The moving colour animators: cActColor8Linear runs each channel from a start to an end colour
// over a number of frames and holds the end; cActColor8Linear2 runs there in the first half of
// its frames and back in the second. One update is one frame. The fields are public: the demo
// scripts' factory sets them from script words, the rival-talk overlay configures them directly.
#pragma once

#include <cstdint>

#include "game/util/ActionParam.h"

class cActColor8Linear : public cActColor8 {
public:
  // clampStimulus of from + (to - from) x count / duration in integers, the division truncating
  // toward zero. No duration to divide by: to.
  static int32_t fade(int32_t from, int32_t to, int32_t count, int32_t duration);

  void update() override;

  int32_t slDuration = 0;                    // frames
  _sSerial::_sColor8 colStart{0xFF000000u};  // opaque black
  _sSerial::_sColor8 colEnd{0xFFFFFFFFu};    // white
  int32_t slCount = 0;                       // frames elapsed
};

// Start to end over half the duration (rounded down), then back; with an odd duration the last
// frame runs one step past the start colour (clamped to 0..255). A duration of 1 has no half to
// run over: every frame shows the back leg's end, the start colour.
class cActColor8Linear2 : public cActColor8Linear {
public:
  void update() override;
};
