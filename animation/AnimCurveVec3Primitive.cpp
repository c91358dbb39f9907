// The packed three-component curve: evaluation, building, stored form and field kinds.
#include "animation/AnimCurveVec3Primitive.h"

#include "animation/CompactBody.h"
#include "animation/CurveEvaluation.h"

namespace pelu {

// Keeps the keys of x, y and z one after another in a single array and evaluates each component as
// a keyed curve over its own part. Two start indices and the key count mark the parts, so building
// and reading must leave all three in agreement before a value is asked for.
AnimCurveVec3Primitive::~AnimCurveVec3Primitive() { body::freeArray(_keyCount, _keys); }

float AnimCurveVec3Primitive::calcValue(float frame, unsigned int start, unsigned int end) const {
  // A negative count becomes 0 here; cast directly, it would turn into a huge unsigned limit.
  const uint32_t count = static_cast<uint32_t>(_keyCount > 0 ? _keyCount : 0);
  // The end is cut first, then the start to that end: with 5 keys, a range of 7 to 9 becomes 5 to
  // 5, which is empty.
  if (end > count) end = count;
  if (start > end) start = end;
  return curve::keyed(_keys, start, end, frame);
}

void AnimCurveVec3Primitive::calcValue(float frame, void* out) const {
  float* v = static_cast<float*>(out);
  v[0] = calcValue(frame, 0, _yStart);
  v[1] = calcValue(frame, _yStart, _zStart);
  v[2] = calcValue(frame, _zStart, static_cast<unsigned int>(_keyCount > 0 ? _keyCount : 0));
}

// Both starts widen to int for the comparison, so a negative key count fails too.
bool AnimCurveVec3Primitive::hasValidRanges() const { return _yStart <= _zStart && _zStart <= _keyCount; }

bool AnimCurveVec3Primitive::set(const AnimSplineKey* x, uint32_t nx, const AnimSplineKey* y, uint32_t ny,
                                 const AnimSplineKey* z, uint32_t nz) {
  // Each count is tested before the sum, since large 32-bit counts could wrap: 0x80000000 twice
  // adds up to 0.
  if (nx > 0xFFFF || ny > 0xFFFF || nz > 0xFFFF || nx + ny + nz > 0xFFFF) return false;
  if (!body::allocateArray(_keyCount, _keys, nx + ny + nz)) return false;
  for (uint32_t i = 0; i < nx; ++i) _keys[i] = x[i];
  for (uint32_t i = 0; i < ny; ++i) _keys[nx + i] = y[i];
  for (uint32_t i = 0; i < nz; ++i) _keys[nx + ny + i] = z[i];
  // With 2, 3 and 4 keys the starts become 2 and 5, leaving x 0 to 1, y 2 to 4 and z 5 to 8. The
  // limit on the sum keeps both casts lossless.
  _yStart = static_cast<uint16_t>(nx);
  _zStart = static_cast<uint16_t>(nx + ny);
  return true;
}

kormelin::PrimitiveOperator& operator<<(kormelin::PrimitiveOperator& op, const AnimCurveVec3Primitive& curve) {
  op << curve._yStart << curve._zStart;
  body::write(op, curve._keyCount, curve._keys);
  return op;
}

kormelin::PrimitiveOperator& operator>>(kormelin::PrimitiveOperator& op, AnimCurveVec3Primitive& curve) {
  op >> curve._yStart >> curve._zStart;
  body::read(op, curve._keyCount, curve._keys);
  // Ranges that do not nest would be searched past the keys (or backwards): refused as damaged.
  if (op.getError() == 0 && !curve.hasValidRanges()) op._error = kormelin::PrimitiveOperator::kERROR_BAD_LENGTH;
  return op;
}

}  // namespace pelu

KORMELIN_FIELD_KINDS(pelu::AnimCurveVec3Primitive)
