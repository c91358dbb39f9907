// The game session's races: making one for a mode, ending it and the battle result record.
#include <cstring>

#include "game/app/Actor.h"
#include "game/app/AppModules.h"
#include "game/app/GameSession.h"
#include "game/app/Race.h"
#include "game/app/seam/PlayerRecord.h"
#include "game/app/seam/RaceCourse.h"
#include "game/playerdata/CarSpec.h"
#include "game/playerdata/Character.h"
#include "game/playerdata/Player.h"

namespace {

// The whole field is zeroed first and at most kNameSize - 1 bytes are copied, so the name always
// ends in a zero byte. A null text leaves an empty name.
void copyName(char* out, const char* text) {
  std::memset(out, 0, cGameSession::kNameSize);
  if (text != nullptr) std::memcpy(out, text, strnlen(text, cGameSession::kNameSize - 1));
}

// Starts from a fresh record, so a missing character, car or player record leaves its fields at
// their defaults instead of the last battle's values.
void fillSide(cGameSession::sSideRecord& side, cCharacter* character, const iPlayerRecord* record) {
  side = cGameSession::sSideRecord();
  if (character != nullptr) {
    side.slCharaID = character->getCharaID();
    if (const cCarSpec* car = character->getCurrentCar()) side.usCarID = car->nCarID;
    copyName(side.szName, character->getName());
    copyName(side.szTeamName, character->getTeamName());
  }
  if (record != nullptr) {
    side.slSecondID = record->getSecondID();
    side.usValue = record->getRecordValue16();
  }
}

// A null make leaves the session without an opponent; the old one is deleted either way.
void replaceOpponent(cGameSession& session, cCharacter* (*make)()) {
  delete session.pOpponent;
  session.pOpponent = make != nullptr ? make() : nullptr;
}

}  // namespace

long cGameSession::createRace(long tag, SESSION_MODE mode, unsigned long flags, iTextureCombiner* combiner) {
  // Bits 0-7 hold the mode and bits 8-15 the low byte of flags: mode 5 with flags 0x08 gives
  // 0x0805. Stored before pRace->init, which asks the session for its mode.
  ulModeWord = static_cast<uint32_t>(((flags & 0xFFu) << 8) | (static_cast<uint32_t>(mode) & 0xFFu));
  // True only with bit 3 set and bit 2 clear: 0x08 and 0x09 pass, 0x0C does not.
  bEventBattle = (flags & 0x0Cu) == 8u;
  pRace = new cRace(tag);
  pRace->init(combiner);
  const cRaceModules& modules = cAppModules::get().race;
  const int32_t m = getSessionMode();
  switch (m) {
    case kSESSION_MODE_STORY:
      replaceOpponent(*this, modules.newRival);
      break;
    case kSESSION_MODE_STORE_BATTLE:
    case kSESSION_MODE_NET_BATTLE:
      replaceOpponent(*this, modules.newPlayer);
      break;
    case kSESSION_MODE_DEVELOP:
    case kSESSION_MODE_TIME_ATTACK:
    case kSESSION_MODE_REPLAY:
    case kSESSION_MODE_REPLAY_2:
    case kSESSION_MODE_ENDING:
      replaceOpponent(*this, nullptr);
      break;
    // A mode not listed, such as the live view, keeps the opponent the session already has.
    default:
      break;
  }
  const bool localSide =
      m == kSESSION_MODE_STORE_BATTLE || m == kSESSION_MODE_NET_BATTLE || m == kSESSION_MODE_LIVE_VIEW;
  // Has to follow init, which puts the slot back to 0. A side other than 0 or 1 falls back to slot
  // 0.
  pRace->slLocalSlot = localSide && (slLocalSide == 0 || slLocalSide == 1) ? slLocalSide : 0;
  pRace->bLivePlay = isLivePlayMode(m);
  return 0;
}

void cGameSession::destroyRace() {
  bEventBattle = false;
  delete pRace;
  pRace = nullptr;
  delete pOpponent;
  pOpponent = nullptr;
}

// Call it before destroyRace: it reads pRace and pOpponent. The fields are cleared first, so every
// early return leaves slResult at -1, meaning no battle result.
void cGameSession::updateRaceResult() {
  ulResultCourseKey = kNoCourseKey;
  slInStore = 0;
  slResult = -1;
  localRecord = sSideRecord();
  opponentRecord = sSideRecord();
  ucCourseResult = 0;
  const int32_t mode = getSessionMode();
  if (pRace == nullptr || (mode != kSESSION_MODE_STORE_BATTLE && mode != kSESSION_MODE_NET_BATTLE)) return;
  const int32_t reason = pRace->slAbortReason;
  if (reason != cRace::kABORT_REASON_GOAL && reason != cRace::kABORT_REASON_TIME_UP) return;
  slInStore = mode == kSESSION_MODE_STORE_BATTLE ? 1 : 0;
  const cActor* local = pRace->getLocalActor();
  if (reason == cRace::kABORT_REASON_TIME_UP) {
    slResult = 2;
  } else {
    // 0 is rank 0, 1 is any other rank or a missing local actor; a time-up gives 2 whatever the
    // ranks.
    slResult = local != nullptr && local->slRank == 0 ? 0 : 1;
  }
  ulResultCourseKey = pRace->getCourseKey();
  fillSide(localRecord, pPlayer, getCurrentPlayerRecord());
  fillSide(opponentRecord, pOpponent, iPlayerRecord::of(pOpponent));
  ucCourseResult = pRace->ucCourseResult;
  const cActor* other = pRace->getOtherActor();
  if (other != nullptr && other->pCharacter != nullptr) slOpponentCharaID = other->pCharacter->getCharaID();
}
