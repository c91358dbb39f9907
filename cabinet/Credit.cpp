// The amCredit* calls over the platform manager's credit service.
#include "cabinet/Credit.h"

#include "cabinet/ArcadeManager.h"
#include "cabinet/CreditService.h"

using arcade::_sArcadeManager;

int32_t amCreditGetStatus(int32_t player, int32_t mode) {
  return _sArcadeManager::creditService().status(player, mode);
}

bool amCreditIsEnough(int32_t player, int32_t mode) {
  return _sArcadeManager::creditService().takeIfEnough(player, mode);
}

int32_t amCreditGetSound() { return _sArcadeManager::creditService().popSound(); }

int32_t amCreditSetDistribution(int32_t a, int32_t b) {
  _sArcadeManager::creditService().setDistribution(a, b);
  return 0;
}

const char* amCreditGetCreditString(int32_t player) { return _sArcadeManager::creditService().creditString(player); }

int32_t amCreditClear() { return _sArcadeManager::creditService().clear(); }
