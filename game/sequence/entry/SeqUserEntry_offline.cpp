// seqUserEntry: the registration of a card issued offline (phases 7 to 9): the server record
// created, the card turned into an online card and written, garage and record stored, and the
// home area the card now carries shown.
#include "game/app/GameSession.h"
#include "game/app/seam/OnlineService.h"
#include "game/playerdata/Player.h"
#include "game/playerdata/PlayerDataManager.h"
#include "game/playerdata/PrefNameDB.h"
#include "game/screens2d/VostEffect.h"
#include "game/screens2d/VostPath.h"
#include "game/sequence/SeqCommon.h"
#include "game/sequence/entry/SeqUserEntry.h"

namespace {

// Phase 7 reads the rest of the card, creates the server record and only then turns the card into
// an online one; phase 8 stores garage and record, and phase 9 shows the home area and hands over
// to phase 12. Card and server jobs take turns, each awaited before the step that needs it. A
// network error is left in slErrorCode for phase 12, and phase 9 does not change it.
constexpr int32_t kErrorDamagedOffline = 425;
constexpr int32_t kHomeAreaMs = 10000;
constexpr int32_t kAreaText = 0;
constexpr int32_t kNameText = 1;
constexpr int32_t kAvatarPicture = 2;

cGameSession* session() { return cGameSession::_pInstance; }

cPlayerData* player() {
  cGameSession* s = session();
  return s != nullptr && s->pPlayer != nullptr ? &s->pPlayer->playerData : nullptr;
}

cPlayerDataManager* manager() {
  cGameSession* s = session();
  return s != nullptr ? s->pPlayerDataManager : nullptr;
}

// The cabinet's area index taken unsigned and capped at the unknown area.
int32_t cabinetArea() {
  const iOnlineValues* values = iOnlineValues::get();
  // A region of -1 becomes 4294967295 and is capped at the unknown area. Without the service the
  // area is 0, not the unknown one.
  const uint32_t area = values != nullptr ? static_cast<uint32_t>(values->getRegionNumber()) : 0u;
  return area > static_cast<uint32_t>(cPrefNameDB::kUnknownPref) ? cPrefNameDB::kUnknownPref : static_cast<int32_t>(area);
}

void fillHomeArea(cVostEffect* e) {
  if (e == nullptr) return;
  const cPlayerData* p = player();
  // The name comes from the cabinet's area, the same source phase 7 uses for the player's
  // homeAreaID, so both agree.
  e->setFitText2SJIS(kAreaText, cPrefNameDB::getPrefName(cabinetArea()));
  if (p != nullptr) {
    const cAvatarData& a = p->avatar;
    // A built avatar is drawn with its framed texture, one that is not with the plain texture.
    e->setPrimitiveDraw2_Texture(kAvatarPicture, a.built != 0 ? a.pFramedTexture : a.pTexture, true);
    e->setFitText2SJIS(kNameText, p->driverName);
  }
}

}  // namespace

// The order protects the card: until the server has accepted the new record, the card is neither
// converted nor written, so a failed request leaves it an offline card.
void seqUserEntry::tickCreateDB4OfflineCard() {
  cPlayerDataManager* pdm = manager();
  switch (slStep) {
    case 0:
      if (bCardDamaged) {
        showCardError(kErrorDamagedOffline, -1);
        return;
      }
      resetCardJob();
      if (pdm != nullptr) pdm->readProgressExtraCardData(pCardJob);
      slStep = 1;
      return;
    case 1: {
      if (!isCardJobDone()) return;
      if (isCardFailed()) {
        closeDialog();
        showCardError(cardErrorCode(), -1);
        return;
      }
      cCardIF* card = Card();
      if (pdm != nullptr && pdm->player != nullptr && card != nullptr) pdm->player->cardID = card->getCardID();
      if (pdm != nullptr) {
        pdm->applyCardData(nullptr);
        pdm->applyCardDataEx(nullptr);
      }
      // Set after the card data is applied and before the record is created, so the server
      // receives the cabinet's area whatever the card held.
      if (cPlayerData* p = player()) p->homeAreaID = static_cast<uint8_t>(cabinetArea());
      resetServerJob();
      if (pdm != nullptr) pdm->createServerData(&jobServer);
      slStep = 2;
      return;
    }
    case 2:
      if (!isServerJobDone()) return;
      if (jobServer.slResult != 0) {
        countNetError(5);
        // The garage is emptied and the entry goes on to phase 12 with the network error, without
        // the conversion and without phases 8 and 9.
        if (pdm != nullptr && pdm->player != nullptr) pdm->player->garage.init();
        slErrorCode = kNetworkError;
        setEntryPhase(12);
        return;
      }
      if (pdm != nullptr) {
        // Conversion and synchronisation both come before the write, so the card receives the
        // online form of the data.
        pdm->convertOfflineToOnlineCard();
        pdm->printFlags |= cPlayerDataManager::kPRINT_WHOLE_FACE;
        pdm->syncCardData(0);
      }
      resetCardJob();
      if (pdm != nullptr) pdm->writeCardData(pCardJob, 3);
      slStep = 3;
      return;
    case 3:
      if (!isCardJobDone()) return;
      if (isCardFailed()) {
        countCardError(7);
        closeDialog();
        showCardError(cardErrorCode(), -1);
        return;
      }
      // The merge and the online marks of the session wait for a successful write; a failed one
      // ends in the card error above.
      if (pdm != nullptr) pdm->mergePlayerData(1, false, false);
      if (cGameSession* s = session()) {
        s->ucOnlineRecord = 1;
        s->ucCardMaster = 1;
      }
      setEntryPhase(8);
      return;
    default:
      return;
  }
}

// Step 1 waits for the garage and step 2 for the record. Failure is not fatal, as the card is
// already online by now: the error is noted and phase 9 follows all the same.
void seqUserEntry::tickCreateDB4OfflineCard_2() {
  cPlayerDataManager* pdm = manager();
  const cPlayerData* p = player();
  if (slStep == 0) {
    resetServerJob();
    if (pdm != nullptr) pdm->garageUpdate(&jobServer, nullptr);
    slRetryCount = 0;
    slStep = 1;
    return;
  }
  if (!isServerJobDone()) return;
  const bool record = slStep == 2;
  if (jobServer.slResult == 0) {
    // The record is sent only when the garage holds something; with an empty garage or no player
    // the phase ends after the garage request.
    if (!record && p != nullptr && p->garage.count > 0) {
      resetServerJob();
      if (pdm != nullptr) pdm->updateServerData(&jobServer, true);
      // Cleared again so that the record request gets its own full number of tries.
      slRetryCount = 0;
      slStep = 2;
      return;
    }
    setEntryPhase(9);
    return;
  }
  countNetError(5);
  // The first request counts as a try: with a limit of 3, the count passes at 0 and 1 and stops at
  // 2, which makes two repeats. The step is unchanged, so the same request is sent again.
  if (slRetryCount++ < kGarageAttempts - 1) {
    resetServerJob();
    if (pdm != nullptr) {
      if (record) {
        pdm->updateServerData(&jobServer, true);
      } else {
        pdm->garageUpdate(&jobServer, nullptr);
      }
    }
    return;
  }
  slErrorCode = kNetworkError;
  setEntryPhase(9);
}

void seqUserEntry::tickCreateDB4OfflineCard_HomeArea() {
  const cPlayerData* p = player();
  if (slStep == 0) {
    slStep = 1;
    closeDialog();
    // Created on first use and kept in the member, so a later pass only initializes the effect
    // again.
    if (pHomeArea == nullptr) pHomeArea = new cVostEffect(VOST_GAMEPATH("Lnew070_homearea_m_R8A"));
    if (pHomeAreaFrame == nullptr) pHomeAreaFrame = new cVostEffect(VOST_GAMEPATH("Lnew070_homearea_m_R8A"));
    pHomeArea->initialize(0L);
    pHomeAreaFrame->initialize(1L);
    fillHomeArea(pHomeArea);
    slTimeLimit = seqcommon::deadlineIn(kHomeAreaMs);
    seqcommon::setLamps(seqcommon::kLAMP_START);
    return;
  }
  // Set on each tick, so a change of the driver's name shows while the screen is up. Step 0 must
  // have run, because pHomeArea is used without a test.
  if (p != nullptr) pHomeArea->setFitText2SJIS(kNameText, p->driverName);
  if (!seqcommon::isTimeReached(slTimeLimit) && !seqcommon::isStartPressed()) return;
  seqcommon::lampsOff();
  pHomeArea->swapMomlist(0, 0, 1, 1);
  pHomeAreaFrame->swapMomlist(0, 0, 1, 1);
  // The texts and the picture are filled in again after the swap, so the closing part of the
  // effect carries them too.
  fillHomeArea(pHomeArea);
  setEntryPhase(12);
}
