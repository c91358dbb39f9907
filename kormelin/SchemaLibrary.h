// kormelin::SchemaLibrary<L>: the shape every library other than the framework's follows.
// L derives from SchemaLibrary<L> and supplies getLibraryName, getVersion and testVersion;
// the template keeps the one instance, registers it on first use and forgets it when the
// object system deletes it.
#pragma once

#include <cstdlib>

#include "kormelin/LibraryBase.h"
#include "kormelin/Object.h"
#include "kormelin/ObjectSystem.h"

namespace kormelin {

template <class L>
class SchemaLibrary : public LibraryBase {
public:
  static inline LibraryBase* _pLibrary = nullptr;

  // Creates and registers the library once. A framework older than the one the library was
  // built for ends the program.
  static void registerLibrary() {
    if (_pLibrary != nullptr) return;
    if (getSystemVersion() <= 0xFFFF) {
      zuvo::Platform::printf("obsolete system!\n");
      std::exit(1);
    }
    ObjectSystem* system = Object::getObjectSystem();
    if (system == nullptr) return;  // nothing could own it
    L* library = new L;
    if (library == nullptr) return;
    _pLibrary = library;
    system->registerLibrary(library);
  }

  // The library, registered on first use; null while the framework is down.
  static LibraryBase* getLibrary() {
    if (_pLibrary == nullptr) registerLibrary();
    return _pLibrary;
  }

  // Hands the library to the object system, which deletes it.
  static void unregisterLibrary() {
    LibraryBase* library = _pLibrary;
    if (library == nullptr) return;
    if (ObjectSystem* system = Object::getObjectSystem()) system->unregisterLibrary(library);
    _pLibrary = nullptr;
  }

protected:
  SchemaLibrary() = default;
  // The object system's teardown deletes libraries directly: forget the instance so that a
  // later start creates a fresh one.
  ~SchemaLibrary() override {
    if (_pLibrary == this) _pLibrary = nullptr;
  }
};

}  // namespace kormelin
