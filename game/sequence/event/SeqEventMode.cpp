// The event mode root.
#include "game/sequence/event/SeqEventMode.h"

#include "game/app/Application.h"
#include "game/app/EventInfo.h"
#include "game/app/EventManager.h"
#include "game/app/GameSession.h"
#include "game/playerdata/Player.h"
#include "game/playerdata/PrefNameDB.h"
#include "game/sequence/boot/BootCommon.h"
#include "game/sequence/seam/RaceModes.h"

namespace {

cEventInfo* currentEvent() {
  cEventManager* events = cEventManager::_pInstance;
  return events != nullptr ? events->getCurrentEventInfo() : nullptr;
}

}  // namespace

void seqEventMode::makeName() { setName("EventMode"); }

// A scope with both bits set (0x30) matches neither test and is treated like 0x00: the home
// prefecture itself is returned.
int32_t seqEventMode::areaCode(uint16_t eventFlags, int32_t homePrefecture) {
  const uint16_t scope = eventFlags & kSCOPE_MASK;
  if (scope == kSCOPE_NATIONWIDE) return 0;
  if (scope == kSCOPE_REGIONAL) return cPrefNameDB::getPrefInfo(homePrefecture).slRegionNo;
  return homePrefecture;
}

void seqEventMode::onCreate(void*) {
  if (cApplication* app = cApplication::pInst) app->ulGameMode = kPlayState;
  setPhase(kPHASE_ENTRY);
}

void seqEventMode::onTick(void*) {
  cGameSession* session = cGameSession::_pInstance;
  const cEventInfo* event = currentEvent();
  switch (slPhase) {
    case kPHASE_ENTRY:
      if (session != nullptr && session->pPlayer != nullptr && event != nullptr) {
        cPlayerData& data = session->pPlayer->playerData;
        cEventProgress& progress = data.eventProgress;
        // With a play count of 1 or more the stored progress is kept, and only its flags are
        // rewritten below.
        if (progress.slPlayCount == 0) progress.entry(event);
        // With event flags 0x0001 and home prefecture 13, the area is 13, shifted to 0x340, and
        // the record gets 0x0341. An area above 63 would lose its upper bits.
        progress.usFlags = progressFlags(event->usFlags, areaCode(event->usFlags, data.homeAreaID));
      }
      if (session != nullptr) session->flagsWord() &= ~0x10u;
      setPhase(kPHASE_RUNNING);
      return;
    case kPHASE_RUNNING:
      // The child is started on the phase's first tick only; without this test each tick would
      // start another.
      if (!bPhaseChanged) return;
      // Bit 0 selects the time attack. A missing event falls through to the battle.
      if (event != nullptr && (event->usFlags & 1u) != 0) {
        slKind = kKIND_TIME_ATTACK;
        boot::startChild(*this, race_modes::makeTimeAttackMode(race_modes::kFLAG_EVENT));
      } else {
        slKind = kKIND_BATTLE;
        boot::startChild(*this, race_modes::makeNetBattleMode(race_modes::kFLAG_EVENT));
      }
      return;
    case kPHASE_END:
      kill();
      return;
    default:
      return;
  }
}

void seqEventMode::childTerminationHandler(long, long) {
  // A child that ends while another phase is already due must not bring the mode to its end phase.
  if (slNextPhase != kPHASE_RUNNING) return;
  slResult = 0;
  setPhase(kPHASE_END);
}
