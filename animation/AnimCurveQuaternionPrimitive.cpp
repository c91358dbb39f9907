// The packed rotation curve: evaluation, building, stored form and field kinds.
#include "animation/AnimCurveQuaternionPrimitive.h"

#include "animation/CompactBody.h"
#include "animation/CurveEvaluation.h"

namespace pelu {

// Packs four keyed curves into one array and finds each again from running sums of three 10-bit
// counts. Building lays the keys down in the order x, y, z, w and records the counts; evaluation
// unpacks them and searches one slice per component. The array, its length and the packed counts
// must therefore change together.
const uint32_t AnimCurveQuaternionPrimitive::_mask = 0x3ff;

AnimCurveQuaternionPrimitive::~AnimCurveQuaternionPrimitive() { body::freeArray(_keyCount, _keys); }

float AnimCurveQuaternionPrimitive::calcValue(float frame, unsigned int start, unsigned int end) const {
  const uint32_t count = static_cast<uint32_t>(_keyCount > 0 ? _keyCount : 0);
  // The end is cut first because the start is then cut against it: with 10 keys, the range 12 to
  // 15 becomes 10 to 10, which is empty.
  if (end > count) end = count;
  if (start > end) start = end;
  return curve::keyed(_keys, start, end, frame);
}

void AnimCurveQuaternionPrimitive::calcValue(float frame, void* out) const {
  // With counts 5, 3 and 2 over 12 keys, x gets keys 0-4, y 5-7, z 8-9 and w the remaining 10-11.
  const uint32_t nx = _keyCounts & _mask;
  const uint32_t ny = (_keyCounts >> 10) & _mask;
  const uint32_t nz = (_keyCounts >> 20) & _mask;
  float* v = static_cast<float*>(out);
  v[0] = calcValue(frame, 0, nx);
  v[1] = calcValue(frame, nx, nx + ny);
  v[2] = calcValue(frame, nx + ny, nx + ny + nz);
  v[3] = calcValue(frame, nx + ny + nz, static_cast<unsigned int>(_keyCount > 0 ? _keyCount : 0));
}

bool AnimCurveQuaternionPrimitive::hasValidRanges() const {
  const uint32_t n = (_keyCounts & _mask) + ((_keyCounts >> 10) & _mask) + ((_keyCounts >> 20) & _mask);
  return n <= static_cast<uint32_t>(_keyCount > 0 ? _keyCount : 0);
}

bool AnimCurveQuaternionPrimitive::set(const AnimSplineKeyShort* x, uint32_t nx, const AnimSplineKeyShort* y,
                                       uint32_t ny, const AnimSplineKeyShort* z, uint32_t nz,
                                       const AnimSplineKeyShort* w, uint32_t nw) {
  // Testing nw by itself keeps the sum from wrapping round: with every part bounded it reaches at
  // most 3069 + 65535.
  if (nx > _mask || ny > _mask || nz > _mask || nw > 0xFFFF || nx + ny + nz + nw > 0xFFFF) return false;
  if (!body::allocateArray(_keyCount, _keys, nx + ny + nz + nw)) return false;
  AnimSplineKeyShort* k = _keys;
  for (uint32_t i = 0; i < nx; ++i) *k++ = x[i];
  for (uint32_t i = 0; i < ny; ++i) *k++ = y[i];
  for (uint32_t i = 0; i < nz; ++i) *k++ = z[i];
  for (uint32_t i = 0; i < nw; ++i) *k++ = w[i];
  // Counts 5, 3 and 2 pack to 5 + 3072 + 2097152 = 2100229. The w count is not stored, as it
  // follows from the total.
  _keyCounts = nx | ny << 10 | nz << 20;
  return true;
}

kormelin::PrimitiveOperator& operator<<(kormelin::PrimitiveOperator& op, const AnimCurveQuaternionPrimitive& curve) {
  op << curve._keyCounts;
  body::write(op, curve._keyCount, curve._keys);
  return op;
}

kormelin::PrimitiveOperator& operator>>(kormelin::PrimitiveOperator& op, AnimCurveQuaternionPrimitive& curve) {
  op >> curve._keyCounts;
  // The range check has to follow this read, which supplies the key count it compares against.
  body::read(op, curve._keyCount, curve._keys);
  // Counts beyond the keys would be searched past the array: refused as damaged.
  if (op.getError() == 0 && !curve.hasValidRanges()) op._error = kormelin::PrimitiveOperator::kERROR_BAD_LENGTH;
  return op;
}

}  // namespace pelu

KORMELIN_FIELD_KINDS(pelu::AnimCurveQuaternionPrimitive)
