// The keyed curve of 16-bit values (v / 32767): evaluation and registration.
#include "animation/AnimCurveShort.h"

#include "animation/CurveEvaluation.h"

KORMELIN_DEFINE_CLASS(pelu, AnimCurveShort, pelu::Libpelu)

namespace pelu {

float AnimCurveShort::calcValue(float frame) const {
  const uint32_t n = static_cast<uint16_t>(_vecKeys._size);
  return curve::keyed(_vecKeys._pData, 0, n, frame);
}

}  // namespace pelu
