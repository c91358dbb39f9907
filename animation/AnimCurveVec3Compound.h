// pelu::AnimCurveVec3Compound (type identifier 6): a three-component curve made of 3 owned component curves for
// x, y, z, each of kind 1 (keyed float) or 2 (sampled float), chosen per component.
#pragma once

#include <cstdint>

#include "animation/AnimCurveFloatPlotPrimitive.h"
#include "animation/AnimCurveFloatPrimitive.h"
#include "animation/AnimCurvePrimitive.h"
#include "animation/Libpelu.h"
#include "kormelin/FieldKinds.h"
#include "kormelin/FieldType.h"
#include "kormelin/PrimitiveOperator.h"

namespace pelu {

class AnimCurveVec3Compound : public AnimCurvePrimitive {
public:
  static constexpr int kTypeID = kTYPE_VEC3_COMPOUND;
  static constexpr int kComponentCount = 3;

  AnimCurveVec3Compound() = default;
  ~AnimCurveVec3Compound() override;

  // Writes 3 floats, each from its component (x, y, z); a missing component gives 0.
  void calcValue(float frame, void* out) const override;
  int getTypeID() const override { return kTypeID; }

  // Component c takes the curve and owns it; refused (false, the curve stays the caller's)
  // unless c is below 3 and the curve is of kind 1 (keyed float) or 2 (sampled float).
  bool setComponent(int c, AnimCurvePrimitive* component);

  AnimCurvePrimitive* _components[kComponentCount] = {};
};

// The body: 3 component entries, each a u8 kind and that kind's body.
kormelin::PrimitiveOperator& operator<<(kormelin::PrimitiveOperator& op, const AnimCurveVec3Compound& curve);
kormelin::PrimitiveOperator& operator>>(kormelin::PrimitiveOperator& op, AnimCurveVec3Compound& curve);

}  // namespace pelu

KORMELIN_FIELD_TYPE(pelu::AnimCurveVec3Compound, "pelu::AnimCurveVec3Compound", 0,
                    static_cast<int>(sizeof(pelu::AnimCurveVec3Compound)), pelu::Libpelu)
KORMELIN_EXTERN_FIELD_KINDS(pelu::AnimCurveVec3Compound)
