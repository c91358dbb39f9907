// The UV-set module.
#include "game/kit2d_modules/velm_uv_set.h"

#include <cmath>
#include <cstring>
#include <new>

#include "engine/database/common/zirn_Scene_database.h"
#include "engine/database/opengl/zirn_texture_gl.h"
#include "game/util/Utility.h"
#include "game/vostmodules/VostDrawHelper.h"
#include "game/vostmodules/seam/GlobalSpace.h"
#include "kit2d/render/xol_env.h"
#include "kit2d/render/xol_object3d.h"
#include "kit2d/velk_data_instance.h"
#include "kit2d/velk_leaf.h"

namespace {

// Where the sprite extents lie in a leaf-control record.
constexpr uint32_t kExtentsAt = 112;

// Gives the factor that cancels the matrix's scale along one row: a row of (2, 0, 0) yields 0.5. A
// null matrix counts as unscaled, and a length that FloatValueIsEPSILON accepts is returned
// without being inverted.
float rowScale(const QetMatrix* m, int row) {
  if (m == nullptr) return 1.0f;
  const float* r = m->m + row * 4;
  const float length = std::sqrt(r[0] * r[0] + r[1] * r[1] + r[2] * r[2]);
  return FloatValueIsEPSILON(length) ? length : 1.0f / length;
}

}  // namespace

_velmUVSet::_velmUVSet(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf)
    : _velmMotionModule(trunk, branch, leaf, kLayoutBytes, Filing::kFiled) {
  // A failed allocation leaves this null instead of throwing, so the window methods test it before
  // use.
  pKeyFrame = new (std::nothrow) cMomKeyFrame();
}

_velmUVSet::~_velmUVSet() { delete pKeyFrame; }

void _velmUVSet::_swapCallback(unsigned long) { iVostGlobalSpace::current().callbackMakeMomentum(_pTrunkStatus, this); }

void _velmUVSet::getUV(long i, StructUV& out) const {
  // Cleared first, so an index the list does not hold yields a default rectangle and not the
  // caller's old values.
  out = StructUV{};
  if (i < 0) return;
  const cVostBlock r = block().item(24, static_cast<uint32_t>(i), kRectBytes);
  if (!r) return;
  out.u = r.f32(0);
  out.v = r.f32(4);
  out.width = r.f32(8);
  out.height = r.f32(12);
  out.flipH = r.u32(16) != 0 ? 1 : 0;
  out.flipV = r.u32(20) != 0 ? 1 : 0;
}

long _velmUVSet::changeTextureNo(long n) {
  if (isInert() || _pLeafStatus == nullptr || n < 0 || static_cast<uint64_t>(n) >= vostLeafResourceCount(_pLeafStatus)) {
    return 0;
  }
  uint32_t type = 0;
  void* object = vostLeafResource(_pLeafStatus, static_cast<uint32_t>(n), &type);
  // Only a texture can be the leaf's texture object.
  if (object == nullptr || type != kVelkResourceTexture) return 0;
  _pLeafStatus->pTexture = static_cast<XolTexture*>(object);
  // Written back because ExecCalling1st picks its texture from this word and would otherwise
  // return to the earlier entry.
  block().setS32(0, static_cast<int32_t>(n));
  return 1;
}

void _velmUVSet::ExecCalling1st(QetMatrix*, float) {
  setStarted();
  if (isInert() || _pLeafStatus == nullptr || pKeyFrame == nullptr) return;
  const cVostBlock b = block();
  const int32_t entry = b.s32(0);
  if (entry >= 0 && static_cast<uint32_t>(entry) < vostLeafResourceCount(_pLeafStatus)) {
    uint32_t type = 0;
    void* object = vostLeafResource(_pLeafStatus, static_cast<uint32_t>(entry), &type);
    if (object != nullptr && type == kVelkResourceTexture) _pLeafStatus->pTexture = static_cast<XolTexture*>(object);
  }
  // Fetched only now, since the entry above may just have replaced the leaf's texture. The index
  // check and the size below depend on it.
  const XolTexture* texture = _pLeafStatus->GetTexturePtr();
  const _sSerial::_sSceneDatabase* db = texture != nullptr ? texture->_pDatabase : nullptr;
  if (db != nullptr) {
    const uint16_t number = static_cast<uint16_t>(b.u32(4));
    if (number < db->getTextureNumber()) _pLeafStatus->textureIndex = number;
  }
  // Without a texture the rectangles are taken as normalised already.
  fTextureWidth = 1.0f;
  fTextureHeight = 1.0f;
  if (const _sSerial::_sTexture* t = vostTextureOf(texture, _pLeafStatus->textureIndex)) {
    // A texture with a zero side keeps the divisors at 1, because ExecCallingNow divides by both
    // fields.
    if (t->width != 0 && t->height != 0) {
      fTextureWidth = static_cast<float>(t->width);
      fTextureHeight = static_cast<float>(t->height);
    }
  }
  pKeyFrame->ResetFrame(fTextureWidth, fTextureHeight);
  const uint32_t keys = b.list(28).count();
  for (uint32_t i = 0; i < keys; ++i) {
    const cVostBlock k = b.item(28, i, kKeyBytes);
    // A key the block cannot supply is skipped, so the key frame object may receive fewer frames
    // than the list counts.
    if (!k) continue;
    StructUVAnim frame;
    getUV(k.s32(0), frame.uv);
    frame.interpolation = k.s32(4);
    frame.duration = k.f32(8);
    frame.power = k.f32(12);
    frame.easeIn = k.s32(16);
    frame.advance = k.s32(20);
    pKeyFrame->addFrame(frame);
  }
}

void _velmUVSet::_writeExtents(float x0, float y0, float x1, float y1) const {
  if (_pLeafStatus == nullptr || !_pLeafStatus->pLeafControl) return;
  uint8_t* at = _pLeafStatus->pLeafControl.bytes() + kExtentsAt;
  const float values[4] = {x0, y0, x1, y1};
  for (int i = 0; i < 4; ++i) {
    uint32_t bits;
    // Copies the float's bit pattern unchanged into an integer. The four words fill bytes 112 to
    // 127 of the record.
    std::memcpy(&bits, &values[i], sizeof bits);
    QetStoreU32(at + 4 * i, bits);
  }
}

void _velmUVSet::ExecCallingNow(QetMatrix* m, float step) {
  if (isInert() || _pLeafStatus == nullptr || pKeyFrame == nullptr) return;
  const cVostBlock b = block();
  pKeyFrame->advanceClock(step);
  StructUV r;
  pKeyFrame->getInterpolate(b.u32(8) != 0, r);
  const uint32_t keys = b.list(28).count();
  // No key: nothing to show; the leaf keeps its rectangle.
  if (keys == 0) return;
  // A single key is read straight from the block each frame instead of interpolated, so a
  // rectangle rewritten there shows at once.
  if (keys == 1) getUV(b.item(28, 0, kKeyBytes).s32(0), r);
  fU0 = r.u;
  fU1 = r.u + r.width;
  fV0 = r.v;
  fV1 = r.v + r.height;
  const float su = b.f32(12);
  const float sv = b.f32(16);
  // Texel positions become texture fractions: u = 64 and width 32 on a texture 256 wide, with
  // factor 1, give 0.25 and 0.375.
  float left = fU0 * su / fTextureWidth;
  float right = fU1 * su / fTextureWidth;
  // Flipping swaps only the texture edges. fU0 and fU1 keep their order, so the extents computed
  // from them below are not mirrored as well.
  if (r.flipH != 0) std::swap(left, right);
  float top = fV0 * sv / fTextureHeight;
  float bottom = fV1 * sv / fTextureHeight;
  if (r.flipV != 0) std::swap(top, bottom);
  _pLeafStatus->uvLeft = left;
  _pLeafStatus->uvRight = right;
  _pLeafStatus->uvTop = top;
  _pLeafStatus->uvBottom = bottom;

  // The extents use the rectangle's own size, without the UV factors, and cancel the matrix's
  // scale: width 32 under a row scale of 2 becomes 16.
  const float du = (fU1 - fU0) * rowScale(m, 0);
  const float dv = (fV1 - fV0) * rowScale(m, 1);
  const int32_t anchor = b.s32(20);
  // An unknown anchor collapses the extents to nothing, although the UV edges have already been
  // written.
  if (anchor < 0 || anchor > 8) {
    _writeExtents(0.0f, 0.0f, 0.0f, 0.0f);
    return;
  }
  float x0 = 0.0f;
  float x1 = du;
  // The quotient by 3 picks the horizontal placement and the remainder the vertical one. Anchor 5
  // gives 1 and 2, so a 40 by 20 rectangle spans x from -20 to 20 and y from 0 to 20.
  if (anchor / 3 == 1) {
    x0 = -du / 2.0f;
    x1 = du / 2.0f;
  } else if (anchor / 3 == 2) {
    x0 = -du;
    x1 = 0.0f;
  }
  float y0 = -dv;
  float y1 = 0.0f;
  if (anchor % 3 == 1) {
    y0 = -dv / 2.0f;
    y1 = dv / 2.0f;
  } else if (anchor % 3 == 2) {
    y0 = 0.0f;
    y1 = dv;
  }
  _writeExtents(x0, y0, x1, y1);
}
