// pelu::AnimCurveShortPlot: a sampled curve of signed 16-bit samples, each standing for
// sample / 32767; blended between whole frames as the float samples are.
#pragma once

#include "animation/AnimCurve.h"
#include "kormelin/Vector.h"

namespace pelu {

class AnimCurveShortPlot : public AnimCurve {
  KORMELIN_CLASS(AnimCurveShortPlot, AnimCurve)

public:
  kormelin::Vector<short> _vecVals;
  KORMELIN_FIELDS((ARRAY, _vecVals, "kormelin::s16", 1))

public:
  float calcValue(float frame) const override;
};

}  // namespace pelu
