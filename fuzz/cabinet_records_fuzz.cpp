// Fuzzes the readers of the system records: the input becomes the system areas of the SRAM
// (first 0x200 bytes) and the EEPROM (next 0x100 bytes); the platform then starts on them,
// reads every record and runs a frame.
#include "cabinet/ArcadeManager.h"
#include "cabinet/Backup.h"
#include "cabinet/CreditService.h"
#include "cabinet/HardwareMonitor.h"
#include "cabinet/SysData.h"
#include "cabinet/board/BaseBoard.h"
#include "cabinet/board/DeviceImage.h"
#include "platform/Platform.h"
#include "platform/tests/TempDir.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr size_t kSramBytes = 0x200;
constexpr size_t kEepromBytes = 0x100;

void quiet(zuvo::ErrorLevel, const char*) {}

// Made on first use, before the exit hook is set, so that it is removed after the manager stops.
const vantortest::TempDir& folder() {
  static const vantortest::TempDir dir("cabinet-fuzz-");
  return dir;
}

void stopManager() { arcade::_sArcadeManager::terminate(); }

bool setUp() {
  zuvo::Platform::setDiagnosisHandler(quiet);
  if (!folder().made()) std::abort();
  arcade::CabinetSettings s;
  s.stateDir = folder().file("state");
  s.testModeRoot = folder().file("root");
  s.swapLibrary = folder().file("none.so");
  s.hwmonRoot = folder().file("hwmon");
  arcade::_sArcadeManager::setSettings(s);
  arcade::_sArcadeManager::initialize();
  std::atexit(stopManager);
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = setUp();
  (void)ready;
  std::vector<uint8_t> sram(kSramBytes, 0);
  std::vector<uint8_t> eeprom(kEepromBytes, 0);
  std::memcpy(sram.data(), data, size < kSramBytes ? size : kSramBytes);
  if (size > kSramBytes)
    std::memcpy(eeprom.data(), data + kSramBytes, size - kSramBytes < kEepromBytes ? size - kSramBytes : kEepromBytes);

  // A power cycle with the fuzz bytes in the system areas: start-up reads them.
  arcade::_sArcadeManager::terminate();
  {
    arcade::board::DeviceImage sramImage;
    arcade::board::DeviceImage eepromImage;
    if (!sramImage.open(folder().file("state/bbsram.bin").c_str(), arcade::board::BaseBoard::kBuSramSize) ||
        !eepromImage.open(folder().file("state/eeprom.bin").c_str(), arcade::board::BaseBoard::kEepromSize) ||
        !sramImage.write(0, sram.data(), kSramBytes) || !eepromImage.write(0, eeprom.data(), kEepromBytes)) {
      std::abort();
    }
  }
  arcade::_sArcadeManager::initialize();

  AM_SYSDATA_NETWORK_ETH0 eth;
  amBackupRecordReadDup(&amSysDataRecord_Eth0, &eth);
  AM_CREDIT_CONFIG config;
  if (amBackupRecordReadDup(&amSysDataRecord_CreditConfig, &config) == 0) arcade::CreditService::isValidConfig(config);
  AM_CREDIT_DATA credit[AM_CREDIT_PLAYER_MAX];
  if (amBackupRecordReadDup(&amSysDataRecord_CreditData, credit) == 0) {
    for (const AM_CREDIT_DATA& d : credit) {
      if (d.credit > 99 || d.coinPerCredit > 9) std::abort();  // the reader let an impossible record in
    }
  }
  AM_CREDIT_BOOKKEEPING bookkeeping;
  amBackupRecordReadDup(&amSysDataRecord_CreditBookkeeping, &bookkeeping);
  // The running service never holds more than its configured maximum.
  const arcade::_sArcadeContext& c = arcade::_sArcadeManager::_arcadeContext;
  if (!arcade::CreditService::isValidConfig(c.creditConfig)) std::abort();
  for (const AM_CREDIT_DATA& d : c.creditData) {
    if (d.credit > c.creditConfig.byte[AM_CREDIT_CFG_MAX_CREDIT]) std::abort();
  }
  amCreditGetStatus(0, 0);
  amCreditGetCreditString(0);
  arcade::_sArcadeManager::execute();

  int32_t reading = 0;
  arcade::HardwareMonitor::parseReading(reinterpret_cast<const char*>(data), size, &reading);
  return 0;
}
