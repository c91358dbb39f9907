// pelu::AnimCurve: one animated scalar channel of an animation database in its full form (a
// framework object): a translation, scale or rotation component, a camera coordinate, a field
// of view, a colour channel or a custom parameter. The four concrete forms are keyed (float or
// 16-bit values) and sampled (one float or 16-bit sample per frame). A curve keeps nothing but
// its stored vector, so evaluation only reads it.
#pragma once

#include "animation/Libpelu.h"
#include "kormelin/ClassObjectOf.h"
#include "kormelin/MemberField.h"
#include "kormelin/Object.h"

namespace pelu {

class AnimCurve : public kormelin::Object {
  KORMELIN_CLASS(AnimCurve, kormelin::Object)

public:
  // The channel's value at a fractional frame. No allocation.
  virtual float calcValue(float frame) const = 0;
};

}  // namespace pelu
