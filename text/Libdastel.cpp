// The font database library, its file extensions and its registration record.
#include "text/Libdastel.h"

#include <initializer_list>

#include "kormelin/SerializeHandler.h"
#include "kormelin/Serializer.h"
#include "text/CodePageBridge.h"

namespace dastel {

// Names and versions the font database library and keeps one stream handler for each of its two
// file extensions in static pointers. Registering fills those pointers and unregistering empties
// them, so the pair can be repeated.
const char* Libdastel::getLibraryName() const { return "dastel"; }

int Libdastel::getVersion() const { return kVersion; }

bool Libdastel::testVersion(int version) const { return version == kVersion; }

Libdastel::~Libdastel() = default;

void Libdastel::registerExtensions(bool unregister) {
  if (unregister) {
    for (kormelin::SerializeHandler** h : {&_pHandlerPlain, &_pHandlerCompressed}) {
      if (*h == nullptr) continue;
      // Withdrawn before it is deleted, so that no deleted handler is still registered.
      kormelin::Serializer::unregisterHandler(*h);
      delete *h;
      *h = nullptr;
    }
    return;
  }
  installCodePageBridge();
  // A handler that is already present is kept, so registering twice adds none.
  if (_pHandlerPlain == nullptr) {
    _pHandlerPlain = new kormelin::SerializeHandlerBinary;
    if (_pHandlerPlain != nullptr) kormelin::Serializer::registerHandler(_pHandlerPlain, "dfo");
  }
  if (_pHandlerCompressed == nullptr) {
    _pHandlerCompressed = new kormelin::SerializeHandlerBinaryLZW;
    if (_pHandlerCompressed != nullptr) kormelin::Serializer::registerHandler(_pHandlerCompressed, "dfz");
  }
}

LibdastelRegister __gLibdastelRegister;

}  // namespace dastel
