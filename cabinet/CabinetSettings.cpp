// Settings of the cabinet platform library from the environment.
#include "cabinet/CabinetSettings.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace arcade {

namespace {

void take(std::string* value, const char* variable) {
  const char* text = std::getenv(variable);
  if (text != nullptr && *text != '\0') *value = text;
}

// A key that is not a whole positive number that fits keeps the default.
void takeKey(int* value, const char* variable) {
  const char* text = std::getenv(variable);
  if (text == nullptr || *text == '\0') return;
  char* end = nullptr;
  errno = 0;
  const long long v = std::strtoll(text, &end, 0);
  if (errno != 0 || end == text || *end != '\0' || v <= 0 || v > INT_MAX) return;
  *value = static_cast<int>(v);
}

}  // namespace

CabinetSettings CabinetSettings::fromEnvironment() {
  CabinetSettings s;
  take(&s.stateDir, "VANTOR_CABINET_DIR");
  take(&s.testModeRoot, "VANTOR_TESTMODE_ROOT");
  take(&s.swapLibrary, "VANTOR_KSWAP_LIBRARY");
  take(&s.hwmonRoot, "VANTOR_HWMON_ROOT");
  take(&s.deliverRoot, "VANTOR_DELIVER_ROOT");
  takeKey(&s.cardUnitKey, "VANTOR_CARDUNIT_KEY");
  return s;
}

}  // namespace arcade
