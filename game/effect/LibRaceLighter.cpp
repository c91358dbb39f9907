// The race-light configuration schema: library, registration records and the default object.
#include "game/effect/LibRaceLighter.h"

namespace LibRaceLighter {

const char* LibLibRaceLighter::getLibraryName() const { return "LibRaceLighter"; }

int LibLibRaceLighter::getVersion() const { return kVersion; }

bool LibLibRaceLighter::testVersion(int version) const { return version == kVersion; }

LibLibRaceLighter::~LibLibRaceLighter() = default;

// Construction order: the library, then the class (its record follows from the
// KORMELIN_DEFINE_CLASS line below).
LibLibRaceLighterRegister __gLibLibRaceLighterRegister;

void sConfig::postCreate() {}

sConfig::~sConfig() = default;

sConfig* createDefault() {
  sConfig::registerClass();
  kormelin::ClassObject* c = sConfig::__pClassObject;
  return kormelin::ClassObject::isUsable(c) ? static_cast<sConfig*>(c->_create()) : nullptr;
}

}  // namespace LibRaceLighter

KORMELIN_DEFINE_CLASS(LibRaceLighter, sConfig, LibRaceLighter::LibLibRaceLighter)
