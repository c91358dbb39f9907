// The four-component arithmetic of the quaternion interpolations, shared by the property and
// record units of the library.
#pragma once

#include "engine/math/zirn_quaternion.h"

namespace pelu::quaternion {

inline float dot(const _sSerial::_sQuaternion& a, const _sSerial::_sQuaternion& b) {
  return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}

// wa * a + wb * b, component by component.
inline _sSerial::_sQuaternion combine(float wa, const _sSerial::_sQuaternion& a, float wb,
                                      const _sSerial::_sQuaternion& b) {
  return {wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z, wa * a.w + wb * b.w};
}

}  // namespace pelu::quaternion
