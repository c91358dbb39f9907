// pelu::AnimCurveFloatPrimitive (type identifier 1): a keyed curve of float values. The keys (in
// ascending frame order) are searched for the segment that holds the frame, as the full-form
// keyed curves are.
#pragma once

#include <cstdint>

#include "animation/AnimCurvePrimitive.h"
#include "animation/AnimSplineKey.h"
#include "animation/Libpelu.h"
#include "kormelin/FieldKinds.h"
#include "kormelin/FieldType.h"
#include "kormelin/PrimitiveOperator.h"

namespace pelu {

class AnimCurveFloatPrimitive : public AnimCurvePrimitive {
public:
  static constexpr int kTypeID = kTYPE_FLOAT;
  AnimCurveFloatPrimitive() = default;
  ~AnimCurveFloatPrimitive() override;

  // Writes one float.
  void calcValue(float frame, void* out) const override;
  int getTypeID() const override { return kTypeID; }
  float calcValue(float frame) const;

  // Builds the curve in memory: a copy of n keys; false when memory runs out.
  bool set(const AnimSplineKey* values, uint32_t n);

  int32_t _keyCount = 0;
  AnimSplineKey* _keys = nullptr;  // platform heap
};

// The body: u16 count, then the elements. Reading a count of 0 keeps what the curve held.
kormelin::PrimitiveOperator& operator<<(kormelin::PrimitiveOperator& op, const AnimCurveFloatPrimitive& curve);
kormelin::PrimitiveOperator& operator>>(kormelin::PrimitiveOperator& op, AnimCurveFloatPrimitive& curve);

}  // namespace pelu

KORMELIN_FIELD_TYPE(pelu::AnimCurveFloatPrimitive, "pelu::AnimCurveFloatPrimitive", 0,
                    static_cast<int>(sizeof(pelu::AnimCurveFloatPrimitive)), pelu::Libpelu)
KORMELIN_EXTERN_FIELD_KINDS(pelu::AnimCurveFloatPrimitive)
