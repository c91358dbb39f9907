// kormelin::Libkormelin: the framework library, created with the first class object.
#include "kormelin/Libkormelin.h"

#include "kormelin/Object.h"
#include "kormelin/ObjectSystem.h"
#include "kormelin/SerializerSeam.h"

namespace kormelin {

Libkormelin* Libkormelin::_pLibrary = nullptr;
SerializeHandler* Libkormelin::_pHandlerBinary = nullptr;
SerializeHandler* Libkormelin::_pHandlerBinaryLE = nullptr;
SerializeHandler* Libkormelin::_pHandlerBinaryBE = nullptr;
SerializeHandler* Libkormelin::_pHandlerBinaryLZW = nullptr;

const char* Libkormelin::getLibraryName() const { return "kormelin"; }

int Libkormelin::getVersion() const { return kVersion; }

bool Libkormelin::testVersion(int version) const {
  // One unsigned comparison: versions below the oldest wrap to large numbers.
  return static_cast<unsigned>(version) - static_cast<unsigned>(kOldestVersion) <=
         static_cast<unsigned>(kVersion - kOldestVersion);
}

Libkormelin::~Libkormelin() {
  // The object system's teardown deletes the library without unregisterLibrary: the
  // handlers must not outlive it, and a later start must create a fresh library.
  if (_pLibrary != this) return;
  registerExtensions(true);
  _pLibrary = nullptr;
}

void Libkormelin::registerLibrary() {
  if (_pLibrary != nullptr) return;
  ObjectSystem* system = Object::getObjectSystem();
  if (system == nullptr) return;
  Libkormelin* library = new Libkormelin;
  if (library == nullptr) return;
  _pLibrary = library;
  system->registerLibrary(library);
  registerExtensions(false);
}

LibraryBase* Libkormelin::getLibrary() {
  if (_pLibrary == nullptr) registerLibrary();
  return _pLibrary;
}

int Libkormelin::unregisterLibrary() {
  Libkormelin* library = _pLibrary;
  if (library == nullptr) return 0;
  registerExtensions(true);
  // Forgotten before it goes, so that its destructor does not withdraw the handlers again.
  _pLibrary = nullptr;
  ObjectSystem* system = Object::getObjectSystem();
  return system != nullptr ? system->unregisterLibrary(library) : 0;
}

void Libkormelin::registerExtensions(bool unregister) {
  if (SerializerSeam::registerFrameworkExtensions != nullptr) SerializerSeam::registerFrameworkExtensions(unregister);
}

}  // namespace kormelin
