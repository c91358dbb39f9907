// kormelin::SchemaLibrary<L> and kormelin::LibraryRegister<L>: the shape every library other
// than the framework's follows. L derives from SchemaLibrary<L> and supplies getLibraryName,
// getVersion and testVersion, and, when it owns file extensions, its own static
// registerExtensions(bool unregister) that registers (false) or withdraws (true) its
// handlers (the inherited one registers none). The template keeps the one instance,
// registers it on first use (with its extensions) and forgets it when the object system
// deletes it. A unit defines the record:
//
//   static kormelin::LibraryRegister<Lib_sSerial> __gLib_sSerialRegister;
#pragma once

#include <cstdlib>

#include "kormelin/LibraryBase.h"
#include "kormelin/Object.h"
#include "kormelin/ObjectSystem.h"
#include "kormelin/SelfRegister.h"

namespace kormelin {

template <class L>
class SchemaLibrary : public LibraryBase {
public:
  static inline LibraryBase* _pLibrary = nullptr;
  // The framework system version the library was built for.
  static constexpr unsigned _sysVersion = 0x10000;

  // Creates and registers the library once. A framework older than the one the library was
  // built for ends the program.
  static void registerLibrary() {
    if (_pLibrary != nullptr) return;
    if (getSystemVersion() < _sysVersion) {
      zuvo::Platform::printf("obsolete system!\n");
      std::exit(1);
    }
    ObjectSystem* system = Object::getObjectSystem();
    if (system == nullptr) return;  // nothing could own it
    L* library = new L;
    if (library == nullptr) return;
    _pLibrary = library;
    system->registerLibrary(library);
    _extensions(false);
  }

  // A library without file extensions of its own: nothing to register or withdraw. A
  // library with some hides this with its own.
  static void registerExtensions(bool unregister) { (void)unregister; }

  // The library, registered on first use; null while the framework is down.
  static LibraryBase* getLibrary() {
    if (_pLibrary == nullptr) registerLibrary();
    return _pLibrary;
  }

  // Withdraws the extensions and hands the library to the object system, which deletes it.
  // 0 when there was no library.
  static int unregisterLibrary() {
    LibraryBase* library = _pLibrary;
    if (library == nullptr) return 0;
    _extensions(true);
    _pLibrary = nullptr;
    ObjectSystem* system = Object::getObjectSystem();
    return system != nullptr ? system->unregisterLibrary(library) : 0;
  }

protected:
  SchemaLibrary() = default;
  // The object system's teardown deletes libraries directly: withdraw the extensions and
  // forget the instance, so that no handler outlives it and a later start makes a new one.
  ~SchemaLibrary() override {
    if (_pLibrary != this) return;
    _extensions(true);
    _pLibrary = nullptr;
  }

private:
  static void _extensions(bool unregister) { L::registerExtensions(unregister); }
};

// The registration record of a library: registers it when the framework starts (or at once
// when it runs), and withdraws it at exit while the framework still runs.
template <class L>
class LibraryRegister final : public SelfRegister {
public:
  LibraryRegister() {
    if (Object::getObjectSystem() != nullptr) L::registerLibrary();
  }
  ~LibraryRegister() override {
    if (Object::getObjectSystem() != nullptr) L::unregisterLibrary();
  }
  void doRegister() override { L::registerLibrary(); }
};

}  // namespace kormelin
