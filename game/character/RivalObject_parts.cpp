// The character's switchable parts: eye sets, hand shapes, tails and the misted glasses.
#include "game/character/RivalObject.h"
#include "game/character/RivalObject_local.h"
#include "engine/database/zirn_state.h"

// A number without models falls back to eye 0; without an eye 0 the call changes nothing. The
// fallback comes before the comparison with the current eye, so an unknown number also returns
// early while eye 0 is showing.
void cRivalObject::setEye(uint32_t eye) {
  if (mEyeModels.count(eye) == 0) {
    if (mEyeModels.count(0) == 0) return;
    eye = 0;
  }
  if (eye == ulCurrentEye) return;
  ulCurrentEye = eye;
  for (auto& [number, models] : mEyeModels) {
    for (_sModel* model : models) model->enableHide(number != eye);
  }
  refreshVisibleModelArray();
}

bool cRivalObject::isAvailableHand(HAND_SIDE_ID side, HAND_SHAPE_ID shape) const {
  return side < HAND_SIDE_MAX && shape < HAND_SHAPE_MAX && aHands[side][shape].entity != nullptr;
}

// An unavailable shape keeps the hand as it is. Otherwise every shape of that side is hidden
// first, body and shadow-map model alike, and then the chosen one is shown, so two shapes never
// show together.
void cRivalObject::setHand(HAND_SIDE_ID side, HAND_SHAPE_ID shape) {
  if (!isAvailableHand(side, shape)) return;
  for (sHand& hand : aHands[side]) {
    if (hand.entity != nullptr) hand.entity->enableHide(true);
    if (hand.shadowMap != nullptr) hand.shadowMap->enableHide(true);
  }
  aHands[side][shape].entity->enableHide(false);
  if (aHands[side][shape].shadowMap != nullptr) aHands[side][shape].shadowMap->enableHide(false);
  refreshVisibleModelArray();
}

// The shape is read back from the hide flags, not from a stored value. HAND_SHAPE_0 is also the
// answer for a bad side or when no shape is showing.
cRivalObject::HAND_SHAPE_ID cRivalObject::getHand(HAND_SIDE_ID side) const {
  if (side >= HAND_SIDE_MAX) return HAND_SHAPE_0;
  for (uint32_t shape = 0; shape < HAND_SHAPE_MAX; ++shape) {
    const _sModel* entity = aHands[side][shape].entity;
    if (entity != nullptr && !rival_object::isHidden(entity)) return static_cast<HAND_SHAPE_ID>(shape);
  }
  return HAND_SHAPE_0;
}

// An unknown number leaves the hide flags alone, but the visible list is still refreshed.
void cRivalObject::setTail(uint32_t tail) {
  if (mTailModels.count(tail) != 0) {
    for (auto& [number, model] : mTailModels) model->enableHide(number != tail);
  }
  refreshVisibleModelArray();
}

uint32_t cRivalObject::getTail() const {
  for (const auto& [number, model] : mTailModels) {
    if (!rival_object::isHidden(model)) return number;
  }
  return kNoTail;
}

void cRivalObject::setEnableMistLens(bool on) {
  setLensOpacity(on ? s_ucLensOpacityMisted : s_ucLensOpacityCleared);
  bMistLens = on;
}

// Called directly, this changes the opacity but leaves bMistLens as it was.
void cRivalObject::setLensOpacity(unsigned char opacity) {
  for (_sSerial::_sState* state : apLensStates) state->opacity = opacity;
  ucLensOpacity = opacity;
}
