// seqInitWheel: the steering wheel's start-up in the start-up chain. It steps the force
// feedback driver's own initialisation (the kickback) under "CAL020_SteerAdustments_n_R8"
// until the driver reports done; after a reset of the operator settings it then asks for the
// steering centre ("CAL010_SteerAdustments_n_R8"): START stores the wheel's present position
// as the centre in the EEPROM settings and in cUiJVS::nSteerAdj.
//
// Phases: 0 start, 1 kickback, 3 steering centre, 4 steering confirmation, 5 end.
//
// Main thread only.
#pragma once

#include <cstdint>

#include "game/app/Sequence.h"

class cVostEffect;

class seqInitWheel : public cSequence {
public:
  enum PHASE : int32_t { kPHASE_START = 0, kPHASE_KICKBACK = 1, kPHASE_CENTRE = 3, kPHASE_CONFIRM = 4, kPHASE_END = 5 };
  static constexpr int32_t kConfirmMs = 6000;
  static constexpr const char* kKickbackScreen = "CAL020_SteerAdustments_n_R8";
  static constexpr const char* kCentreScreen = "CAL010_SteerAdustments_n_R8";

  seqInitWheel() = default;
  ~seqInitWheel() override;

  // The centre byte stored for a raw 8-bit wheel reading: (0x80 - raw) mod 256.
  static uint8_t centreByte(uint8_t raw) { return static_cast<uint8_t>(0x80u - raw); }

  void onCreate(void* arg) override;
  void onTick(void* arg) override;
  void onExit(void* arg) override;
  void onDraw(void* arg) override;
  void makeName() override;

  int32_t slTimer = -1;
  int32_t slElapsed = 0;
  bool bSteerAdjust = false;
  cVostEffect* pScreen = nullptr;
  int32_t slStoredTime = 0;

private:
  void releaseScreen();
  void makeScreen(const char* path);
};
