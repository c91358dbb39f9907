// pelu::AnimCurveVec3Primitive (type identifier 5): a three-component keyed curve packed into
// one key array: x uses keys [0, _yStart), y [_yStart, _zStart) and z [_zStart, _keyCount),
// each searched as a curve of its own (after a component's last key it runs back to that
// component's first). A stream whose ranges do not nest inside the key count is refused.
#pragma once

#include <cstdint>

#include "animation/AnimCurvePrimitive.h"
#include "animation/AnimSplineKey.h"
#include "animation/Libpelu.h"
#include "kormelin/FieldKinds.h"
#include "kormelin/FieldType.h"
#include "kormelin/PrimitiveOperator.h"

namespace pelu {

class AnimCurveVec3Primitive : public AnimCurvePrimitive {
public:
  static constexpr int kTypeID = kTYPE_VEC3;
  AnimCurveVec3Primitive() = default;
  ~AnimCurveVec3Primitive() override;

  // Writes three floats x, y, z.
  void calcValue(float frame, void* out) const override;
  int getTypeID() const override { return kTypeID; }
  // The value at the frame of the keys [start, end) (cut to the key array) as one keyed curve.
  float calcValue(float frame, unsigned int start, unsigned int end) const;

  // Builds the curve in memory from the keys of x, y and z; false when a component holds 65536
  // keys or more, the three more than 65535, or memory runs out.
  bool set(const AnimSplineKey* x, uint32_t nx, const AnimSplineKey* y, uint32_t ny, const AnimSplineKey* z,
           uint32_t nz);
  // Whether the component ranges nest: _yStart <= _zStart <= _keyCount.
  bool hasValidRanges() const;

  int32_t _keyCount = 0;
  AnimSplineKey* _keys = nullptr;  // platform heap
  uint16_t _yStart = 0;
  uint16_t _zStart = 0;
};

// The body: u16 _yStart, u16 _zStart, u16 key count, the keys.
kormelin::PrimitiveOperator& operator<<(kormelin::PrimitiveOperator& op, const AnimCurveVec3Primitive& curve);
kormelin::PrimitiveOperator& operator>>(kormelin::PrimitiveOperator& op, AnimCurveVec3Primitive& curve);

}  // namespace pelu

KORMELIN_FIELD_TYPE(pelu::AnimCurveVec3Primitive, "pelu::AnimCurveVec3Primitive", 0,
                    static_cast<int>(sizeof(pelu::AnimCurveVec3Primitive)), pelu::Libpelu)
KORMELIN_EXTERN_FIELD_KINDS(pelu::AnimCurveVec3Primitive)
