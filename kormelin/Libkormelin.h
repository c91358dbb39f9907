// kormelin::Libkormelin: the framework's own library, "kormelin", owner of the framework's
// classes and of the file extensions "kbo", "kbl", "kbb" and "kbz".
#pragma once

#include "kormelin/LibraryBase.h"

namespace kormelin {

class SerializeHandler;

class Libkormelin : public LibraryBase {
public:
  static constexpr int kVersion = 1005;
  static constexpr int kOldestVersion = 1000;

  const char* getLibraryName() const override;
  int getVersion() const override;
  // True for the versions 1000 to 1005.
  bool testVersion(int version) const override;
  // Withdraws the handlers and forgets the instance when it goes.
  ~Libkormelin() override;

  // Creates and registers the library (and its extensions) once; needs the object system.
  static void registerLibrary();
  // The library, registered on first use; null while the framework is down.
  static LibraryBase* getLibrary();
  // Withdraws the extensions and hands the library to the object system for deletion; 0 when
  // there was no library.
  static int unregisterLibrary();
  // Registers (false) or withdraws (true) the handlers of the four extensions.
  static void registerExtensions(bool unregister);

  static Libkormelin* _pLibrary;
  static SerializeHandler* _pHandlerBinary;
  static SerializeHandler* _pHandlerBinaryLE;
  static SerializeHandler* _pHandlerBinaryBE;
  static SerializeHandler* _pHandlerBinaryLZW;
};

}  // namespace kormelin
