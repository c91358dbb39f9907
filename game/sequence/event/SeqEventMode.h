// seqEventMode: the mode root of the current event. It enters the player into the event (a
// fresh progress record while the player has no result yet, and the area code of the event's
// scope written into the record's flags on every entry) and runs the event in its form: a
// time attack or a network battle, each with the event flag. When that child ends it ends
// with result 0, whatever the child gave.
//
// Phases: 1 entry check, 2 event running, 3 end. Main thread only.
#pragma once

#include <cstdint>

#include "game/app/Sequence.h"

class cEventInfo;

class seqEventMode : public cSequence {
public:
  enum PHASE : int32_t { kPHASE_ENTRY = 1, kPHASE_RUNNING = 2, kPHASE_END = 3 };
  enum KIND : int32_t { kKIND_UNDECIDED = -1, kKIND_BATTLE = 0, kKIND_TIME_ATTACK = 1 };
  static constexpr uint32_t kPlayState = 0x2070000;
  static constexpr uint16_t kSCOPE_MASK = 0x30;
  static constexpr uint16_t kSCOPE_NATIONWIDE = 0x10;
  static constexpr uint16_t kSCOPE_REGIONAL = 0x20;

  seqEventMode() = default;

  // The area code of the event's scope for a home prefecture: 0 nationwide, the prefecture's
  // region regionally, else the prefecture itself.
  static int32_t areaCode(uint16_t eventFlags, int32_t homePrefecture);
  // The progress record's flags: the event's with bits 6 to 11 replaced by the area code.
  static uint16_t progressFlags(uint16_t eventFlags, int32_t area) {
    return static_cast<uint16_t>((eventFlags & 0xF03Fu) | ((static_cast<uint32_t>(area) << 6) & 0xFC0u));
  }

  void onCreate(void* arg) override;
  void onTick(void* arg) override;
  void childTerminationHandler(long child, long result) override;
  void makeName() override;

  int32_t slKind = kKIND_UNDECIDED;
};
