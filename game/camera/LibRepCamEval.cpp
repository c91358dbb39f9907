// The replay-camera sets at run time: choosing the track for a path position, evaluating its
// keys, loading the result into a game camera, and the editing operations that keep the keys
// sorted with their coefficients rebuilt.
#include <algorithm>
#include <cmath>

#include "game/camera/Camera.h"
#include "game/camera/CameraMath.h"
#include "game/camera/LibRepCam.h"
#include "game/camera/SplineCalculator.h"
#include "game/util/PathUtil.h"

namespace LibRepCam {

namespace {

using Vec = _sSerial::_sVector3d;
using V4 = _sSerial::_sVector4d;

bool finite(const Vec& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The first candidate that is finite; the current value when neither is.
float pick(float value, float fallback, float current) {
  if (std::isfinite(value)) return value;
  if (std::isfinite(fallback)) return fallback;
  return current;
}
// Judged as a whole: one bad component rejects the entire vector, so components from different
// sources never mix.
Vec pick(const Vec& value, const Vec& fallback, const Vec& current) {
  if (finite(value)) return value;
  if (finite(fallback)) return fallback;
  return current;
}

// Horner form of a + b*u + c*u^2 + d*u^3, with a in x and d in w. u is the time since the key, not
// a fraction of the segment. For (1, 2, 0, 1) and u = 2 the result is 13.
float cubic(const V4& k, float u) { return ((k.w * u + k.z) * u + k.y) * u + k.x; }
Vec cubic(const V4& x, const V4& y, const V4& z, float u) { return Vec{cubic(x, u), cubic(y, u), cubic(z, u)}; }

float blend(float a, float b, float w) { return (1.0f - w) * a + w * b; }

// Releases element i and closes the gap; an emptied vector frees its array.
template <class T>
void removeAt(kormelin::ObjectVector<T, true>& v, int32_t i) {
  // Needs 0 <= i < _size, which the callers check. The element is released last, when the list is
  // consistent again and no longer contains it.
  T* element = v._pData[i];
  for (int32_t j = i; j + 1 < v._size; ++j) v._pData[j] = v._pData[j + 1];
  v._pData[v._size - 1] = nullptr;
  --v._size;
  if (v._size == 0) {
    kormelin::Platform::raw_free(v._pData);
    v._pData = nullptr;
  }
  if (element != nullptr) element->unlink();
}

V4 pack(float a, float b, float c, float d) { return V4{a, b, c, d}; }

// Field of view, trace and near clip of a key, as it stores them (where they are finite).
void takeScalars(sFrame& f, const sFrame& k) {
  // A key's value serves as its own fallback, so a non-finite one leaves the frame's present value
  // in place.
  f.fFovY = pick(k.fFovY, k.fFovY, f.fFovY);
  f.fTrace = pick(k.fTrace, k.fTrace, f.fTrace);
  f.fNear = pick(k.fNear, k.fNear, f.fNear);
}

// Every evaluated value of a key, as it stores them: where a weight or local time is not a
// number (keys at one time, no parameter).
void takeKey(sFrame& f, const sFrame& k) {
  f.v3Pos = pick(k.v3Pos, k.v3Pos, f.v3Pos);
  f.v3Target = pick(k.v3Target, k.v3Target, f.v3Target);
  f.v3Up = pick(k.v3Up, k.v3Up, f.v3Up);
  takeScalars(f, k);
}

}  // namespace

// cCam

bool cCam::isInside(float position, uint32_t pathLength) const {
  const float length = static_cast<float>(pathLength);
  const float begin = _fBegin;
  const float span = _fLength;
  // A window that runs off the end also covers the start of the path. With length 100, begin 95
  // and span 10 it holds 95 and up, and 0 to 5, since 10 - (100 - 95) = 5. Both ends count as
  // inside.
  if (begin + span > length) return position >= begin || position <= span - (length - begin);
  return begin <= position && position <= begin + span;
}

void cCam::update(const _sSerial::_sVector3d& carPosition, float t) {
  // Expects sorted keys with rebuilt coefficients, as updateKey leaves them. One key is copied,
  // two are blended linearly because their coefficients are only placeholders, and three or more
  // use the cubics for the vectors. Without keys the frame stays as it was.
  sFrame* f = _pCurrentFrame;
  if (f == nullptr) return;
  const int32_t n = _vpKey._size;
  if (n <= 0) return;
  if (n == 1) {
    if (f != _vpKey._pData[0]) *f = *_vpKey._pData[0];
  } else if (n == 2) {
    const sFrame& k0 = *_vpKey._pData[0];
    const sFrame& k1 = *_vpKey._pData[1];
    // Keys at 0.2 and 0.6 with t = 0.3 give a weight of 0.25. Keys at the same time divide by
    // zero: an infinite result is clamped to 0 or 1 below, but 0/0 passes both comparisons and is
    // caught by the finite test.
    float w = (t - k0.fTime) / (k1.fTime - k0.fTime);
    if (w < 0.0f) w = 0.0f;
    if (w > 1.0f) w = 1.0f;
    if (!std::isfinite(w)) {
      takeKey(*f, k0);
    } else {
      f->v3Pos = pick(camera_math::lerp(k0.v3Pos, k1.v3Pos, w), k0.v3Pos, f->v3Pos);
      f->v3Target = pick(camera_math::lerp(k0.v3Target, k1.v3Target, w), k0.v3Target, f->v3Target);
      f->v3Up = pick(camera_math::lerp(k0.v3Up, k1.v3Up, w), k0.v3Up, f->v3Up);
      f->fFovY = pick(blend(k0.fFovY, k1.fFovY, w), k0.fFovY, f->fFovY);
      f->fTrace = pick(blend(k0.fTrace, k1.fTrace, w), k0.fTrace, f->fTrace);
      f->fNear = pick(blend(k0.fNear, k1.fNear, w), k0.fNear, f->fNear);
    }
  } else {
    // The last segment is the default because no key lies later than t once t reaches the final
    // key. With times 0, 0.4 and 1, t = 0.5 picks segment 1 in the loop and t = 1 gets it from
    // here.
    int32_t i = n - 2;
    for (int32_t j = 0; j + 1 < n; ++j) {
      if (_vpKey._pData[j + 1]->fTime > t) {
        i = j;
        break;
      }
    }
    const sFrame& ki = *_vpKey._pData[i];
    const sFrame& kn = *_vpKey._pData[i + 1];
    const float span = kn.fTime - ki.fTime;
    float u = t - ki.fTime;
    // Clamping u to the segment keeps the cubic from extrapolating before the first key or beyond
    // the last.
    if (u < 0.0f) u = 0.0f;
    if (u > span) u = span;
    if (!std::isfinite(u)) {
      takeKey(*f, ki);
    } else {
      f->v3Pos = pick(cubic(ki.v4SpPosX, ki.v4SpPosY, ki.v4SpPosZ, u), ki.v3Pos, f->v3Pos);
      f->v3Target = pick(cubic(ki.v4SpTargetX, ki.v4SpTargetY, ki.v4SpTargetZ, u), ki.v3Target, f->v3Target);
      f->v3Up = pick(cubic(ki.v4SpUpX, ki.v4SpUpY, ki.v4SpUpZ, u), ki.v3Up, f->v3Up);
      // Field of view, trace and near clip are blended linearly between the two keys, not by
      // cubics. A span of zero makes this 0/0, and the scalars then come from key i alone.
      const float w = u / span;
      if (std::isfinite(w)) {
        f->fFovY = pick(blend(ki.fFovY, kn.fFovY, w), ki.fFovY, f->fFovY);
        f->fTrace = pick(blend(ki.fTrace, kn.fTrace, w), ki.fTrace, f->fTrace);
        f->fNear = pick(blend(ki.fNear, kn.fNear, w), ki.fNear, f->fNear);
      } else {
        takeScalars(*f, ki);
      }
    }
  }
  const float trace = f->fTrace;
  // Trace 0 leaves the interest on the keys' curve and 1 puts it on the car; from x = 10 with the
  // car at 20, trace 0.25 gives 12.5. The branches above refill v3Target from finite keys each
  // time, so the pull does not build up over frames.
  f->v3Target = pick(camera_math::lerp(f->v3Target, carPosition, trace), f->v3Target, f->v3Target);
}

uint32_t cCam::updateKey(uint32_t index) {
  const int32_t n = _vpKey._size;
  if (n <= 0) return index;
  // Sorting moves the pointers, so the key is remembered by address and looked up again at the
  // end; equal times cannot confuse the two.
  const sFrame* remembered = index < static_cast<uint32_t>(n) ? _vpKey._pData[index] : nullptr;
  std::sort(_vpKey._pData, _vpKey._pData + n, sSortFunctor{});

  if (n <= 2) {
    for (int32_t i = 0; i < n; ++i) {
      sFrame& k = *_vpKey._pData[i];
      // The constant cubic 1. It is never evaluated, because update reads coefficients only with
      // three or more keys.
      const V4 placeholder = pack(1.0f, 0.0f, 0.0f, 0.0f);
      k.v4SpPosX = k.v4SpPosY = k.v4SpPosZ = placeholder;
      k.v4SpTargetX = k.v4SpTargetY = k.v4SpTargetZ = placeholder;
      k.v4SpUpX = k.v4SpUpY = k.v4SpUpZ = placeholder;
      k.v4SpFovY = k.v4SpTrace = k.v4SpNear = placeholder;
    }
  } else {
    cSplineCalculator<Vec> pos, target, up;
    cSplineCalculator<float> fov, trace, nearClip;
    // Samples go in after the sort, in key order, so factor i of each calculator is taken as the
    // segment from key i to key i + 1.
    for (int32_t i = 0; i < n; ++i) {
      const sFrame& k = *_vpKey._pData[i];
      pos.vSample.push_back({k.fTime, k.v3Pos});
      target.vSample.push_back({k.fTime, k.v3Target});
      up.vSample.push_back({k.fTime, k.v3Up});
      fov.vSample.push_back({k.fTime, k.fFovY});
      trace.vSample.push_back({k.fTime, k.fTrace});
      nearClip.vSample.push_back({k.fTime, k.fNear});
    }
    pos.calc();
    target.calc();
    up.calc();
    fov.calc();
    trace.calc();
    nearClip.calc();
    // Turns the layout round: the calculator holds one vector per coefficient, the key holds one
    // four-vector per axis.
    const auto axes = [](const cSplineCalculator<Vec>::sFactor& c, V4& x, V4& y, V4& z) {
      x = pack(c.a.x, c.b.x, c.c.x, c.d.x);
      y = pack(c.a.y, c.b.y, c.c.y, c.d.y);
      z = pack(c.a.z, c.b.z, c.c.z, c.d.z);
    };
    const auto one = [](const cSplineCalculator<float>::sFactor& c) { return pack(c.a, c.b, c.c, c.d); };
    const size_t factors = std::min({pos.vFactor.size(), target.vFactor.size(), up.vFactor.size(),
                                     fov.vFactor.size(), trace.vFactor.size(), nearClip.vFactor.size()});
    // The last key starts no segment, so its coefficients stay as they were; update never reads
    // them, as its segment index ends at n - 2. The smallest factor count keeps the indexing
    // inside all six results.
    for (int32_t i = 0; i + 1 < n && static_cast<size_t>(i) < factors; ++i) {
      sFrame& k = *_vpKey._pData[i];
      const size_t s = static_cast<size_t>(i);
      axes(pos.vFactor[s], k.v4SpPosX, k.v4SpPosY, k.v4SpPosZ);
      axes(target.vFactor[s], k.v4SpTargetX, k.v4SpTargetY, k.v4SpTargetZ);
      axes(up.vFactor[s], k.v4SpUpX, k.v4SpUpY, k.v4SpUpZ);
      k.v4SpFovY = one(fov.vFactor[s]);
      k.v4SpTrace = one(trace.vFactor[s]);
      k.v4SpNear = one(nearClip.vFactor[s]);
    }
  }

  if (remembered == nullptr) return index;
  for (int32_t i = 0; i < n; ++i) {
    if (_vpKey._pData[i] == remembered) return static_cast<uint32_t>(i);
  }
  return index;
}

uint32_t cCam::addKey(sFrame* key) {
  // The key count is returned when nothing was added, which is not the index of any key; callers
  // can tell failure by comparing it with getKeyCount().
  if (key == nullptr) return static_cast<uint32_t>(_vpKey._size);
  if (!_vpKey.append(key)) {
    key->unlink();  // the list took it over, and could not keep it
    return static_cast<uint32_t>(_vpKey._size);
  }
  // The key may move: with keys at 0 and 1, one at 0.5 is appended at index 2 and ends up at index
  // 1.
  return updateKey(static_cast<uint32_t>(_vpKey._size - 1));
}

uint32_t cCam::removeKey(uint32_t index) {
  if (index >= static_cast<uint32_t>(_vpKey._size > 0 ? _vpKey._size : 0)) return index;
  removeAt(_vpKey, static_cast<int32_t>(index));
  // The keys on either side of the gap now share a segment, so the coefficients have to be
  // rebuilt.
  return updateKey(0);
}

// cExecutor

cCam* cExecutor::update(const cPathUtil* path, const _sSerial::_sVector3d& carPosition, float pathPosition,
                        bool reverse, uint32_t index) {
  const int32_t count = path != nullptr ? path->getCount() : 0;
  return update(static_cast<uint32_t>(count > 0 ? count : 0), carPosition, pathPosition, reverse, index);
}

cCam* cExecutor::update(uint32_t pathLength, const _sSerial::_sVector3d& carPosition, float pathPosition,
                        bool reverse, uint32_t index) {
  const float length = static_cast<float>(pathLength);
  cCam* const before = _pCurrentCamera;
  // An explicit index skips the window test, so a track can be shown outside its window; the
  // parameter is then clamped to one of its ends.
  if (index != kAUTO) {
    cCam* chosen = getCamera(index);
    if (chosen == nullptr) return nullptr;
    _pCurrentCamera = chosen;
  } else {
    // The window test uses the whole path point while the parameter below keeps the fraction. For
    // a window from 10 to 20, position 20.7 still counts as inside and its 1.07 is clamped to 1.
    const float test = std::trunc(pathPosition);
    // The current track is kept for as long as its window holds, so overlapping windows do not
    // make the picture flip. With windows 0 to 10 and 8 to 20, a car coming from 0 stays on the
    // first through point 10. In a fresh search the first match in list order wins.
    if (_pCurrentCamera == nullptr || !_pCurrentCamera->isInside(test, pathLength)) {
      _pCurrentCamera = nullptr;
      for (int32_t i = 0; i < _vpCamera._size; ++i) {
        cCam* c = _vpCamera._pData[i];
        if (c != nullptr && c->isInside(test, pathLength)) {
          _pCurrentCamera = c;
          break;
        }
      }
      // The current track is null at this point, so load does nothing until a later update finds a
      // window.
      if (_pCurrentCamera == nullptr) return nullptr;
    }
  }
  cCam* const c = _pCurrentCamera;
  if (c != before) c->_bReset = true;

  const float begin = c->_fBegin;
  const float span = c->_fLength;
  float e;
  if (begin + span > length) {
    // Positions past the wrap are moved up by one lap: with length 100, begin 95 and span 10,
    // position 3 becomes 103 and the parameter 0.8.
    const float p = pathPosition < begin ? pathPosition + length : pathPosition;
    e = (p - begin) / span;
  } else {
    e = (pathPosition - begin) / span;
  }
  if (e < 0.0f) e = 0.0f;
  if (e > 1.0f) e = 1.0f;
  // Mirrored after the clamp, so 0.8 becomes 0.2 and the result stays within 0 to 1.
  if (reverse) e = 1.0f - e;
  c->update(carPosition, e);
  return c;
}

void cExecutor::load(cCamera* camera) const {
  const cCam* c = _pCurrentCamera;
  if (camera == nullptr || c == nullptr || c->_pCurrentFrame == nullptr) return;
  const sFrame& f = *c->_pCurrentFrame;
  camera->fFovY = f.fFovY;
  camera->bUpdateProjection = true;
  // Without the flag the game camera keeps its own near clip.
  if ((c->_ulFlags & cCam::kFLAG_FIX_NEAR) != 0) camera->fNear = f.fNear;
  camera->v3Position = f.v3Pos;
  camera->v3Interest = f.v3Target;
  using namespace camera_math;
  const Vec toTarget = sub(f.v3Target, f.v3Pos);
  // When eye and interest coincide there is no direction to normalize, so a fixed one is used.
  const Vec forward = length(toTarget) > 0.0f ? normalize(toTarget) : Vec{0.0f, 0.0f, -1.0f};
  // v3Up is read as a point in space: the up direction runs from the eye to it.
  const Vec side0 = cross(forward, sub(f.v3Up, f.v3Pos));
  const Vec side = length(side0) > 0.0f ? normalize(side0) : Vec{1.0f, 0.0f, 0.0f};
  const Vec up0 = cross(side, forward);
  // The product is zero when the fallback side is used and forward also lies along X; the Y axis
  // then stands in.
  const Vec up = (up0.x == 0.0f && up0.y == 0.0f && up0.z == 0.0f) ? Vec{0.0f, 1.0f, 0.0f} : up0;
  camera->v3Up = up;
  // Aims at a point one unit ahead instead of the interest, which keeps the matrix defined even
  // when the interest equals the eye.
  cCamera::buildLookAt(camera->mtxView, f.v3Pos, add(f.v3Pos, forward), up);
}

cCam* cExecutor::getCamera(uint32_t index) const {
  if (index >= getCameraCount()) return nullptr;
  return _vpCamera._pData[index];
}

uint32_t cExecutor::addCamera(cCam* camera) {
  if (camera == nullptr) return getCameraCount();
  if (!_vpCamera.append(camera)) {
    camera->unlink();
    return getCameraCount();
  }
  return getCameraCount() - 1;
}

void cExecutor::removeCamera(uint32_t index) {
  if (index >= getCameraCount()) return;
  // The current track is not owned, so it has to be forgotten before removeAt gives up the list's
  // reference.
  if (_vpCamera._pData[index] == _pCurrentCamera) _pCurrentCamera = nullptr;
  removeAt(_vpCamera, static_cast<int32_t>(index));
}

}  // namespace LibRepCam
