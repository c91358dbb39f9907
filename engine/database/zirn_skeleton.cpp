// The skeleton: registration, new bones, look-ups by name.
#include "engine/database/zirn_skeleton.h"

#include <cstring>

// Fills the bone array through the bone class object and searches it by linear scan. A slot can
// stay without a bone, so the shared search tests each one before reading its name.
KORMELIN_DEFINE_CLASS(_sSerial, _sSkeleton, _sSerial::Lib_sSerial)

namespace _sSerial {

void _sSkeleton::createBone(unsigned long n) {
  // Runs before the range check, so a refused n, like 0, still drops the old bones.
  bone.setArraySize(0);
  if (n == 0 || n > static_cast<unsigned long>(INT32_MAX)) return;
  bone.setArraySize(static_cast<int32_t>(n));
  kormelin::ClassObject* c = _sBone::getClassObject();
  for (int32_t i = 0; i < bone._size; ++i) {
    kormelin::Object* made = c->_create();
    _sBone* b = _sBone::dynamicCast(made);
    // An object of another class gives back its creation reference here, and its slot gets no
    // bone.
    if (b == nullptr) {
      if (made != nullptr) made->unlink();
      continue;
    }
    bone._pData[i] = b;  // the creation's reference is the skeleton's
  }
}

namespace {

template <class NAME>
_sBone* find(const kormelin::ObjectVector<_sBone, true>& bones, const char* text, NAME name) {
  const char* wanted = text != nullptr ? text : "";
  for (int32_t i = 0; i < bones._size; ++i) {
    _sBone* b = bones._pData[i];
    // With duplicate names the lowest index wins.
    if (b != nullptr && std::strcmp(name(b), wanted) == 0) return b;
  }
  return nullptr;
}

}  // namespace

_sBone* _sSkeleton::getBoneByName(const char* text) const {
  return find(bone, text, [](const _sBone* b) { return b->getName(); });
}

_sBone* _sSkeleton::getBoneByFullName(const char* text) const {
  return find(bone, text, [](const _sBone* b) { return b->getFullName(); });
}

}  // namespace _sSerial
