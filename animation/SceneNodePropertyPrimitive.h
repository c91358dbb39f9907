// pelu::SceneNodePropertyPrimitive: the compact animation of one scene node's transform. Flag
// bits: 1 translation, 2 rotation, 4 scale animated. The curves of the animated channels sit in
// a fixed array of three holders, packed without gaps in the order translation, rotation,
// scale (the base's curve vector stays empty). A channel whose flag is clear, or whose holder is
// empty, takes the stored default; the default rotation is kept as four 16-bit codes
// (component * 32767 truncated).
//
// Stored form: name (String), flags (u16), index (u8), curve count (u32, at most 3), that many
// holders, translation (3 f32), rotation (4 f32), scale (3 f32): the rotation before the scale.
#pragma once

#include <cstdint>

#include "animation/Libpelu.h"
#include "animation/SceneElementPropertyPrimitive.h"
#include "engine/math/zirn_quaternion.h"
#include "engine/math/zirn_vector3d.h"
#include "kormelin/FieldKinds.h"
#include "kormelin/FieldType.h"

namespace pelu {

class SkeletonFilter;

class SceneNodePropertyPrimitive : public SceneElementPropertyPrimitive {
public:
  enum FLAG : uint16_t {
    kFLAG_TRANSLATION = 0x1,
    kFLAG_ROTATION = 0x2,
    kFLAG_SCALE = 0x4,
  };
  static constexpr unsigned int kMaxCurves = 3;

  // The default rotation as 16-bit codes, each standing for code / 32767.
  struct ShortQuaternion {
    int16_t x;
    int16_t y;
    int16_t z;
    int16_t w;
  };

  _sSerial::_sVector3d _translation = {0.0f, 0.0f, 0.0f};
  _sSerial::_sVector3d _scale = {1.0f, 1.0f, 1.0f};
  ShortQuaternion _quaternion = {0, 0, 0, 32767};
  AnimCurveDelegater _curves[kMaxCurves];
  uint16_t _curveCount = 0;  // the filled holders of _curves

  SceneNodePropertyPrimitive() = default;
  SceneNodePropertyPrimitive(const SceneNodePropertyPrimitive& other);
  // The head, the defaults, and the curves, shared with the source, so that the copy evaluates
  // as the source does.
  SceneNodePropertyPrimitive& operator=(const SceneNodePropertyPrimitive& other);
  ~SceneNodePropertyPrimitive() override;

  // Records n (at most 3) as the number of filled holders; allocates nothing.
  void setCurveVectorSize(unsigned int n) override;
  // Holder index (0 to 2) takes the curve and the caller's reference; a larger index is
  // ignored and the curve stays the caller's.
  void setPrimitiveCurve(unsigned int index, AnimCurvePrimitive* curve) override;

  void setHasTranslationAnim(bool on) { _setFlag(kFLAG_TRANSLATION, on); }
  void setHasQuaternionAnim(bool on) { _setFlag(kFLAG_ROTATION, on); }
  void setHasScaleAnim(bool on) { _setFlag(kFLAG_SCALE, on); }
  // The default rotation from floats (each truncated to its code) and back.
  void setQuaternion(const _sSerial::_sQuaternion& q);
  _sSerial::_sQuaternion getQuaternion() const;

  // The holders that carry each channel's curve.
  unsigned int getTranslationSlot() const { return 0; }
  unsigned int getRotationSlot() const { return (_flags & kFLAG_TRANSLATION) != 0 ? 1u : 0u; }
  unsigned int getScaleSlot() const { return getRotationSlot() + ((_flags & kFLAG_ROTATION) != 0 ? 1u : 0u); }

  void calcTranslation(_sSerial::_sVector3d& out, float frame, bool mirror) const;
  // The same plus the filter's offset for the node, whose z is negated too when mirrored. A null
  // filter adds nothing.
  void calcTranslation(_sSerial::_sVector3d& out, float frame, const SkeletonFilter* filter, unsigned int nodeIndex,
                       bool mirror) const;
  void calcScale(_sSerial::_sVector3d& out, float frame) const;
  // At a whole frame the curve's value; between whole frames the shortest-arc interpolation of
  // the values at the frames on either side. Not normalised.
  void calcQuaternion(_sSerial::_sQuaternion& out, float frame, bool mirror) const;

private:
  void _setFlag(uint16_t bit, bool on) { _flags = static_cast<uint16_t>(on ? _flags | bit : _flags & ~bit); }
  // The curve of a filled holder, or null.
  const AnimCurvePrimitive* _curveAt(unsigned int slot) const {
    return slot < _curveCount ? _curves[slot]._pCurve : nullptr;
  }
  bool _vectorAt(unsigned int slot, float frame, _sSerial::_sVector3d& out) const;

  friend kormelin::PrimitiveOperator& operator>>(kormelin::PrimitiveOperator& op, SceneNodePropertyPrimitive& r);
  friend kormelin::PrimitiveOperator& operator<<(kormelin::PrimitiveOperator& op, const SceneNodePropertyPrimitive& r);
};

// The stored form above. A stored curve count above 3 is refused (the record fails to read).
kormelin::PrimitiveOperator& operator<<(kormelin::PrimitiveOperator& op, const SceneNodePropertyPrimitive& record);
kormelin::PrimitiveOperator& operator>>(kormelin::PrimitiveOperator& op, SceneNodePropertyPrimitive& record);

}  // namespace pelu

KORMELIN_FIELD_TYPE(pelu::SceneNodePropertyPrimitive, "pelu::SceneNodePropertyPrimitive", 0,
                    static_cast<int>(sizeof(pelu::SceneNodePropertyPrimitive)), pelu::Libpelu)
KORMELIN_EXTERN_FIELD_KINDS(pelu::SceneNodePropertyPrimitive)
