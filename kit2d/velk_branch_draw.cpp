// The branch's draw: the draw attribute's flag 0x40 and the sort group around its leaves'
// draws, then its kind-8 leaves' quads as one primitive run in the order they drew.
#include <cmath>
#include <new>

#include "engine/math/zirn_color.h"
#include "kit2d/render/xol_env.h"
#include "kit2d/render/xol_prim_low.h"
#include "kit2d/velk_branch.h"
#include "kit2d/velk_data_instance.h"
#include "kit2d/velk_leaf.h"

namespace {

// The quad list's capacity is a multiple of this, so small changes in the quad count from frame to
// frame do not reallocate it.
constexpr uint32_t kQuadStep = 32;

// v x 255 rounded to the nearest integer, into 0 to 255 (not a number gives 0).
uint32_t channel(float v) {
  // For example 0.5 gives 127.5 + 0.5 = 128. The range tests come before the cast because
  // converting an out-of-range float to an integer is undefined.
  const float scaled = std::floor(v * 255.0f + 0.5f);
  // Written as a negated comparison so that a NaN, which fails every comparison, also ends up
  // here.
  if (!(scaled > 0.0f)) return 0;
  return scaled >= 255.0f ? 255u : static_cast<uint32_t>(scaled);
}

}  // namespace

void _velkBranch::ServerDraw() {
  if ((_flags & (kVelkFlagEnded | kVelkFlagError | kVelkFlagSleeping)) != 0 || (_flags & kVelkFlagStarted) == 0 ||
      status.ppLeafList == nullptr) {
    return;
  }
  XolEnv* env = g_pEnv;
  if (env == nullptr || env->_pAttribute == nullptr) return;
  const _velqBranchControl& r = status.pBranchControl;
  // Read before the attribute is touched, since the end of the draw puts this bit back from the
  // copy.
  const uint32_t remembered = env->_pAttribute->flags & kXolAttributeBranch;
  if (status.keepAttribute == 0) {
    env->_stackAttribute();
    env->_pAttribute->flags =
        (env->_pAttribute->flags & ~kXolAttributeBranch) | (status.attributeFlag40 != 0 ? kXolAttributeBranch : 0u);
  }
  // A negative group falls back to 0; the cast alone would turn it into a huge unsigned value.
  const int32_t group = r.sortGroup();
  env->SetSortGroup(group < 0 ? 0u : static_cast<unsigned long>(group));

  const uint32_t flags = r.branchFlags();
  // Each skip bit counts only with its own clip state: a branch out by distance that carries just
  // the XY skip bit still draws. A hidden branch skips its leaves but still reaches the restoring
  // steps below.
  const bool hidden = ((flags & kVelkBranchXYSkipDraw) != 0 && (status.state & kVelkBranchStateXYOut) != 0) ||
                      ((flags & kVelkBranchZSkipDraw) != 0 && (status.state & kVelkBranchStateZOut) != 0);
  if (!hidden) {
    if (status.quadCount > 0) {
      // Rounds up to whole steps: 33 quads need 64 entries, 32 need 32.
      const uint32_t need = (status.quadCount + kQuadStep - 1) / kQuadStep * kQuadStep;
      if (status.quadCapacity < need) {
        // The old entries need no copying, because the count restarts at 0 before the leaves draw.
        delete[] status.quadList;
        status.quadList = new (std::nothrow) _velkPrimitiveControl[need];
        // After a failed allocation the capacity of 0 matches the null list: this frame draws no
        // batch and a later draw with quads to place tries again.
        status.quadCapacity = status.quadList != nullptr ? need : 0;
      }
      status.quadCount = 0;
    }
    for (uint32_t i = 0; i < status.leafControlNum; ++i) _execLeafServerDraw(i);
    if (status.quadList != nullptr && status.quadCount > 0) _drawQuads();
  }

  env = g_pEnv;
  env->SetSortGroup(0);
  if (env->_pAttribute != nullptr) {
    env->_stackAttribute();
    env->_pAttribute->flags = (env->_pAttribute->flags & ~kXolAttributeBranch) | remembered;
  }
}

void _velkBranch::_drawQuads() {
  static XolTextureVertex pvtx[4];
  const int pushed = XolEnv::PushMatrix();
  QetMatrix identity;
  QetMatrixInit(&identity);
  // Identity, because each quad is handed over with its own leaf's matrix.
  XolEnv::SetCurrentMatrix(&identity);
  XolPrimitiveBegin();
  XolPrimitiveSetBlendMode(kXolBlendAlpha);
  // Before the first entry the batch stands at no texture, index 0: a first entry without
  // texture is drawn untextured, as one that follows its like.
  XolTexture* previous = nullptr;
  int32_t previousIndex = 0;
  for (uint32_t k = 0; k < status.quadCount; ++k) {
    _velkLeaf* leaf = status.quadList[k].pLeaf;
    if (leaf == nullptr || !leaf->status.pLeafControl) continue;
    _velkLeafStatus& s = leaf->status;
    XolTexture* texture = s.followSlotTexture();
    const int32_t index = s.textureIndex;
    const bool changed = texture != previous || index != previousIndex;
    previous = texture;
    previousIndex = index;
    if (changed) {
      if (texture == nullptr) continue;
      XolPrimitiveSetTexture(texture, index);
    } else if (texture != nullptr) {
      XolPrimitiveSetTexture(texture, index);
    }
    const _velqLeafControl& r = s.pLeafControl;
    // Chosen anew for each quad, so a record without the blend bit gets alpha and not the mode of
    // the quad before it.
    const uint32_t mode = (r.leafFlags() & kVelkLeafRecordBlend) != 0 ? r.blendMode() : kXolBlendAlpha;
    XolPrimitiveSetBlendMode(static_cast<XolBlendMode>(mode));
    const _sSerial::_sColor8 colour = _sSerial::_sColor8::fromARGB(
        static_cast<uint8_t>(channel(s.color.a)), static_cast<uint8_t>(channel(s.color.r)),
        static_cast<uint8_t>(channel(s.color.g)), static_cast<uint8_t>(channel(s.color.b)));
    const float left = r.quadLeft();
    const float right = r.quadRight();
    const float top = r.quadTop();
    const float bottom = r.quadBottom();
    // Corners go left top, left bottom, right top, right bottom, flat at z = 0 in the leaf's
    // space; the texture coordinates follow the same order.
    pvtx[0] = XolTextureVertex{left, top, 0.0f, s.uvLeft, s.uvTop, colour};
    pvtx[1] = XolTextureVertex{left, bottom, 0.0f, s.uvLeft, s.uvBottom, colour};
    pvtx[2] = XolTextureVertex{right, top, 0.0f, s.uvRight, s.uvTop, colour};
    pvtx[3] = XolTextureVertex{right, bottom, 0.0f, s.uvRight, s.uvBottom, colour};
    XolPrimitiveSetTextureVertex(pvtx, 4, 4, &leaf->matrix);
  }
  XolPrimitiveEnd();
  if (pushed != 0) XolEnv::PopMatrix();
}
