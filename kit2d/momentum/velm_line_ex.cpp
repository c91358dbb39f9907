// Module 102 and its line records.
#include "kit2d/momentum/velm_line_ex.h"

#include <cmath>
#include <new>

#include "engine/math/zirn_random_core.h"
#include "kit2d/render/xol_env.h"
#include "kit2d/velk_record_list.h"

// ---- _line ----

_line::_line(_velmLineEx* owner, QetHeap* heap, _line* head, int32_t kind, const KfVector& acceleration,
             const KfVector& velocity, const KfVector& start, int32_t points, float width, float life, float slope,
             int32_t clamp)
    : _pointNum(points < 2 ? 2 : points),
      _kind(kind),
      _pHeap(heap),
      _pOwner(owner),
      _acceleration(acceleration),
      _velocity(velocity),
      _life(life),
      _slope(slope),
      _clamp(clamp),
      _halfWidth(width * 0.5f) {
  // The count is at least 2 here, which _refreshPolygonLine relies on when it reads points n - 2
  // and n - 1.
  _pPoints = velmAllocateArray<KfVector>(static_cast<uint64_t>(_pointNum));
  if (_pPoints == nullptr) {
    if (owner != nullptr) owner->_flags |= kVelkFlagError;
    return;
  }
  // All points begin on the start position, so a new line has no length. It stretches by one more
  // point per frame as the head moves off.
  for (int32_t i = 0; i < _pointNum; ++i) _pPoints[i] = KfVector{start.x, start.y, start.z, 0.0f};
  // Linking comes after the allocation, so a line without points never touches the list. The
  // owner's _pHead is still the old head here; _create moves it.
  _pNext = head;
  if (head != nullptr) head->_pPrev = this;
}

// Freeing the points does not unlink the line. _deleteCheck has to repair the neighbours' pointers
// before it deletes.
_line::~_line() { velmFree(_pPoints); }

void _line::_main(XolTextureVertex* v, float step, const QetMatrix* m) {
  _age += step;
  const uint32_t colour = _pOwner->_getLineColor(_age);
  // The copy runs from the tail forwards so that each point takes its neighbour's old place; the
  // other direction would spread the head's position over the whole line. One shift per call means
  // the trail spans the last n - 1 steps, whatever their duration.
  for (int32_t i = _pointNum - 1; i >= 1; --i) _pPoints[i] = _pPoints[i - 1];
  // The slope scales only the initial velocity, not the acceleration term. With slope -0.5 the
  // factor is 0.5 at age 1 and -0.5 at age 3, which reverses the motion; clamp 1 holds it at 0
  // instead.
  float k = 1.0f + _slope * _age;
  if (_clamp == 1 && k <= 0.0f) k = 0.0f;
  KfVector& head = _pPoints[0];
  head.x += (_acceleration.x * _age + _velocity.x * k) * step;
  head.y += (_acceleration.y * _age + _velocity.y * k) * step;
  head.z += (_acceleration.z * _age + _velocity.z * k) * step;
  _life -= step;
  // A line that expires here is still written to its block this frame. It leaves the list at the
  // next _deleteCheck.
  if (_life <= 0.0f) _dead = 1;
  if (v == nullptr) return;
  if (_kind == 0) {
    _refreshPrimitiveLine(v, colour);
  } else if (_kind == 1) {
    _refreshPolygonLine(v, colour, m);
  }
}

void _line::_refreshPrimitiveLine(XolTextureVertex* v, uint32_t colour) const {
  for (int32_t i = 0; i < _pointNum; ++i) {
    CopyVecVtx(&v[i], &_pPoints[i]);
    v[i].colour.ulColor = colour;
  }
}

void _line::_refreshPolygonLine(XolTextureVertex* v, uint32_t colour, const QetMatrix* m) const {
  // This axis stays in use when no camera is available. Otherwise the view direction, taken
  // through the inverse of m, replaces it.
  KfVector w = {0.0f, 0.0f, 1.0f, 0.0f};
  KfVector eye;
  KfVector target;
  if (velmCameraEyeTarget(&eye, &target)) {
    const KfVector look = {target.x - eye.x, target.y - eye.y, target.z - eye.z, 0.0f};
    QetMatrix inverse;
    QetMatrixInvert(&inverse, m);
    QetMatrixCalcVector(&w, &inverse, &look);
  }
  velmUnitOrUp(&w);
  const int32_t n = _pointNum;
  for (int32_t i = 0; i < n; ++i) {
    // The last point has no successor, so it borrows the final segment. With n = 3 the segments
    // used are 0-1, 1-2 and 1-2.
    const KfVector& a = i == n - 1 ? _pPoints[n - 2] : _pPoints[i];
    const KfVector& b = i == n - 1 ? _pPoints[n - 1] : _pPoints[i + 1];
    // Crossing the view axis with the segment gives the sideways direction of the ribbon. It is
    // zero where neighbouring points coincide, as in the tail of a young line.
    KfVector s = velmCross(w, KfVector{a.x - b.x, a.y - b.y, a.z - b.z, 0.0f});
    velmUnitOrUp(&s);
    const KfVector& p = _pPoints[i];
    const KfVector p0 = {p.x + s.x * _halfWidth, p.y + s.y * _halfWidth, p.z + s.z * _halfWidth, 0.0f};
    const KfVector p1 = {p.x - s.x * _halfWidth, p.y - s.y * _halfWidth, p.z - s.z * _halfWidth, 0.0f};
    // The pair sits at 2i and 2i + 1, matching the u values 0 and 1 laid down at the first start.
    CopyVecVtx(&v[2 * i], &p0);
    CopyVecVtx(&v[2 * i + 1], &p1);
    v[2 * i].colour.ulColor = v[2 * i + 1].colour.ulColor = colour;
  }
}

// ---- _velmLineEx ----

_velkMomBase* _velmLineEx::SetUp(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf) {
  return new (std::nothrow) _velmLineEx(trunk, branch, leaf);
}

unsigned long _velmLineEx::GetId() { return 102; }

_velmLineEx::_velmLineEx(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf)
    : _velkMomBase(trunk, branch, leaf, kParamSize) {
  _callState |= kVelkMomDraws;
  // The last word read, at 0x90, ends at byte 148. With the error flag set, the start, step and
  // draw calls return at once.
  if (GetParamSize() < kParamSize) _flags |= kVelkFlagError;
}

_velmLineEx::~_velmLineEx() {
  // Marking each line dead lets _deleteCheck empty the whole list.
  for (_line* l = _pHead; l != nullptr; l = l->_pNext) l->_dead = 1;
  _deleteCheck();
  velmFree(_pStore);
  velmFree(_pKeys);
}

// This is also the stride between blocks in the store, so its limits on n must agree with those a
// line gets from _create and its constructor. For n = 10 it gives 10 vertices for kind 0 and 20
// otherwise.
int32_t _velmLineEx::_perLine() const {
  int32_t n = _pMomParam.wordS32(0x04);
  if (n < 2) n = 2;
  if (n > (1 << 16)) n = 1 << 16;
  return _pMomParam.wordS32(0x00) == 0 ? n : 2 * n;
}

void _velmLineEx::ExecCalling1st(QetMatrix*, float) {
  if ((_flags & kVelkFlagError) != 0) return;
  const _velqMomParam& b = _pMomParam;
  _pTexture = _pLeafStatus != nullptr ? _pLeafStatus->GetTexturePtr() : nullptr;
  if (_pTexture == nullptr) {
    _flags |= kVelkFlagError;
    return;
  }
  _surface = b.wordS32(0x30);
  _blend = b.wordS32(0x34);
  const float interval = b.wordF32(0x3C);
  const int32_t perEmission = b.wordS32(0x44);
  // The store is built once and kept on a later start, while the colour keys below are read anew.
  if (_pStore == nullptr) {
    // A capacity needs an interval and lines to emit.
    if (!(interval > 0.0f) || perEmission <= 0) {
      _flags |= kVelkFlagError;
      return;
    }
    // This counts the groups that can be alive together. A life of 2 and an interval of 0.5 give 5
    // groups, and 3 lines per emission make 15 lines. Doubles keep large products from overflowing
    // before the limit is tested.
    const double groups = std::trunc(static_cast<double>(b.wordF32(0x40)) / interval) + 1.0;
    const double lines = groups < 1.0 ? 0.0 : groups * perEmission;
    const int32_t m = _perLine();
    const int32_t n = b.wordS32(0x00) == 0 ? m : m / 2;
    // A store past a million vertices (24 MB) is no effect any screen draws.
    if (!(lines >= 1.0) || lines * m > 1048576.0) {
      _flags |= kVelkFlagError;
      return;
    }
    _capacity = static_cast<int64_t>(lines);
    _pStore = velmAllocateArray<XolTextureVertex>(static_cast<uint64_t>(_capacity) * static_cast<uint64_t>(m));
    if (_pStore == nullptr) {
      _flags |= kVelkFlagError;
      return;
    }
    const bool primitive = b.wordS32(0x00) == 0;
    // Texture coordinates depend only on the place within a block, so they are written once here;
    // the frame step touches just position and colour. For n = 10, v runs from 0 to 0.9 on bare
    // lines and from 0 to 1 on ribbons.
    for (int64_t l = 0; l < _capacity; ++l) {
      XolTextureVertex* v = _pStore + l * m;
      for (int32_t k = 0; k < n; ++k) {
        if (primitive) {
          v[k].u = 0.5f;
          v[k].v = static_cast<float>(k) / static_cast<float>(n);
        } else {
          const float vv = static_cast<float>(k) / static_cast<float>(n - 1);
          v[2 * k].u = 0.0f;
          v[2 * k + 1].u = 1.0f;
          v[2 * k].v = v[2 * k + 1].v = vv;
        }
      }
    }
  }
  const VelkRecordList list(b, 0x8C);
  _keyNum = list.count();
  velmFree(_pKeys);
  // Clearing the pointer keeps the destructor from freeing the old keys again if the start fails
  // below.
  _pKeys = nullptr;
  if (_keyNum == 0) {
    _flags |= kVelkFlagError;
    return;
  }
  _pKeys = velmAllocateArray<VelmColourKey>(_keyNum);
  if (_pKeys == nullptr) {
    _keyNum = 0;
    _flags |= kVelkFlagError;
    return;
  }
  velmReadColourKeys(list, _pKeys, _keyNum);
  _period = 0.0f;
  for (uint32_t i = 0; i < _keyNum; ++i) {
    if (_pKeys[i].time < 0.0f) {
      _flags |= kVelkFlagError;
      return;
    }
    _period += _pKeys[i].time;
  }
  // A full timer makes the first step emit at once instead of waiting out an interval.
  _timer = interval;
}

float _velmLineEx::_getBetweenValue(float minimum, float maximum) {
  return minimum + (maximum - minimum) * _sRandom::getRandMT_F32();
}

uint32_t _velmLineEx::_getLineColor(float age) const {
  if (_keyNum == 0) return 0;
  const VelmColourKey* k = _pKeys;
  // The last key's colour is the default, kept when the age runs past all keys.
  float r = k[_keyNum - 1].r, g = k[_keyNum - 1].g, b = k[_keyNum - 1].b, a = k[_keyNum - 1].a;
  if (_keyNum == 1) {
    r = k[0].r, g = k[0].g, b = k[0].b, a = k[0].a;
  } else {
    float t = age;
    if (_pMomParam.word(0x90) != 0 && _period > 0.0f && t >= _period) t = velmWrapTime(t, _period);
    // Each key's time is the length of the fade from the key before it. With times 0, 1 and 2, age
    // 1.5 passes key 1, leaves t = 0.5 and gives f = 0.25 between keys 1 and 2. For ages from 0
    // up, a key of time 0 is stepped over and never divides.
    for (uint32_t i = 1; i < _keyNum; ++i) {
      if (t < k[i].time) {
        const float f = t / k[i].time;
        r = k[i - 1].r + (k[i].r - k[i - 1].r) * f;
        g = k[i - 1].g + (k[i].g - k[i - 1].g) * f;
        b = k[i - 1].b + (k[i].b - k[i - 1].b) * f;
        a = k[i - 1].a + (k[i].a - k[i - 1].a) * f;
        break;
      }
      t -= k[i].time;
    }
  }
  return velmLowByte(a) << 24 | velmLowByte(r) << 16 | velmLowByte(g) << 8 | velmLowByte(b);
}

KfVector _velmLineEx::_startCentre() const {
  const _velqMomParam& b = _pMomParam;
  const KfVector offset = {b.wordF32(0x0C), b.wordF32(0x10), b.wordF32(0x14), 0.0f};
  if (b.word(0x18) == 0) return offset;
  KfVector eye = {0.0f, 0.0f, 0.0f, 0.0f};
  KfVector target = eye;
  velmCameraEyeTarget(&eye, &target);
  KfVector d = {target.x - eye.x, target.y - eye.y, target.z - eye.z, 0.0f};
  velmUnitOrUp(&d);
  // This is a horizontal vector at right angles to the view. The offset then counts x along it, y
  // along the world's y axis and z against the view, so a negative z lies in front of the eye.
  KfVector r = {-d.z, 0.0f, d.x, 0.0f};
  velmUnitOrUp(&r);
  return KfVector{eye.x + r.x * offset.x - d.x * offset.z, eye.y + r.y * offset.x + offset.y - d.y * offset.z,
                  eye.z + r.z * offset.x - d.z * offset.z, 0.0f};
}

KfVector _velmLineEx::_startPosition(const KfVector& q) const {
  const _velqMomParam& b = _pMomParam;
  const int32_t kind = b.wordS32(0x08);
  const float radius = b.wordF32(0x1C);
  const float size[3] = {b.wordF32(0x20), b.wordF32(0x24), b.wordF32(0x28)};
  KfVector p = q;
  auto inBox = [&](int skip) {
    if (skip != 2) p.z = q.z + size[2] * (_sRandom::getRandMT_F32() - 0.5f);
    if (skip != 1) p.y = q.y + size[1] * (_sRandom::getRandMT_F32() - 0.5f);
    if (skip != 0) p.x = q.x + size[0] * (_sRandom::getRandMT_F32() - 0.5f);
  };
  if (kind == 2) {
    inBox(-1);
  } else if (kind == 3) {
    // One draw picks both axis and side: face 5 gives axis 2 and sign -0.5, the low z face. The
    // other two coordinates are then drawn within the box.
    const uint32_t face = _sRandom::getRandMT_U32() % 6;
    const int axis = static_cast<int>(face / 2);
    const float sign = face % 2 == 0 ? 0.5f : -0.5f;
    float* c[3] = {&p.x, &p.y, &p.z};
    const float qc[3] = {q.x, q.y, q.z};
    *c[axis] = qc[axis] + sign * size[axis];
    inBox(axis);
  } else {
    const float rho = kind == 1 ? radius : radius * _sRandom::getRandMT_F32();
    const float r1 = _sRandom::getRandMT_F32();
    const float r2 = _sRandom::getRandMT_F32();
    const float r3 = _sRandom::getRandMT_F32();
    KfVector u = {2.0f * r3 - 1.0f, 2.0f * r2 - 1.0f, 2.0f * r1 - 1.0f, 0.0f};
    if (kind == 1) {
      QetVectorUnit(&u);
      u.w = 0.0f;
    } else {
      velmUnitOrUp(&u);
    }
    p = KfVector{q.x + rho * u.x, q.y + rho * u.y, q.z + rho * u.z, 0.0f};
  }
  p.w = 0.0f;
  return p;
}

int _velmLineEx::_create() {
  const _velqMomParam& b = _pMomParam;
  const KfVector q = _startCentre();
  const KfVector p = _startPosition(q);
  KfVector v = {0.0f, 0.0f, 0.0f, 0.0f};
  const int32_t velocityKind = b.wordS32(0x48);
  if (velocityKind == 1) {
    // The start position must be known first, because this kind sends the line outwards from the
    // centre through it.
    KfVector d = {p.x - q.x, p.y - q.y, p.z - q.z, 0.0f};
    velmUnitOrUp(&d);
    const float speed = _getBetweenValue(b.wordF32(0x64), b.wordF32(0x68));
    v = KfVector{d.x * speed, d.y * speed, d.z * speed, 0.0f};
  } else if (velocityKind == 0) {
    v.z = _getBetweenValue(b.wordF32(0x5C), b.wordF32(0x60));
    v.y = _getBetweenValue(b.wordF32(0x54), b.wordF32(0x58));
    v.x = _getBetweenValue(b.wordF32(0x4C), b.wordF32(0x50));
  }
  KfVector a = {0.0f, 0.0f, 0.0f, 0.0f};
  a.z = _getBetweenValue(b.wordF32(0x7C), b.wordF32(0x80));
  a.y = _getBetweenValue(b.wordF32(0x74), b.wordF32(0x78));
  a.x = _getBetweenValue(b.wordF32(0x6C), b.wordF32(0x70));
  int32_t n = b.wordS32(0x04);
  // The same upper limit as in _perLine keeps a line's vertices inside its block.
  if (n > (1 << 16)) n = 1 << 16;
  _line* line = new (std::nothrow) _line(this, _pHeap, _pHead, b.wordS32(0x00), a, v, p, n, b.wordF32(0x2C),
                                         b.wordF32(0x40), b.wordF32(0x84), b.wordS32(0x88));
  if (line == nullptr) {
    _flags |= kVelkFlagError;
    return 0;
  }
  // The constructor reports failure through the owner's flag and the null points. Such a line was
  // never linked, so deleting it leaves the list intact.
  if ((_flags & kVelkFlagError) != 0 || line->_pPoints == nullptr) {
    delete line;
    _flags |= kVelkFlagError;
    return 0;
  }
  _pHead = line;
  return 1;
}

void _velmLineEx::_deleteCheck() {
  _line* l = _pHead;
  while (l != nullptr) {
    // The successor is saved first, since l may be deleted before the loop moves on.
    _line* next = l->_pNext;
    if (l->_dead != 0) {
      if (l->_pPrev != nullptr) l->_pPrev->_pNext = l->_pNext;
      if (l->_pNext != nullptr) l->_pNext->_pPrev = l->_pPrev;
      if (_pHead == l) _pHead = l->_pNext;
      delete l;
    }
    l = next;
  }
}

void _velmLineEx::ExecCallingNow(QetMatrix* m, float step) {
  // A step of 0 leaves store and line count as they are, so drawing repeats the last frame.
  if ((_flags & kVelkFlagError) != 0 || step == 0.0f || _pStore == nullptr) return;
  const _velqMomParam& b = _pMomParam;
  _timer += step;
  // Past the time at 0x38 no more lines are emitted, but living ones run on.
  if (GetMyCounter() <= b.wordF32(0x38) && _timer >= b.wordF32(0x3C)) {
    const int32_t count = b.wordS32(0x44);
    for (int32_t i = 0; i < count; ++i) {
      if (_create() == 0) {
        _timer = 0.0f;
        return;
      }
    }
    // The remainder is dropped, not carried over: with interval 0.5 and steps of 0.3, a group
    // comes at 0.6 and the timer restarts from 0. A call thus emits at most one group.
    _timer = 0.0f;
  }
  // Dead lines must go before blocks are handed out, so that the blocks in use stay contiguous
  // from the start of the store.
  _deleteCheck();
  _lineCount = 0;
  const int32_t m0 = _perLine();
  // Blocks are assigned afresh each frame in list order. As the newest lines come first, the
  // oldest ones go without when the store is full.
  for (_line* l = _pHead; l != nullptr; l = l->_pNext) {
    // Lines past the store's capacity move on but have no block to write.
    XolTextureVertex* v = _lineCount < _capacity ? _pStore + static_cast<int64_t>(_lineCount) * m0 : nullptr;
    l->_main(v, step, m);
    if (_lineCount < _capacity) ++_lineCount;
  }
}

void _velmLineEx::DrawCallingNow(QetMatrix*, float) {
  if ((_flags & kVelkFlagError) != 0 || _pHead == nullptr || _lineCount == 0 || _pStore == nullptr) return;
  const int32_t m = _perLine();
  XolPrimitiveBegin();
  XolPrimitiveSetType(_pMomParam.wordS32(0x00) != 0 ? kXolPrimitiveStrip3D : kXolPrimitiveLines, 1);
  XolPrimitiveSetTexture(_pTexture, _surface);
  XolPrimitiveSetTextureFilterMode(static_cast<KfTextureSampleMode>(1));
  XolPrimitiveSetBlendMode(static_cast<XolBlendMode>(_blend));
  // Three ribbons of 20 vertices go out as 60 vertices in runs of 20, which keeps neighbouring
  // lines from being joined.
  XolPrimitiveSetTextureVertex(_pStore, m * _lineCount, m, nullptr);
  XolPrimitiveEnd();
}
