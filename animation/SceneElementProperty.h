// pelu::SceneElementProperty: the stored description of one animated element of a scene (a
// scene node, a camera, a model node, a custom parameter): its name, whether it is animated at
// all, and one curve slot per channel. A slot may be empty, and so may a slot the curve vector
// does not reach: the channel then takes the property's static value. The property holds a
// reference on each curve of its vector.
//
// The class also gives the quaternion interpolations of the library: the shortest-arc blend of
// two rotations and slerp, which can choose its arc by a reference rotation.
#pragma once

#include <cstdint>

#include "animation/AnimCurve.h"
#include "engine/scene/zirn_value_fields.h"
#include "kormelin/ObjectVector.h"
#include "kormelin/String.h"

namespace pelu {

class SceneElementProperty : public kormelin::Object {
  KORMELIN_CLASS(SceneElementProperty, kormelin::Object)

public:
  kormelin::String _name;
  bool _bHasAnim = false;
  kormelin::ObjectVector<AnimCurve, true> _curveVector;
  KORMELIN_FIELDS((VALUE, _name, "kormelin::String", 1), (VALUE, _bHasAnim, "bool", 1), (REF_ARRAY, _curveVector, 1))

public:
  // Does nothing: the fields release themselves.
  void preDestroy() override;

  // The curve of a slot; null when the slot is empty or past the vector.
  const AnimCurve* getCurve(uint32_t slot) const {
    return slot < static_cast<uint32_t>(_curveVector._size) ? _curveVector._pData[slot] : nullptr;
  }
  // The slot's curve at the frame, or staticValue for an empty slot. Does not look at
  // _bHasAnim.
  float calcChannel(uint32_t slot, float frame, float staticValue) const {
    const AnimCurve* curve = getCurve(slot);
    return curve != nullptr ? curve->calcValue(frame) : staticValue;
  }
  // A three-component channel from slot first on (a translation, scale, camera position, up
  // vector or target) at the frame, each empty slot its static component; the static vector
  // when the element is not animated.
  void calcVector(_sSerial::_sVector3d& out, uint32_t first, const _sSerial::_sVector3d& staticValue,
                  float frame) const {
    if (!_bHasAnim) {
      out = staticValue;
      return;
    }
    out.x = calcChannel(first + 0, frame, staticValue.x);
    out.y = calcChannel(first + 1, frame, staticValue.y);
    out.z = calcChannel(first + 2, frame, staticValue.z);
  }

  // The shortest-arc interpolation from q0 (t = 0) toward q1 (t = 1): toward -q1 when the two
  // lie more than a quarter turn apart, linear when 1 - |q0.q1| < _sQuaternion::fEpsilon. Not
  // normalised. out may be q0 or q1.
  static void shortestArc(_sSerial::_sQuaternion& out, const _sSerial::_sQuaternion& q0,
                          const _sSerial::_sQuaternion& q1, float t);
  // From start (t = 0) toward target (t = 1): start itself for t < 2^-23, target itself for
  // t > 1 - 2^-23; without a reference the shortest arc; with one, while the two arcs are
  // near-orthogonal enough (Environment::_invSlerpEpsilon), the arc whose result lies nearer the
  // reference. out may be start or target.
  static void slerp(_sSerial::_sQuaternion& out, const _sSerial::_sQuaternion& target,
                    const _sSerial::_sQuaternion& start, float t, const _sSerial::_sQuaternion* reference);
};

}  // namespace pelu
