// The maths layer's curves: the Kochanek-Bartels spline that carries a position through
// authored keys (the movement, parameter-sending, tail, belt, lightning and particle modules
// evaluate it every frame), the forward-difference steppers of a quadratic Bezier curve, and
// the one-shot scalar formulas. Single precision throughout, except the time wrap.
#pragma once

#include <cstdint>

#include "kit2d/math/qet_heap.h"
#include "kit2d/math/qet_matrix.h"

class QetInterpolationKBSpline : public QetBase {
public:
  // One key as callers fill it: 22 words.
  struct Key {
    float time;            // in the caller's unit (frames); keys come in increasing time
    uint32_t word;         // 0 after SetKey; not read
    float position[3];     // x, y, z
    float unused0;
    float tangentIn[3];    // made by Create; ends the segment that arrives at this key
    float unused1;
    float tangentOut[3];   // made by Create; starts the segment that leaves this key
    float unused2[4];
    float tension;
    float continuity;
    float bias;
    float easeIn;   // slows the arriving segment near its end
    float easeOut;  // slows the leaving segment near its start
  };
  static_assert(sizeof(Key) == 88, "a key is 22 words");

  // The spline's id word while it lives ("KBSP"; every QetBase ends "DEAD").
  static constexpr uint32_t kIdSpline = 0x4B425350;

  // No keys, state 0.
  QetInterpolationKBSpline();
  // The same, then Create(keys, n).
  QetInterpolationKBSpline(const Key* keys, uint32_t n);
  ~QetInterpolationKBSpline() override;
  QetInterpolationKBSpline(const QetInterpolationKBSpline&) = delete;
  QetInterpolationKBSpline& operator=(const QetInterpolationKBSpline&) = delete;

  // Replaces the keys by a copy of n keys and makes their tangents: 1, state 1. A spline needs
  // two keys at least: fewer, or a failed allocation, leave it with no keys in state 0 and
  // answer 0.
  int Create(const Key* keys, uint32_t n);
  // Fills a key: the values given, word 0, both tangents 0; the unused words stay.
  static void SetKey(Key& k, float time, float x, float y, float z, float tension, float continuity, float bias,
                     float easeIn, float easeOut);
  // The point at `time` into out.x, y, z (w stays). Before the first key the first key's
  // position; at or after the last a point 0.0001 before it; with the closed or repeat flag
  // the time wraps. A spline without keys gives the origin.
  void GetPosition(KfVector& out, float time) const;
  void GetPosition(float& x, float& y, float& z, float time) const;
  int GetState() const { return _state; }
  // The empty state (tag, state 0, no keys, counts and flags 0) without releasing a key
  // array: for objects that hold none.
  void Initialize();

  // The easing curve: u slowed near 0 by a and near 1 by b.
  static float Ease(float u, float a, float b);
  // The tangent rules of Create as separate steps: an interior key; the first and last key of
  // an open spline of three keys or more; the two keys of a two-key spline; all keys.
  // CompDeriv takes its wrap period from the last key's time.
  void CompDeriv(Key* prev, Key* cur, Key* next) const;
  static void CompDerivFirst(Key* k0, Key* k1, Key* k2);
  static void CompDerivLast(Key* kA, Key* kB, Key* kLast);
  static void CompDerivFirst2(Key* k0, Key* k1);
  static void CompDerivLast2(Key* k0, Key* k1);
  void calcPositionDerivs();

  Key* _pKeys = nullptr;
  uint32_t _keyNum = 0;
  uint32_t _lastIndex = 0;
  uint32_t _closed = 0;  // closed-loop tangents at the ends, and the time wraps
  uint32_t _repeat = 0;  // the time wraps; tangents stay open
  uint32_t _state = 0;   // 0 no keys, 1 ready
};

// Steps a quadratic Bezier curve of three control values by additions only.
class QetInterpolationBezierAD3 {
public:
  QetInterpolationBezierAD3() = default;
  QetInterpolationBezierAD3(const float p[3], float t0, float dt) { Create(p, t0, dt); }
  // From parameter t0 in steps of dt.
  QetInterpolationBezierAD3* Create(const float p[3], float t0, float dt);
  // The current value; then the value and the first difference advance.
  float Next();

  float _value = 0.0f;
  float _first = 0.0f;
  float _second = 0.0f;
};

// The same per component x, y, z of three control points.
class QetInterpolationBezierAD3Point {
public:
  QetInterpolationBezierAD3Point() = default;
  QetInterpolationBezierAD3Point(const KfVector p[3], float t0, float dt) { Create(p, t0, dt); }
  QetInterpolationBezierAD3Point* Create(const KfVector p[3], float t0, float dt);
  // The current point (in a vector valid until the next call; its w means nothing).
  KfVector* Next();

  KfVector _value = {0, 0, 0, 0};
  KfVector _first = {0, 0, 0, 0};
  KfVector _second = {0, 0, 0, 0};
  KfVector _result = {0, 0, 0, 0};
};

// (1-t)^2 p0 + 2t(1-t) p1 + t^2 p2.
float QetInterpolationBezier3(const float p[3], float t);
// (1-t)^3 p0 + 3t(1-t)^2 p1 + 3t^2(1-t) p2 + t^3 p3.
float QetInterpolationBezier4(const float p[4], float t);
// End values v0, v1 and end slopes v2, v3.
float QetInterpolationHermite(const float v[4], float t);
// The quadratic through (0, v0), (1, v1), (2, v2) by Neville's scheme; t runs from 0 to 2.
float QetInterpolationNeville3(const float v[3], float t);
