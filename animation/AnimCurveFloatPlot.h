// pelu::AnimCurveFloatPlot: a sampled curve, one float per frame (sample i at frame i). Between
// whole frames it blends the two neighbouring samples, the last sample toward the first.
#pragma once

#include "animation/AnimCurve.h"
#include "kormelin/Vector.h"

namespace pelu {

class AnimCurveFloatPlot : public AnimCurve {
  KORMELIN_CLASS(AnimCurveFloatPlot, AnimCurve)

public:
  kormelin::Vector<float> _vecVals;
  KORMELIN_FIELDS((ARRAY, _vecVals, "f32", 1))

public:
  float calcValue(float frame) const override;
};

}  // namespace pelu
