// The developer entry's variable, read each time it is asked for (tests change it).
#include "game/util/DeveloperSwitch.h"

#include <cstdlib>
#include <cstring>

namespace developer_switch {

const char* value() {
  const char* v = std::getenv(kName);
  if (v == nullptr || v[0] == '\0' || std::strcmp(v, "0") == 0) return nullptr;
  return v;
}

bool isSet() { return value() != nullptr; }

bool isMenu() {
  const char* v = value();
  return v != nullptr && std::strcmp(v, "1") == 0;
}

}  // namespace developer_switch
