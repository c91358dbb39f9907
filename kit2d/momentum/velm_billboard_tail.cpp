// Module 122: the position history, the resampled ribbon and its fade.
#include "kit2d/momentum/velm_billboard_tail.h"

#include <cmath>
#include <cstring>
#include <new>

#include "kit2d/render/xol_env.h"
#include "kit2d/velk_std_def.h"

// Records where a moving point has been and rebuilds a strip of vertex pairs from that record
// while the emission or its fade lasts. The start call decodes the parameter block, sizes the
// arrays and raises the error flag on failure, which turns the later calls into no-ops. The
// per-frame call compares _tailTime with the emission end to choose between rebuilding, rebuilding
// with a fade, and being ended. _newest and _pFilled carry the state of the history from one frame
// to the next, and the draw call submits the vertex array once two slots hold positions.
_velkMomBase* _velmBillboardTail::SetUp(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf) {
  return new (std::nothrow) _velmBillboardTail(trunk, branch, leaf);
}

unsigned long _velmBillboardTail::GetId() { return 122; }

_velmBillboardTail::_velmBillboardTail(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf)
    : _velkMomBase(trunk, branch, leaf, kParamSize) {
  _callState |= kVelkMomDraws;
  // _decode reads words up to offset 0x64, which end at byte 104, so a shorter block must be
  // refused before the start call decodes it. A constructor cannot return failure, hence the flag.
  if (GetParamSize() < kParamSize) _flags |= kVelkFlagError;
}

_velmBillboardTail::~_velmBillboardTail() { _release(); }

// Runs from the destructor, before the start call allocates and after a failed allocation. The
// pointers are cleared because a null _pVertex or _pFilled tells the frame and draw calls that
// there is nothing to work on. The spline goes first, as it was built over _pKeys.
void _velmBillboardTail::_release() {
  delete _pSpline;
  _pSpline = nullptr;
  velmFree(_pKeyTime);
  velmFree(_pPoints);
  velmFree(_pHistory);
  velmFree(_pFilled);
  velmFree(_pKeys);
  velmFree(_pAlpha);
  velmFree(_pVertex);
  _pKeyTime = nullptr;
  _pPoints = nullptr;
  _pHistory = nullptr;
  _pFilled = nullptr;
  _pKeys = nullptr;
  _pAlpha = nullptr;
  _pVertex = nullptr;
}

void _velmBillboardTail::_decode() {
  const _velqMomParam& b = _pMomParam;
  Param& p = _param;
  p.gateSource = b.wordS32(0x00);
  p.startTime = b.wordF32(0x04);
  p.emissionEnd = b.wordF32(0x08);
  p.fade = b.wordF32(0x0C);
  p.historyField = b.wordS32(0x10);
  p.segmentField = b.wordS32(0x14);
  p.alphaDecrease = b.wordF32(0x18);
  p.uvMode = b.wordS32(0x1C);
  p.blendMode = b.wordS32(0x20);
  p.node = b.wordS32(0x24);
  p.headWidth = b.wordF32(0x28);
  p.tailWidth = b.wordF32(0x2C);
  p.orientation = b.wordS32(0x30);
  p.interpolation = b.wordS32(0x34);
  p.offset = KfVector{b.wordF32(0x38), b.wordF32(0x3C), b.wordF32(0x40), 0.0f};
  for (uint32_t i = 0; i < 3; ++i) p.colour[i] = b.wordF32(0x44 + 4 * i);
  p.headAlpha = b.wordF32(0x50);
  p.shift = b.wordF32(0x54);
  for (uint32_t i = 0; i < 4; ++i) p.fb[i] = b.wordF32(0x58 + 4 * i);
}

void _velmBillboardTail::ExecCalling1st(QetMatrix*, float) {
  if ((_flags & kVelkFlagError) != 0) return;
  _decode();
  const Param& p = _param;
  // The fade step takes f x D to at least 1, counted in steps of 1/255 (a loop would never
  // end for a duration near 0); no duration fades out at once.
  if (p.fade > 0.0f) {
    // One alpha step of 1/255. Head alpha 0.5 over a fade of 30 starts at 0.016667, whose product
    // with 30 is 0.5; the lack of 0.5 needs ceil(4.25) = 5 steps, giving about 0.03627 and a
    // product of 1.088. With the product at 1 or more, any stored alpha up to 1 is used up by the
    // end of the fade.
    constexpr float kByte = 0.003921569f;
    _fadeStep = p.headAlpha / p.fade;
    const double lack = 1.0 - static_cast<double>(_fadeStep) * p.fade;
    if (lack > 0.0) {
      const double k = std::ceil(lack / (static_cast<double>(p.fade) * kByte));
      if (k <= 4096.0) {
        for (int32_t i = 0; i < static_cast<int32_t>(k) + 2 && _fadeStep * p.fade < 1.0f; ++i) _fadeStep += kByte;
      } else {
        // A very short fade needs a huge count, so the whole amount is added in one go. A fade of
        // 0.001 with head alpha 0.5 would take about 127500 steps.
        _fadeStep += static_cast<float>(k * kByte);
      }
      // Rounding may leave the product a hair short: a few more steps at most.
      for (int32_t i = 0; i < 4 && _fadeStep * p.fade < 1.0f; ++i) _fadeStep += kByte;
    }
  } else {
    _fadeStep = 0.0f;
  }
  // Frees the arrays of an earlier start, so starting again does not leak them.
  _release();
  // Two slots and two points at least.
  if (p.historyField < 1 || p.segmentField < 1 || p.historyField > (1 << 20) || p.segmentField > (1 << 20)) {
    _flags |= kVelkFlagError;
    return;
  }
  // The fields count intervals, so there is one more slot or point than the field says: a segment
  // field of 8 gives 9 points and 18 vertices. The lower limit of 1 also makes slot 1 exist for
  // the _pFilled[1] tests and keeps the divisor _pointNum - 1 above 0.
  _historyNum = p.historyField + 1;
  _pointNum = p.segmentField + 1;
  _vertexNum = 2 * _pointNum;
  _blend = p.blendMode;
  // Mode 0 selects the spline and every other value the linear path, which needs neither keys nor
  // key times.
  _spline = p.interpolation == 0 ? 1 : 0;
  _pVertex = velmTrailArray<XolTextureVertex>(_vertexNum);
  _pAlpha = velmTrailArray<float>(_pointNum);
  _pHistory = velmTrailArray<KfVector>(_historyNum);
  _pFilled = velmTrailArray<int32_t>(_historyNum);
  _pPoints = velmTrailArray<KfVector>(_pointNum);
  bool made = _pVertex != nullptr && _pAlpha != nullptr && _pHistory != nullptr && _pFilled != nullptr &&
              _pPoints != nullptr;
  if (made && _spline != 0) {
    _pKeys = velmTrailArray<QetInterpolationKBSpline::Key>(_historyNum);
    _pKeyTime = velmTrailArray<float>(_historyNum);
    made = _pKeys != nullptr && _pKeyTime != nullptr;
    if (made) {
      _pSpline = new (std::nothrow) QetInterpolationKBSpline(_pKeys, static_cast<uint32_t>(_historyNum));
      made = _pSpline != nullptr;
    }
  }
  if (!made) {
    _release();
    _flags |= kVelkFlagError;
    return;
  }
  _pTexture = _pLeafStatus != nullptr ? _pLeafStatus->GetTexturePtr() : nullptr;
  // The arrays are already allocated here. They stay until the destructor frees them, and the
  // error flag keeps the other calls away from them.
  if (_pTexture == nullptr) {
    _flags |= kVelkFlagError;
    return;
  }
  _fbMap = velmFrameBufferMap(p.fb[0], p.fb[1], p.fb[2], p.fb[3]);
  _headHalfWidth = p.headWidth * 0.5f;
  // Half the width difference, shared out over the segments: head 10 and tail 2 over 4 segments
  // give a head half width of 5 and a step of 8 / 8 = 1.
  _halfWidthStep = (p.headWidth - p.tailWidth) / static_cast<float>(p.segmentField + p.segmentField);
  _SetInit();
}

// Begins a new run without reallocating. Clearing the filled flags is enough to discard the
// history, since old positions are overwritten before their slots count again. The arrays and
// their sizes must exist already, so the start call does this last.
void _velmBillboardTail::_SetInit() {
  const Param& p = _param;
  _tailTime = p.startTime;
  _newest = 0;
  for (int32_t j = 0; j < _historyNum; ++j) _pFilled[j] = 0;
  const float du = 1.0f / static_cast<float>(_pointNum - 1);
  for (int32_t i = 0; i < _pointNum; ++i) {
    float a = p.headAlpha - static_cast<float>(i) * p.alphaDecrease;
    if (a < 0.0f) a = 0.0f;
    // This unfaded alpha is kept apart from the vertex colour so that _FadeOut can subtract from
    // the same base each time instead of accumulating. Head alpha 1 with a decrease of 0.25 gives
    // 1, 0.75, 0.5, 0.25 and then 0.
    _pAlpha[i] = a;
    const uint32_t word = velmTrailColour(p.colour[0], p.colour[1], p.colour[2], velmTrailByte(a));
    XolTextureVertex& v0 = _pVertex[2 * i];
    XolTextureVertex& v1 = _pVertex[2 * i + 1];
    v0 = XolTextureVertex{0.0f, 0.0f, 0.0f, 0.0f, 0.0f, _sSerial::_sColor8{word}};
    v1 = XolTextureVertex{0.0f, 0.0f, 0.0f, 0.0f, 1.0f, _sSerial::_sColor8{word}};
    if (p.uvMode == 0) v0.u = v1.u = static_cast<float>(i) * du;
  }
  // Multiplying by the rounded reciprocal may miss 1 slightly, so the last pair is set exactly.
  if (p.uvMode == 0) _pVertex[_vertexNum - 2].u = _pVertex[_vertexNum - 1].u = 1.0f;
}

void _velmBillboardTail::ExecCallingNow(QetMatrix* m, float step) {
  if ((_flags & kVelkFlagError) != 0 || _pVertex == nullptr) return;
  const Param& p = _param;
  const float g = velmGateTime(this, p.gateSource);
  if (g < p.startTime) return;
  // A gate time within 0.0001 after the start counts as the start itself and rewinds the run,
  // which also clears what a previous pass of the gate left behind.
  if (g <= p.startTime + 0.0001f) _SetInit();
  const float t = _tailTime;
  const float e = p.emissionEnd;
  // A duration of 0 or below has no fading stretch.
  const float fade = p.fade > 0.0f ? p.fade : 0.0f;
  // Time is read before this frame's step is added, so the first frame works at the start time.
  // With an emission end of 30 and a fade of 10, times up to 30 rebuild at full alpha, times up to
  // 40 rebuild and fade, and later ones set the ended flag. A negative end keeps the emission
  // going without limit.
  if (t <= e || e < 0.0f) {
    _UpdateVertex(step, m);
  } else if (e + fade < t || p.fade <= 0.0f) {
    // The alpha bytes need clearing once; the ended flag set below keeps later frames from
    // repeating the loop.
    if (p.fade <= 0.0f && (_flags & kVelkFlagEnded) == 0) {
      for (int32_t i = 0; i < _vertexNum; ++i) _pVertex[i].colour.ulColor &= 0x00FFFFFFu;
    }
    _flags |= kVelkFlagEnded;
  } else {
    _UpdateVertex(step, m);
    _FadeOut();
  }
  _tailTime += step;
}

void _velmBillboardTail::ExecCallingAfter(QetMatrix*, float) {
  if ((_flags & kVelkFlagError) != 0 || _pVertex == nullptr) return;
  // Unless the affection is kept, the run is rewound, so the ribbon does not join its old
  // positions to the new ones.
  if (_isKeepAffection() == 0) _SetInit();
}

void _velmBillboardTail::_GetNodeWorldPos(KfVector* out, QetMatrix* m) const {
  const XolObject3D* object = _pBranchStatus != nullptr ? _pBranchStatus->pTopObject : nullptr;
  // Without an object or with a negative node the point is the translation held in the last column
  // of the matrix, elements 3, 7 and 11, or the origin when there is no matrix. The parameter
  // offset is not applied on this path.
  if (object == nullptr || _param.node < 0) {
    *out = m != nullptr ? KfVector{m->m[3], m->m[7], m->m[11], 0.0f} : KfVector{0.0f, 0.0f, 0.0f, 0.0f};
    return;
  }
  QetMatrix base;
  velmUseMatrix(this, &base, m);
  *out = velmNodePoint(object, base, _param.node, _param.offset);
}

// Point i is read at the fractional slot k - i * k / n, counted back from the newest slot k. With
// k = 6 and 4 points, point 1 falls at 4.5 and is the midpoint of slots 4 and 5.
void _velmBillboardTail::_GetLinearPosition(KfVector* out, long i) const {
  const int32_t k = _newest;
  if (i == 0) {
    *out = _pHistory[k];
    return;
  }
  const float c = static_cast<float>(k) - static_cast<float>(k) / static_cast<float>(_pointNum) * static_cast<float>(i);
  if (c < 0.0f) {
    *out = _pHistory[0];
    return;
  }
  const int32_t j = static_cast<int32_t>(std::floor(c));
  const float f = c - static_cast<float>(j);
  const KfVector& a = _pHistory[j];
  const KfVector& b = _pHistory[j + 1 < _historyNum ? j + 1 : j];
  *out = KfVector{a.x * (1.0f - f) + b.x * f, a.y * (1.0f - f) + b.y * f, a.z * (1.0f - f) + b.z * f, 0.0f};
}

bool _velmBillboardTail::_CalculateFBUV(KfVector* p, float* u, float* v) const {
  if (_pTexture == nullptr) return false;
  return velmFrameBufferUV(_pTexture, _fbMap, *p, u, v);
}

// Works in two stages: the current position is first stored in the history, then the whole ribbon
// is rebuilt from it. The early returns between the stages keep the stored position even when no
// ribbon can be made.
void _velmBillboardTail::_UpdateVertex(float step, QetMatrix* m) {
  const Param& p = _param;
  KfVector at;
  _GetNodeWorldPos(&at, m);
  if (_pFilled[0] == 0) {
    _pHistory[0] = at;
    if (_spline != 0) {
      _pKeyTime[0] = 0.0f;
      QetInterpolationKBSpline::SetKey(_pKeys[0], 0.0f, at.x, at.y, at.z, 0, 0, 0, 0, 0);
    }
    _pFilled[0] = 1;
    return;
  }
  const float keyTime = _tailTime - p.startTime;
  // A frame that does not advance time overwrites the newest slot instead of taking another, so a
  // pause does not fill the history with copies of one place. The next line steps back if the slot
  // below is empty, which keeps the filled slots free of gaps.
  if (step > 0.0001f && _pFilled[_newest] != 0) ++_newest;
  if (_newest > 0 && _pFilled[_newest - 1] == 0) --_newest;
  float spacing = 0.0f;
  if (_newest < _historyNum) {
    // At a step of 1, slot numbers and key times grow alike: newest 6 over 4 points gives 1.5, and
    // the curve is sampled at 6, 4.5, 3 and 1.5.
    spacing = static_cast<float>(_newest) / static_cast<float>(_pointNum);
  } else {
    if (std::fabs(step) > 0.0001f && _historyNum >= 2) {
      // Every slot takes the next one's contents. A moved key is the key SetKey would make
      // from the moved time and position: its shaping values are 0 and Create makes its
      // tangents anew.
      const size_t moved = static_cast<size_t>(_historyNum - 1);
      // Source and destination overlap, so memmove is required. With 4 slots, slots 1 to 3 move to
      // 0 to 2 and slot 3 is free for the new position; the filled flags need no move because all
      // are set.
      std::memmove(_pHistory, _pHistory + 1, moved * sizeof(KfVector));
      if (_spline != 0) {
        std::memmove(_pKeyTime, _pKeyTime + 1, moved * sizeof(float));
        std::memmove(_pKeys, _pKeys + 1, moved * sizeof(QetInterpolationKBSpline::Key));
      }
    }
    _newest = _historyNum - 1;
    spacing = static_cast<float>(_historyNum - 1) / static_cast<float>(_pointNum);
  }
  const int32_t k = _newest;
  _pHistory[k] = at;
  _pFilled[k] = 1;
  if (_spline != 0) {
    _pKeyTime[k] = keyTime;
    QetInterpolationKBSpline::SetKey(_pKeys[k], keyTime, at.x, at.y, at.z, 0, 0, 0, 0, 0);
  }
  // One position has no direction to lay a ribbon along. The draw call makes the same test, so
  // nothing is drawn before this point is passed.
  if (_pFilled[1] == 0) return;
  // Without a camera there is no eye to face and no screen to map: the ribbon waits.
  KfVector eye;
  if (!VelkCurrentCameraView(nullptr, &eye)) return;
  if (_spline != 0) {
    // Covers slots 0 to k, leaving out unused ones, and must follow the SetKey above so that the
    // newest position is part of the curve.
    _pSpline->Create(_pKeys, static_cast<uint32_t>(k + 1));
    float tau = keyTime;
    for (int32_t i = 0; i < _pointNum; ++i) {
      KfVector& q = _pPoints[i];
      q = KfVector{0.0f, 0.0f, 0.0f, 0.0f};
      _pSpline->GetPosition(q, tau);
      q.w = 0.0f;
      tau -= spacing;
      if (tau < 0.0f) tau = 0.0f;
    }
  } else {
    for (int32_t i = 0; i < _pointNum; ++i) _GetLinearPosition(&_pPoints[i], i);
  }
  // The shift towards the eye in a pass of its own: no point's square root waits for the
  // curve's search of the next.
  for (int32_t i = 0; i < _pointNum; ++i) _ApproachToPoint(&_pPoints[i], &eye);

  // Every point spread into its pair across the line of sight, each pair on its own (the
  // square roots and quotients of the points overlap); then, for a ribbon turned at every
  // point, the pairs ordered in turn, only that pass chained from pair to pair. The
  // frame-buffer coordinates are those of the pair before its ordering.
  const int32_t n = _pointNum;
  const bool turned = p.orientation == 1;
  const KfVector* points = _pPoints;
  XolTextureVertex* vertex = _pVertex;
  const float widthStep = _halfWidthStep;
  float w = _headHalfWidth;
  KfVector side = {0.0f, 1.0f, 0.0f, 0.0f};
  for (int32_t i = 0; i < n; ++i) {
    const KfVector& q = points[i];
    // Unless the orientation is 1, the side found at the head serves for the whole ribbon.
    if (i == 0 || turned) {
      // The last point has no successor, so it borrows the segment before it. The cross product of
      // the segment and the line from the eye is perpendicular to both: a ribbon along x seen
      // along z spreads along y.
      const KfVector& a0 = i == n - 1 ? points[i - 1] : q;
      const KfVector& a1 = i == n - 1 ? q : points[i + 1];
      const KfVector a = {a0.x - a1.x, a0.y - a1.y, a0.z - a1.z, 0.0f};
      side = velmUnitOrUpInline(velmCross(a, KfVector{q.x - eye.x, q.y - eye.y, q.z - eye.z, 0.0f}));
    }
    w -= widthStep;
    const KfVector s = {side.x * w, side.y * w, side.z * w, 0.0f};
    XolTextureVertex& v0 = vertex[2 * i];
    XolTextureVertex& v1 = vertex[2 * i + 1];
    v0.x = q.x - s.x, v0.y = q.y - s.y, v0.z = q.z - s.z;
    v1.x = q.x + s.x, v1.y = q.y + s.y, v1.z = q.z + s.z;
    // The rectangle is read from the leaf on every rebuild, so changes to it are followed. Mode 0
    // has no branch here because _SetInit has already written its coordinates.
    if (p.uvMode == 1 && _pLeafStatus != nullptr) {
      const _velkLeafStatus& l = *_pLeafStatus;
      v0.u = v1.u = l.uvLeft + static_cast<float>(i) * (l.uvRight - l.uvLeft) / static_cast<float>(n);
      v0.v = l.uvTop;
      v1.v = l.uvBottom;
    } else if (p.uvMode == 2) {
      KfVector c1 = {v0.x, v0.y, v0.z, 0.0f};
      KfVector c2 = {v1.x, v1.y, v1.z, 0.0f};
      // The result is not tested: on failure the vertex keeps the coordinates it had.
      _CalculateFBUV(&c1, &v0.u, &v0.v);
      _CalculateFBUV(&c2, &v1.u, &v1.v);
    }
  }
  if (!turned) return;
  // A pair's first vertex is the one nearer the previous pair's first (its second on a tie).
  KfVector prev = {vertex[0].x, vertex[0].y, vertex[0].z, 0.0f};
  for (int32_t i = 1; i < n; ++i) {
    XolTextureVertex& v0 = vertex[2 * i];
    XolTextureVertex& v1 = vertex[2 * i + 1];
    const KfVector d1 = {prev.x - v0.x, prev.y - v0.y, prev.z - v0.z, 0.0f};
    const KfVector d2 = {prev.x - v1.x, prev.y - v1.y, prev.z - v1.z, 0.0f};
    // The side can reverse where the ribbon bends across the line of sight, and the strip would
    // then cross over itself. Exchanging the positions alone undoes this while colours and texture
    // coordinates stay in place.
    if (velmDot(d2, d2) <= velmDot(d1, d1)) {
      const float x = v0.x, y = v0.y, z = v0.z;
      v0.x = v1.x, v0.y = v1.y, v0.z = v1.z;
      v1.x = x, v1.y = y, v1.z = z;
    }
    prev = KfVector{v0.x, v0.y, v0.z, 0.0f};
  }
}

// Needs a positive fade and a time past the emission end, which its caller ensures. With a fade
// step of 0.1 and 4 units gone, a stored alpha of 0.75 becomes 0.35 * 255, cut to 89. The mask
// keeps the colour bytes and replaces the top one.
void _velmBillboardTail::_FadeOut() {
  const float gone = (_tailTime - _param.emissionEnd) * _fadeStep;
  for (int32_t i = 0; i < _pointNum; ++i) {
    const uint32_t a = velmTrailByte(QetTruncToInt32((_pAlpha[i] - gone) * 255.0f));
    XolTextureVertex& v0 = _pVertex[2 * i];
    v0.colour.ulColor = (v0.colour.ulColor & 0x00FFFFFFu) | a << 24;
    _pVertex[2 * i + 1].colour = v0.colour;
  }
}

void _velmBillboardTail::DrawCallingNow(QetMatrix*, float) {
  // _pFilled is null when the start failed before allocating, so it is tested before slot 1 is
  // read.
  if ((_flags & kVelkFlagError) != 0 || _pFilled == nullptr || _pFilled[1] == 0) return;
  velmDrawTrailStrip(_pTexture, static_cast<uint32_t>(_blend), _pVertex, _vertexNum, true);
}
