// cVostResultNET: the network-battle result, and the in-store battle result with avatar
// points: branch 2 of "RSL_010_result_m_R8", which also shows the avatar points (pattern-list
// key 14) and the steps gained (layer key 15).
//
// Main thread only.
#pragma once

#include "game/race_screens/VostResultScreen.h"

inline constexpr sResultScreenKind kResultNET = {2, false, " ", false, true};

class cVostResultNET : public tVostResultScreen<kResultNET> {
public:
  void setNowMyCharPoint(long points);
  // Key 14 to the target, the ten steps cleared, then steps 0 .. target - now - 1 to now + 1 ...;
  // only the ten entries of the layer are lit.
  void setTgtMyCharPoint(long now, long target);
  // The avatar-point gain animation: list (0, 0, 1) at once.
  void getMyCharaPoint();
};
