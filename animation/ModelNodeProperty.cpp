// The model-node property: registration and colour evaluation.
#include "animation/ModelNodeProperty.h"

KORMELIN_DEFINE_CLASS(pelu, ModelNodeProperty, pelu::Libpelu)

namespace pelu {

void ModelNodeProperty::calcDiffuseColor(_sSerial::_sVector4d& out, float frame, unsigned long index) const {
  float channel[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  // Worked out wide: an index from a caller must not wrap round onto another colour's slots.
  const uint64_t first = uint64_t{kSLOT_COLOR} + uint64_t{4} * index;
  for (uint32_t c = 0; c < 4; ++c) {
    const uint64_t slot = first + c;
    if (slot >= static_cast<uint64_t>(_curveVector._size)) break;
    channel[c] = calcChannel(static_cast<uint32_t>(slot), frame, 0.0f);
  }
  out = {channel[0], channel[1], channel[2], channel[3]};
}

}  // namespace pelu
