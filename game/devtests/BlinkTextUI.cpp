/*
 * Keeps a start time with each text and derives visibility from the frame time elapsed since; the
 * first draw past the end zeroes the duration.
 */
#include "game/devtests/BlinkTextUI.h"

#include "engine/system/System.h"

cBlinkTextUI::cBlinkTextUI() : cTextUI("BlinkTextUI") {}
cBlinkTextUI::~cBlinkTextUI() = default;

void cBlinkTextUI::setText(const char* text, unsigned long duration) {
  cTextUI::setText(text);
  ulDuration = static_cast<uint32_t>(duration);
  ulStartTime = _sSystem::getFrameTime();
}

bool cBlinkTextUI::isShown() const {
  const uint32_t elapsed = _sSystem::getFrameTime() - ulStartTime;
  // Elapsed 300 (0x12C) has the bit set: hidden; 600 (0x258) has not: shown.
  return elapsed < ulDuration && (elapsed & kBlinkBit) == 0;
}

void cBlinkTextUI::onDraw(const _sSerial::_sVector2d& base) {
  const uint32_t elapsed = _sSystem::getFrameTime() - ulStartTime;
  if (elapsed >= ulDuration) {
    ulDuration = 0;
    return;
  }
  if ((elapsed & kBlinkBit) == 0) cTextUI::onDraw(base);
}
