// pelu::AnimCurveFloat: a keyed curve of float values. The keys stand in ascending frame
// order; the value at a frame comes from the Hermite segment that holds it, and from the last
// key's frame on from the segment back to the first key. The search takes the key count as a
// 16-bit number.
#pragma once

#include "animation/AnimCurve.h"
#include "animation/AnimSplineKey.h"
#include "kormelin/Vector.h"

namespace pelu {

class AnimCurveFloat : public AnimCurve {
  KORMELIN_CLASS(AnimCurveFloat, AnimCurve)

public:
  kormelin::Vector<AnimSplineKey> _vecKeys;
  KORMELIN_FIELDS((ARRAY, _vecKeys, "AnimSplineKey", 1))

public:
  float calcValue(float frame) const override;
};

}  // namespace pelu
