// _sSerial::Lib_sSerial: the library of the scene-database schema. Every class and field kind
// of the _sSerial namespace (the value types' field kinds and the vertex element kinds among
// them) records it as its owning library; object streams record its name and version.
// Registering it binds the scene-database stream extensions to the framework's binary
// handlers: "zfo" and "zfs" (the binary object stream, two names for one form) and "zfz" (the
// same under LZW).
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

  // false: makes and registers the three handlers, "zfo", "zfs", "zfz" in that order, each
  // slot its own handler object; true: withdraws and deletes them in the same order (empty
  // slots skipped).
  static void registerExtensions(bool unregister);
};

// The library's registration record: registers it when the framework starts.
using Lib_sSerialRegister = kormelin::LibraryRegister<Lib_sSerial>;

}  // namespace _sSerial
