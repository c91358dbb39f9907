// Settings of the cabinet platform library from the environment.
#include "cabinet/CabinetSettings.h"

#include <cstdlib>

namespace arcade {

namespace {

void take(std::string* value, const char* variable) {
  const char* text = std::getenv(variable);
  if (text != nullptr && *text != '\0') *value = text;
}

}  // namespace

CabinetSettings CabinetSettings::fromEnvironment() {
  CabinetSettings s;
  take(&s.stateDir, "VANTOR_CABINET_DIR");
  take(&s.testModeRoot, "VANTOR_TESTMODE_ROOT");
  take(&s.swapLibrary, "VANTOR_KSWAP_LIBRARY");
  take(&s.hwmonRoot, "VANTOR_HWMON_ROOT");
  take(&s.deliverRoot, "VANTOR_DELIVER_ROOT");
  return s;
}

}  // namespace arcade
