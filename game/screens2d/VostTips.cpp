#include "game/screens2d/VostTips.h"

#include "engine/math/zirn_random_core.h"
#include "game/app/GameSession.h"
#include "game/screens2d/VostEffect.h"
#include "game/screens2d/VostPath.h"

namespace {

constexpr const char* kPanel[2] = {"G_005_tips_msg_m_R8", "RAC_K_005_tips_msg_m_R8"};
constexpr int32_t kTimeAttackMode = 2;

}  // namespace

cVostTips::~cVostTips() {
  if (pEffect == nullptr) return;
  pEffect->destroy();
  delete pEffect;
  pEffect = nullptr;
}

void cVostTips::initialize(TipsMode mode) {
  slMode = mode;
  if (mode == 0 || mode == 1) {
    if (pEffect == nullptr) pEffect = new cVostEffect(VOST_GAMEPATH(kPanel[mode]));
    pEffect->initialize(0L);
  }
  setRandomMessage();
}

void cVostTips::setRandomMessage() {
  if (slMode != 0 && slMode != 1) return;
  const uint32_t r = _sRandom::getRandMT_U32();
  const sMsgOne* pair = nullptr;
  if (slMode == 0) {
    slTip = static_cast<int32_t>(r & 7u);
    pLabel = g_tips_cardUTF8[slTip].label;
    pair = &g_tips_cardUTF8[slTip].pair;
  } else {
    const cGameSession* session = cGameSession::getInstance();
    const uint32_t n = session != nullptr && session->getSessionMode() == kTimeAttackMode
                           ? static_cast<uint32_t>(kLoadTipsTimeAttack)
                           : static_cast<uint32_t>(kLoadTips);
    slTip = static_cast<int32_t>(r % n);
    pLabel = g_tips_load_j[slTip].label;
    pJapanese = g_tips_load_j[slTip].japaneseSJIS;
    pair = &g_tips_loadUTF8[slTip].pair;
  }
  if (pEffect != nullptr) pEffect->setFitTextArray2Bilingual(kTextKey, 0, *pair, true);
}

void cVostTips::stop() {
  if (pEffect == nullptr) return;
  pEffect->bVisible = false;
  pEffect->bUpdating = false;
}

void cVostTips::restart() {
  if (pEffect == nullptr) return;
  pEffect->bVisible = true;
  pEffect->bUpdating = true;
}
