// arcade::CabinetSettings: where the cabinet platform library keeps and finds things on this
// machine. Each has an environment variable and a default; tests set them directly.
//   stateDir      VANTOR_CABINET_DIR     "cabinet-state" (below the working directory, which
//                                        ./run.sh makes the run directory)
//   testModeRoot  VANTOR_TESTMODE_ROOT   "/tmp" (the test-mode marker goes in <root>/torvboot)
//   swapLibrary   VANTOR_KSWAP_LIBRARY   "libkswapapi.so"
//   hwmonRoot     VANTOR_HWMON_ROOT      "/sys/class/hwmon"
//   deliverRoot   VANTOR_DELIVER_ROOT    "" (the delivered files, such as the release-version
//                                        file, are read below this root; empty: as written)
//   cardUnitKey   VANTOR_CARDUNIT_KEY    1330 (the System V key of the card unit's mailbox; a
//                                        number, decimal or 0x-prefixed, above 0)
#pragma once

#include <string>

namespace arcade {

struct CabinetSettings {
  std::string stateDir = "cabinet-state";
  std::string testModeRoot = "/tmp";
  std::string swapLibrary = "libkswapapi.so";
  std::string hwmonRoot = "/sys/class/hwmon";
  std::string deliverRoot;
  int cardUnitKey = 1330;

  // The defaults, each replaced by its environment variable when that is set and not empty.
  static CabinetSettings fromEnvironment();
};

}  // namespace arcade
