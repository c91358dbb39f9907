/*
 * Plays one of four effects made up front. A change goes through runOnly, which ends the other
 * effects before it initializes the wanted one. slType and slColor record the last request and
 * outlive end(), so the setters also test bInitialized before they skip the work.
 */
#include "game/screens2d/VostBackAnim.h"

#include "game/screens2d/VostEffect.h"
#include "game/screens2d/VostPath.h"

cVostBackAnim::cVostBackAnim() {
  for (int32_t i = kRED; i <= kGREEN; ++i) apEffect[i] = new cVostEffect(VOST_GAMEPATH("Common_BG_anime_m_R8"));
  apEffect[kREWARD] = new cVostEffect(VOST_GAMEPATH("Common_BG_anime_reward_in_R8"));
}

cVostBackAnim::~cVostBackAnim() {
  for (cVostEffect*& e : apEffect) {
    e->destroy();
    delete e;
    e = nullptr;
  }
}

cVostEffect* cVostBackAnim::running() const {
  for (cVostEffect* e : apEffect) {
    if (e->bInitialized) return e;
  }
  return nullptr;
}

void cVostBackAnim::runOnly(int32_t index) {
  for (int32_t i = 0; i < kEFFECTS; ++i) {
    if (i != index) apEffect[i]->destroy();
  }
  // For the normal colours the index doubles as the trunk number; the reward effect has its own
  // resource and uses trunk 0.
  if (!apEffect[index]->bInitialized) apEffect[index]->initialize(index == kREWARD ? 0L : static_cast<long>(index));
}

void cVostBackAnim::setColor(int32_t colour) {
  if (slType == kTYPE_NORMAL && slColor == colour && apEffect[colour]->bInitialized) return;
  runOnly(colour);
  slColor = colour;
  slType = kTYPE_NORMAL;
}

void cVostBackAnim::setTypeReward() {
  if (slType == kTYPE_REWARD && apEffect[kREWARD]->bInitialized) return;
  runOnly(kREWARD);
  slType = kTYPE_REWARD;
}

void cVostBackAnim::setTypeNormal() {
  if (slType == kTYPE_NORMAL) {
    for (int32_t i = kRED; i <= kGREEN; ++i) {
      if (apEffect[i]->bInitialized) return;
    }
  }
  slType = kTYPE_NORMAL;
  // Before a first setColor the colour is -1, so red runs, while slColor itself stays -1.
  runOnly(slColor < 0 ? kRED : slColor);
}

void cVostBackAnim::start() {
  if (slType == kTYPE_REWARD) return;
  setTypeNormal();
}

void cVostBackAnim::end() {
  for (cVostEffect* e : apEffect) e->destroy();
}
