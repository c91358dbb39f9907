// The animation library object and its registration record.
#include "animation/Libpelu.h"

#include "animation/AnimDatabase.h"
#include "kormelin/Serializer.h"

namespace pelu {

const char* Libpelu::getLibraryName() const { return "pelu"; }

int Libpelu::getVersion() const { return kVersion; }

// Both ends are inclusive: 1001 and 1003 pass, 1000 and 1004 fail. Raising kVersion moves the
// upper bound here too, along with the number getVersion reports.
bool Libpelu::testVersion(int version) const { return version >= kOldestVersion && version <= kVersion; }

Libpelu::~Libpelu() = default;

void Libpelu::registerExtensions(bool unregister) {
  if (unregister) kormelin::Serializer::unregisterHandler(AnimDatabase::getFileHandler());
}

LibpeluRegister __gLibpeluRegister;

}  // namespace pelu
