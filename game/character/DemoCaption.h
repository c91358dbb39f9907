// cDemoCaption: one caption of a cut's voice clip: its text lines (64-byte UCS-2 lines inside
// the pack's caption file, which the caption resource keeps) and the speaker's name with " : ".
#pragma once

#include <cstdint>

class cDemoCaption {
public:
  static constexpr int32_t kSpeakers = 32;
  static constexpr int32_t kSpeakerNameSize = 60;
  // Speaker s in language l (0 Japanese, 1 Chinese) at 2s + l.
  static const char* const _rivalName[2 * kSpeakers];

  void initialize(const uint8_t* text, int32_t lines, int32_t speaker);
  const char* getRivalname() const { return speakerName; }
  // Code unit u of line i (0 outside the caption's lines).
  uint16_t getCodeUnit(int32_t line, int32_t unit) const;

  const uint8_t* pText = nullptr;
  int32_t lineCount = 0;
  int32_t word = 0;
  char speakerName[kSpeakerNameSize] = {};
};
