// Module 105: the head and its history, the particles on the head's path; the rest is the PV
// particle core's.
#include "kit2d/momentum/velm_sparkling_tail.h"

#include <new>

#include "engine/math/zirn_random_core.h"
#include "kit2d/render/xol_object3d.h"
#include "kit2d/velk_branch.h"
#include "kit2d/velk_trunk.h"

namespace {

// Spawns particles along the recent path of a moving head, kept as a newest-first list of
// positions. ExecCalling1st sizes that list for the chosen shape and allocates the curve helpers;
// without it ExecCallingNow finds no history and returns. Each ExecCallingNow shifts the list,
// stores the new head and lets _emit place the frame's particles, while the base class supplies
// the pool, the limit test, the removal and the drawing. _validNum tells _emit how many stored
// heads it may use.
constexpr VelmPVLayout kLayout = {
    _velmSparklingTail::kParamSize,
    0x020, 0x024, 0x028, 0x02C, 0x030,  // sizes, keep ratio
    0x034, 0x038, 0x03C, 0x040, 0x044, 0x048,  // scale flag, list, loop, colour source, blend, capacity
    0x04C, 0x050, 0x054, 0x058, 0x05C,  // limit kind, value, rotation range, align mode
    0x060, 0x064, 0x07C, 0x080, 0x084, 0x09C, 0x0A0,  // velocity, speeds, acceleration, removal, life
    0x0A4, 0x0A8, 0x0AC, 0x0B0, 0x0B4, 0x0B8,  // colour list, loop, pattern flag, resource, surface, time
    0x0BC, 0x0C0, 0x0C4, 0x0C8, 0x0CC, 0x0D0,  // pattern loop, grid, cells, direction, random start
};
constexpr uint32_t kSurfaceIndex = 0x0B4;

}  // namespace

_velkMomBase* _velmSparklingTail::SetUp(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf) {
  return new (std::nothrow) _velmSparklingTail(trunk, branch, leaf);
}

unsigned long _velmSparklingTail::GetId() { return 105; }

_velmSparklingTail::_velmSparklingTail(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf)
    : VelmParticlePVCore(trunk, branch, leaf, kLayout, true) {
  _decodeOwn();
}

_velmSparklingTail::~_velmSparklingTail() { _releaseTail(); }

// Reads the first 32 bytes of the block; the core's own layout begins right after, at 0x020. It
// runs in the constructor and again in ExecCalling1st, so a start uses the values the block holds
// then.
void _velmSparklingTail::_decodeOwn() {
  const _velqMomParam& b = _pMomParam;
  _own.shape = b.wordS32(0x000);
  _own.startDelay = b.wordF32(0x004);
  _own.minimum = b.wordS32(0x008);
  _own.maximum = b.wordS32(0x00C);
  _own.node = b.wordS32(0x010);
  for (uint32_t i = 0; i < 3; ++i) _own.offset[i] = b.wordF32(0x014 + 4 * i);
}

// Every pointer is nulled after it is freed, so this can run on a restart, on a failed start and
// again in the destructor without freeing twice.
void _velmSparklingTail::_releaseTail() {
  velmFree(_pHistory);
  _pHistory = nullptr;
  _historyNum = 0;
  delete _pBezier;
  _pBezier = nullptr;
  velmFree(_pKeyTime);
  _pKeyTime = nullptr;
  velmFree(_pPathKeys);
  _pPathKeys = nullptr;
  delete _pPathSpline;
  _pPathSpline = nullptr;
}

void _velmSparklingTail::ExecCalling1st(QetMatrix*, float) {
  if ((_flags & kVelkFlagError) != 0) return;
  _releaseTail();
  // Old positions must not join the new path: with the count at 0, the next emission makes a
  // single particle at the head.
  _validNum = 0;
  if (!_startCommon()) {
    _flags |= kVelkFlagError;
    return;
  }
  _decodeOwn();
  uint32_t n = 0;
  switch (_own.shape) {
    case 0:
      n = 2;
      break;
    case 1:
      n = 3;
      _pBezier = new (std::nothrow) QetInterpolationBezierAD3Point;
      break;
    case 2:
      n = 5;
      _pKeyTime = velmAllocateArray<float>(n);
      if (_pKeyTime != nullptr) {
        _pKeyTime[0] = 0.0f;
        // For n = 5 the times are 0, 0.2, 0.4, 0.6 and 0.8, so the gap between neighbours equals
        // _pKeyTime[1], which _emit relies on.
        _pKeyTime[1] = 1.0f / static_cast<float>(n);
        for (uint32_t i = 2; i < n; ++i) _pKeyTime[i] = _pKeyTime[i - 1] + _pKeyTime[1];
      }
      break;
    default:
      break;
  }
  _historyNum = n;
  _pHistory = n != 0 ? velmAllocateArray<KfVector>(n) : nullptr;
  // An unknown shape leaves n at 0 and the history null, so it fails through the same path as a
  // failed allocation.
  bool made = _pHistory != nullptr;
  if (_own.shape == 1) made = made && _pBezier != nullptr;
  if (_own.shape == 2) made = made && _pKeyTime != nullptr && _CreatePointSplineObject() != 0;
  if (!made) {
    _releaseTail();
    _flags |= kVelkFlagError;
  }
}

// The keys get their times but zero positions here; _emit fills in the heads before it evaluates
// the spline. On failure the caller's _releaseTail frees whatever was made.
int _velmSparklingTail::_CreatePointSplineObject() {
  _pPathKeys = velmAllocateArray<QetInterpolationKBSpline::Key>(_historyNum);
  if (_pPathKeys == nullptr || _pKeyTime == nullptr) return 0;
  for (uint32_t i = 0; i < _historyNum; ++i) {
    QetInterpolationKBSpline::SetKey(_pPathKeys[i], _pKeyTime[i], 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
  }
  _pPathSpline = new (std::nothrow) QetInterpolationKBSpline(_pPathKeys, _historyNum);
  return _pPathSpline != nullptr && _pPathSpline->GetState() == 1 ? 1 : 0;
}

// ---- The head ----

void _velmSparklingTail::_GetUseMatrix(QetMatrix* out, const QetMatrix* m) const {
  const uint32_t mode = _pBranchStatus != nullptr && _pBranchStatus->pBranchControl
                            ? _pBranchStatus->pBranchControl.coordMode()
                            : 0;
  // A mode whose matrix is absent falls through to the identity, so out is written in every case.
  if (mode == 1 && _pTrunkStatus != nullptr) {
    QetMatrixCopy(out, &_pTrunkStatus->matrix);
  } else if (mode == 2 && m != nullptr) {
    QetMatrixCopy(out, m);
  } else {
    QetMatrixInit(out);
  }
}

void _velmSparklingTail::_GetNodeWorldPos(KfVector* out, const QetMatrix* m) const {
  const XolObject3D* object = _pBranchStatus != nullptr ? _pBranchStatus->pTopObject : nullptr;
  // Without an object or with a negative node index the offset is added along the world axes, not
  // turned. A null matrix counts as a translation of 0.
  if (object == nullptr || _own.node < 0) {
    const float t[3] = {m != nullptr ? m->m[3] : 0.0f, m != nullptr ? m->m[7] : 0.0f, m != nullptr ? m->m[11] : 0.0f};
    *out = KfVector{t[0] + _own.offset[0], t[1] + _own.offset[1], t[2] + _own.offset[2], 0.0f};
    return;
  }
  QetMatrix base;
  _GetUseMatrix(&base, m);
  // An object without a node tree writes nothing: the head then stands on the base matrix.
  QetMatrix node = base;
  object->GetNodeConverted(&node, &base, _own.node);
  const KfVector offset = {_own.offset[0], _own.offset[1], _own.offset[2], 0.0f};
  KfVector turned = offset;
  // Only the offset goes through the node's matrix here; the node's translation is added
  // separately afterwards.
  QetMatrixCalcVector(&turned, &node, &offset);
  *out = KfVector{node.m[3] + turned.x, node.m[7] + turned.y, node.m[11] + turned.z, 0.0f};
}

// For x values of 10 (newest) and 2 (before), t = 0.25 gives 0.75 x 10 + 0.25 x 2 = 8. At least
// two heads must be stored.
void _velmSparklingTail::_GetLinearPoint(KfVector* out, float t) const {
  const KfVector& a = _pHistory[0];
  const KfVector& b = _pHistory[1];
  *out = KfVector{(1.0f - t) * a.x + t * b.x, (1.0f - t) * a.y + t * b.y, (1.0f - t) * a.z + t * b.z, 0.0f};
}

// ---- The frame ----

int64_t _velmSparklingTail::_frameCount() {
  // The draw comes before the range check, so the shared random sequence advances by one per call
  // whatever the range is.
  const uint32_t u = _sRandom::getRandMT_U32();
  const int64_t lo = _own.minimum;
  const int64_t hi = _own.maximum;
  // A maximum below the minimum names no range to draw from: the minimum, or none.
  if (hi < lo) return lo > 0 ? lo : 0;
  // The range includes both ends: for 3 to 7 and a draw of 13, 13 % 5 = 3 gives 6. The 64-bit
  // arithmetic keeps the full int32 span from overflowing. A negative minimum can give 0 or less,
  // which _emit takes as no particles.
  return lo + static_cast<int64_t>(u % static_cast<uint64_t>(hi - lo + 1));
}

void _velmSparklingTail::ExecCallingNow(QetMatrix* m, float step) {
  if ((_flags & kVelkFlagError) != 0 || _pHistory == nullptr) return;
  _frameStep = step;
  const bool moving = step >= kVelmTinyTime;
  // The first tiny step still runs and sets _paused at the end; further tiny steps stop here until
  // a normal step clears it.
  if (!moving && _paused) return;
  if (moving) _paused = false;
  _elapsed += step;
  // No head is recorded during the delay, so the tail starts where the head stands when the delay
  // ends.
  if (_elapsed < _own.startDelay) return;
  if (moving) {
    // Copies from the oldest slot down, so each value is moved before it is overwritten. The count
    // is at least 2 after a successful start, so the unsigned subtraction cannot wrap.
    for (uint32_t i = _historyNum - 1; i >= 1; --i) _pHistory[i] = _pHistory[i - 1];
  }
  _GetNodeWorldPos(&_pHistory[0], m);
  if (_validNum < _historyNum) ++_validNum;
  // Reaching the limit stops only new particles; the history and the removal pass carry on.
  if (!_limitReached()) _emit(moving ? _frameCount() : 1);
  if (!moving) _paused = true;
  _axesAndRemoval();
}

void _velmSparklingTail::_emit(int64_t k) {
  // A single head gives no path, so one particle is made whatever k is, even 0. An exhausted pool
  // is harmless here because _CreateParticle accepts null.
  if (_validNum == 1) {
    _CreateParticle(_GetIdlingParticle(), _pHistory[0]);
    return;
  }
  if (k <= 0) return;
  const float kf = static_cast<float>(k);
  // Until the history is full, the curve shapes also use the straight segment between the two
  // newest heads.
  if (_validNum < _historyNum || _own.shape == 0) {
    for (int64_t j = 0; j < k; ++j) {
      VelmParticlePV* p = _GetIdlingParticle();
      if (p == nullptr) return;
      KfVector at;
      // For k = 4 the points lie at t = 0, 0.25, 0.5 and 0.75. The older end, t = 1, is left out,
      // since it is where the frame before began its own run.
      _GetLinearPoint(&at, static_cast<float>(j) / kf);
      _CreateParticle(p, at);
    }
    return;
  }
  if (_own.shape == 1) {
    // The k steps add up to 0.5: k = 5 gives steps of 0.1. The oldest head therefore bends the
    // curve, while the particles stay on its newer half.
    _pBezier->Create(_pHistory, 0.0f, 0.5f / kf);
    for (int64_t j = 0; j < k; ++j) {
      VelmParticlePV* p = _GetIdlingParticle();
      if (p == nullptr) return;
      const KfVector at = *_pBezier->Next();
      _CreateParticle(p, at);
    }
    return;
  }
  // The history has shifted since the last frame, so all key positions are rewritten; the newest
  // head sits at time 0.
  for (uint32_t i = 0; i < _historyNum; ++i) {
    const KfVector& h = _pHistory[i];
    QetInterpolationKBSpline::SetKey(_pPathKeys[i], _pKeyTime[i], h.x, h.y, h.z, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
  }
  _pPathSpline->Create(_pPathKeys, _historyNum);
  // Spreads the particles over the first key gap only: k = 4 gives times 0, 0.05, 0.1 and 0.15.
  // The three oldest heads just shape the curve.
  const float dt = _pKeyTime[1] / kf;
  for (int64_t j = 0; j < k; ++j) {
    VelmParticlePV* p = _GetIdlingParticle();
    if (p == nullptr) return;
    KfVector at = {0.0f, 0.0f, 0.0f, 0.0f};
    _pPathSpline->GetPosition(at, static_cast<float>(j) * dt);
    _CreateParticle(p, at);
  }
}

int _velmSparklingTail::_CreateParticle(VelmParticlePV* p, const KfVector& position) {
  if (p == nullptr) return 0;
  p->remove = 0;
  p->position = KfVector{position.x, position.y, position.z, 0.0f};
  if (_params.velocityMode == 1) {
    const KfVector d = _randomDirection();
    // Speeds of 2 to 6 with a draw of 0.5 give 4.
    const float speed = _params.speedMin + (_params.speedMax - _params.speedMin) * _sRandom::getRandMT_F32();
    p->velocity = KfVector{speed * d.x, speed * d.y, speed * d.z, 0.0f};
  } else if (_params.velocityMode == 0) {
    p->velocity = _rangeVector(_params.velocity);
  }
  p->velocity.w = 0.0f;
  _finishParticle(p);
  return 1;
}

// The caller's matrix is overwritten with the identity, so the caller sees that change after the
// call.
void _velmSparklingTail::DrawCallingNow(QetMatrix* m, float) {
  if ((_flags & kVelkFlagError) != 0 || _pActive == nullptr) return;
  // The history and the particles are in world space.
  if (m != nullptr) QetMatrixInit(m);
  _drawParticles(m, _pMomParam.wordS32(kSurfaceIndex));
}
