// Action parameters: values that an animated entity of the developer demo-clip engine reads
// every frame and that may change on their own from frame to frame (a position, a 2D position,
// a number such as a size, an angle or a field of view, a colour). cActionParam is the base;
// each of the four value kinds has a constant variant ("Fix") whose update() leaves the value
// alone. The moving variants (linear, damped, interpolated, ...) belong to the entities that
// use them. Owners call update() once per frame and then read the value directly.
#pragma once

#include <cstdint>

#include "engine/math/zirn_Vector2d.h"
#include "engine/math/zirn_color.h"
#include "engine/math/zirn_vector3d.h"

class cActionParam {
public:
  cActionParam() = default;
  virtual ~cActionParam() = default;
  virtual void update() = 0;
};

class cActVector : public cActionParam {
public:
  _sSerial::_sVector3d value{0.0f, 0.0f, 0.0f};
};

class cActVector2d : public cActionParam {
public:
  _sSerial::_sVector2d value{0.0f, 0.0f};
};

class cActFloat : public cActionParam {
public:
  float value = 0.0f;
};

class cActColor8 : public cActionParam {
public:
  // A colour component from a script number: 0 below 0, 255 from 256 on.
  static int32_t clampStimulus(int32_t v) { return v < 0 ? 0 : (v >= 256 ? 255 : v); }

  _sSerial::_sColor8 value{0};  // blue in the lowest byte, then green, red, alpha
};

class cActVectorFix : public cActVector {
public:
  void update() override {}
};

class cActVector2dFix : public cActVector2d {
public:
  void update() override {}
};

class cActFloatFix : public cActFloat {
public:
  void update() override {}
};

class cActColor8Fix : public cActColor8 {
public:
  void update() override {}
};

// The constant parameters as the demo-clip scripts write them: the word "FIX" (any case)
// followed by the value's numbers. Each helper gives a new parameter owned by the caller, or
// null when the words are not a constant parameter of that kind (another word, a missing or
// malformed number), so that the owner can try its moving variants.
namespace act_param {

// "FIX x y z".
cActVector* createVectorFix(const char* const* words, int32_t count);
// "FIX x y".
cActVector2d* createVector2dFix(const char* const* words, int32_t count);
// "FIX v"; with asAngle the number is in degrees and is stored in radians.
cActFloat* createFloatFix(const char* const* words, int32_t count, bool asAngle);
// "FIX r g b a", decimal integers, each clamped to 0..255.
cActColor8* createColor8Fix(const char* const* words, int32_t count);

// 0.017453292: one degree in radians, as the scripts' angles are converted.
constexpr float kDegreeToRadian = 0.017453292f;

}  // namespace act_param
