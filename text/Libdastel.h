// dastel::Libdastel: the font database library. It owns the schema classes of font databases
// (dastel::Database, dastel::Glyph, dastel::TextureResource and the dastel::FilePrimitive
// field kind) and their two file forms: "dfo" (the binary object stream) and "dfz" (the same
// under LZW). Registering it also installs the text library's code pages into the font
// scaler's code-page bridge (text/CodePageBridge.h).
#pragma once

#include "kormelin/SchemaLibrary.h"

namespace kormelin {
class SerializeHandler;
}

namespace dastel {

class Libdastel : public kormelin::SchemaLibrary<Libdastel> {
public:
  static constexpr int kVersion = 1;

  // "dastel".
  const char* getLibraryName() const override;
  int getVersion() const override;
  // Streams of version 1 only.
  bool testVersion(int version) const override;
  ~Libdastel() override;

  // Registers (false) or withdraws and deletes (true) the handlers of "dfo" and "dfz".
  static void registerExtensions(bool unregister);

  static inline kormelin::SerializeHandler* _pHandlerPlain = nullptr;
  static inline kormelin::SerializeHandler* _pHandlerCompressed = nullptr;
};

// The library's registration record: registers it when the framework starts.
using LibdastelRegister = kormelin::LibraryRegister<Libdastel>;

}  // namespace dastel
