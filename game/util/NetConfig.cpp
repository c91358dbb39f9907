// The network configuration from the user-database server.
#include "game/util/NetConfig.h"

#include <cstring>

cNetConfig::cNetConfig() : nMode(0), ulSetting(0), bFlag(false) {
  std::memset(aucReserved, 0, sizeof aucReserved);
  std::memset(aulReserved0, 0, sizeof aulReserved0);
  std::memset(aulReserved1, 0, sizeof aulReserved1);
}

cNetConfig::~cNetConfig() = default;

void cNetConfig::applySetting(const uint32_t words[4]) {
  // Signed 64-bit arithmetic lets a word of 0 become -1 and clamp to 0; in 32 unsigned bits it
  // would wrap and clamp to 5.
  const int64_t mode = static_cast<int64_t>(words[0]) - 1;
  nMode = static_cast<int32_t>(mode < 0 ? 0 : (mode > 5 ? 5 : mode));
  ulSetting = words[1];
  // Any word other than 1 clears the flag; words[2] is not read.
  bFlag = words[3] == 1;
}

// Leaves the reserved arrays as they are.
void cNetConfig::setDefaultSetting() {
  nMode = 0;
  ulSetting = 0;
  bFlag = false;
}
