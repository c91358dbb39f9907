// cVostResultVS: the versus result (no sequence of this system asks for it): branch 7 of
// "RSL_010_result_m_R8", with the versus outcome 3 and an empty fourth column.
#pragma once

#include "game/race_screens/VostResultScreen.h"

inline constexpr sResultScreenKind kResultVS = {7, true, "", true, false};

class cVostResultVS : public tVostResultScreen<kResultVS> {};
