// The compact curve base: the shared reference count and the kinds by identifier.
#include "animation/AnimCurvePrimitive.h"

#include <new>

#include "animation/CompactCurveKinds.h"

namespace pelu {

#define PELU_CHECK_KIND_(ID, T) static_assert(T::kTypeID == ID, "the kind list and the kinds agree");
PELU_COMPACT_CURVE_KINDS(PELU_CHECK_KIND_)
#undef PELU_CHECK_KIND_

AnimCurvePrimitive::~AnimCurvePrimitive() = default;

void AnimCurvePrimitive::calcValue(float, void*) const {}

int AnimCurvePrimitive::getTypeID() const { return kTYPE_NONE; }

void AnimCurvePrimitive::release() const {
  // The holder that takes the count to 0 is the last: whatever the others did with the curve
  // happened before their own release.
  if (_referenceCount.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
}

int AnimCurvePrimitive::valueCountOf(int typeID) {
  switch (typeID) {
    case kTYPE_FLOAT:
    case kTYPE_FLOAT_PLOT:
    case kTYPE_SHORT:
    case kTYPE_SHORT_PLOT:
      return 1;
    case kTYPE_VEC3:
    case kTYPE_VEC3_COMPOUND:
      return 3;
    case kTYPE_QUATERNION:
    case kTYPE_QUATERNION_COMPOUND:
      return 4;
    default:
      return 0;
  }
}

AnimCurvePrimitive* AnimCurvePrimitive::create(int typeID) {
  switch (typeID) {
#define PELU_CREATE_KIND_(ID, T) \
  case ID:                       \
    return new (std::nothrow) T;
    PELU_COMPACT_CURVE_KINDS(PELU_CREATE_KIND_)
#undef PELU_CREATE_KIND_
    default:
      return nullptr;
  }
}

}  // namespace pelu
