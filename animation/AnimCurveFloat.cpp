// The keyed curve of float values: evaluation and registration.
#include "animation/AnimCurveFloat.h"

#include "animation/CurveEvaluation.h"

KORMELIN_DEFINE_CLASS(pelu, AnimCurveFloat, pelu::Libpelu)

namespace pelu {

float AnimCurveFloat::calcValue(float frame) const {
  const uint32_t n = static_cast<uint16_t>(_vecKeys._size);
  return curve::keyed(_vecKeys._pData, 0, n, frame);
}

}  // namespace pelu
