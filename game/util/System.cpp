// The cabinet system object, its system time and the closing time.
#include "game/util/System.h"

#include "game/util/Backup_eeprom.h"
#include "game/util/Credit.h"
#include "game/util/WallClock.h"

namespace {
cCredit* makeCabinetCredit(bool eepromReset) { return new cCreditAM(eepromReset); }
}  // namespace

cSystem::CreditFactory cSystem::_creditFactory = makeCabinetCredit;

// Takes effect at the next initialize; a handler that already exists stays. Null restores the
// cabinet's factory.
void cSystem::setCreditFactory(CreditFactory factory) {
  _creditFactory = factory != nullptr ? factory : makeCabinetCredit;
}

cSystem::cSystem() { cBackup::_bResident = true; }

cSystem::~cSystem() {
  // The credit handler is terminated while it still exists and deleted only afterwards.
  terminate();
  delete pCredit;
  pCredit = nullptr;
  Backup.destroy();
  cBackup::_bResident = false;
  // Clears the published pointer only if it names this object, so destroying another instance
  // leaves the published one reachable.
  if (_pInstance == this) _pInstance = nullptr;
}

void cSystem::initialize() {
  Arcade.initialize();
  // Has to come before the factory call below, which passes on the configuration's bEepromReset.
  Config.initialize();
  Backup.initialize();
  // A repeated initialize replaces the earlier handler instead of leaking it.
  delete pCredit;
  pCredit = _creditFactory(Config.bEepromReset);
}

void cSystem::initCredit() {
  if (pCredit != nullptr) pCredit->initialize();
}

void cSystem::execute() {
  Arcade.execute();
  if (pCredit != nullptr) pCredit->execute();
}

void cSystem::terminate() {
  if (pCredit != nullptr) pCredit->terminate();
  Config.terminate();
}

uint32_t cSystem::getSystemTime() const {
  // The unsigned sum wraps modulo 2^32, so a negative offset works: -60 gives a time one minute
  // earlier.
  return cWallClock::getSeconds() + static_cast<uint32_t>(slSystemTimeOffset);
}

cConfig* cSystem::getConfig() { return _pInstance != nullptr ? &_pInstance->Config : nullptr; }

uint32_t cSystem::getSystemTimeNow() {
  return _pInstance != nullptr ? _pInstance->getSystemTime() : cWallClock::getSeconds();
}

int32_t cSystem::getMinutesTillCloseTime() const {
  const orvo::cBackup_eeprom* record = g_pBackup_eeprom;
  if (record == nullptr) return 31;
  const int32_t type = record->getCloseSettingType();
  if (type == 0) return 31;

  const std::tm now = cWallClock::localTime(getSystemTime());
  int32_t minutes = now.tm_hour * 60 + now.tm_min;
  int32_t weekday = now.tm_wday;
  // The business day begins at 07:00: the small hours belong to the day before.
  if (minutes < 420) {
    // Sunday 00:30 becomes minute 1470 of Saturday (weekday 0 turns into 6). A close after
    // midnight therefore compares correctly only if its hour counts on from 24: 24:45 is 1485,
    // leaving 15 minutes.
    minutes += 1440;
    weekday = (weekday + 6) % 7;
  }
  int32_t close = 0;
  if (type == 1)
    close = record->getCloseHour() * 60 + record->getCloseMinute();
  else
    close = record->getCloseHourOfWeek(weekday) * 60 + record->getCloseMinuteOfWeek(weekday);
  const int32_t remaining = close - minutes;
  if (remaining <= 0) return 0;
  // Exactly 30 minutes is still reported as 30; 31 stands for anything longer.
  return remaining <= 30 ? remaining : 31;
}
