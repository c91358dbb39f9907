// The sampled float curve: evaluation and registration.
#include "animation/AnimCurveFloatPlot.h"

#include "animation/CurveEvaluation.h"

KORMELIN_DEFINE_CLASS(pelu, AnimCurveFloatPlot, pelu::Libpelu)

namespace pelu {

float AnimCurveFloatPlot::calcValue(float frame) const {
  return curve::sampled(_vecVals._pData, _vecVals._size, frame, [](float v) { return v; });
}

}  // namespace pelu
