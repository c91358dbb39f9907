// The leaf's draw: its own draw attribute and matrix on the environment's stacks, the draw side
// of its modules, then its resource: a 3D object, or a quad entry the branch batches.
#include "engine/font/zirn_font_manager.h"
#include "kit2d/render/xol_env.h"
#include "kit2d/render/xol_object3d.h"
#include "kit2d/render/xol_prim_low.h"
#include "kit2d/velk_branch.h"
#include "kit2d/velk_leaf.h"
#include "kit2d/velk_leaf_local.h"
#include "kit2d/velk_mom_base.h"
#include "kit2d/velk_std_def.h"
#include "kit2d/velk_trunk.h"

namespace {

// Limits v to 0..1: 1.3 gives 1, -0.2 gives 0 and 0.4 stays. The draw applies it to a copy, so
// status.color keeps what the modules wrote.
float clip01(float v) {
  if (v > 1.0f) return 1.0f;
  if (v < 0.0f) return 0.0f;
  return v;
}

}  // namespace

void _velkLeaf::ServerDraw() {
  if ((_flags & (kVelkFlagEnded | kVelkFlagError)) != 0 || !status.pLeafControl) return;
  const _velqLeafControl& r = status.pLeafControl;
  const uint32_t recordFlags = r.leafFlags();
  // An attached object is drawn as part of its attach parent's object.
  if ((recordFlags & kVelkLeafRecordAttach) != 0) return;
  // The clip bits come from the exec step, and each one counts only when the record asks for that
  // test. Record flags 0x8 with clipFlags 0x1 stop here; record flags 0x20 with clipFlags 0x1 go
  // on. Nothing is pushed yet, so a plain return is enough.
  if (((recordFlags & kVelkLeafRecordXYSkipDraw) != 0 && (status.clipFlags & kVelkLeafClipXY) != 0) ||
      ((recordFlags & kVelkLeafRecordZSkipDraw) != 0 && (status.clipFlags & kVelkLeafClipZ) != 0)) {
    return;
  }
  XolEnv* env = g_pEnv;
  if (env == nullptr) return;
  const uint32_t type = r.resourceType();

  // Only what was pushed is popped again, so a full stack is left as it was found.
  const int attributePushed = env->PushAttribute();
  // Set ahead of the module walk, so draw hooks run with this sort group too, not just the sprite.
  if (type == kVelkLeafSprite && env->_pFontManager != nullptr) env->_pFontManager->usSortGroup = env->_sortGroup;
  const int matrixPushed = XolEnv::PushMatrix();
  // Either the leaf's matrix is composed with the one on the stack, or it replaces that one for
  // this level.
  if (status.pTrunkStatus != nullptr && status.pTrunkStatus->bParentMatrix != 0) {
    QetMatrix product;
    QetMatrixMul(&product, XolEnv::GetCurrentMatrix(), &matrix);
    XolEnv::SetCurrentMatrix(&product);
  } else {
    XolEnv::SetCurrentMatrix(&matrix);
  }

  bool visible = true;
  // Taken once for the whole walk: a draw hook that changes the leaf's time rate does not alter
  // the step of the modules after it.
  const float leafStep = _leafStep();
  for (_velkMomBase* m = status.pMomentum; m != nullptr; m = m->_pNext) {
    _selectMom(m);
    if ((m->_callState & kVelkMomDraws) != 0) {
      m->_serverDraw(XolEnv::GetCurrentMatrix(), _moduleStep(m->_pMomRecord, leafStep));
    }
    // Asked even of a module without the draw bit. The first invisible one ends the walk and hides
    // the resource; the break, unlike a return, still reaches the pops below.
    if (!m->_visible()) {
      visible = false;
      break;
    }
  }

  // The no-draw bit holds back the resource only; the modules' draw hooks have already run.
  if (visible && (recordFlags & kVelkLeafRecordNoDraw) == 0 && env->_pAttribute != nullptr) {
    XolAttribute& attribute = *env->_pAttribute;
    uint32_t c = 0;
    const bool colour = (status.pTrunkStatus != nullptr && status.pTrunkStatus->bSpriteColor != 0) ||
                        (status.flags & kVelkLeafColorSet) != 0;
    if (colour) {
      const XolColorReal clipped = {clip01(status.color.r), clip01(status.color.g), clip01(status.color.b),
                                    clip01(status.color.a)};
      env->_stackAttribute();
      attribute.color = clipped;
      // The clamped alpha decides: 1.2 becomes 1 and takes the plain filter flag, 0.9 takes the
      // alpha one.
      c = clipped.a < 1.0f ? kXolAttributeLeafFilterAlpha : kXolAttributeLeafFilter;
    }
    c |= r.attributeFlags();
    // Of the flags in force only the branch bits are carried over, so nothing else set by an
    // earlier draw reaches this leaf.
    c |= attribute.flags & kXolAttributeBranch;
    if ((status.flags & kVelkLeafExtraDraw) != 0) c |= kXolAttributeLeafNotice;
    if ((recordFlags & kVelkLeafRecordBlend) != 0 && type != kVelkLeafSprite) {
      c |= kXolAttributeForcedBlend;
      // Mode 0 still forces blending but leaves the current blendCode in place.
      if (r.blendMode() != 0) {
        env->_stackAttribute();
        attribute.blendCode = static_cast<uint8_t>(r.blendMode());
      }
    }
    if (c != attribute.flags) {
      env->_stackAttribute();
      attribute.flags = c;
    }
    switch (type) {
      case kVelkLeafQuad: {
        // Reads bit 27 of the flags just stored, so it has to follow that store: a set bit passes
        // 0, a clear one 1.
        XolPrimitiveSetType(kXolPrimitiveStrip3D, 1u - ((attribute.flags >> 27) & 1u));
        // The quad entry holds just a pointer to this leaf, and the stack is popped before this
        // method returns, so the final matrix is kept in the leaf. The next exec rebuilds it.
        QetMatrixCopy(&matrix, XolEnv::GetCurrentMatrix());
        _velkBranchStatus* branch = status.pBranchStatus;
        // Without a list, or with a full one, the quad is dropped and no write passes
        // quadCapacity.
        if (branch != nullptr && branch->quadList != nullptr && branch->quadCount < branch->quadCapacity) {
          KfVector eye = {0.0f, 0.0f, 0.0f, 0.0f};
          VelkCurrentCameraView(nullptr, &eye);
          const float dx = eye.x - matrix.m[3];
          const float dy = eye.y - matrix.m[7];
          const float dz = eye.z - matrix.m[11];
          // The key is the squared distance to the eye, which orders like the distance without a
          // square root. An eye at (0, 0, 10) and a quad at (3, 4, 10) give 25.
          branch->quadList[branch->quadCount++] = _velkPrimitiveControl{this, dx * dx + dy * dy + dz * dz};
        }
        break;
      }
      case kVelkLeafObject:
        _serverObjectiveDraw();
        break;
      case kVelkLeafSprite:
        _serverSpriteDraw();
        break;
      default:
        break;
    }
  }

  if (matrixPushed != 0) XolEnv::PopMatrix();
  if (attributePushed != 0) env->PopAttribute();
}

void _velkLeaf::_serverObjectiveDraw() {
  if (status.pObject == nullptr || !status.pLeafControl) return;
  switch (status.pLeafControl.drawKind()) {
    case 0:
      status.pObject->Draw();
      break;
    case 1:
      status.pObject->DrawVolume();
      break;
    case 2:
      status.pObject->DrawVolumeEffector();
      break;
    default:
      break;
  }
}

void _velkLeaf::_serverSpriteDraw() {
  if (status.pSprite == nullptr) return;
  // The same choice as for the attribute colour, but the sprite gets the unclamped values.
  if ((status.pTrunkStatus != nullptr && status.pTrunkStatus->bSpriteColor != 0) ||
      (status.flags & kVelkLeafColorSet) != 0) {
    status.pSprite->SetColor(&status.color);
  }
  status.pSprite->Draw();
}
