// The application's host of the input drivers.
#include "game/app/AppUiHost.h"

#include "game/app/Application.h"
#include "game/app/Timer.h"
#include "game/util/Backup_eeprom.h"
#include "game/util/System.h"

// Each answer is read from its source at the time of the call and nothing is cached; the
// application must be non-null and outlive this host.
bool cAppUiHost::isTestMode() const { return pApp->bTestFlag; }

int32_t cAppUiHost::getErrorCode() const { return pApp->slErrorCode; }

void cAppUiHost::setErrorCode(int32_t code) { pApp->slErrorCode = code; }

bool cAppUiHost::toleratesMissingNodes() const {
  const cConfig* config = cSystem::getConfig();
  return config != nullptr && config->bTolerateMissingIoNodes;
}

int8_t cAppUiHost::getSteeringOffset() const {
  return g_pBackup_eeprom != nullptr ? g_pBackup_eeprom->getAdjSteerValue() : 0;
}

// Reads 0 until a timer exists, just as the steering offset does without an EEPROM record.
uint32_t cAppUiHost::getGameTime() const {
  return cTimer::_pInstance != nullptr ? static_cast<uint32_t>(cTimer::getGameTime()) : 0;
}
