// seqVSRace: the in-store battle race's own steps.
#include "game/battle/SeqVSRace.h"

#include <cstdio>
#include <cstring>

#include "game/app/Actor.h"
#include "game/app/GameSession.h"
#include "game/app/Race.h"
#include "game/app/seam/OnlineService.h"
#include "game/app/seam/RaceCourse.h"
#include "game/battle/BattleLinkWatch.h"
#include "game/battle/BattleRules.h"
#include "game/input/Feedback.h"
#include "game/network/MatchInterface.h"
#include "game/network/StoreAbortPacket.h"
#include "game/network/UDPClient.h"
#include "game/network/UDPWatcher.h"
#include "game/playerdata/Player.h"
#include "game/race_screens/VostGamePack.h"
#include "game/screens2d/VostManager.h"
#include "game/screens2d/VostPack.h"
#include "game/screens2d/messages/DialogMessages.h"
#include "game/sequence/boot/BootCommon.h"
#include "game/util/BookKeeping.h"

// Adds to the shared battle race what two linked cabinets need: a watch on the partner, the start
// of the race screens, and the store battle records. initializeVariant registers a notifier for
// the partner's abort packet, and superviseLink polls it together with the reception lag, aborting
// the race through pRace. At the end countBattle writes the records, and onExit updates the
// session's result before the shared exit. The notifier is released at the exit or, failing that,
// in the destructor.
void seqVSRace::makeName() {
  setName("VSRace");
}

const sDialogMsg& seqVSRace::syncErrorDialog() const { return rscDialogMessagesUTF8::opponent_vs_rival_gone; }

const sDialogMsg* seqVSRace::abortDialog(int32_t reason) const {
  // Other reasons yield null, so callers must accept that there is no dialog.
  return reason == 2 || reason == 4 || reason == 5 ? &rscDialogMessagesUTF8::opponent_vs_rival_gone : nullptr;
}

void seqVSRace::initializeVariant() {
  countCourseChoice();
  pAbortNotifier = new cUDPNotifier(sStoreAbortPacket::kTag, sStoreAbortPacket::kSize);
  // The client gets the raw pointer while this object keeps ownership, so the notifier has to be
  // unregistered before it is deleted.
  if (cUDPClient* client = cUDPClient::getInstance()) client->addWatcher(pAbortNotifier);
}

seqVSRace::~seqVSRace() { releaseAbortNotifier(); }

void seqVSRace::releaseAbortNotifier() {
  // This runs from both onExit and the destructor; the null test makes the second call do nothing.
  if (pAbortNotifier == nullptr) return;
  if (cUDPClient* client = cUDPClient::getInstance()) client->removeWatcher(pAbortNotifier);
  delete pAbortNotifier;
  pAbortNotifier = nullptr;
}

bool seqVSRace::partnerEnded() {
  uint8_t bytes[sStoreAbortPacket::kSize];
  if (pAbortNotifier == nullptr || !pAbortNotifier->getData(bytes)) return false;
  sStoreAbortPacket packet;
  const cGameSession* s = cGameSession::_pInstance;
  // The packet must parse and come from the partner of the local side. Without a session the side
  // is unknown, so the packet is counted as foreign and ignored.
  if (packet.read(bytes, sizeof bytes) && s != nullptr && packet.isFromPartnerOf(s->slLocalSide)) return true;
  ++ulForeignAborts;
  std::fputs("VSRace: an abort packet that is not the partner's was ignored\n", stderr);
  return false;
}

namespace {
// Both outcomes of the synchronisation need this: the loading screen must go and the feedback
// servo come on whether the race starts or an error is shown.
void stopLoadingAndServoOn() {
  if (cVostManager* v = cVostManager::g_pVostManager) {
    v->stopLoadingScreen();
    v->clearFontCacheAll();
  }
  if (cFeedback* f = boot::feedback()) f->servoOn();
}
}  // namespace

void seqVSRace::onSyncFailed() {
  stopLoadingAndServoOn();
  seqBattleRace::onSyncFailed();
}

void seqVSRace::onSyncStart() {
  stopLoadingAndServoOn();
  boot::silenceMusic();
  if (cVostPackManager::g_pVostPackManager != nullptr) {
    // The game pack is made current before it is fetched and set up. If there is none, the race
    // setup is skipped.
    cVostPackManager::setCurrent(cVostPackManager::kAP_TYPE_GAME);
    if (cVostGamePack* pack = cVostPackManager::getGamePack()) {
      pack->initialize(kGAME_MODE, false);
      pack->initRace(timedSectionCount());
    }
  }
  // Without own player data no streak is shown.
  if (const cPlayerData* own = ownData()) showStraightWins(own->storeBattle.curStreak);
}

void seqVSRace::rivalArea(char* out, size_t size) const {
  const iOnlineValues* values = iOnlineValues::get();
  if (values == nullptr) {
    // The caller gets an empty string rather than an untouched buffer, and a buffer of size 0 is
    // not written to.
    if (size > 0) out[0] = '\0';
    return;
  }
  battle::areaLine(out, size, battle::prefectureText(values->getRegionNumber()), values->getStoreName(),
                   cPlayerData::kStoreNameSize, values->getPlaceId());
}

battle::sStartPanel seqVSRace::startPanel() const {
  battle::sStartPanel how;
  how.record = battle::kPANEL_STORE;
  how.networkHome = false;
  how.sameTeamBranch = true;
  return how;
}

bool seqVSRace::superviseLink() {
  if (pRace == nullptr) return false;
  // The early ends are taken below in the same tick.
  if (partnerEnded() && battle::storePartnerEndedEarly(pRace->slTimeLeft + pRace->slPendingExtension)) {
    // Time still to be added counts as time left: 2000 ms on the clock with 5000 ms pending is
    // judged as 7000 ms. A packet that fails the early test does not abort the race, and the lag
    // check below still runs.
    pRace->abort(cRace::kABORT_REASON_PARTNER_ENDED, cRace::kRACE_STATE_END);
    return false;
  }
  if (battle::storeLinkBroken(receptionLag())) pRace->abort(cRace::kABORT_REASON_BATTLE_5, cRace::kRACE_STATE_END);
  // The result is false even after an abort; the abort itself is carried by pRace.
  return false;
}

// The flag passed in is ignored, because each slot's outcome is worked out from its own actor.
void seqVSRace::countBattle(bool) {
  if (pRace == nullptr) return;
  for (int32_t slot = 0; slot < cRace::kSlots; ++slot) {
    cActor* a = pRace->getActor(slot);
    auto* player = a != nullptr ? dynamic_cast<cPlayer*>(a->pCharacter) : nullptr;
    // Empty slots and characters that are not a cPlayer have no store record to update.
    if (player == nullptr) continue;
    // Rank 0 is first place, and it wins only if the race ended at the goal. After a lost link
    // both players are therefore counted without a win.
    const bool won = pRace->slAbortReason == cRace::kABORT_REASON_GOAL && a->slRank == 0;
    battle::countBattle(player->playerData.storeBattle, won);
  }
}

void seqVSRace::onExit(void* arg) {
  if (cGameSession* s = cGameSession::_pInstance) s->updateRaceResult();
  // Releasing before the shared exit stops the watcher first; the destructor then finds a null
  // pointer.
  releaseAbortNotifier();
  seqBattleRace::onExit(arg);
}
