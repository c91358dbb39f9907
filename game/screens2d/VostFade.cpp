/*
 * Plays a screen fade by writing one mode word into the keyed modules each tick and then running
 * the trunk, so the modules already hold this frame's mode when they execute. A fade in that has
 * used up its time drops to mode none, hides the effect and raises the remake mark.
 */
#include "game/screens2d/VostFade.h"

#include "game/screens2d/VostData.h"
#include "game/screens2d/VostPath.h"
#include "game/vostmodules/VostBlock.h"
#include "game/vostmodules/velm_primitive_draw_mask.h"
#include "kit2d/velk_trunk.h"

cVostFade::cVostFade() : cVostEffect(VOST_PATH("INI", "Common_global_fade_m")) {}

cVostFade::~cVostFade() = default;

void cVostFade::initialize() {
  cVostEffect::initialize(0L);
  slMode = kMODE_INITIAL;
  fTimeLeft = 0.0f;
  slLastMode = kMODE_INITIAL;
  bRemake = false;
  records.clear();
  cVostUtility::enumVelqMom(pData != nullptr ? pData->getDataInst() : nullptr, kFadeKey, records);
}

void cVostFade::destroy() {
  records.clear();
  if (bInitialized) cVostEffect::destroy();
}

void cVostFade::tick(float step) {
  fTimeLeft -= step;
  if (fTimeLeft <= 0.0f && slMode == kMODE_FADE_IN) slMode = kMODE_NONE;
  bVisible = true;
  for (const _velqMom& record : records) {
    // The word goes through the block reader: a record without a block takes nothing.
    const cVostBlock block(record.param());
    switch (slMode) {
      case kMODE_FADE_IN:
        block.setS32(0, 1);
        break;
      case kMODE_FADE_OUT:
        block.setS32(0, 0);
        break;
      case kMODE_BLACK:
        block.setS32(0, 1);
        break;
      default:
        break;
    }
  }
  // Rewound every tick, because the trunk still runs after this and would move the frame on.
  if (slMode == kMODE_BLACK) setFrame(0.0f);
  if (slMode == kMODE_NONE) bVisible = false;
  // Only the tick that enters mode none raises the mark, as slLastMode is updated after this test.
  if (slMode == kMODE_NONE && slLastMode != kMODE_NONE) bRemake = true;
  slLastMode = slMode;
}

void cVostFade::onUpdate(float step) {
  if (!bStarted || !bUpdating) return;
  tick(step);
  _velmPrimitiveDrawMask::_sMaskInfo.bEnable = false;
  if (pTrunk != nullptr) pTrunk->ServerExec(step * fSpeed);
  countLife(step);
}
