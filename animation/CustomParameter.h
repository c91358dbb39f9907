// pelu::CustomParameter: one named scalar value of an animation that the library evaluates for
// whoever asks and does not interpret: a default value and, when animated, a curve over the
// frames (the first of the curve vector; any further curves are not used).
#pragma once

#include "animation/SceneElementProperty.h"

namespace pelu {

class CustomParameter : public SceneElementProperty {
  KORMELIN_CLASS(CustomParameter, SceneElementProperty)

public:
  float _defaultValue = 0.0f;
  KORMELIN_FIELDS((VALUE, _defaultValue, "f32", 1, 0.0f))

public:
  // The first curve at the frame when animated; the default value when not, or when an
  // animated parameter has no first curve.
  float calcValue(float frame) const {
    const AnimCurve* curve = _bHasAnim ? getCurve(0) : nullptr;
    return curve != nullptr ? curve->calcValue(frame) : _defaultValue;
  }
};

}  // namespace pelu
