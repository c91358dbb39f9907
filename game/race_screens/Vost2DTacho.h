// cVost2DTacho: the meter of the in-race display: a needle, the speed read-out, a second
// read-out and an indicator, in an unlit and a lit variant (two effects on the meter resource,
// branches d and d + 8 for the player car's meter design d); the variant follows the player
// car's lights. The race writes the values every frame and clears the written flags of the
// indicator and the second read-out when they change; the needle moves at most 300 a frame.
//
// Main thread only.
#pragma once

#include <cstdint>

class cVostEffect;

class cVost2DTacho {
public:
  static constexpr const char* kResource = "RAC000_meter_l";
  static constexpr float kNeedleStep = 300.0f;
  // The needle: the value-driven rotate module of either meter under this key, whose value
  // field (a float at kNeedleValueAt of its block) the meter writes every frame.
  static constexpr int32_t kNeedleKey = 0;
  static constexpr uint32_t kNeedleValueAt = 32;
  static constexpr int32_t kLitOffset = 8;

  cVost2DTacho() = default;
  // Ends and deletes both meters.
  virtual ~cVost2DTacho();
  cVost2DTacho(const cVost2DTacho&) = delete;
  cVost2DTacho& operator=(const cVost2DTacho&) = delete;

  virtual void initialize();
  void tick();

  // The meter design of a car's flag word: bits 0 to 3 when bit 20 is set, else bits 4 to 7.
  static int32_t meterDesign(uint32_t carFlags);
  // The player car's light flag (false without one).
  static bool playerLight();
  // Writes the needle's value into the meter's needle module; false when it has none.
  bool writeNeedle(cVostEffect* meter) const;
  // The meter effect of the variant.
  cVostEffect* meterFor(bool light) const { return light ? pMeterLit : pMeter; }

  // ---- Fields, in order ----
  bool bHidden = false;
  bool bLight = false;
  bool bIndicator = false;
  float fNeedle = -1.0f;
  float fNeedleTarget = 0.0f;
  int32_t slSpeed = 0;
  int32_t slReadout2 = 0;
  cVostEffect* pMeter = nullptr;
  cVostEffect* pMeterLit = nullptr;
  bool bIndicatorSet = false;
  bool bReadout2Set = false;
};
