// pelu::AnimCurveShortPrimitive (type identifier 3): a keyed curve of 16-bit values, each standing
// for v / 32767, evaluated on decoded values.
#pragma once

#include <cstdint>

#include "animation/AnimCurvePrimitive.h"
#include "animation/AnimSplineKeyShort.h"
#include "animation/Libpelu.h"
#include "kormelin/FieldKinds.h"
#include "kormelin/FieldType.h"
#include "kormelin/PrimitiveOperator.h"

namespace pelu {

class AnimCurveShortPrimitive : public AnimCurvePrimitive {
public:
  static constexpr int kTypeID = kTYPE_SHORT;
  AnimCurveShortPrimitive() = default;
  ~AnimCurveShortPrimitive() override;

  // Writes one float.
  void calcValue(float frame, void* out) const override;
  int getTypeID() const override { return kTypeID; }
  float calcValue(float frame) const;

  // Builds the curve in memory: a copy of n keys; false when memory runs out.
  bool set(const AnimSplineKeyShort* values, uint32_t n);

  int32_t _keyCount = 0;
  AnimSplineKeyShort* _keys = nullptr;  // platform heap
};

// The body: u16 count, then the elements. Reading a count of 0 keeps what the curve held.
kormelin::PrimitiveOperator& operator<<(kormelin::PrimitiveOperator& op, const AnimCurveShortPrimitive& curve);
kormelin::PrimitiveOperator& operator>>(kormelin::PrimitiveOperator& op, AnimCurveShortPrimitive& curve);

}  // namespace pelu

KORMELIN_FIELD_TYPE(pelu::AnimCurveShortPrimitive, "pelu::AnimCurveShortPrimitive", 0,
                    static_cast<int>(sizeof(pelu::AnimCurveShortPrimitive)), pelu::Libpelu)
KORMELIN_EXTERN_FIELD_KINDS(pelu::AnimCurveShortPrimitive)
