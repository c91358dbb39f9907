// pelu::Libpelu: the animation library's object. Every class and field kind of the animation
// schema names it as its library; an object stream records its name "pelu" and version 1003,
// and a stream that records a version outside 1001 to 1003 is refused (when the framework
// checks the libraries a stream names). The database table registers the extension "plu" when
// it is created; the library withdraws that handler when the framework stops, so that the
// framework, which deletes the handlers still registered, leaves the table's one object alone.
#pragma once

#include "kormelin/SchemaLibrary.h"

namespace pelu {

class Libpelu : public kormelin::SchemaLibrary<Libpelu> {
public:
  static constexpr int kVersion = 1003;
  static constexpr int kOldestVersion = 1001;

  // "pelu".
  const char* getLibraryName() const override;
  // 1003.
  int getVersion() const override;
  // 1001, 1002 and 1003.
  bool testVersion(int version) const override;
  ~Libpelu() override;

  // Registers nothing (the database table does); withdraws the table's "plu" handler.
  static void registerExtensions(bool unregister);
};

// The library's registration record: registers it when the framework starts, withdraws it at
// exit.
using LibpeluRegister = kormelin::LibraryRegister<Libpelu>;

}  // namespace pelu
