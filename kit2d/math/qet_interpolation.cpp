// The forward-difference steppers of a quadratic Bezier curve and the one-shot curve formulas.
#include "kit2d/math/qet_interpolation.h"

namespace {

// Evaluates curves in two ways: steppers that walk a quadratic Bezier by additions, and one-shot
// formulas that work out a single parameter from scratch. Both steppers take their starting state
// from differences(), the point stepper once per axis, and until Create has run they yield only
// zeros. Each Next builds on the state the last one left, so rounding error adds up along the
// walk.
struct Differences {
  float value;
  float first;
  float second;
};

// The curve at a, its change from a to a + h, and the change of that change.
Differences differences(float p0, float p1, float p2, float a, float h) {
  const float h2 = h * h;
  return Differences{(1.0f - 2.0f * a + a * a) * p0 + (2.0f * a - 2.0f * a * a) * p1 + a * a * p2,
                     (h2 + 2.0f * a * h - 2.0f * h) * p0 + (-4.0f * a * h - 2.0f * h2 + 2.0f * h) * p1 +
                         (2.0f * a * h + h2) * p2,
                     2.0f * h2 * p0 - 4.0f * h2 * p1 + 2.0f * h2 * p2};
}

}  // namespace

QetInterpolationBezierAD3* QetInterpolationBezierAD3::Create(const float p[3], float t0, float dt) {
  const Differences d = differences(p[0], p[1], p[2], t0, dt);
  _value = d.value;
  _first = d.first;
  _second = d.second;
  return this;
}

float QetInterpolationBezierAD3::Next() {
  const float v = _value;
  // The value must take the old first difference before that one advances. Control values 0, 0, 1
  // with t0 0 and dt 0.5 start as value 0, first 0.25, second 0.5, and three calls give 0, 0.25,
  // 1.
  _value += _first;
  _first += _second;
  return v;
}

QetInterpolationBezierAD3Point* QetInterpolationBezierAD3Point::Create(const KfVector p[3], float t0, float dt) {
  const Differences x = differences(p[0].x, p[1].x, p[2].x, t0, dt);
  const Differences y = differences(p[0].y, p[1].y, p[2].y, t0, dt);
  const Differences z = differences(p[0].z, p[1].z, p[2].z, t0, dt);
  _value = KfVector{x.value, y.value, z.value, 0.0f};
  _first = KfVector{x.first, y.first, z.first, 0.0f};
  _second = KfVector{x.second, y.second, z.second, 0.0f};
  return this;
}

KfVector* QetInterpolationBezierAD3Point::Next() {
  _result = _value;
  _value.x += _first.x, _value.y += _first.y, _value.z += _first.z;
  _first.x += _second.x, _first.y += _second.y, _first.z += _second.z;
  return &_result;
}

float QetInterpolationBezier3(const float p[3], float t) {
  const float s = 1.0f - t;
  return s * s * p[0] + 2.0f * t * s * p[1] + t * t * p[2];
}

float QetInterpolationBezier4(const float p[4], float t) {
  const float s = 1.0f - t;
  return s * s * s * p[0] + 3.0f * t * s * s * p[1] + 3.0f * t * t * s * p[2] + t * t * t * p[3];
}

float QetInterpolationHermite(const float v[4], float t) {
  const float t2 = t * t;
  const float t3 = t2 * t;
  return (2.0f * t3 - 3.0f * t2 + 1.0f) * v[0] + (-2.0f * t3 + 3.0f * t2) * v[1] + (t3 - 2.0f * t2 + t) * v[2] +
         (t3 - t2) * v[3];
}

float QetInterpolationNeville3(const float v[3], float t) {
  // Two straight lines, through points 0 and 1 and through points 1 and 2, are blended into the
  // quadratic. For 0, 1, 4 at t = 1.5 they give 1.5 and 2.5, and the result is 2.25.
  const float l01 = v[1] + (t - 1.0f) * (v[1] - v[0]);
  const float l12 = v[2] + (t - 2.0f) * (v[2] - v[1]);
  return l12 + (t - 2.0f) * (l12 - l01) / 2.0f;
}
