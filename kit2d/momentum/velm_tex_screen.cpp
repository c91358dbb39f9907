// Module 611: the corner tracks, the screen quad and its scrolling.
#include "kit2d/momentum/velm_tex_screen.h"

#include <new>

#include "engine/database/common/zirn_Scene_database.h"
#include "kit2d/render/xol_env.h"
#include "kit2d/render/xol_matrix.h"
#include "kit2d/render/xol_object3d.h"
#include "kit2d/render/xol_screen.h"
#include "kit2d/velk_std_def.h"

// Animates and draws a four-vertex strip from two timed tracks per corner, one for position and
// one for colour. ExecCalling1st decodes the block, allocates the vertices and tracks and sets the
// texture coordinates. ExecCallingNow advances the tracks by the module's counter and has
// _refreshPolygon rewrite the vertices, which DrawCallingNow submits unchanged. A failed start
// sets the error flag, and all later calls then return at once.
_velkMomBase* _velmTexScreen::SetUp(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf) {
  return new (std::nothrow) _velmTexScreen(trunk, branch, leaf);
}

unsigned long _velmTexScreen::GetId() { return 611; }

_velmTexScreen::_velmTexScreen(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf)
    : _velkMomBase(trunk, branch, leaf, kParamSize) {
  _callState |= kVelkMomDraws;
  // A short block is marked here, so ExecCalling1st returns before it reads any field.
  if (GetParamSize() < kParamSize) _flags |= kVelkFlagError;
}

_velmTexScreen::~_velmTexScreen() { _release(); }

void _velmTexScreen::_release() {
  velmFree(_pVertex);
  velmFree(_pPosition);
  velmFree(_pColour);
  _pVertex = nullptr;
  _pPosition = nullptr;
  _pColour = nullptr;
}

void _velmTexScreen::_startTrack(Track* t, const float start[4], const float end[4], int32_t startTime,
                                 int32_t endTime) {
  for (int i = 0; i < 4; ++i) {
    t->start[i] = start[i];
    t->end[i] = end[i];
    t->current[i] = start[i];
    t->offset[i] = 0.0f;
  }
  t->startTime = startTime;
  t->endTime = endTime;
  t->reserved = 0;
  // The difference is taken in 64 bits and capped: from -1 to INT32_MAX would be one more than an
  // int32 can hold.
  t->duration = static_cast<int32_t>(static_cast<int64_t>(endTime) - startTime > INT32_MAX
                                         ? INT32_MAX
                                         : static_cast<int64_t>(endTime) - startTime);
  // A zero or negative duration leaves the track inactive, so it stays at its start value and
  // _updateTrack never divides by zero.
  t->active = t->duration > 0 ? 1 : 0;
  t->remaining = static_cast<float>(t->duration);
  t->prevStep = 0.0f;
}

void _velmTexScreen::_updateTrack(Track* t, int32_t time, float step) {
  if (t->active == 0) return;
  // Past the end the exact end value is stored and the track goes idle, so no rounding error from
  // the summed steps remains.
  if (time > t->endTime) {
    for (int i = 0; i < 4; ++i) t->current[i] = t->end[i];
    t->active = 0;
    return;
  }
  if (time <= t->startTime) return;
  // Subtracts the step of the update before, so the first update past the start time still shows
  // the start value. With duration 10 and steps of 1 from time 0, time 1 gives p = 0 and time 2
  // gives p = 0.1.
  t->remaining -= t->prevStep;
  t->prevStep = step;
  const float d = static_cast<float>(t->duration);
  const float p = (d - t->remaining) / d;
  for (int i = 0; i < 4; ++i) {
    t->offset[i] = (t->end[i] - t->start[i]) * p;
    t->current[i] = t->start[i] + t->offset[i];
  }
}

void _velmTexScreen::ExecCalling1st(QetMatrix* m, float) {
  if ((_flags & kVelkFlagError) != 0) return;
  _pTexture = _pLeafStatus != nullptr ? _pLeafStatus->GetTexturePtr() : nullptr;
  if (_pTexture == nullptr) {
    _flags |= kVelkFlagError;
    return;
  }
  _release();
  _pVertex = velmAllocateArray<XolTextureVertex>(4);
  _pPosition = velmAllocateArray<Track>(4);
  _pColour = velmAllocateArray<Track>(4);
  if (_pVertex == nullptr || _pPosition == nullptr || _pColour == nullptr) {
    _release();
    _flags |= kVelkFlagError;
    return;
  }
  const _velqMomParam& b = _pMomParam;
  _follow = b.wordS32(0x00);
  _sortOffset = b.wordS32(0x04);
  _blend = b.wordS32(0x08);
  _attributeOption = b.word(0x0C);
  const int32_t mode = b.wordS32(0x10);
  // Authored 2 is stored as 3; DrawCallingNow keeps only the two low bits, which hold each of
  // these values.
  _mode = mode == 1 ? 1 : (mode == 2 ? 3 : 0);
  // The signs are flipped: an authored 0.01 lowers u by 0.01 on each scrolling update.
  _scrollU = -b.wordF32(0x14);
  _scrollV = -b.wordF32(0x18);
  _scrollA = b.wordS32(0x1C);
  _scrollB = b.wordS32(0x20);
  _depth = b.wordF32(0x24);
  _leafColour = b.word(0x48);
  float u0 = b.wordF32(0x28), v0 = b.wordF32(0x2C), u1 = b.wordF32(0x30), v1 = b.wordF32(0x34);
  // The leaf status cannot be null here, since without it there was no texture and the start has
  // already failed. With su = 0.75 a u of 1.0 becomes 0.75.
  if ((_pLeafStatus->flags & kVelmLeafFrameBufferCopy) != 0) {
    float su = 0.0f;
    float sv = 0.0f;
    _velkGetFrameBufferUVParam(_pTexture, &su, &sv, XolSystemGetDisplayWidth(), XolSystemGetDisplayHeight());
    u0 *= su;
    u1 *= su;
    v0 *= sv;
    v1 *= sv;
  }
  // This is strip order: the two middle corners form the edge shared by both triangles. The corner
  // records of the block must follow the same order.
  const float uv[4][2] = {{u0, v0}, {u0, v1}, {u1, v0}, {u1, v1}};
  for (uint32_t k = 0; k < 4; ++k) {
    const _velqMomParam c = b.block(0x38 + 4 * k, 8).block(4, kCornerSize);
    const float ps[4] = {c.wordF32(0x00), c.wordF32(0x04), 0.0f, 0.0f};
    const float pe[4] = {c.wordF32(0x08), c.wordF32(0x0C), 0.0f, 0.0f};
    _startTrack(&_pPosition[k], ps, pe, c.wordS32(0x10), c.wordS32(0x14));
    const float cs[4] = {c.wordF32(0x18), c.wordF32(0x1C), c.wordF32(0x20), c.wordF32(0x24)};
    const float ce[4] = {c.wordF32(0x28), c.wordF32(0x2C), c.wordF32(0x30), c.wordF32(0x34)};
    _startTrack(&_pColour[k], cs, ce, c.wordS32(0x38), c.wordS32(0x3C));
    _pVertex[k].u = uv[k][0];
    _pVertex[k].v = uv[k][1];
  }
  // Scroll is 0 here, so the first picture shows the texture coordinates before any scrolling.
  _refreshPolygon(0, m);
}

void _velmTexScreen::ExecCallingNow(QetMatrix* m, float step) {
  // A zero step freezes everything, including the followed screen position.
  if ((_flags & kVelkFlagError) != 0 || step == 0.0f || _pVertex == nullptr) return;
  const int32_t t = QetTruncToInt32(GetMyCounter());
  for (uint32_t k = 0; k < 4; ++k) {
    _updateTrack(&_pPosition[k], t, step);
    _updateTrack(&_pColour[k], t, step);
  }
  // Scrolling runs outside the window and rests inside it: with 30 and 60 it runs before 30, stops
  // from 30 to 60 and runs again after 60. An end of -1 removes the rest, but two equal bounds
  // turn scrolling off, even when both are -1.
  const bool scroll = _scrollA != _scrollB && (t < _scrollA || t > _scrollB || _scrollB == -1);
  _refreshPolygon(scroll ? 1 : 0, m);
}

void _velmTexScreen::_refreshPolygon(int scroll, QetMatrix* m) {
  KfVector base = {0.0f, 0.0f, 0.0f, 0.0f};
  // Only follow mode 1 projects a position; in other modes base stays at 0 and the tracks alone
  // place the corners.
  if (_follow == 1 && m != nullptr) {
    KfVector at = {m->m[3], m->m[7], m->m[11], 0.0f};
    const _velkBranchStatus* br = _pBranchStatus;
    if (br != nullptr && br->pTopObject != nullptr && br->pBranchControl && br->pBranchControl.coordMode() == 1 &&
        _pTrunkStatus != nullptr) {
      // Starts as the trunk's matrix, so the node position has a defined fallback; the leaf's
      // translation is then added to it as an offset.
      QetMatrix n = _pTrunkStatus->matrix;
      br->pTopObject->GetNodeConverted(&n, &_pTrunkStatus->matrix, br->pBranchControl.coordNode());
      at = KfVector{n.m[3] + at.x, n.m[7] + at.y, n.m[11] + at.z, 0.0f};
    }
    QetMatrix34 view;
    // Without a camera there is no projection: the quad stays at the screen's origin.
    if (VelkCurrentCameraView(&view, nullptr)) XolScreen().CalculateProjection(&view, &at, &base.x, &base.y);
  }
  uint32_t word = 0xFFFFFFFFu;
  if (_leafColour != 0 && _pLeafStatus != nullptr) {
    const XolColorReal& c = _pLeafStatus->color2;
    word = velmLowByte(c.a) << 24 | velmLowByte(c.r) << 16 | velmLowByte(c.g) << 8 | velmLowByte(c.b);
  }
  float ax = 1.0f;
  float ay = 1.0f;
  XolScreen().GetAspect2D(&ax, &ay);
  for (uint32_t k = 0; k < 4; ++k) {
    XolTextureVertex& v = _pVertex[k];
    const Track& p = _pPosition[k];
    // The aspect factor is divided out after base is added: 300 with ax = 1.5 gives 200.
    v.x = (p.current[0] + base.x) / ax;
    v.y = (p.current[1] + base.y) / ay;
    v.z = 0.0f;
    if (_leafColour != 0) {
      v.colour.ulColor = word;
    } else {
      const float* c = _pColour[k].current;
      // Truncates and keeps the low 8 bits without clamping, so 255.9 gives 255 but 256 gives 0.
      // Track components are in the order alpha, red, green, blue, as in the leaf's word above.
      auto byte = [](float f) { return static_cast<uint32_t>(QetTruncToInt32(f)) & 0xFFu; };
      v.colour.ulColor = byte(c[0]) << 24 | byte(c[1]) << 16 | byte(c[2]) << 8 | byte(c[3]);
    }
  }
  if (scroll == 0) return;
  for (uint32_t k = 0; k < 4; ++k) {
    _pVertex[k].u += _scrollU;
    _pVertex[k].v += _scrollV;
    const XolTextureVertex& v = _pVertex[k];
    // When one corner leaves -1 to 1, all four shift by a whole unit, which keeps the quad's span.
    // With u from 0.25 to 0.95 and a scroll of 0.1, the right edge reaches 1.05 and the result is
    // -0.65 to 0.05, still 0.7 wide.
    const float du = v.u > 1.0f ? -1.0f : (v.u < -1.0f ? 1.0f : 0.0f);
    const float dv = v.v > 1.0f ? -1.0f : (v.v < -1.0f ? 1.0f : 0.0f);
    for (uint32_t j = 0; j < 4; ++j) {
      _pVertex[j].u += du;
      _pVertex[j].v += dv;
    }
  }
}

void _velmTexScreen::DrawCallingNow(QetMatrix*, float) {
  if ((_flags & kVelkFlagError) != 0 || _pVertex == nullptr || g_pEnv == nullptr) return;
  XolEnv* env = g_pEnv;
  const int pushed = env->PushAttribute();
  XolAttribute* a = env->_pAttribute;
  if (a != nullptr) {
    a->flags |= 0x800u;
    a->blendCode = static_cast<uint8_t>(_blend);
    if (_attributeOption != 0) {
      a->fValue28 = 0.5f;
      a->flags = 0x2000000u;
    }
    // Replaces the low five bits and keeps the upper three: 0xE5 with mode 3 becomes 0xE3.
    a->uByte61 = static_cast<uint8_t>((a->uByte61 & ~0x1Fu) | (static_cast<uint32_t>(_mode) & 0x3u));
  }
  const int64_t group = static_cast<int64_t>(env->_sortGroup) + _sortOffset;
  // The sum is signed and clamped at 0, because the setter takes an unsigned value: group 3 with
  // offset -5 gives 0.
  env->SetSortGroup(group < 0 ? 0 : static_cast<unsigned long>(group));
  int32_t surface = 0;
  const XolObject3D* object = _pLeafStatus != nullptr ? _pLeafStatus->pObject : nullptr;
  if (object != nullptr) {
    const int32_t n = object->GetTextureSurfaceNumber();
    const int32_t count = _pTexture->_pDatabase != nullptr ? _pTexture->_pDatabase->getTextureNumber() : 0;
    // An index outside the texture's range falls back to surface 0; without a database the count
    // is 0, so surface 0 is used as well.
    if (n >= 0 && n < count) surface = n;
  }
  env->SetTexture(_pTexture, surface);
  // The vertices already hold screen positions, so the leaf's matrix must not move them again. The
  // pushed matrix also confines the depth translation to this draw, and the pop below has to use
  // the same test.
  if (_follow > 0) {
    XolEnv::PushMatrix();
    QetMatrix identity;
    QetMatrixInit(&identity);
    XolEnv::SetCurrentMatrix(&identity);
  }
  XolMatrixTranslateXYZ(0.0f, 0.0f, _depth);
  XolPolygon2DDrawStrip(_pVertex, 4, 1);
  if (_follow > 0) XolEnv::PopMatrix();
  // Popped only if the push succeeded, so the attribute stack stays balanced.
  if (pushed != 0) env->PopAttribute();
}
