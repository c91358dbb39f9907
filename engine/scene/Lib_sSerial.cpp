// The scene-database schema library and its registration record.
#include "engine/scene/Lib_sSerial.h"

namespace _sSerial {

const char* Lib_sSerial::getLibraryName() const { return "_sSerial"; }

int Lib_sSerial::getVersion() const { return kVersion; }

bool Lib_sSerial::testVersion(int version) const {
  // One unsigned test: anything below the oldest version wraps round to a large number.
  return static_cast<uint32_t>(version) - static_cast<uint32_t>(kOldestVersion) <=
         static_cast<uint32_t>(kVersion - kOldestVersion);
}

Lib_sSerial::~Lib_sSerial() = default;

Lib_sSerialRegister __gLib_sSerialRegister;

}  // namespace _sSerial
