// Module 120: two edge histories, their splines and the band between them.
#include "kit2d/momentum/velm_blur_belt.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "kit2d/render/xol_env.h"
#include "kit2d/velk_std_def.h"

// Tracks two moving points, one for each edge of a band, and rebuilds the vertex pairs between
// their paths. The start call must decode the block and allocate before the others do anything; a
// failure there sets the error flag they test. Each active frame advances _beltTime first, then
// stores both edges in the same slot and samples both splines at the same times, so a pair joins
// places of one moment. _prevWhole passes the time before the step to the rebuild, which uses it
// to decide when a full history moves on. Drawing waits until slot 1 is filled.
_velkMomBase* _velmBlurBelt::SetUp(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf) {
  return new (std::nothrow) _velmBlurBelt(trunk, branch, leaf);
}

unsigned long _velmBlurBelt::GetId() { return 120; }

_velmBlurBelt::_velmBlurBelt(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf)
    : _velkMomBase(trunk, branch, leaf, kParamSize) {
  _callState |= kVelkMomDraws;
  // The flag makes the start call return before _decode can read past the end of a short block.
  if (GetParamSize() < kParamSize) _flags |= kVelkFlagError;
}

_velmBlurBelt::~_velmBlurBelt() { _release(); }

// The splines are deleted before the key arrays they were built over. Clearing every pointer lets
// this run again from the destructor after a failed start, and a null _pVertex or _pFilled stops
// the frame and draw calls.
void _velmBlurBelt::_release() {
  for (int e = 1; e >= 0; --e) {
    delete _pSpline[e];
    _pSpline[e] = nullptr;
  }
  velmFree(_pFilled);
  velmFree(_pKeyTime);
  _pFilled = nullptr;
  _pKeyTime = nullptr;
  for (int e = 0; e < 2; ++e) {
    velmFree(_pHistory[e]);
    velmFree(_pKeys[e]);
    _pHistory[e] = nullptr;
    _pKeys[e] = nullptr;
  }
  velmFree(_pAlpha);
  velmFree(_pVertex);
  _pAlpha = nullptr;
  _pVertex = nullptr;
}

void _velmBlurBelt::_decode() {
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
  for (uint32_t e = 0; e < 2; ++e) {
    // The two edges have the same layout, 0x2C bytes apart: the first begins at 0x24 and the
    // second at 0x50, which ends at 0x7C where the shared words resume.
    const uint32_t at = 0x24 + 0x2C * e;
    Edge& d = p.edge[e];
    d.node = b.wordS32(at);
    d.offset = KfVector{b.wordF32(at + 4), b.wordF32(at + 8), b.wordF32(at + 12), 0.0f};
    for (uint32_t i = 0; i < 3; ++i) d.colour[i] = b.wordF32(at + 16 + 4 * i);
    d.alpha = b.wordF32(at + 28);
    d.revisionMode = b.wordS32(at + 32);
    d.revision = b.wordF32(at + 36);
    d.uvShift = b.wordF32(at + 40);
  }
  p.shift = b.wordF32(0x7C);
  for (uint32_t i = 0; i < 4; ++i) p.fb[i] = b.wordF32(0x80 + 4 * i);
}

void _velmBlurBelt::ExecCalling1st(QetMatrix*, float) {
  if ((_flags & kVelkFlagError) != 0) return;
  _decode();
  const Param& p = _param;
  // The fade step takes k x D to at least 255, found by counting rather than by a loop that a
  // duration near 0 would never end; no duration fades out at once.
  if (p.fade > 0.0f) {
    // The more opaque edge sets the pace, as both fade by the same step. Alpha 1 over a fade of 30
    // gives k0 = 8, but 8 * 30 = 240 is below 255, so ceil(8.5) = 9 is taken.
    const float alpha = p.edge[0].alpha > p.edge[1].alpha ? p.edge[0].alpha : p.edge[1].alpha;
    const double k0 = std::trunc(static_cast<double>(alpha * 255.0f / p.fade));
    double k = std::max(k0, std::ceil(255.0 / static_cast<double>(p.fade)));
    // Written as a negated test so that a NaN also becomes 0 before the conversion to an integer.
    if (!(k >= 0.0)) k = 0.0;
    if (k0 >= 0.0 && static_cast<float>(k0) * p.fade >= 255.0f) k = k0;
    // Converting a double beyond the int32 range is undefined, and a fade of 0.0000001 would ask
    // for about 2.55 billion.
    _fadeStep = k > 2147483647.0 ? 2147483647 : static_cast<int32_t>(k);
    // The product is taken in single precision and may fall just short of 255, so a few extra
    // steps are allowed, stopping before the integer would overflow.
    for (int i = 0; i < 4 && _fadeStep < 2147483647 && static_cast<float>(_fadeStep) * p.fade < 255.0f; ++i) ++_fadeStep;
  } else {
    _fadeStep = 0;
  }
  _release();
  if (p.historyField < 1 || p.segmentField < 1 || p.historyField > (1 << 20) || p.segmentField > (1 << 20)) {
    _flags |= kVelkFlagError;
    return;
  }
  // One more slot and section than the fields say. With both fields at least 1, slot 1 exists and
  // _sectionNum - 1 can be used as a divisor; the upper limit keeps the doubled vertex count well
  // inside int32.
  _historyNum = p.historyField + 1;
  _sectionNum = p.segmentField + 1;
  _vertexNum = 2 * _sectionNum;
  _blend = p.blendMode;
  _pVertex = velmTrailArray<XolTextureVertex>(_vertexNum);
  _pAlpha = velmTrailArray<int32_t>(_vertexNum);
  _pKeyTime = velmTrailArray<float>(_historyNum);
  _pFilled = velmTrailArray<int32_t>(_historyNum);
  bool made = _pVertex != nullptr && _pAlpha != nullptr && _pKeyTime != nullptr && _pFilled != nullptr;
  for (int e = 0; e < 2 && made; ++e) {
    // Zero-filled: a spline may be laid over slots the current run has not filled.
    _pKeys[e] = velmTrailArray<QetInterpolationKBSpline::Key>(_historyNum);
    _pHistory[e] = velmTrailArray<KfVector>(_historyNum);
    made = _pKeys[e] != nullptr && _pHistory[e] != nullptr;
  }
  // The splines take the key arrays, so this waits until both edges have theirs. The loop
  // condition stops at the first failure, and the common exit below frees whatever was made.
  for (int e = 0; e < 2 && made; ++e) {
    _pSpline[e] = new (std::nothrow) QetInterpolationKBSpline(_pKeys[e], static_cast<uint32_t>(_historyNum));
    made = _pSpline[e] != nullptr;
  }
  if (!made) {
    _release();
    _flags |= kVelkFlagError;
    return;
  }
  // A null texture does not fail the start here. In that case _CalculateFBUV returns false and the
  // frame-buffer mode leaves the coordinates alone.
  _pTexture = _pLeafStatus != nullptr ? _pLeafStatus->GetTexturePtr() : nullptr;
  _fbMap = velmFrameBufferMap(p.fb[0], p.fb[1], p.fb[2], p.fb[3]);
  _SetInit();
}

// Rewinds the run in place: time returns to the start and the filled flags are cleared, while the
// stored positions and keys remain until overwritten.
void _velmBlurBelt::_SetInit() {
  const Param& p = _param;
  _beltTime = p.startTime;
  _newest = 0;
  const float du = 1.0f / static_cast<float>(_sectionNum - 1);
  for (int32_t i = 0; i < _sectionNum; ++i) {
    for (int e = 0; e < 2; ++e) {
      const Edge& d = p.edge[e];
      // Alpha is kept in units of 1/255, cut to a whole number: alpha 1 with a decrease of 0.25
      // gives 255, 191, 127, 63 and 0. There is no upper limit on the stored value, so an edge
      // alpha of 2 holds 510 and _FadeOut limits it when writing the byte.
      int32_t a = QetTruncToInt32((d.alpha - static_cast<float>(i) * p.alphaDecrease) * 255.0f);
      if (a < 0) a = 0;
      _pAlpha[2 * i + e] = a;
      XolTextureVertex& v = _pVertex[2 * i + e];
      v = XolTextureVertex{0.0f, 0.0f, 0.0f, 0.0f, static_cast<float>(e),
                           _sSerial::_sColor8{velmTrailColour(d.colour[0], d.colour[1], d.colour[2], velmTrailByte(a))}};
      if (p.uvMode == 0) v.u = static_cast<float>(i) * du;
    }
  }
  for (int32_t j = 0; j < _historyNum; ++j) _pFilled[j] = 0;
  // Sets the far end to exactly 1, which the product with the rounded reciprocal may miss.
  if (p.uvMode == 0) _pVertex[_vertexNum - 2].u = _pVertex[_vertexNum - 1].u = 1.0f;
}

void _velmBlurBelt::ExecCallingNow(QetMatrix* m, float step) {
  if ((_flags & kVelkFlagError) != 0 || _pVertex == nullptr) return;
  // _GetNodeWorldPos2 hands the object on without testing it, so a missing one ends the frame
  // here, before time moves.
  if (_pBranchStatus == nullptr || _pBranchStatus->pTopObject == nullptr) return;
  const Param& p = _param;
  const float g = velmGateTime(this, p.gateSource);
  if (g < p.startTime) return;
  if (g <= p.startTime + 0.0001f) _SetInit();
  // Must be taken before the step is added. From 7.6 with a step of 0.5 this is 7 and the new time
  // 8.1, so the difference reaches 1 and shows that a whole number was crossed; from 8.1 to 8.6 it
  // is 0.6 and shows none.
  _prevWhole = std::floor(_beltTime);
  _beltTime += step;
  const float t = _beltTime;
  const float e = p.emissionEnd;
  // The time tested already includes this frame's step. A negative emission end means the belt
  // keeps emitting.
  if (t <= e || e < 0.0f) {
    _UpdateVertex(step, m);
  } else if (p.fade > 0.0f && t <= e + p.fade) {
    _UpdateVertex(step, m);
    _FadeOut();
  } else if (p.fade <= 0.0f) {
    // No fading stretch: gone at once, and the last vertices stay.
    for (int32_t v = 0; v < _vertexNum; ++v) _pVertex[v].colour.ulColor &= 0x00FFFFFFu;
  }
}

void _velmBlurBelt::ExecCallingAfter(QetMatrix*, float) {
  if ((_flags & kVelkFlagError) != 0 || _pVertex == nullptr) return;
  // Unless the affection is kept, the history is emptied so that a later frame does not bridge old
  // and new places.
  if (_isKeepAffection() == 0) _SetInit();
}

// A negative node on the second edge means it shares the first edge's node, and the band's width
// then comes from the difference between the two offsets.
void _velmBlurBelt::_GetNodeWorldPos2(KfVector* a, KfVector* b, QetMatrix* m) const {
  const XolObject3D* object = _pBranchStatus != nullptr ? _pBranchStatus->pTopObject : nullptr;
  QetMatrix base;
  _GetUseMatrix(&base, m);
  const Edge& ea = _param.edge[0];
  const Edge& eb = _param.edge[1];
  *a = velmNodePoint(object, base, ea.node, ea.offset);
  if (eb.node >= 0) _GetUseMatrix(&base, m);
  *b = velmNodePoint(object, base, eb.node >= 0 ? eb.node : ea.node, eb.offset);
}

// Moves an edge point along dir by an amount that depends on its section. Mode 1 grows as i / n
// from 0 at the head. Mode 2 rises to the middle and falls again: with 8 sections, section 2 gets
// 0.5, section 4 gets 1, section 5 gets 0.5 and section 7 gets 0. Other modes leave the point
// where it is.
void _velmBlurBelt::_RevisionVertex(long mode, KfVector* p, KfVector* dir, long i, float amount) const {
  const long n = _sectionNum;
  float g = 0.0f;
  if (mode == 1) {
    g = static_cast<float>(i) / static_cast<float>(n);
  } else if (mode == 2) {
    g = i <= n / 2 ? static_cast<float>(i) / static_cast<float>(n) : static_cast<float>(n - i - 1) / static_cast<float>(n);
    g *= 2.0f;
  } else {
    return;
  }
  p->x += dir->x * g * amount;
  p->y += dir->y * g * amount;
  p->z += dir->z * g * amount;
}

void _velmBlurBelt::_ApproachToPoint(KfVector* a, KfVector* b, KfVector* eye) const {
  velmApproach(a, *eye, _param.shift);
  velmApproach(b, *eye, _param.shift);
}

bool _velmBlurBelt::_CalculateFBUV(KfVector* p, float* u, float* v) const {
  if (_pTexture == nullptr) return false;
  return velmFrameBufferUV(_pTexture, _fbMap, *p, u, v);
}

namespace {

void setKey(QetInterpolationKBSpline::Key& k, float time, const KfVector& p) {
  QetInterpolationKBSpline::SetKey(k, time, p.x, p.y, p.z, 0, 0, 0, 0, 0);
}

// v made unit, (1, 0, 0) below 2^-23.
KfVector unitOrX(const KfVector& v) {
  KfVector u = v;
  u.w = 0.0f;
  QetVectorUnit(&u);
  u.w = 0.0f;
  return u;
}

}  // namespace

void _velmBlurBelt::_UpdateVertex(float step, QetMatrix* m) {
  const Param& p = _param;
  KfVector pa;
  KfVector pb;
  _GetNodeWorldPos2(&pa, &pb, m);
  // The first call of a run just fills slot 0 at key time 0; there is no path to draw yet.
  if (_pFilled[0] == 0) {
    _pHistory[0][0] = pa;
    _pHistory[1][0] = pb;
    _pKeyTime[0] = 0.0f;
    setKey(_pKeys[0][0], 0.0f, pa);
    setKey(_pKeys[1][0], 0.0f, pb);
    _pFilled[0] = 1;
    return;
  }
  float keyTime = _beltTime - p.startTime;
  // A paused frame writes to the place the next step of 1 would use, and the slot is not marked
  // filled further down, so the resumed motion overwrites it.
  if (step < 0.0001f) keyTime += 1.0f;
  // The smallest whole number not below the key time, then the highest empty slot below it.
  const double up = std::ceil(static_cast<double>(keyTime));
  // Rounding up makes fractional steps share a slot: with the lower slots filled, key times 1.5
  // and 2 both land in slot 2 and the later one replaces the earlier. The limits keep the
  // conversion within int32.
  int32_t k = up <= 0.0 ? 0 : (up >= 2147483647.0 ? 2147483647 : static_cast<int32_t>(up));
  const int32_t bound = std::min(k, _historyNum);
  // The bound is fixed beforehand because k changes inside the loop. If k still reaches
  // _historyNum afterwards, no slot from 1 up was empty, so the move below needs no change to the
  // flags.
  for (int32_t j = 1; j < bound; ++j) {
    if (_pFilled[j] == 0) k = j;
  }
  float spacing = 0.0f;
  if (k < _historyNum) {
    // Divides the elapsed key time over the sections: at key time 6 with 4 sections the samples
    // fall at 6, 4.5, 3 and 1.5.
    spacing = keyTime / static_cast<float>(_sectionNum);
  } else {
    // A full history moves on when time crosses a whole number, not on every frame. Between
    // crossings the last slot is rewritten, so small steps do not shorten the stretch of time the
    // band covers.
    if (_beltTime - _prevWhole >= 1.0f && _historyNum >= 2) {
      for (int32_t j = 0; j + 1 < _historyNum; ++j) {
        _pKeyTime[j] = _pKeyTime[j + 1];
        for (int e = 0; e < 2; ++e) {
          _pHistory[e][j] = _pHistory[e][j + 1];
          setKey(_pKeys[e][j], _pKeyTime[j], _pHistory[e][j]);
        }
      }
    }
    k = _historyNum - 1;
    spacing = static_cast<float>(_historyNum - 1) / static_cast<float>(_sectionNum);
  }
  _newest = k;
  _pHistory[0][k] = pa;
  _pHistory[1][k] = pb;
  _pKeyTime[k] = keyTime;
  if (step > 0.0001f) _pFilled[k] = 1;
  setKey(_pKeys[0][k], keyTime, pa);
  setKey(_pKeys[1][k], keyTime, pb);
  if (_pFilled[1] == 0) return;
  KfVector eye;
  if (!VelkCurrentCameraView(nullptr, &eye)) return;
  // Laid over slots 0 to k after their keys are set, so the curves end at the positions just
  // taken.
  for (int e = 0; e < 2; ++e) _pSpline[e]->Create(_pKeys[e], static_cast<uint32_t>(k + 1));
  const _velkLeafStatus* leaf = _pLeafStatus;
  const int32_t n = _sectionNum;
  float tau = keyTime;
  for (int32_t i = 0; i < n; ++i) {
    KfVector a = {0.0f, 0.0f, 0.0f, 0.0f};
    KfVector b = {0.0f, 0.0f, 0.0f, 0.0f};
    _pSpline[0]->GetPosition(a, tau);
    _pSpline[1]->GetPosition(b, tau);
    a.w = b.w = 0.0f;
    // Found once, before either edge is moved, so both revisions use the same direction from the
    // first edge to the second. A positive amount therefore pushes the first edge inwards and the
    // second outwards.
    KfVector d = unitOrX(KfVector{b.x - a.x, b.y - a.y, b.z - a.z, 0.0f});
    _RevisionVertex(p.edge[0].revisionMode, &a, &d, i, p.edge[0].revision);
    _RevisionVertex(p.edge[1].revisionMode, &b, &d, i, p.edge[1].revision);
    XolTextureVertex& va = _pVertex[2 * i];
    XolTextureVertex& vb = _pVertex[2 * i + 1];
    if (p.uvMode == 1 && leaf != nullptr) {
      // Dividing by n - 1 brings the last section to the right side: 3 sections over 0 to 1 give
      // 0, 0.5 and 1.
      float u = leaf->uvLeft + static_cast<float>(i) * (leaf->uvRight - leaf->uvLeft) / static_cast<float>(n - 1);
      if (u > leaf->uvRight) u = leaf->uvRight;
      va.u = vb.u = u;
      va.v = leaf->uvTop;
      vb.v = leaf->uvBottom;
    } else if (p.uvMode == 2) {
      float ua = 0.0f, wa = 0.0f, ub = 0.0f, wb = 0.0f;
      // The coordinates come from the points before their shift towards the eye.
      if (_CalculateFBUV(&a, &ua, &wa) && _CalculateFBUV(&b, &ub, &wb)) {
        const KfVector w = unitOrX(KfVector{ub - ua, wb - wa, 0.0f, 0.0f});
        va.u = ua + w.x * p.edge[0].uvShift;
        va.v = wa + w.y * p.edge[0].uvShift;
        vb.u = ub + w.x * p.edge[1].uvShift;
        vb.v = wb + w.y * p.edge[1].uvShift;
      }
    }
    _ApproachToPoint(&a, &b, &eye);
    va.x = a.x, va.y = a.y, va.z = a.z;
    vb.x = b.x, vb.y = b.y, vb.z = b.z;
    tau -= spacing;
    // Time 0 is the first key of a fresh run, so rounding cannot take a sample before it.
    if (tau < 0.0f) tau = 0.0f;
  }
}

// Fades in whole units of time from the unfaded alphas: 3.7 past the end with a step of 9 removes
// 27, so a stored 191 becomes 164. The product is taken in 64 bits because the step may be as
// large as int32 allows.
void _velmBlurBelt::_FadeOut() {
  const int64_t whole = static_cast<int64_t>(std::trunc(static_cast<double>(_beltTime - _param.emissionEnd)));
  const int64_t gone = whole * static_cast<int64_t>(_fadeStep);
  for (int32_t v = 0; v < _vertexNum; ++v) {
    const int64_t a = static_cast<int64_t>(_pAlpha[v]) - gone;
    // Stored values above 255 stay fully opaque until enough has been subtracted, and negative
    // results stop at 0 instead of wrapping round.
    const uint32_t byte = a < 0 ? 0u : (a > 254 ? 255u : static_cast<uint32_t>(a));
    _pVertex[v].colour.ulColor = (_pVertex[v].colour.ulColor & 0x00FFFFFFu) | byte << 24;
  }
}

void _velmBlurBelt::DrawCallingNow(QetMatrix*, float) {
  // The null test comes first because a failed start leaves no flag array to read.
  if ((_flags & kVelkFlagError) != 0 || _pFilled == nullptr || _pFilled[1] == 0) return;
  velmDrawTrailStrip(_pTexture, static_cast<uint32_t>(_blend), _pVertex, _vertexNum, IsDebug() == 0);
}
