// The sampled 16-bit curve: evaluation and registration.
#include "animation/AnimCurveShortPlot.h"

#include "animation/CurveEvaluation.h"

KORMELIN_DEFINE_CLASS(pelu, AnimCurveShortPlot, pelu::Libpelu)

namespace pelu {

float AnimCurveShortPlot::calcValue(float frame) const {
  return curve::sampled(_vecVals._pData, _vecVals._size, frame,
                        [](short v) { return static_cast<float>(v) / 32767.0f; });
}

}  // namespace pelu
