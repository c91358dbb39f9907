// The camera property: registration and its vector channels.
#include "animation/CameraProperty.h"

KORMELIN_DEFINE_CLASS(pelu, CameraProperty, pelu::Libpelu)

namespace pelu {

void CameraProperty::calcVector(_sSerial::_sVector3d& out, uint32_t first, const _sSerial::_sVector3d& staticValue,
                                float frame) const {
  if (!_bHasAnim) {
    out = staticValue;
    return;
  }
  out.x = calcChannel(first + 0, frame, staticValue.x);
  out.y = calcChannel(first + 1, frame, staticValue.y);
  out.z = calcChannel(first + 2, frame, staticValue.z);
}

}  // namespace pelu
