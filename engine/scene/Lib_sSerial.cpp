// The scene-database schema library and its registration record.
#include "engine/scene/Lib_sSerial.h"

#include "kormelin/SerializeHandler.h"
#include "kormelin/Serializer.h"

namespace _sSerial {

const char* Lib_sSerial::getLibraryName() const { return "_sSerial"; }

int Lib_sSerial::getVersion() const { return kVersion; }

bool Lib_sSerial::testVersion(int version) const {
  // One unsigned test: anything below the oldest version wraps round to a large number.
  return static_cast<uint32_t>(version) - static_cast<uint32_t>(kOldestVersion) <=
         static_cast<uint32_t>(kVersion - kOldestVersion);
}

Lib_sSerial::~Lib_sSerial() = default;

void Lib_sSerial::registerExtensions(bool unregister) {
  static constexpr const char* kExtensions[3] = {"zfo", "zfs", "zfz"};
  static kormelin::SerializeHandler* slots[3] = {};
  for (int i = 0; i < 3; ++i) {
    kormelin::SerializeHandler*& slot = slots[i];
    if (unregister) {
      if (slot == nullptr) continue;
      kormelin::Serializer::unregisterHandler(slot);
      delete slot;
      slot = nullptr;
      continue;
    }
    if (slot != nullptr) continue;
    if (i < 2) {
      slot = new kormelin::SerializeHandlerBinary;
    } else {
      slot = new kormelin::SerializeHandlerBinaryLZW;
    }
    if (slot != nullptr) kormelin::Serializer::registerHandler(slot, kExtensions[i]);
  }
}

Lib_sSerialRegister __gLib_sSerialRegister;

}  // namespace _sSerial
