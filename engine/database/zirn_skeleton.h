// _sSerial::_sSkeleton: one bone hierarchy of a scene database. It owns its bones, in one
// array (a slot holds a bone or is empty, and the skeleton holds one reference on each), and
// records the size of its vertex-blend matrix palette. The scene graph makes one node per bone
// in array order; the game's model code walks the array.
#pragma once

#include <cstdint>

#include "engine/database/zirn_bone.h"
#include "engine/database/zirn_resource.h"

namespace _sSerial {

class _sSkeleton : public _sResource {
  KORMELIN_CLASS(_sSkeleton, _sResource)

public:
  kormelin::ObjectVector<_sBone, true> bone;
  unsigned long blendBoneNumber = 0;  // matrices of the vertex-blend palette

  KORMELIN_FIELDS((REF_ARRAY, bone, 0), (VALUE, blendBoneNumber, "u32", 1))

public:
  // Replaces the bones by n new default bones (n up to 2^31 - 1).
  void createBone(unsigned long n);
  // Does nothing.
  void destroyBone() {}
  // The first bone whose name (or full name) is text, compared exactly; empty slots are
  // skipped and a null text reads as "". Null when none.
  _sBone* getBoneByName(const char* text) const;
  _sBone* getBoneByFullName(const char* text) const;

  int32_t getBoneNumber() const { return bone._size; }
  _sBone* getBone(int32_t i) const { return bone[i]; }
};

}  // namespace _sSerial
