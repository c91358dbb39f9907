// pelu::AnimCurveDelegater: the one holder through which compact records keep a compact curve
// of any kind. It is stored as the curve's type identifier (u8) followed by that kind's body,
// and reading recreates the right kind. Copies share the held curve (curves are not changed
// after they are filled): the last holder to let go deletes it.
#pragma once

#include "animation/AnimCurvePrimitive.h"
#include "animation/Libpelu.h"
#include "kormelin/FieldKinds.h"
#include "kormelin/FieldType.h"
#include "kormelin/PrimitiveOperator.h"

namespace pelu {

class AnimCurveDelegater {
public:
  AnimCurvePrimitive* _pCurve = nullptr;

  AnimCurveDelegater() = default;
  // Takes the caller's reference on the curve.
  explicit AnimCurveDelegater(AnimCurvePrimitive* curve) : _pCurve(curve) {}
  AnimCurveDelegater(const AnimCurveDelegater& other);
  AnimCurveDelegater(AnimCurveDelegater&& other) noexcept : _pCurve(other._pCurve) { other._pCurve = nullptr; }
  AnimCurveDelegater& operator=(const AnimCurveDelegater& other);
  AnimCurveDelegater& operator=(AnimCurveDelegater&& other) noexcept;
  ~AnimCurveDelegater();

  // Holds the curve, taking the caller's reference, in place of what it held.
  void set(AnimCurvePrimitive* curve);
  // Lets go of the curve.
  void reset() { set(nullptr); }
  const AnimCurvePrimitive* get() const { return _pCurve; }
  bool isEmpty() const { return _pCurve == nullptr; }
  // The curve's value at the frame into out (kMaxValueCount floats are always enough); nothing
  // is written when the holder is empty.
  void calcValue(float frame, void* out) const {
    if (_pCurve != nullptr) _pCurve->calcValue(frame, out);
  }
};

// Writes the held curve's type identifier and body, or the single byte 0 when empty. Reading an
// identifier 1 to 8 makes a new curve of that kind and reads its body (what the holder held
// goes); 0, and identifiers above 8, are consumed alone and leave the holder as it was.
kormelin::PrimitiveOperator& operator<<(kormelin::PrimitiveOperator& op, const AnimCurveDelegater& holder);
kormelin::PrimitiveOperator& operator>>(kormelin::PrimitiveOperator& op, AnimCurveDelegater& holder);

}  // namespace pelu

KORMELIN_FIELD_TYPE(pelu::AnimCurveDelegater, "pelu::AnimCurveDelegater", 0,
                    static_cast<int>(sizeof(pelu::AnimCurveDelegater)), pelu::Libpelu)
KORMELIN_EXTERN_FIELD_KINDS(pelu::AnimCurveDelegater)
