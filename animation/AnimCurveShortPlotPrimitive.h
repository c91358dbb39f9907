// pelu::AnimCurveShortPlotPrimitive (type identifier 4): a sampled curve of signed 16-bit samples,
// each standing for s / 32767, blended as the float samples are.
#pragma once

#include <cstdint>

#include "animation/AnimCurvePrimitive.h"
#include "animation/Libpelu.h"
#include "kormelin/FieldKinds.h"
#include "kormelin/FieldType.h"
#include "kormelin/PrimitiveOperator.h"

namespace pelu {

class AnimCurveShortPlotPrimitive : public AnimCurvePrimitive {
public:
  static constexpr int kTypeID = kTYPE_SHORT_PLOT;
  AnimCurveShortPlotPrimitive() = default;
  ~AnimCurveShortPlotPrimitive() override;

  // Writes one float.
  void calcValue(float frame, void* out) const override;
  int getTypeID() const override { return kTypeID; }
  float calcValue(float frame) const;

  // Builds the curve in memory: a copy of n samples; false when memory runs out.
  bool set(const int16_t* values, uint32_t n);

  int32_t _valCount = 0;
  int16_t* _vals = nullptr;  // platform heap
};

// The body: u16 count, then the elements. Reading a count of 0 keeps what the curve held.
kormelin::PrimitiveOperator& operator<<(kormelin::PrimitiveOperator& op, const AnimCurveShortPlotPrimitive& curve);
kormelin::PrimitiveOperator& operator>>(kormelin::PrimitiveOperator& op, AnimCurveShortPlotPrimitive& curve);

}  // namespace pelu

KORMELIN_FIELD_TYPE(pelu::AnimCurveShortPlotPrimitive, "pelu::AnimCurveShortPlotPrimitive", 0,
                    static_cast<int>(sizeof(pelu::AnimCurveShortPlotPrimitive)), pelu::Libpelu)
KORMELIN_EXTERN_FIELD_KINDS(pelu::AnimCurveShortPlotPrimitive)
