// The cue-sheet schema: library "CAudio", its record type and CAudio::CACueSheet.
#include "game/sound/inc/cuesheet.h"

#include <cstring>

namespace CAudio {

const char* LibCAudio::getLibraryName() const { return "CAudio"; }

int LibCAudio::getVersion() const { return kVersion; }

bool LibCAudio::testVersion(int version) const { return version == kVersion; }

LibCAudio::~LibCAudio() = default;

LibCAudioRegister __gLibCAudioRegister;

kormelin::PrimitiveOperator& operator<<(kormelin::PrimitiveOperator& op, const CACueList& cue) {
  const unsigned int id = cue.id;
  const unsigned short hash = cue.hash;
  return op << id << hash << cue.name;
}

kormelin::PrimitiveOperator& operator>>(kormelin::PrimitiveOperator& op, CACueList& cue) {
  unsigned int id = 0;
  unsigned short hash = 0;
  op >> id >> hash >> cue.name;
  cue.id = id;
  cue.hash = hash;
  return op;
}

CACueSheet::~CACueSheet() = default;

uint16_t CACueSheet::hashName(const char* name) {
  uint16_t h = 0;
  if (name == nullptr) return h;
  for (const char* p = name; *p != '\0'; ++p) {
    const int32_t t = static_cast<int32_t>(h) + static_cast<int32_t>(static_cast<signed char>(*p));
    h = static_cast<uint16_t>(t % 1225);  // C++ keeps the sign of t, as the stored hashes do
  }
  return h;
}

int CACueSheet::getCueID(const char* name) const {
  const char* text = name != nullptr ? name : "";
  const uint16_t h = hashName(text);
  const int32_t n = _cuelist.getSize();
  for (int32_t i = 0; i < n; ++i) {
    const CACueList& cue = _cuelist[i];
    if (cue.hash != h) continue;
    if (std::strcmp(cue.name.getText(), text) == 0) return static_cast<int>(cue.id);
  }
  return -1;
}

}  // namespace CAudio

KORMELIN_FIELD_KINDS(CAudio::CACueList)
KORMELIN_DEFINE_CLASS(CAudio, CACueSheet, CAudio::LibCAudio)
