// pelu::AnimCurveQuaternionPrimitive (type identifier 7): a rotation curve of 16-bit keys packed
// into one key array. _keyCounts holds the key counts of x, y and z in three 10-bit fields
// (bits 0-9, 10-19, 20-29); x uses the first nx keys, y the next ny, z the next nz and w the
// rest. Each component is searched as a curve of its own; the four are not normalised. A
// stream whose three counts exceed the key count is refused.
#pragma once

#include <cstdint>

#include "animation/AnimCurvePrimitive.h"
#include "animation/AnimSplineKeyShort.h"
#include "animation/Libpelu.h"
#include "kormelin/FieldKinds.h"
#include "kormelin/FieldType.h"
#include "kormelin/PrimitiveOperator.h"

namespace pelu {

class AnimCurveQuaternionPrimitive : public AnimCurvePrimitive {
public:
  static constexpr int kTypeID = kTYPE_QUATERNION;
  // The mask of one 10-bit count.
  static const uint32_t _mask;

  AnimCurveQuaternionPrimitive() = default;
  ~AnimCurveQuaternionPrimitive() override;

  // Writes four floats x, y, z, w.
  void calcValue(float frame, void* out) const override;
  int getTypeID() const override { return kTypeID; }
  // The value at the frame of the keys [start, end) (cut to the key array) as one keyed curve.
  float calcValue(float frame, unsigned int start, unsigned int end) const;

  // Builds the curve in memory from the keys of x, y, z and w; false when one of x, y, z holds
  // more than 1023 keys, all four more than 65535, or memory runs out.
  bool set(const AnimSplineKeyShort* x, uint32_t nx, const AnimSplineKeyShort* y, uint32_t ny,
           const AnimSplineKeyShort* z, uint32_t nz, const AnimSplineKeyShort* w, uint32_t nw);
  // Whether the counts of x, y and z together fit the key count.
  bool hasValidRanges() const;

  int32_t _keyCount = 0;
  AnimSplineKeyShort* _keys = nullptr;  // platform heap
  uint32_t _keyCounts = 0;
};

// The body: u32 _keyCounts, u16 key count, the keys.
kormelin::PrimitiveOperator& operator<<(kormelin::PrimitiveOperator& op, const AnimCurveQuaternionPrimitive& curve);
kormelin::PrimitiveOperator& operator>>(kormelin::PrimitiveOperator& op, AnimCurveQuaternionPrimitive& curve);

}  // namespace pelu

KORMELIN_FIELD_TYPE(pelu::AnimCurveQuaternionPrimitive, "pelu::AnimCurveQuaternionPrimitive", 0,
                    static_cast<int>(sizeof(pelu::AnimCurveQuaternionPrimitive)), pelu::Libpelu)
KORMELIN_EXTERN_FIELD_KINDS(pelu::AnimCurveQuaternionPrimitive)
