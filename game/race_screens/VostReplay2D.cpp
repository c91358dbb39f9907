#include "game/race_screens/VostReplay2D.h"

#include <cstdio>

#include "game/app/Actor.h"
#include "game/app/EventInfo.h"
#include "game/app/EventManager.h"
#include "game/network/OstravWrapper.h"
#include "game/playerdata/Characters.h"
#include "game/race_screens/RaceScreensUtil.h"
#include "game/screens2d/VostPath.h"
#include "game/util/Utility.h"

using racescreens::endEffect;
using racescreens::hide;
using racescreens::show;

namespace rscMessagesUTF8::nscVostReplay2D {
const sMsgOne modeVODI = {"ストーリー ", "故事模式 "};
const sMsgOne modeTA = {"タイムアタック ", "计时赛 "};
const sMsgOne modeVS = {"店内対戦 ", "店内对战 "};
const sMsgOne modeNET = {"全国対戦 ", "未定義 "};
const sMsgOne modeEVENT = {"走り屋イベント ", "车手活动 "};
const sMsgOne scaleAllJapan = {"全国大会 ", "全国大赛 "};
const sMsgOne scaleRegion = {"地方大会 ", "地区大赛 "};
const sMsgOne scalePref = {"県別大会 ", "未定義 "};
const sMsgOne ruleTA = {"【タイムアタック】 ", "【计时赛】 "};
const sMsgOne ruleVS = {"【対戦】 ", "【对战】 "};
const sMsgOne ruleONE = {"【ワンチャンス・タイムアタック】 ", "【一局决胜$u[00B7]计时赛】 "};
}  // namespace rscMessagesUTF8::nscVostReplay2D
namespace rscMessagesUTF8::nscVostReplayStatus {
const sMsgOne winCount = {"現在%2ld連勝中 ", "现在$f[0]%2ld$f连胜中 "};
}

namespace {

namespace msg = rscMessagesUTF8::nscVostReplay2D;

template <class T>
void endOwned(T*& e) {
  if (e == nullptr) return;
  e->destroy();
  delete e;
  e = nullptr;
}

cVostEffect* started(const char* name) {
  auto* e = new cVostEffect(VOST_GAMEPATH(name));
  e->initialize(0L);
  return e;
}

int32_t capStreak(int32_t n) { return n > cVostReplayStatus::kStreakMax ? cVostReplayStatus::kStreakMax : n; }

}  // namespace

// ---- The overlay ----

void cVostReplay2D::initialize(cActor* actor1, cActor* actor2, unsigned long raceType, DISPTYPE type) {
  const char* name =
      actor1 != nullptr && actor1->pCharacter != nullptr ? actor1->pCharacter->getName() : nullptr;
  if (name == nullptr || name[0] == '\0') {
    pLogo = started("A210_replay_logo_m_R8");
  } else {
    pTitle = started("A210_replay_title_n_R8");
    pTitle->swapMomlist(0UL, 0UL, type == kDISPTYPE_LIVE ? 1UL : 0UL, 1L);
    pLogo = started(isLanguageEnglish() ? "A030_replay_A050_live_l" : "A210_replay_logo_m_R8");

    pStatus = new cVostReplayStatus(VOST_GAMEPATH("A210_replay_status_n_R8A"));
    pStatus->pActor1 = actor1;
    pStatus->pActor2 = actor2;
    pStatus->slDriverCount = actor2 != nullptr ? 2 : 1;
    pStatus->pChara1 = cVostReplayStatus::extractGhostCharacter(actor1);
    pStatus->pChara2 = cVostReplayStatus::extractGhostCharacter(actor2);
    pStatus->slStage = 0;
    pStatus->ulRaceType = static_cast<uint32_t>(raceType);
    pStatus->slWins1 = pStatus->slWins2 = -1;
    pStatus->bShowWins = type == kDISPTYPE_LIVE;
    pStatus->bStarted = false;
    pStatus->bWinsAsCounter = false;
    pStatus->initialize(0L);
    const uint32_t mode = static_cast<uint32_t>(raceType) & 0xFFu;
    if (type == kDISPTYPE_LIVE && (mode == 2 || mode == 3) && (raceType & 0x100u) != 0) pStatus->bWinsAsCounter = true;

    switch (mode) {
      case 2:
        pTitle->swapMomlist(0UL, 1UL, 1UL, 1L);
        racetext::setFitText2Bilingual(pTitle, 0, msg::modeTA, true);
        break;
      case 3:
        pTitle->swapMomlist(0UL, 1UL, 0UL, 1L);
        racetext::setFitText2Bilingual(pTitle, 0, msg::modeVODI, true);
        break;
      case 4:
        pTitle->swapMomlist(0UL, 1UL, 2UL, 1L);
        racetext::setFitText2Bilingual(pTitle, 0, msg::modeVS, true);
        break;
      case 5:
        pTitle->swapMomlist(0UL, 1UL, 2UL, 1L);
        racetext::setFitText2Bilingual(pTitle, 0, msg::modeNET, true);
        break;
      default: break;
    }

    if (((raceType >> 10) & 3u) == 2u) {
      racetext::setFitText2Bilingual(pTitle, 0, msg::modeEVENT, true);
      cEventManager* events = cEventManager::getInstance();
      const cEventInfo* info = events != nullptr ? events->getCurrentEventInfo() : nullptr;
      if (info != nullptr && info->ulEventID != 0xFFFFu && info->hasEvent()) {
        pEventPanel = started("A210_replay_event_n_R8");
        const bool closed = events->checkEventEntriable() != cEventManager::kENTRY_OPEN;
        pEventPanel->swapMomlist(0UL, 0UL, closed ? 1UL : 0UL, 1L);
        if (vostIsChinese()) {
          racetext::setFitText2(pEventPanel, 0, info->strTitleUTF8, true);
        } else {
          racetext::setFitText2SJIS(pEventPanel, 0, info->strTitle);
        }
        const uint16_t f = info->usFlags;
        const sMsgOne* scale = &msg::scalePref;
        if ((f & 0x30u) == 0x10u) scale = &msg::scaleAllJapan;
        if ((f & 0x30u) == 0x20u) scale = (f & 0x5u) == 0x5u ? &msg::scaleAllJapan : &msg::scaleRegion;
        racetext::setFitText2Bilingual(pEventPanel, 1, *scale, true);
        const sMsgOne* rule;
        if ((f & 0x4u) != 0) {
          rule = (f & 0x5u) == 0x5u ? &msg::ruleTA : &msg::ruleVS;
        } else {
          rule = (f & 0x9u) == 0x9u ? &msg::ruleONE : ((f & 0x1u) != 0 ? &msg::ruleTA : &msg::ruleVS);
        }
        racetext::setFitText2Bilingual(pEventPanel, 2, *rule, true);
      }
    }
  }
  stopDisp();
}

void cVostReplay2D::startDisp() {
  show(pTitle);
  show(pLogo);
  show(pChallenger);
  show(pEventPanel);
  if (pStatus != nullptr) pStatus->start();
}

void cVostReplay2D::stopDisp() {
  hide(pTitle);
  hide(pLogo);
  hide(pStatus);
  hide(pChallenger);
  hide(pEventPanel);
}

void cVostReplay2D::terminate() {
  endEffect(pTitle);
  endEffect(pLogo);
  endOwned(pStatus);
  endOwned(pChallenger);
  endEffect(pEventPanel);
}

// ---- The status panel ----

cReplayCharacterBase* cVostReplayStatus::extractGhostCharacter(cActor* actor) {
  if (actor == nullptr || actor->pCharacter == nullptr) return nullptr;
  const int32_t kind = actor->pCharacter->slKind;
  return kind == 4 || kind == 5 ? static_cast<cReplayCharacterBase*>(actor->pCharacter) : nullptr;
}

void cVostReplayStatus::start() {
  show(this);
  bStarted = true;
  for (int32_t i = 0; i < 20; ++i) onUpdate(1.0f);
}

void cVostReplayStatus::tick(float step) {
  (void)step;
  if (!bStarted) return;
  if (slStage == 0) {
    slStage = 1;
    return;
  }
  if (slStage == 1) {
    updateContents();
    slStage = 2;
    return;
  }
  char text[128];
  const char* format = racetext::pick(rscMessagesUTF8::nscVostReplayStatus::winCount);
  if (slWins1 >= 1) {
    if (bWinsAsCounter) {
      setCounterDraw2(5, slWins1);
    } else {
      std::snprintf(text, sizeof text, format, static_cast<long>(slWins1));
      racetext::setFitText2(this, 4, text, true);
    }
  }
  if (slWins2 >= 1) {
    std::snprintf(text, sizeof text, format, static_cast<long>(slWins2));
    racetext::setFitText2(this, 10, text, true);
  }
}

void cVostReplayStatus::updateContents() {
  if (pChara1 != nullptr) {
    swapMomlist(1UL, 0UL, bWinsAsCounter ? 2UL : 1UL, 1L);
    updateContentsCore(pChara1, 0);
    if (_sSerial::_sTexture* avatar = pChara1->getAvatarTexture()) setPrimitiveDraw2_Texture(1, avatar, true);
  }
  if (pChara2 != nullptr && !pChara2->isVantorCharacter()) {
    swapMomlist(2UL, 0UL, 1UL, 1L);
    updateContentsCore(pChara2, 6);
    if (_sSerial::_sTexture* avatar = pChara2->getAvatarTexture()) setPrimitiveDraw2_Texture(7, avatar, true);
  }
  swapMomlist(1UL, 3UL, 0UL, 1L);
  swapMomlist(2UL, 3UL, 0UL, 1L);
  if (!bShowWins) return;
  slWins1 = slWins2 = -1;
  const uint32_t mode = ulRaceType & 0xFFu;
  const bool storeStreak = (ulRaceType & 0x100u) != 0;
  if (!((mode & 0x5u) == 0x5u || storeStreak)) return;
  auto streak = [&](cReplayCharacterBase* c) {
    if (c == nullptr) return -1;
    return capStreak(storeStreak ? c->getVSContinuousWinningCount() : c->getNetContinuousWinningCount());
  };
  slWins1 = streak(pChara1);
  slWins2 = streak(pChara2);
  if (slWins1 > 0) swapMomlist(1UL, 3UL, bWinsAsCounter ? 2UL : 1UL, 1L);
  if (slWins2 > 0) swapMomlist(2UL, 3UL, 1UL, 1L);
}

void cVostReplayStatus::updateContentsCore(cReplayCharacterBase* chara, long key) {
  const int32_t k = static_cast<int32_t>(key);
  auto orBlank = [](const char* t) { return t != nullptr && t[0] != '\0' ? t : " "; };
  const cOstravWrapper* wrapper = cOstravWrapper::getInstance();
  const bool noPlace = wrapper != nullptr && wrapper->_nPlaceId == cOstravWrapper::kNoPlace;
  racetext::setFitTextArray2SJIS(this, k, 0, noPlace ? " " : orBlank(chara->getPrefName()));
  racetext::setFitTextArray2SJIS(this, k, 1, " ");
  racetext::setFitTextArray2SJIS(this, k, 2, orBlank(chara->getDriverClassName()));
  racetext::setFitTextArray2SJIS(this, k, 3, orBlank(chara->getName()));
  racetext::setFitTextArray2SJIS(this, k, 4, " ");
}

// ---- The challenger notice ----

void cVostReplayChallenger::createMessage(cActor* actor) {
  strMessage[0] = '\0';
  cReplayCharacterBase* c = cVostReplayStatus::extractGhostCharacter(actor);
  const char* name = c != nullptr ? c->getName() : nullptr;
  if (name == nullptr || name[0] == '\0') return;
  if (isLanguageJapanese()) {
    // "%sさんは店内対戦を受け付けています" in Shift-JIS.
    std::snprintf(strMessage, sizeof strMessage,
                  "%s\x82\xb3\x82\xf1\x82\xcd\x93\x58\x93\xe0\x91\xce\x90\xed\x82\xf0\x8e\xf3\x82\xaf\x95\x74"
                  "\x82\xaf\x82\xc4\x82\xa2\x82\xdc\x82\xb7",
                  name);
  } else {
    std::snprintf(strMessage, sizeof strMessage, "%s can accept In-store Battle challenges.", name);
  }
}

void cVostReplayChallenger::tick(float step) {
  (void)step;
  racetext::setFitTextExSJIS(this, 2, strMessage);
}
