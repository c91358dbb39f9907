// The compact record head: copies, the curve vector and the stored head.
#include "animation/SceneElementPropertyPrimitive.h"

#include <bit>
#include <utility>
#include <vector>

namespace pelu {

SceneElementPropertyPrimitive::SceneElementPropertyPrimitive(const SceneElementPropertyPrimitive& other) {
  *this = other;
}

SceneElementPropertyPrimitive& SceneElementPropertyPrimitive::operator=(const SceneElementPropertyPrimitive& other) {
  // Self-assignment returns early, before any holder is replaced by itself.
  if (this == &other) return *this;
  _name = other._name;
  _flags = other._flags;
  _sameNameIndex = other._sameNameIndex;
  _curveVector = other._curveVector;
  return *this;
}

SceneElementPropertyPrimitive::~SceneElementPropertyPrimitive() = default;

void SceneElementPropertyPrimitive::setCurveVectorSize(unsigned int n) {
  // The vector's size is a signed 32-bit value, so a count such as 0x80000000 would turn negative;
  // it empties the vector instead.
  _curveVector.setArraySize(n > 0x7FFFFFFFu ? 0 : static_cast<int32_t>(n));
}

void SceneElementPropertyPrimitive::setPrimitiveCurve(unsigned int index, AnimCurvePrimitive* curve) {
  if (index >= static_cast<unsigned int>(_curveVector._size)) return;
  _curveVector._pData[index].set(curve);
}

const AnimCurvePrimitive* SceneElementPropertyPrimitive::channelCurve(uint16_t bit) const {
  // bit - 1 masks the channels below this one. With flags 0x0B and bit 0x08, 0x0B & 0x07 is 0x03,
  // which has two bits set, so the curve is at index 2. bit must be a single flag.
  return getCurve(static_cast<unsigned int>(std::popcount(static_cast<unsigned>(_flags & (bit - 1u)))));
}

bool SceneElementPropertyPrimitive::channelValue(uint16_t bit, float frame,
                                                 float (&v)[AnimCurvePrimitive::kMaxValueCount]) const {
  // The flag is tested first because channelCurve does not look at it: for a clear bit it would
  // return the curve of the next animated channel.
  const AnimCurvePrimitive* curve = (_flags & bit) != 0 ? channelCurve(bit) : nullptr;
  if (curve == nullptr) return false;
  // A curve may write fewer components than v holds; the rest must read as 0.
  for (float& component : v) component = 0.0f;
  curve->calcValue(frame, v);
  return true;
}

void SceneElementPropertyPrimitive::writeHead(kormelin::PrimitiveOperator& op) const {
  op << _name << _flags << _sameNameIndex;
}

void SceneElementPropertyPrimitive::readHead(kormelin::PrimitiveOperator& op) {
  op >> _name >> _flags >> _sameNameIndex;
}

void SceneElementPropertyPrimitive::writeCurveVector(kormelin::PrimitiveOperator& op) const {
  const uint32_t count = static_cast<uint32_t>(_curveVector._size > 0 ? _curveVector._size : 0);
  op << count;
  for (uint32_t i = 0; i < count; ++i) op << _curveVector._pData[i];
}

void SceneElementPropertyPrimitive::readCurveVector(kormelin::PrimitiveOperator& op) {
  // Emptied before anything is read, so a failure in the count or any holder leaves no curves, not
  // a partial set.
  _curveVector.setArraySize(0);
  uint32_t count = 0;
  op >> count;
  if (op.getError() != 0) return;
  // Every holder takes at least one byte, so a count the stream cannot hold fails on the bytes
  // before it costs more than they do.
  std::vector<AnimCurveDelegater> read;
  for (uint32_t i = 0; i < count; ++i) {
    read.emplace_back();
    op >> read.back();
    if (op.getError() != 0) return;
  }
  // Such a count would turn negative in the cast below.
  if (count > 0x7FFFFFFFu) {
    op._error = kormelin::PrimitiveOperator::kERROR_BAD_LENGTH;
    return;
  }
  _curveVector.setArraySize(static_cast<int32_t>(count));
  // The resize reports failure only through the size, so it is compared before any element is
  // written.
  if (_curveVector._size != static_cast<int32_t>(count)) {
    op._error = kormelin::PrimitiveOperator::kERROR_TOO_LONG;
    return;
  }
  // Moving hands each curve over from the temporary holders.
  for (uint32_t i = 0; i < count; ++i) _curveVector._pData[i] = std::move(read[i]);
}

}  // namespace pelu
