// pelu::AnimCurveShort: a keyed curve of 16-bit values (v / 32767). The keys stand in ascending frame
// order; the value at a frame comes from the Hermite segment that holds it, and from the last
// key's frame on from the segment back to the first key. The search takes the key count as a
// 16-bit number.
#pragma once

#include "animation/AnimCurve.h"
#include "animation/AnimSplineKeyShort.h"
#include "kormelin/Vector.h"

namespace pelu {

class AnimCurveShort : public AnimCurve {
  KORMELIN_CLASS(AnimCurveShort, AnimCurve)

public:
  kormelin::Vector<AnimSplineKeyShort> _vecKeys;
  KORMELIN_FIELDS((ARRAY, _vecKeys, "AnimSplineKeyShort", 1))

public:
  float calcValue(float frame) const override;
};

}  // namespace pelu
