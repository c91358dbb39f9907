// Action parameters: values that an animated entity of the developer demo-clip engine (and the
// story mode's rival-talk overlay) reads every frame and that may change on their own from frame
// to frame (a position, a 2D position, a number such as a size, an angle or a field of view, a
// colour). cActionParam is the base; each of the four value kinds has a constant variant ("Fix")
// whose update() leaves the value alone. The moving variants and the parsers that build every
// variant from script words live with the demo-clip engine (game/devviewers/). Owners call
// update() once per frame and then read the value directly.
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
  _sSerial::_sVector3d vecValue{0.0f, 0.0f, 0.0f};
};

class cActVector2d : public cActionParam {
public:
  _sSerial::_sVector2d vecValue{0.0f, 0.0f};
};

class cActFloat : public cActionParam {
public:
  float fValue = 0.0f;
};

class cActColor8 : public cActionParam {
public:
  // A colour channel from a number: 0 below 0, 255 above 255.
  static int32_t clampStimulus(int32_t x) { return x < 0 ? 0 : (x > 255 ? 255 : x); }

  _sSerial::_sColor8 colValue{0xFFFFFFFFu};  // alpha in the top byte, then red, green, blue; white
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
