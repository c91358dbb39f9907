// cVostResultVODI: the story result, and the in-store battle result without avatar points:
// branch 0 of "RSL_010_result_m_R8", drawn and updated from start, with no per-frame logic.
#pragma once

#include "game/race_screens/VostResultScreen.h"

inline constexpr sResultScreenKind kResultVODI = {0, false, " ", true, false};

class cVostResultVODI : public tVostResultScreen<kResultVODI> {};
