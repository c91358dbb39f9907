// _sSerial::Lib_sSerial: the library of the scene-database schema. Every class and field kind
// of the _sSerial namespace (the value types' field kinds and the vertex element kinds among
// them) records it as its owning library; object streams record its name and version.
// The handlers of its stream extensions join it once the serializer exists.
#pragma once

#include <cstdint>

#include "kormelin/SchemaLibrary.h"

namespace _sSerial {

class Lib_sSerial : public kormelin::SchemaLibrary<Lib_sSerial> {
public:
  static constexpr int kVersion = 0x20061117;
  static constexpr int kOldestVersion = 0x20050222;

  // "_sSerial".
  const char* getLibraryName() const override;
  int getVersion() const override;
  // The versions 0x20050222 to 0x20061117, both included; negative versions are refused.
  bool testVersion(int version) const override;
  ~Lib_sSerial() override;
};

// The library's registration record: registers it when the framework starts.
using Lib_sSerialRegister = kormelin::LibraryRegister<Lib_sSerial>;

}  // namespace _sSerial
