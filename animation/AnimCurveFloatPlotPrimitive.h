// pelu::AnimCurveFloatPlotPrimitive (type identifier 2): a sampled curve, one float per frame
// (sample i at frame i), blended between whole frames, the last sample toward the first.
#pragma once

#include <cstdint>

#include "animation/AnimCurvePrimitive.h"
#include "animation/Libpelu.h"
#include "kormelin/FieldKinds.h"
#include "kormelin/FieldType.h"
#include "kormelin/PrimitiveOperator.h"

namespace pelu {

class AnimCurveFloatPlotPrimitive : public AnimCurvePrimitive {
public:
  static constexpr int kTypeID = kTYPE_FLOAT_PLOT;
  AnimCurveFloatPlotPrimitive() = default;
  ~AnimCurveFloatPlotPrimitive() override;

  // Writes one float.
  void calcValue(float frame, void* out) const override;
  int getTypeID() const override { return kTypeID; }
  float calcValue(float frame) const;

  // Builds the curve in memory: a copy of n samples; false when memory runs out.
  bool set(const float* values, uint32_t n);

  int32_t _valCount = 0;
  float* _vals = nullptr;  // platform heap
};

// The body: u16 count, then the elements. Reading a count of 0 keeps what the curve held.
kormelin::PrimitiveOperator& operator<<(kormelin::PrimitiveOperator& op, const AnimCurveFloatPlotPrimitive& curve);
kormelin::PrimitiveOperator& operator>>(kormelin::PrimitiveOperator& op, AnimCurveFloatPlotPrimitive& curve);

}  // namespace pelu

KORMELIN_FIELD_TYPE(pelu::AnimCurveFloatPlotPrimitive, "pelu::AnimCurveFloatPlotPrimitive", 0,
                    static_cast<int>(sizeof(pelu::AnimCurveFloatPlotPrimitive)), pelu::Libpelu)
KORMELIN_EXTERN_FIELD_KINDS(pelu::AnimCurveFloatPlotPrimitive)
