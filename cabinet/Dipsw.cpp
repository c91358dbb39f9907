// The LED call of the DIP-switch service.
#include "cabinet/Dipsw.h"

#include "cabinet/ArcadeManager.h"
#include "cabinet/board/BaseBoard.h"

int32_t amDipswSetLed(unsigned char pattern) {
  if (!arcade::_sArcadeManager::_arcadeContext.bDipsw) return -1;
  arcade::board::BaseBoard::instance().setLeds(pattern);
  return 0;
}
