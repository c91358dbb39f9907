#include "game/devviewers/ActVector.h"

#include <climits>

#include "game/carmodel/CarState.h"
#include "game/devviewers/ActLinear.h"
#include "game/util/Arith_local.h"
#include "game/util/PathUtil.h"

using arith::add;
using arith::madd;
using arith::normalize;
using arith::scale;
using arith::sub;
using act_linear::advance;
using act_linear::ratio;
using Vec = _sSerial::_sVector3d;

namespace {

// a + (b - a) x w, w applied to the difference first as the float animators do.
Vec between(const Vec& a, const Vec& b, float w) {
  return Vec{a.x + w * (b.x - a.x), a.y + w * (b.y - a.y), a.z + w * (b.z - a.z)};
}

}  // namespace

void cActVectorCar::update() {
  if (pCarState == nullptr) return;
  vecValue = pCarState->matrix.transformPoint(vecOffset);
}

void cActVectorLinear::update() {
  if (slDuration < 1) {
    vecValue = vecEnd;
    return;
  }
  vecValue = between(vecStart, vecEnd, ratio(slCount, slDuration));
  advance(slCount, bStop ? slDuration : INT32_MAX);
}

void cActVectorPath::update() {
  if (pPath == nullptr) return;
  const int32_t n = pPath->getCount();
  if (n < 2) return;
  const float last = static_cast<float>(n - 1);
  const Vec p = pPath->getPointEx(fPosition);
  // The direction of travel, the path's end segment extended at either end.
  const float q = fPosition + (fSpeed >= 0.0f ? 1.0f : -1.0f);
  Vec d;
  if (q < 0.0f) {
    d = sub(pPath->getPointEx(0.0f), pPath->getPointEx(1.0f));
  } else if (q > last) {
    d = sub(pPath->getPointEx(last), pPath->getPointEx(last - 1.0f));
  } else {
    d = sub(pPath->getPointEx(q), p);
  }
  // A direction of no length stays zero: no side or forward offset.
  const Vec f = normalize(d);
  const Vec s{-f.z, 0.0f, f.x};
  vecValue = madd(madd(madd(p, s, vecOffset.x), Vec{0.0f, 1.0f, 0.0f}, vecOffset.y), f, vecOffset.z);
  fPosition += fSpeed;
  // The whole-number part exceeds n - 1 exactly when the position reaches n.
  if (fPosition < 0.0f) {
    fPosition = 0.0f;
  } else if (fPosition >= static_cast<float>(n)) {
    fPosition = last;
  }
}

void cActVectorShoot::initialize(float x0, float y0, float z0, float x1, float y1, float z1, float speed,
                                 float decay) {
  vecValue = Vec{x0, y0, z0};
  // A target on the start gives no direction: the point stays.
  vecVelocity = scale(normalize(Vec{x1 - x0, y1 - y0, z1 - z0}), speed);
  fDecay = decay;
}

void cActVectorShoot::update() {
  vecValue = add(vecValue, vecVelocity);
  vecVelocity = scale(vecVelocity, fDecay);
}

cActVectorInterpolate::~cActVectorInterpolate() {
  delete pFrom;
  delete pTo;
}

void cActVectorInterpolate::update() {
  if (pFrom == nullptr || pTo == nullptr) return;
  if (slDuration < 1) {
    pTo->update();
    vecValue = pTo->vecValue;
    return;
  }
  pFrom->update();
  pTo->update();
  vecValue = between(pFrom->vecValue, pTo->vecValue, ratio(slCount, slDuration));
  advance(slCount, slDuration);
}

cActVectorDamper::~cActVectorDamper() { delete pSource; }

void cActVectorDamper::update() {
  if (pSource == nullptr) return;
  pSource->update();
  if (bFirst) {
    bFirst = false;
    vecValue = pSource->vecValue;
    return;
  }
  vecValue = madd(vecValue, sub(pSource->vecValue, vecValue), fRate);
}

cActVectorBlend::~cActVectorBlend() {
  delete pFrom;
  delete pTo;
}

void cActVectorBlend::update() {
  if (pFrom == nullptr || pTo == nullptr) return;
  pFrom->update();
  pTo->update();
  vecValue = madd(pFrom->vecValue, sub(pTo->vecValue, pFrom->vecValue), fWeight);
}
