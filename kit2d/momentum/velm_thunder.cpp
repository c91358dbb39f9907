// Module 600: the bolt's spline, its points, their colours and the strips.
#include "kit2d/momentum/velm_thunder.h"

#include <cmath>
#include <new>

#include "engine/math/zirn_random_core.h"
#include "engine/database/common/zirn_Scene_database.h"
#include "kit2d/render/xol_env.h"
#include "kit2d/render/xol_matrix.h"
#include "kit2d/render/xol_object3d.h"
#include "kit2d/velk_mom_lib.h"
#include "kit2d/velk_record_list.h"
#include "kit2d/velk_std_def.h"

namespace {

float rnd() { return _sRandom::getRandMT_F32(); }
// Maps a random value of 0, 0.5 or 1 to -range, 0 or +range.
float spread(float range) { return range * (2.0f * rnd() - 1.0f); }

}  // namespace

_velkMomBase* _velmThunder::SetUp(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf) {
  return new (std::nothrow) _velmThunder(trunk, branch, leaf);
}

unsigned long _velmThunder::GetId() { return 600; }

// Follows two levels of reference: the 8 bytes at the given offset form a header, and its field at
// 4 leads to the data of the requested size.
_velqMomParam _velmThunder::_item(uint32_t at, uint32_t bytes) const {
  return _pMomParam.block(at, 8).block(4, bytes);
}

_velmThunder::_velmThunder(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf)
    : _velkMomBase(trunk, branch, leaf, kParamSize) {
  _callState |= kVelkMomDraws;
  const _velqMomParam& b = _pMomParam;
  if (GetParamSize() < kParamSize) {
    _flags |= kVelkFlagError;
    _refused = true;
    return;
  }
  const uint32_t segments = b.word(0x00);
  const VelkRecordList nodes(b, 0x30);
  _pointNum = segments + 1;
  _pointNumF = static_cast<float>(_pointNum);
  _nodeNum = nodes.count();
  // No strips have no layout; the point count is kept within what one packet can hold.
  if (_pointNum < 2 || segments >= (1u << 20) || _nodeNum < 2 || b.word(0x08) == 0) {
    _flags |= kVelkFlagError;
    _refused = true;
    return;
  }
  // A timer at zero counts as due, so with a positive interval the first ExecCallingNow after
  // construction draws new values at once.
  _nodeTimer = 0.0f;
  _pointTimer = 0.0f;
  _blend = b.wordS32(0x10);
  _stripNum = b.word(0x08);
  // The division rounds down and the last strip absorbs the rest: 10 segments in 3 strips give 3
  // per strip, starting at points 0, 3 and 6, and the last strip covers 4 segments.
  _perStrip = (_pointNum - 1) / _stripNum;
  _pull = b.wordF32(0x04) != 0.0f ? 1 : 0;
  // More strips than segments would leave strips of zero length, and _perStrip is later used as a
  // divisor, so it is raised to 1.
  if (_perStrip == 0) {
    _stripNum = _pointNum;
    _perStrip = 1;
  }
  const uint32_t bits[3] = {kRandomFirst, kRandomMiddle, kRandomLast};
  for (uint32_t s = 0; s < 3; ++s) {
    const _velqMomParam item = _item(0x1C + 4 * s, kStyleSize);
    Style& st = _style[s];
    for (uint32_t i = 0; i < 3; ++i) st.amplitude[i] = item.wordF32(4 * i);
    float* base[4] = {&st.base.r, &st.base.g, &st.base.b, &st.base.a};
    float* tol[4] = {&st.tolerance.r, &st.tolerance.g, &st.tolerance.b, &st.tolerance.a};
    bool random = false;
    for (uint32_t c = 0; c < 4; ++c) {
      *base[c] = item.wordF32(0x0C + 8 * c);
      *tol[c] = item.wordF32(0x10 + 8 * c);
      _ClipColorTolerance(tol[c], *base[c]);
      // Tested after clipping, so a channel whose base is already 0 or 1 does not make the style
      // random.
      random = random || *tol[c] != 0.0f;
    }
    if (random) {
      _flags |= bits[s];
    } else {
      // A fixed colour is stored once here, because _RefreshPolyLine writes current only for
      // styles with their random bit set.
      st.current = st.base;
    }
  }
  const _velqMomParam width = _item(0x18, 8);
  _halfWidth = width.wordF32(0);
  _widthRange = width.wordF32(4);
  if (_widthRange != 0.0f) _flags |= kRandomWidth;
}

_velmThunder::~_velmThunder() { _release(); }

// For a base between 0 and 1 this keeps base plus or minus tolerance in that range: base 0.2 with
// tolerance 0.5 gives 0.2, and base 0.9 with tolerance 0.3 gives about 0.1.
void _velmThunder::_ClipColorTolerance(float* tolerance, float base) {
  if (*tolerance > base) *tolerance = base;
  if (base + *tolerance > 1.0f) *tolerance = 1.0f - base;
}

void _velmThunder::_release() {
  // The ended flag doubles as the mark that the arrays are already freed, so the destructor can
  // follow ExecCallingAfter without freeing twice. ExecCalling1st clears it before it allocates.
  if ((_flags & kVelkFlagEnded) != 0) return;
  velmFree(_pVertex);
  velmFree(_pPoints);
  velmFree(_pNodePos);
  velmFree(_pKeys);
  _pVertex = nullptr;
  _pPoints = nullptr;
  _pNodePos = nullptr;
  _pKeys = nullptr;
  _flags |= kVelkFlagEnded;
}

void _velmThunder::ExecCalling1st(QetMatrix* m, float) {
  if (_refused) _flags |= kVelkFlagError;
  if ((_flags & kVelkFlagError) != 0) return;
  // A restart can arrive while arrays of the previous run are still held, so they go before new
  // ones are allocated.
  velmFree(_pVertex);
  velmFree(_pPoints);
  velmFree(_pNodePos);
  velmFree(_pKeys);
  _flags &= ~kVelkFlagEnded;
  _pKeys = velmAllocateArray<QetInterpolationKBSpline::Key>(_nodeNum);
  _pNodePos = velmAllocateArray<KfVector>(_nodeNum);
  _pPoints = velmAllocateArray<Point>(_pointNum);
  // Each point carries two vertices, one on either edge of the ribbon.
  _pVertex = velmAllocateArray<XolTextureVertex>(2ull * _pointNum);
  // If one allocation fails, those that succeeded are released and the error flag keeps the later
  // calls from touching the arrays.
  if (_pKeys == nullptr || _pNodePos == nullptr || _pPoints == nullptr || _pVertex == nullptr) {
    _flags &= ~kVelkFlagEnded;
    _release();
    _flags |= kVelkFlagError;
    return;
  }
  const _velqMomParam ramp = _item(0x2C, 8);
  _rampLength[0] = ramp.word(0);
  _rampLength[1] = ramp.word(4);
  _ramp1 = static_cast<float>(_rampLength[0]);
  _ramp2 = static_cast<float>(_rampLength[1]);
  _textureLength = static_cast<float>(_pMomParam.wordS32(0x0C));
  const uint32_t p = _pointNum;
  // Point where the last strip begins. Later multiples of _perStrip start no new strip: with 10
  // segments in 3 strips, point 9 still belongs to the strip that began at 6.
  const uint32_t lastStart = (_stripNum - 1) * _perStrip;
  float v = 0.0f;
  float step = 0.0f;
  for (uint32_t k = 0; k < p; ++k) {
    Point& pt = _pPoints[k];
    pt.style = k == 0 ? &_style[0] : (k == p - 1 ? &_style[2] : &_style[1]);
    // Unsigned comparisons: a ramp longer than the bolt selects as the data says.
    pt.ramp = k < _rampLength[0] ? -1 : (k >= p - _rampLength[1] - 1 ? 1 : 0);
    if ((_flags & kRandomWidth) == 0) pt.halfWidth = _halfWidth;
    if (k % _perStrip == 0 && k <= lastStart) {
      // The texture coordinate restarts with each strip and rises evenly to the texture length. In
      // the example of 10 segments in 3 strips and a length of 1, the step is 1/3 in the first two
      // strips and 1/4 in the last.
      v = 0.0f;
      step = k < lastStart ? _textureLength / static_cast<float>(_perStrip)
                           : _textureLength / static_cast<float>(p - 1 - k);
    } else {
      v += step;
    }
    _pVertex[2 * k].u = 0.0f;
    _pVertex[2 * k + 1].u = 1.0f;
    _pVertex[2 * k].v = _pVertex[2 * k + 1].v = v;
  }
  const _velqMomParam intervals = _item(0x28, 8);
  // An interval of zero or less means one draw for the whole run, made here; otherwise the refresh
  // bit leaves the drawing to the timer in ExecCallingNow.
  if (intervals.wordF32(0) <= 0.0f) {
    _RefreshCenterPos(m, 1);
  } else {
    _flags |= kNodeRefresh;
  }
  if (intervals.wordF32(4) <= 0.0f) {
    _RefreshPolyLine();
  } else {
    _flags |= kPointRefresh;
  }
}

void _velmThunder::ExecCallingNow(QetMatrix* m, float step) {
  if ((_flags & kVelkFlagError) != 0 || _pPoints == nullptr) return;
  // _Refresh uses this inverse to bring the camera into the leaf's frame, so it has to be current
  // before that call.
  QetMatrixInvert(&_inverse, m);
  const _velqMomParam intervals = _item(0x28, 8);
  if ((_flags & kNodeRefresh) != 0) {
    // The timer restarts from the full interval without carrying an overshoot. With an interval of
    // 3 and steps of 2 it runs 3 to 1, then 1 to -1, and is due again on the third call.
    if (_nodeTimer <= 0.0f) {
      _RefreshCenterPos(m, 1);
      _nodeTimer = intervals.wordF32(0);
    } else {
      _RefreshCenterPos(m, 0);
    }
    _nodeTimer -= step;
  } else {
    // Even without new offsets the nodes are converted again on each call, since nodes fixed in
    // the world or on an object move relative to a moving leaf.
    _RefreshCenterPos(m, 0);
  }
  if ((_flags & kPointRefresh) != 0) {
    if (_pointTimer <= 0.0f) {
      _RefreshPolyLine();
      _pointTimer = intervals.wordF32(4);
    }
    _pointTimer -= step;
  }
  // A zero step leaves the finished vertices as they are, except for the first build, which
  // DrawCallingNow waits for.
  if ((_flags & kBuilt) == 0 || step != 0.0f) {
    _flags |= kBuilt;
    _Refresh(m);
  }
}

void _velmThunder::ExecCallingAfter(QetMatrix*, float) { _release(); }

// Converts every node into the leaf's frame, builds the spline and samples it into the points. A
// nonzero redraw rolls new node offsets first; zero reuses the positions kept in _pNodePos, so the
// first call of a run has to redraw.
void _velmThunder::_RefreshCenterPos(QetMatrix* m, int redraw) {
  const VelkRecordList nodes(_pMomParam, 0x30);
  QetMatrix inverse;
  // Computed locally because ExecCalling1st also calls this method, before ExecCallingNow has set
  // _inverse.
  QetMatrixInvert(&inverse, m);
  const XolObject3D* object = _pBranchStatus != nullptr ? _pBranchStatus->pTopObject : nullptr;
  for (uint32_t i = 0; i < _nodeNum; ++i) {
    const _velqMomParam n = nodes.record(i, kNodeSize);
    if (redraw != 0) {
      KfVector p = {n.wordF32(0x0C), n.wordF32(0x14), n.wordF32(0x1C), 0.0f};
      const float rx = n.wordF32(0x10), ry = n.wordF32(0x18), rz = n.wordF32(0x20);
      if (rx != 0.0f || ry != 0.0f || rz != 0.0f) {
        p.z += spread(rz);
        p.y += spread(ry);
        p.x += spread(rx);
      }
      _pNodePos[i] = p;
    }
    const KfVector& p = _pNodePos[i];
    KfVector q = p;
    switch (n.wordS32(0x04)) {
      case 1:
        // The position is in world space; the inverse cancels the leaf matrix that applies when
        // drawing.
        QetMatrixCalcPoint(&q, &inverse, &p);
        break;
      case 2: {
        // Only the leaf's translation is added, so the offset keeps the world's axes: a leaf at x
        // = 5 and a node at x = 1 meet at world x = 6, however the leaf is turned.
        const KfVector w = {p.x + m->m[3], p.y + m->m[7], p.z + m->m[11], 0.0f};
        QetMatrixCalcPoint(&q, &inverse, &w);
        break;
      }
      case -1:
        // Goes from the object's node to the world and from there to the leaf. Without an object
        // the node stays in the leaf's frame, as q already holds p.
        if (object != nullptr) {
          QetMatrix g = *m;
          object->GetNodeConverted(&g, m, n.wordS32(0x08));
          KfVector w = p;
          QetMatrixCalcPoint(&w, &g, &p);
          QetMatrixCalcPoint(&q, &inverse, &w);
        }
        break;
      default:  // 0, and kinds without a meaning, stay in the leaf's frame
        break;
    }
    QetInterpolationKBSpline::SetKey(_pKeys[i], n.wordF32(0x00), q.x, q.y, q.z, n.wordF32(0x24), n.wordF32(0x28),
                                     n.wordF32(0x2C), n.wordF32(0x30), n.wordF32(0x34));
  }
  _spline.Create(_pKeys, _nodeNum);
  float t = 0.0f;
  // The constructor demands at least two points, so the divisor is never zero.
  const float dt = 1.0f / static_cast<float>(_pointNum - 1);
  for (uint32_t k = 0; k < _pointNum; ++k) {
    KfVector& s = _pPoints[k].spline;
    s = KfVector{0.0f, 0.0f, 0.0f, 0.0f};
    _spline.GetPosition(s, t);
    s.w = 0.0f;
    // Rounding in the repeated sum could carry t past the end of the spline, so it is held at 1.
    t = t + dt < 1.0f ? t + dt : 1.0f;
  }
  if (_pull != 0) {
    _middle = KfVector{0.0f, 0.0f, 0.0f, 0.0f};
    _spline.GetPosition(_middle, 0.5f);
    _middle.w = 0.0f;
  }
}

void _velmThunder::_SetRandomColor(XolColorReal* out, const XolColorReal* base, const XolColorReal* tolerance) {
  out->a = base->a + spread(tolerance->a);
  out->b = base->b + spread(tolerance->b);
  out->g = base->g + spread(tolerance->g);
  out->r = base->r + spread(tolerance->r);
}

void _velmThunder::_RefreshPolyLine() {
  const uint32_t bits[3] = {kRandomFirst, kRandomMiddle, kRandomLast};
  for (uint32_t s = 0; s < 3; ++s) {
    // One colour is drawn per style and refresh, not per point, so the bolt changes colour as a
    // whole.
    if ((_flags & bits[s]) != 0) _SetRandomColor(&_style[s].current, &_style[s].base, &_style[s].tolerance);
  }
  const XolColorReal& c0 = _style[0].current;
  const XolColorReal& c1 = _style[1].current;
  const XolColorReal& c2 = _style[2].current;
  // A ramp of no points is never walked (no point selects it before the last has its colour).
  const float k1 = _ramp1 != 0.0f ? 1.0f / _ramp1 : 0.0f;
  const float k2 = _ramp2 != 0.0f ? 1.0f / _ramp2 : 0.0f;
  const XolColorReal step1 = {(c1.r - c0.r) * k1, (c1.g - c0.g) * k1, (c1.b - c0.b) * k1, (c1.a - c0.a) * k1};
  const XolColorReal step2 = {(c2.r - c1.r) * k2, (c2.g - c1.g) * k2, (c2.b - c1.b) * k2, (c2.a - c1.a) * k2};
  XolColorReal run = c0;
  for (uint32_t k = 0; k < _pointNum; ++k) {
    Point& p = _pPoints[k];
    if ((_flags & kRandomWidth) != 0) p.halfWidth = _halfWidth + spread(_widthRange);
    const float* a = p.style->amplitude;
    // A style without amplitude skips the random draws and leaves its points exactly on the
    // spline.
    if (a[0] == 0.0f && a[1] == 0.0f && a[2] == 0.0f) {
      p.offset = KfVector{0.0f, 0.0f, 0.0f, 0.0f};
    } else {
      p.offset.w = 0.0f;
      p.offset.z = spread(a[2]);
      p.offset.y = spread(a[1]);
      p.offset.x = spread(a[0]);
    }
    // The colour is stored before the step is added. With 11 points and ramps of 3 and 2, point 0
    // has the first colour, points 3 to 8 the middle one, and point 10 reaches the last.
    p.colour = run;
    const XolColorReal* d = p.ramp == -1 ? &step1 : (p.ramp == 1 ? &step2 : nullptr);
    if (d != nullptr) run = XolColorReal{run.r + d->r, run.g + d->g, run.b + d->b, run.a + d->a};
  }
}

void _velmThunder::_Refresh(QetMatrix* m) {
  KfVector eye = {0.0f, 0.0f, 0.0f, 0.0f};
  KfVector target = eye;
  KfVector w = {0.0f, 0.0f, 1.0f, 0.0f};
  const bool camera = velmCameraEyeTarget(&eye, &target);
  if (camera) {
    const KfVector look = {target.x - eye.x, target.y - eye.y, target.z - eye.z, 0.0f};
    // The points are in the leaf's frame, so the view direction has to be turned into it before
    // the two are combined.
    QetMatrixCalcVector(&w, &_inverse, &look);
  }
  velmUnitOrUp(&w);
  // The pull shifts the whole bolt along the line from its middle towards the eye by the authored
  // distance. DrawCallingNow applies it as a translation, so the vertices stay unshifted.
  if (_pull != 0) {
    KfVector e = eye;
    QetMatrixCalcPoint(&e, &_inverse, &eye);
    KfVector d = {e.x - _middle.x, e.y - _middle.y, e.z - _middle.z, 0.0f};
    velmUnitOrUp(&d);
    const float dist = _pMomParam.wordF32(0x04);
    _pullVector = KfVector{d.x * dist, d.y * dist, d.z * dist, 0.0f};
  }
  (void)m;
  const _velkLeafStatus* leaf = _pLeafStatus;
  const bool leafColour = leaf != nullptr && (leaf->flags & kVelkLeafColorSet) != 0;
  const int32_t mode = _pMomParam.wordS32(0x14);
  for (uint32_t k = 0; k < _pointNum; ++k) {
    Point& p = _pPoints[k];
    p.final = KfVector{p.spline.x + p.offset.x, p.spline.y + p.offset.y, p.spline.z + p.offset.z, 0.0f};
    // Each point takes its direction from the previous final point. The first has none and looks
    // ahead to the next spline position, because the final position of point 1 is not yet
    // computed.
    const KfVector& from = k == 0 ? p.final : _pPoints[k - 1].final;
    const KfVector& to = k == 0 ? _pPoints[1].spline : p.final;
    const KfVector d = k == 0 ? KfVector{to.x - from.x, to.y - from.y, to.z - from.z, 0.0f}
                              : KfVector{to.x - from.x, to.y - from.y, to.z - from.z, 0.0f};
    // The cross product is perpendicular to both the view and the bolt, which turns the ribbon's
    // width to the camera: looking along z at a bolt running along x, the width lies along y.
    KfVector s = velmCross(w, d);
    velmUnitOrUp(&s);
    s = KfVector{s.x * p.halfWidth, s.y * p.halfWidth, s.z * p.halfWidth, 0.0f};
    XolColorReal c = p.colour;
    if (leafColour && mode >= 0 && mode <= 2) {
      SetColor(&c, static_cast<COLOR_BLEND_MODE>(mode), &p.colour, &leaf->color);
      _velkColorRealClipUnderZero(&c);
    }
    // Packs alpha into the top byte, followed by red, green and blue.
    const uint32_t word = velmColourChannel(c.a, true) << 24 | velmColourChannel(c.r, true) << 16 |
                          velmColourChannel(c.g, true) << 8 | velmColourChannel(c.b, true);
    XolTextureVertex& v0 = _pVertex[2 * k];
    XolTextureVertex& v1 = _pVertex[2 * k + 1];
    v0.x = p.final.x + s.x, v0.y = p.final.y + s.y, v0.z = p.final.z + s.z;
    v1.x = p.final.x - s.x, v1.y = p.final.y - s.y, v1.z = p.final.z - s.z;
    v0.colour.ulColor = v1.colour.ulColor = word;
  }
}

void _velmThunder::DrawCallingNow(QetMatrix*, float) {
  if ((_flags & kVelkFlagError) != 0 || _pVertex == nullptr || (_flags & kBuilt) == 0) return;
  const _velkLeafStatus* leaf = _pLeafStatus;
  if (leaf == nullptr || leaf->resourceKind != kVelkLeafQuad) return;
  XolTexture* texture = leaf->GetTexturePtr();
  if (texture == nullptr) return;
  int32_t s = leaf->textureIndex;
  const int32_t count = texture->_pDatabase != nullptr ? texture->_pDatabase->getTextureNumber() : 0;
  if (_pull != 0) {
    XolMatrixPush();
    XolMatrixTranslate(&_pullVector);
  }
  XolPrimitiveBegin();
  XolPrimitiveSetType(kXolPrimitiveStrip3D, 1);
  XolPrimitiveSetTextureFilterMode(static_cast<KfTextureSampleMode>(1));
  for (uint32_t i = 0; i < _stripNum; ++i) {
    XolPrimitiveSetTexture(texture, s);
    XolPrimitiveSetBlendMode(static_cast<XolBlendMode>(_blend));
    const uint32_t first = i * _perStrip;
    // Neighbouring strips share a point so that no gap opens between them. With 10 segments in 3
    // strips the vertex counts are 8, 8 and 10.
    const uint32_t m = i + 1 < _stripNum ? 2 * _perStrip + 2 : 2 * (_pointNum - (_stripNum - 1) * _perStrip);
    XolTextureVertex* v = _pVertex + 2 * first;
    if (m >= 2) {
      // The shared pair ends one strip at the texture length and begins the next at 0, so both
      // ends are rewritten before each strip is submitted.
      v[0].v = v[1].v = 0.0f;
      v[m - 2].v = v[m - 1].v = _textureLength;
    }
    XolPrimitiveSetTextureVertex(v, static_cast<int32_t>(m), static_cast<int32_t>(m), nullptr);
    // Wraps to surface 0 after the last: with 3 surfaces and a start at 1, the strips take 1, 2,
    // 0, 1.
    s = s + 1 < count ? s + 1 : 0;
  }
  XolPrimitiveEnd();
  // Balances the push above, which depends on the same condition.
  if (_pull != 0) XolMatrixPop();
}
