// The Kochanek-Bartels spline: its keys, the tangents made once per Create, and evaluation by
// a linear search for the segment and one eased cubic Hermite.
#include <cmath>
#include <cstring>
#include <new>

#include "kit2d/math/qet_interpolation.h"

namespace {

using Key = QetInterpolationKBSpline::Key;

// a / b, or 0 where two keys share a time (b is 0) and the quotient would be no number.
float ratio(float a, float b) { return b != 0.0f ? a / b : 0.0f; }

}  // namespace

QetInterpolationKBSpline::QetInterpolationKBSpline() { _uId = kIdSpline; }

// The delegated constructor runs first, so Create finds a null _pKeys to delete. Its answer is
// dropped here; GetState tells whether the keys were taken.
QetInterpolationKBSpline::QetInterpolationKBSpline(const Key* keys, uint32_t n) : QetInterpolationKBSpline() {
  Create(keys, n);
}

QetInterpolationKBSpline::~QetInterpolationKBSpline() { delete[] _pKeys; }

void QetInterpolationKBSpline::Initialize() {
  _uId = kIdSpline;
  // A later Create or the destructor will delete[] this pointer, so it has to be null and not
  // whatever was there.
  _pKeys = nullptr;
  _keyNum = 0;
  _lastIndex = 0;
  _closed = 0;
  _repeat = 0;
  _state = 0;
}

int QetInterpolationKBSpline::Create(const Key* keys, uint32_t n) {
  // The tangent rules and the segment search read key 1: fewer than two keys make no curve.
  Key* copy = keys != nullptr && n >= 2 ? new (std::nothrow) Key[n] : nullptr;
  if (copy != nullptr) std::memcpy(copy, keys, sizeof(Key) * n);  // keys may be the old array
  // The old keys go even when the new ones are refused, so a failed call never leaves the previous
  // curve in place.
  delete[] _pKeys;
  _pKeys = copy;
  _keyNum = copy != nullptr ? n : 0;
  _lastIndex = copy != nullptr ? n - 1 : 0;
  _state = copy != nullptr ? 1 : 0;
  if (copy == nullptr) return 0;
  // Reads _closed, which Create leaves as it is: set the flag before Create, or run this again
  // after changing it.
  calcPositionDerivs();
  return 1;
}

void QetInterpolationKBSpline::SetKey(Key& k, float time, float x, float y, float z, float tension,
                                      float continuity, float bias, float easeIn, float easeOut) {
  k.time = time;
  k.word = 0;
  k.position[0] = x, k.position[1] = y, k.position[2] = z;
  // Create overwrites the tangents that its rule for the key count covers. A key changed inside a
  // live spline needs calcPositionDerivs again, or it keeps these zeros.
  for (int i = 0; i < 3; ++i) k.tangentIn[i] = k.tangentOut[i] = 0.0f;
  k.tension = tension;
  k.continuity = continuity;
  k.bias = bias;
  k.easeIn = easeIn;
  k.easeOut = easeOut;
}

void QetInterpolationKBSpline::CompDeriv(Key* prev, Key* cur, Key* next) const {
  const float period = _keyNum != 0 ? _pKeys[_lastIndex].time : 0.0f;
  const float tp = prev->time;
  float tc = cur->time;
  float tn = next->time;
  // Happens at the seam of a closed spline. With keys at 0, 10, 20, 30, key 0 has neighbours at 20
  // and 10; adding the period 30 makes the times 20, 30, 40, in order again.
  if (tp > tc) {
    tc += period;
    tn += period;
  } else if (tc > tn) {
    tn += period;
  }
  const float span = tn - tp;
  // Each tangent is scaled by its own segment's share of the time, so uneven keys cause no jump in
  // speed. Times 0, 10, 40 and positions 0, 4, 10 with neutral settings give shares 0.25 and 0.75
  // and tangents 2.5 and 7.5, both 0.25 per time unit.
  const float kin = ratio(tc - tp, span);
  const float kout = ratio(tn - tc, span);
  const float ten = 1.0f - cur->tension;
  const float con = cur->continuity;
  const float bia = cur->bias;
  for (int i = 0; i < 3; ++i) {
    const float din = cur->position[i] - prev->position[i];
    const float dout = next->position[i] - cur->position[i];
    cur->tangentIn[i] = kin * (ten * (1.0f - con) * (1.0f + bia) * din + ten * (1.0f + con) * (1.0f - bia) * dout);
    cur->tangentOut[i] = kout * (ten * (1.0f + con) * (1.0f + bia) * din + ten * (1.0f - con) * (1.0f - bia) * dout);
  }
}

void QetInterpolationKBSpline::CompDerivFirst(Key* k0, Key* k1, Key* k2) {
  // With tension 0 this reduces to 1.5 (p1 - p0) minus half the neutral arriving tangent of k1,
  // which leaves the curve no bend at its very start. Even times and positions 0, 4, 10 give f = 0
  // and a tangent of 3.5.
  const float f = 0.25f - ratio(k1->time - k0->time, 2.0f * (k2->time - k0->time));
  for (int i = 0; i < 3; ++i) {
    const float d = k2->position[i] - k0->position[i];
    k0->tangentOut[i] =
        (1.0f - k0->tension) * (f * d + 1.5f * (k1->position[i] - k0->position[i] - 0.5f * d) + 0.5f * d);
  }
}

void QetInterpolationKBSpline::CompDerivLast(Key* kA, Key* kB, Key* kLast) {
  // The mirror image of CompDerivFirst: the same positions 0, 4, 10 at even times give 6.5 at the
  // last key.
  const float f = 0.25f - ratio(kLast->time - kB->time, 2.0f * (kLast->time - kA->time));
  for (int i = 0; i < 3; ++i) {
    const float d = kLast->position[i] - kA->position[i];
    kLast->tangentIn[i] =
        (1.0f - kLast->tension) * (f * d + 1.5f * (kLast->position[i] - kB->position[i] - 0.5f * d) + 0.5f * d);
  }
}

void QetInterpolationKBSpline::CompDerivFirst2(Key* k0, Key* k1) {
  // With tension 0 at both keys the tangents equal the chord and the curve is a straight line;
  // tension 1 makes them zero, so the point starts and stops at rest.
  for (int i = 0; i < 3; ++i) k0->tangentOut[i] = (k1->position[i] - k0->position[i]) * (1.0f - k0->tension);
}

void QetInterpolationKBSpline::CompDerivLast2(Key* k0, Key* k1) {
  for (int i = 0; i < 3; ++i) k1->tangentIn[i] = (k1->position[i] - k0->position[i]) * (1.0f - k1->tension);
}

void QetInterpolationKBSpline::calcPositionDerivs() {
  const uint32_t n = _keyNum;
  Key* k = _pKeys;
  if (k == nullptr || n < 2) return;
  if (n < 3) {
    CompDerivFirst2(&k[0], &k[1]);
    CompDerivLast2(&k[0], &k[1]);
    return;
  }
  for (uint32_t i = 1; i + 1 < n; ++i) CompDeriv(&k[i - 1], &k[i], &k[i + 1]);
  // With four keys, key 0 and key 3 both take key 2 before and key 1 after.
  if (_closed != 0) {
    // The last key stands for the first point again: both ends take key n-2 before them and
    // key 1 after them.
    CompDeriv(&k[n - 2], &k[0], &k[1]);
    CompDeriv(&k[n - 2], &k[n - 1], &k[1]);
    return;
  }
  CompDerivFirst(&k[0], &k[1], &k[2]);
  CompDerivLast(&k[n - 3], &k[n - 2], &k[n - 1]);
}

float QetInterpolationKBSpline::Ease(float u, float a, float b) {
  const float s = a + b;
  if (s == 0.0f) return u;
  // The two slow zones may not overlap, so they are shrunk in proportion until together they fill
  // the whole segment.
  if (s > 1.0f) {
    a /= s;
    b /= s;
  }
  // This factor makes the two parabolas and the line between them meet. With a = b = 0.2, k is
  // 0.625; at u = 0.2 both pieces give 0.125, and at u = 0.8 both give 0.875.
  const float k = 1.0f / (2.0f - a - b);
  if (u < a) return (k / a) * u * u;
  if (u < 1.0f - b) return k * (2.0f * u - a);
  const float v = 1.0f - u;
  return 1.0f - (k / b) * v * v;
}

void QetInterpolationKBSpline::GetPosition(float& x, float& y, float& z, float time) const {
  if (_state != 1 || _pKeys == nullptr || _keyNum < 2) {
    x = y = z = 0.0f;
    return;
  }
  const Key* k = _pKeys;
  const Key& first = k[0];
  const Key& last = k[_lastIndex];
  float t = time;
  if (t < 0.0f) {
    t = 0.0f;
  } else if (t >= last.time) {
    t = last.time - 0.0001f;
  }
  const float span = last.time - first.time;
  if ((_closed != 0 || _repeat != 0) && span > 0.0f) {
    t = static_cast<float>(std::fmod(static_cast<double>(t), static_cast<double>(span)) + first.time);
  }
  const Key* p = nullptr;
  const Key* q = nullptr;
  if (t < first.time) {
    x = first.position[0], y = first.position[1], z = first.position[2];
    return;
  }
  if (t > last.time) {
    x = last.position[0], y = last.position[1], z = last.position[2];
    return;
  }
  // Stops at the first key not earlier than t, so a time exactly on an inner key ends the arriving
  // segment. Keys at 0, 10, 20 and t = 15 give i = 2 and u = 0.5. The index bound ends the search
  // even if t is not a number.
  uint32_t i = 1;
  while (i < _lastIndex && !(t <= k[i].time)) ++i;
  p = &k[i - 1];
  q = &k[i];
  float u = ratio(t - p->time, q->time - p->time);
  // A segment mixes settings of two keys: how its start key is left and how its end key is
  // reached.
  u = Ease(u, p->easeOut, q->easeIn);
  const float u2 = u * u;
  const float u3 = u2 * u;
  const float h1 = 2.0f * u3 - 3.0f * u2 + 1.0f;
  const float h2 = -2.0f * u3 + 3.0f * u2;
  const float h3 = u3 - 2.0f * u2 + u;
  const float h4 = u3 - u2;
  float out[3];
  for (int c = 0; c < 3; ++c) {
    out[c] = h1 * p->position[c] + h2 * q->position[c] + h3 * p->tangentOut[c] + h4 * q->tangentIn[c];
  }
  x = out[0], y = out[1], z = out[2];
}

void QetInterpolationKBSpline::GetPosition(KfVector& out, float time) const {
  GetPosition(out.x, out.y, out.z, time);
}
