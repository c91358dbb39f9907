// The platform manager: start, per-frame step, credit configuration and shutdown.
#include "cabinet/ArcadeManager.h"

#include "cabinet/ArcadeBackup.h"
#include "cabinet/CreditService.h"
#include "cabinet/HardwareMonitor.h"
#include "cabinet/SwapLibrary.h"
#include "cabinet/board/BaseBoard.h"

#include <time.h>

#include <cstdlib>

#include <cstring>

namespace arcade {

_sArcadeContext _sArcadeManager::_arcadeContext{};

namespace {

// A platform record that failed its check in both copies, named with its place.
void reportLostRecord(const AM_BACKUP_RECORD& record, const char* what, const char* then) {
  const uint32_t first = record.address[0] < record.address[1] ? record.address[0] : record.address[1];
  const uint32_t last = record.address[0] < record.address[1] ? record.address[1] : record.address[0];
  const uint32_t end = last + CheckedBlock::headerSize(HeaderOptions{}) + record.size;
  _sArcadeBackup::reportLostData(record.device == &amBackupDevInfo_Eeprom, first, end, what, then);
}

struct ManagerState {
  bool initialized = false;
  bool settingsSet = false;
  CabinetSettings settings;
  CreditService credit;
  HardwareMonitor hwmon;
  SwapLibrary swap;
  uint32_t seenCoins[board::BaseBoard::kCoinSlots] = {};
  uint32_t seenService[board::BaseBoard::kPlayers] = {};
  bool pendingData = false;
  bool pendingBookkeeping = false;
  bool validConfig = false;
  bool exitHandler = false;
  int64_t lastHwmonMs = 0;
};

ManagerState& state() {
  static ManagerState s;
  return s;
}

// The game never calls terminate: the library ends itself when the process exits, so that
// coins inserted after the last frame still reach their records.
void shutdownAtExit() { _sArcadeManager::terminate(); }

int64_t monotonicMs() {
  timespec ts{};
  ::clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

void copyCreditToContext() {
  _sArcadeContext& c = _sArcadeManager::_arcadeContext;
  state().credit.snapshot(&c.creditConfig, c.creditData, &c.creditBookkeeping);
}

// Writes the records the credit service changed; a failure keeps them pending.
int32_t writePendingRecords() {
  ManagerState& s = state();
  const _sArcadeContext& c = _sArcadeManager::_arcadeContext;
  int32_t result = 0;
  if (s.pendingData) {
    const int32_t rc = amBackupRecordWriteDup(c.creditData, &amSysDataRecord_CreditData);
    if (rc == 0) {
      s.pendingData = false;
    } else {
      result = rc;
    }
  }
  if (s.pendingBookkeeping) {
    const int32_t rc = amBackupRecordWriteDup(&c.creditBookkeeping, &amSysDataRecord_CreditBookkeeping);
    if (rc == 0) {
      s.pendingBookkeeping = false;
    } else {
      result = rc;
    }
  }
  return result;
}

void pollBoard() {
  ManagerState& s = state();
  board::BaseBoard& b = board::BaseBoard::instance();
  for (int slot = 0; slot < board::BaseBoard::kCoinSlots; ++slot) {
    const uint32_t now = b.coinCounter(slot);
    const uint32_t delta = now - s.seenCoins[slot];  // counters wrap in 32 bits
    s.seenCoins[slot] = now;
    if (delta != 0) s.credit.insertCoins(slot, delta);
  }
  for (int player = 0; player < board::BaseBoard::kPlayers; ++player) {
    const uint32_t now = b.serviceCounter(player);
    const uint32_t delta = now - s.seenService[player];
    s.seenService[player] = now;
    if (delta != 0) s.credit.serviceCredits(player, delta);
  }
}

}  // namespace

void _sArcadeManager::setSettings(const CabinetSettings& settings) {
  state().settings = settings;
  state().settingsSet = true;
}

const CabinetSettings& _sArcadeManager::settings() {
  ManagerState& s = state();
  if (!s.settingsSet) {
    s.settings = CabinetSettings::fromEnvironment();
    s.settingsSet = true;
  }
  return s.settings;
}

bool _sArcadeManager::isInitialized() { return state().initialized; }

CreditService& _sArcadeManager::creditService() { return state().credit; }

HardwareMonitor& _sArcadeManager::hardwareMonitor() { return state().hwmon; }

void _sArcadeManager::setUseCredit(bool use) { state().credit.setUseCredit(use); }

int32_t _sArcadeManager::initialize() {
  ManagerState& s = state();
  if (s.initialized) return 0;
  const CabinetSettings& cfg = settings();
  _sArcadeContext& c = _arcadeContext;
  c = _sArcadeContext{};

  board::BaseBoard& b = board::BaseBoard::instance();
  const bool boardOpen = b.open(cfg.stateDir.c_str());
  c.bBuSram = b.buSram().isOpen();
  c.bEeprom = b.eeprom().isOpen();
  c.bDipsw = boardOpen;

  const board::BoardSettings& bs = b.settings();
  c.sysStatic.region = bs.region;
  std::memcpy(c.sysStatic.mainBoardId, bs.mainBoardId, sizeof c.sysStatic.mainBoardId);
  std::memcpy(c.sysStatic.mediaBoardId, bs.mediaBoardId, sizeof c.sysStatic.mediaBoardId);

  // The credit service runs even without its records; it then starts from the defaults and
  // writes fresh records in the first frame.
  // A record that fails its check in both copies is named (each record stands alone: the
  // others keep what they hold).
  AM_CREDIT_CONFIG config{};
  const bool configRead = amBackupRecordReadDup(&amSysDataRecord_CreditConfig, &config) == 0;
  s.validConfig = configRead && CreditService::isValidConfig(config);
  if (!configRead) {
    reportLostRecord(amSysDataRecord_CreditConfig, "the credit configuration",
                     "the coins and costs are the game's settings again");
  }
  if (!s.validConfig) config = CreditService::defaultConfig();
  AM_CREDIT_DATA data[AM_CREDIT_PLAYER_MAX]{};
  const bool dataRead = amBackupRecordReadDup(&amSysDataRecord_CreditData, data) == 0;
  if (!dataRead) {
    std::memset(data, 0, sizeof data);
    reportLostRecord(amSysDataRecord_CreditData, "the credits", "they start from 0");
  }
  AM_CREDIT_BOOKKEEPING bookkeeping{};
  const bool bookkeepingRead = amBackupRecordReadDup(&amSysDataRecord_CreditBookkeeping, &bookkeeping) == 0;
  if (!bookkeepingRead) {
    bookkeeping = AM_CREDIT_BOOKKEEPING{};
    reportLostRecord(amSysDataRecord_CreditBookkeeping, "the coin and credit counters", "they start from 0");
  }
  s.credit.start(config, data, bookkeeping);
  bool dataChanged = false;
  bool bookkeepingChanged = false;
  s.credit.takeChanges(&dataChanged, &bookkeepingChanged);
  s.pendingData = !dataRead || dataChanged;
  s.pendingBookkeeping = !bookkeepingRead;
  c.bCredit = true;
  for (int slot = 0; slot < board::BaseBoard::kCoinSlots; ++slot) s.seenCoins[slot] = b.coinCounter(slot);
  for (int p = 0; p < board::BaseBoard::kPlayers; ++p) s.seenService[p] = b.serviceCounter(p);
  copyCreditToContext();

  if (amBackupRecordReadDup(&amSysDataRecord_Eth0, &c.eth0) != 0) {
    amSysData_InitNetwork0(&c.eth0);
    reportLostRecord(amSysDataRecord_Eth0, "the Ethernet settings", "the defaults (a static 10.0.0.1) are used");
  }

  c.bHwmon = s.hwmon.start(cfg.hwmonRoot.c_str());
  s.lastHwmonMs = monotonicMs();
  c.bSwap = s.swap.load(cfg.swapLibrary.c_str());

  c.bInitialized = true;
  s.initialized = true;
  if (!s.exitHandler) {
    // Everything terminate touches must exist before the handler is registered, so that it
    // runs before their destructors.
    _sArcadeBackup::getUserDataOffset();
    std::atexit(shutdownAtExit);
    s.exitHandler = true;
  }
  return 0;
}

int32_t _sArcadeManager::execute() {
  ManagerState& s = state();
  if (!s.initialized) return -1;
  pollBoard();
  bool dataChanged = false;
  bool bookkeepingChanged = false;
  s.credit.takeChanges(&dataChanged, &bookkeepingChanged);
  if (dataChanged || bookkeepingChanged) copyCreditToContext();
  s.pendingData = s.pendingData || dataChanged;
  s.pendingBookkeeping = s.pendingBookkeeping || bookkeepingChanged;
  const int32_t result = writePendingRecords();

  // Sensors change slowly; once a second is plenty.
  const int64_t now = monotonicMs();
  if (_arcadeContext.bHwmon && now - s.lastHwmonMs >= 1000) {
    s.hwmon.refresh();
    s.lastHwmonMs = now;
  }
  return result;
}

void _sArcadeManager::terminate() {
  ManagerState& s = state();
  if (!s.initialized) return;
  // Coins that came in since the last frame must not be lost.
  pollBoard();
  bool dataChanged = false;
  bool bookkeepingChanged = false;
  s.credit.takeChanges(&dataChanged, &bookkeepingChanged);
  copyCreditToContext();
  s.pendingData = s.pendingData || dataChanged;
  s.pendingBookkeeping = s.pendingBookkeeping || bookkeepingChanged;
  writePendingRecords();

  s.credit.stop();
  s.hwmon.stop();
  s.swap.unload();
  _sArcadeBackup::terminate();
  board::BaseBoard::instance().close();
  _arcadeContext = _sArcadeContext{};
  s.pendingData = s.pendingBookkeeping = false;
  s.validConfig = false;
  s.initialized = false;
}

bool _sArcadeManager::setCreditConfig(AM_CREDIT_CONFIG* config) {
  ManagerState& s = state();
  if (!s.initialized || config == nullptr) return false;
  AM_CREDIT_CONFIG c = *config;
  if (c.byte[AM_CREDIT_CFG_MAX_CREDIT_ADJUST] == 1) {
    const uint8_t region = _arcadeContext.sysStatic.region;
    const uint8_t limit = region == 1 || region == 2 ? 24 : 9;
    if (c.byte[AM_CREDIT_CFG_MAX_CREDIT] > limit) c.byte[AM_CREDIT_CFG_MAX_CREDIT] = limit;
  }
  if (!CreditService::isValidConfig(c)) return false;

  // Coins that arrived before the change still count under the old rule.
  pollBoard();
  AM_CREDIT_DATA data[AM_CREDIT_PLAYER_MAX]{};
  AM_CREDIT_BOOKKEEPING bookkeeping{};
  s.credit.snapshot(nullptr, data, &bookkeeping);
  s.credit.start(c, data, bookkeeping);
  bool dataChanged = false;
  bool bookkeepingChanged = false;
  s.credit.takeChanges(&dataChanged, &bookkeepingChanged);
  copyCreditToContext();

  const bool configWritten = amBackupRecordWriteDup(&_arcadeContext.creditConfig, &amSysDataRecord_CreditConfig) == 0;
  s.validConfig = configWritten;
  s.pendingData = true;
  s.pendingBookkeeping = true;
  const bool recordsWritten = writePendingRecords() == 0;
  *config = c;
  return configWritten && recordsWritten;
}

bool _sArcadeManager::_isValidCreditConfig() { return state().initialized && state().validConfig; }

int32_t _sArcadeManager::kswap_collect(int32_t amount) { return state().swap.collect(amount); }

}  // namespace arcade
