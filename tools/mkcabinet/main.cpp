// mkcabinet <state dir>: the desktop's default cabinet state. When the EEPROM's operator record
// is not there yet (or fails its check), it is written with its defaults and the seat record
// set to stand-alone (no server box, seat 0), so a desktop starts without the store network
// and without the steering-centre step of a cabinet whose settings were just reset. A valid
// record is the operator's and is kept. Status 0, or 1 when the record cannot be written.
#include <cstdio>

#include "cabinet/ArcadeBackup.h"
#include "cabinet/ArcadeManager.h"
#include "cabinet/CabinetSettings.h"
#include "game/util/Backup_eeprom.h"

namespace {

// The record's defaults bring up the server box's network with one-second waits between its
// retries; writing the file needs none of that.
void noSleep(uint32_t) {}

// The seat record of a stand-alone cabinet: bit 7 (no server box), seat 0.
constexpr uint8_t kStandAloneSeat = 0x80;

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: mkcabinet <cabinet state dir>\n");
    return 2;
  }
  arcade::CabinetSettings settings = arcade::CabinetSettings::fromEnvironment();
  settings.stateDir = argv[1];
  arcade::_sArcadeManager::setSettings(settings);
  if (arcade::_sArcadeManager::initialize() != 0 || arcade::_sArcadeBackup::initialize(16, 16) != 0) {
    std::fprintf(stderr, "mkcabinet: the cabinet platform does not start in %s\n", argv[1]);
    return 1;
  }
  orvo::cBackup_eeprom::setSleepFunction(noSleep);
  int status = 0;
  {
    orvo::cBackup_eeprom record;
    if (!record.initialize()) {
      record.getRecord()[orvo::cBackup_eeprom::kOFS_SEAT] = kStandAloneSeat;
      if (!record.update()) {
        std::fprintf(stderr, "mkcabinet: the operator record cannot be written in %s\n", argv[1]);
        status = 1;
      }
    }
  }
  arcade::_sArcadeManager::terminate();
  return status;
}
