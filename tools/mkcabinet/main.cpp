// mkcabinet <state dir> [--seat N [--server-box]]: the desktop's default cabinet state. When
// the EEPROM's operator record is not there yet (or fails its check), it is written with its
// defaults and the seat record set to stand-alone (no server box, seat 0), so a desktop starts
// without the store network and without the steering-centre step of a cabinet whose settings
// were just reset. A valid record is the operator's and is kept. With --seat the seat record
// is set to seat N (1 or 2) of a pair without a server box, or with --server-box of a store
// with one (the two-cabinet launcher's seats), in a valid record as in a new one. A seat of a
// server box takes its address from the store's DHCP server: its network record (eth0) is set
// to DHCP as the test mode's network setting would, or the start-up stops at its DHCP step.
// Only the EEPROM is opened: the SRAM is the game's, and a tool that runs before every start
// must not resize or rewrite it (the game names what a damaged one lost). A stored record that
// fails its check and is written again is named on the standard error stream, as is the
// network record the record's defaults write in its place.
// Status 0, 1 when the record cannot be written, 2 for a bad command line.
#include <cstdio>
#include <cstring>

#include "cabinet/ArcadeBackup.h"
#include "cabinet/Backup.h"
#include "cabinet/SysData.h"
#include "cabinet/board/BaseBoard.h"
#include "game/util/Backup_eeprom.h"
#include "platform/Platform.h"

namespace {

// The record's defaults bring up the server box's network with one-second waits between its
// retries; writing the file needs none of that.
void noSleep(uint32_t) {}

// The seat record of a stand-alone cabinet: bit 7 (no server box), seat 0.
constexpr uint8_t kStandAloneSeat = 0x80;

// The platform's warnings go to the standard error stream (mkdata.sh keeps only that).
void toStderr(zuvo::ErrorLevel, const char* message) { std::fprintf(stderr, "WARNING: %s", message); }

int usage() {
  std::fprintf(stderr, "usage: mkcabinet <cabinet state dir> [--seat 1|2 [--server-box]]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return usage();
  int seat = -1;
  bool serverBox = false;
  for (int i = 2; i < argc; ++i) {
    if (std::strcmp(argv[i], "--seat") == 0 && i + 1 < argc &&
        (std::strcmp(argv[i + 1], "1") == 0 || std::strcmp(argv[i + 1], "2") == 0)) {
      seat = argv[++i][0] - '0';
    } else if (std::strcmp(argv[i], "--server-box") == 0) {
      serverBox = true;
    } else {
      return usage();
    }
  }
  if (serverBox && seat < 0) return usage();
  zuvo::Platform::setDiagnosisHandler(toStderr);
  arcade::board::BaseBoard& board = arcade::board::BaseBoard::instance();
  if (!board.open(argv[1], false) || !board.eeprom().isOpen() || arcade::_sArcadeBackup::initialize(16, 16) != 0) {
    std::fprintf(stderr, "mkcabinet: the cabinet's EEPROM cannot be opened in %s\n", argv[1]);
    return 1;
  }
  orvo::cBackup_eeprom::setSleepFunction(noSleep);
  int status = 0;
  {
    // The record's defaults (a server box) bring its network up, which writes the network
    // record's defaults when it fails its check.
    AM_SYSDATA_NETWORK_ETH0 stored{};
    if (amBackupRecordReadDup(&amSysDataRecord_Eth0, &stored) != 0) {
      arcade::_sArcadeBackup::reportLostData(true, amSysDataRecord_Eth0.address[0],
                                             amSysDataRecord_Eth0.address[1] + 4 + amSysDataRecord_Eth0.size,
                                             "the Ethernet settings", "their defaults (a static 10.0.0.1) are written");
    }
    orvo::cBackup_eeprom record;
    const bool valid = record.initialize();
    if (!valid) record.reportFailure("it is written again with the defaults of a stand-alone cabinet (seat 0)");
    uint8_t& seatRecord = record.getRecord()[orvo::cBackup_eeprom::kOFS_SEAT];
    const uint8_t wanted = seat < 0 ? kStandAloneSeat
                                    : static_cast<uint8_t>((serverBox ? 0 : kStandAloneSeat) | seat);
    if (!valid || (seat >= 0 && seatRecord != wanted)) {
      seatRecord = wanted;
      if (!record.update()) {
        std::fprintf(stderr, "mkcabinet: the operator record cannot be written in %s\n", argv[1]);
        status = 1;
      }
    }
  }
  if (serverBox && status == 0) {
    AM_SYSDATA_NETWORK_ETH0 eth0{};
    if (amBackupRecordReadDup(&amSysDataRecord_Eth0, &eth0) != 0) amSysData_InitNetwork0(&eth0);
    if ((eth0.flags & AM_SYSDATA_ETH0_FLAG_DHCP) == 0) {
      eth0.flags |= AM_SYSDATA_ETH0_FLAG_DHCP;
      if (amBackupRecordWriteDup(&eth0, &amSysDataRecord_Eth0) != 0) {
        std::fprintf(stderr, "mkcabinet: the network record cannot be written in %s\n", argv[1]);
        status = 1;
      }
    }
  }
  arcade::_sArcadeBackup::terminate();
  board.close();
  return status;
}
