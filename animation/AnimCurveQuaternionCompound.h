// pelu::AnimCurveQuaternionCompound (type identifier 8): a rotation curve made of 4 owned component curves for
// x, y, z, w, each of kind 3 (keyed 16-bit) or 4 (sampled 16-bit), chosen per component.
#pragma once

#include <cstdint>

#include "animation/AnimCurvePrimitive.h"
#include "animation/AnimCurveShortPlotPrimitive.h"
#include "animation/AnimCurveShortPrimitive.h"
#include "animation/Libpelu.h"
#include "kormelin/FieldKinds.h"
#include "kormelin/FieldType.h"
#include "kormelin/PrimitiveOperator.h"

namespace pelu {

class AnimCurveQuaternionCompound : public AnimCurvePrimitive {
public:
  static constexpr int kTypeID = kTYPE_QUATERNION_COMPOUND;
  static constexpr int kComponentCount = 4;

  AnimCurveQuaternionCompound() = default;
  ~AnimCurveQuaternionCompound() override;

  // Writes 4 floats, each from its component (x, y, z, w); a missing component gives 0.
  void calcValue(float frame, void* out) const override;
  int getTypeID() const override { return kTypeID; }

  // Component c takes the curve and owns it; refused (false, the curve stays the caller's)
  // unless c is below 4 and the curve is of kind 3 (keyed 16-bit) or 4 (sampled 16-bit).
  bool setComponent(int c, AnimCurvePrimitive* component);

  AnimCurvePrimitive* _components[kComponentCount] = {};
};

// The body: 4 component entries, each a u8 kind and that kind's body.
kormelin::PrimitiveOperator& operator<<(kormelin::PrimitiveOperator& op, const AnimCurveQuaternionCompound& curve);
kormelin::PrimitiveOperator& operator>>(kormelin::PrimitiveOperator& op, AnimCurveQuaternionCompound& curve);

}  // namespace pelu

KORMELIN_FIELD_TYPE(pelu::AnimCurveQuaternionCompound, "pelu::AnimCurveQuaternionCompound", 0,
                    static_cast<int>(sizeof(pelu::AnimCurveQuaternionCompound)), pelu::Libpelu)
KORMELIN_EXTERN_FIELD_KINDS(pelu::AnimCurveQuaternionCompound)
