// cBlinkTextUI ("BlinkTextUI"): a text label shown for a given time from the moment it is set,
// blinking (256 ms on, 256 ms off, starting on), and hidden once the time is over.
#pragma once

#include <cstdint>

#include "game/util/ui/UIBasicControls.h"

class cBlinkTextUI : public cTextUI {
public:
  static constexpr uint32_t kBlinkBit = 0x100u;  // 256 ms on, 256 ms off

  cBlinkTextUI();
  ~cBlinkTextUI() override;

  void onDraw(const _sSerial::_sVector2d& base) override;

  // The text, the duration and a start at the current frame time.
  void setText(const char* text, unsigned long duration);
  using cTextUI::setText;
  void setDuration(uint32_t ms) { ulDuration = ms; }
  void setStartTime(uint32_t ms) { ulStartTime = ms; }
  uint32_t getDuration() const { return ulDuration; }
  uint32_t getStartTime() const { return ulStartTime; }
  // Whether a draw at the current frame time shows the text (without drawing or ending it).
  bool isShown() const;

private:
  uint32_t ulDuration = 0;  // 0: hidden
  uint32_t ulStartTime = 0;
};
