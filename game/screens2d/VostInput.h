// What the screens read of the player's inputs: the pressed edges of the input word this frame
// (0 without an input driver).
#pragma once

#include <cstdint>

#include "game/input/Ui.h"

inline uint32_t vostPressed() {
  const cUi* ui = tInterfaceSupport<cUi>::pInstance;
  return ui != nullptr ? ui->ulTrg : 0u;
}
