// The compact curve holder: sharing, and the stored form that dispatches by type identifier.
#include "animation/AnimCurveDelegater.h"

#include "animation/CompactCurveKinds.h"

namespace pelu {

namespace {

// The body of a curve of a known kind, through the kind's own operator.
template <class T>
void writeAs(kormelin::PrimitiveOperator& op, const AnimCurvePrimitive& curve) {
  op << static_cast<const T&>(curve);
}

template <class T>
void readAs(kormelin::PrimitiveOperator& op, AnimCurvePrimitive& curve) {
  op >> static_cast<T&>(curve);
}

}  // namespace

AnimCurveDelegater::AnimCurveDelegater(const AnimCurveDelegater& other) : _pCurve(other._pCurve) {
  if (_pCurve != nullptr) _pCurve->addReference();
}

AnimCurveDelegater& AnimCurveDelegater::operator=(const AnimCurveDelegater& other) {
  // The new curve is taken before the old one goes, so holding the same curve again is safe.
  if (other._pCurve != nullptr) other._pCurve->addReference();
  set(other._pCurve);
  return *this;
}

AnimCurveDelegater& AnimCurveDelegater::operator=(AnimCurveDelegater&& other) noexcept {
  if (this == &other) return *this;
  AnimCurvePrimitive* curve = other._pCurve;
  other._pCurve = nullptr;
  set(curve);
  return *this;
}

AnimCurveDelegater::~AnimCurveDelegater() { reset(); }

void AnimCurveDelegater::set(AnimCurvePrimitive* curve) {
  AnimCurvePrimitive* old = _pCurve;
  _pCurve = curve;
  if (old != nullptr) old->release();
}

kormelin::PrimitiveOperator& operator<<(kormelin::PrimitiveOperator& op, const AnimCurveDelegater& holder) {
  const AnimCurvePrimitive* curve = holder._pCurve;
  const int id = curve != nullptr ? curve->getTypeID() : AnimCurvePrimitive::kTYPE_NONE;
  op << static_cast<unsigned char>(id);
  switch (id) {
#define PELU_WRITE_KIND_(ID, T) \
  case ID:                      \
    writeAs<T>(op, *curve);     \
    break;
    PELU_COMPACT_CURVE_KINDS(PELU_WRITE_KIND_)
#undef PELU_WRITE_KIND_
    default:
      break;
  }
  return op;
}

kormelin::PrimitiveOperator& operator>>(kormelin::PrimitiveOperator& op, AnimCurveDelegater& holder) {
  unsigned char id = 0;
  op >> id;
  if (op.getError() != 0) return op;
  if (id == AnimCurvePrimitive::kTYPE_NONE || id > AnimCurvePrimitive::kTYPE_LAST) return op;
  AnimCurvePrimitive* curve = AnimCurvePrimitive::create(id);
  if (curve == nullptr) {
    op._error = kormelin::PrimitiveOperator::kERROR_TOO_LONG;
    return op;
  }
  switch (id) {
#define PELU_READ_KIND_(ID, T) \
  case ID:                     \
    readAs<T>(op, *curve);     \
    break;
    PELU_COMPACT_CURVE_KINDS(PELU_READ_KIND_)
#undef PELU_READ_KIND_
    default:
      break;
  }
  // A curve held already is let go rather than lost.
  holder.set(curve);
  return op;
}

}  // namespace pelu

KORMELIN_FIELD_KINDS(pelu::AnimCurveDelegater)
