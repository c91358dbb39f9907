// The rules of the event results and what the two result sequences share.
#include "game/sequence/aftergame/SeqEventResult.h"

#include <algorithm>

#include "game/app/Application.h"
#include "game/app/EventInfo.h"
#include "game/app/EventManager.h"
#include "game/app/GameDB.h"
#include "game/app/GameSession.h"
#include "game/app/seam/AppSound.h"
#include "game/app/seam/OnlineService.h"
#include "game/playerdata/Player.h"
#include "game/race_screens/VostEventResult.h"
#include "game/race_screens/VostScreenShotRequest.h"
#include "game/screens2d/VostBackGround.h"
#include "game/screens2d/VostManager.h"
#include "game/sequence/SeqCommon.h"
#include "game/sound/Manager.h"
#include "platform/media/SoundKit.h"

namespace eventresult {

// The record holds unsigned words; these accessors carry signed values through them by cast, so a
// value written comes back unchanged.
int32_t bestValue(const cEventProgress& p) { return static_cast<int32_t>(p.ulResult[0]); }
void setBestValue(cEventProgress& p, int32_t v) { p.ulResult[0] = static_cast<uint32_t>(v); }
int32_t bestSection(const cEventProgress& p, int32_t i) {
  // Sections 0 to 2 live in words 1 to 3; another index reads as 0, and the setter ignores it,
  // which keeps words 0 and 4 from being hit by a bad index.
  return i >= 0 && i < 3 ? static_cast<int32_t>(p.ulResult[1 + i]) : 0;
}
void setBestSection(cEventProgress& p, int32_t i, int32_t v) {
  if (i >= 0 && i < 3) p.ulResult[1 + i] = static_cast<uint32_t>(v);
}
int32_t matchingClass(const cEventProgress& p) { return static_cast<int32_t>(p.ulResult[4]); }
void setMatchingClass(cEventProgress& p, int32_t v) { p.ulResult[4] = static_cast<uint32_t>(v); }
int32_t areaCode(const cEventProgress& p) {
  return (p.usFlags & event_flags::kRegionMask) >> event_flags::kRegionShift;
}

uint32_t countPlay(cEventProgress& p) {
  ++p.slPlayCount;
  ++p.ulWords[0];
  p.usFlags = static_cast<uint16_t>(p.usFlags | 0x10u);
  // Compared after the increment and by equality, so the step from 9 to 10 earns the award and the
  // eleventh play does not.
  return p.slPlayCount == kTenthPlay ? kAWARD_TENTH : 0u;
}

const cEventRegion* borderRecord(const cEventInfo* info, int32_t area) {
  // The entry check lets a prefectural event's code reach 54, one past its records: such a code
  // (or any other outside them) has no borders.
  if (info == nullptr || area < 0 || area >= cEventInfo::kRegions) return nullptr;
  return &info->region[area];
}

int32_t totalTime(const int32_t* sections, int32_t n) {
  if (sections == nullptr) return 0;
  // Summed in 64 bits so that adding large times cannot overflow on the way; the cut to 32 bits
  // comes at the end.
  int64_t total = 0;
  for (int32_t i = 0; i < n; ++i) {
    // One missing section voids the whole run: 30000, 0, 31000 gives 0, not 61000. An n of 0 or
    // less also gives 0.
    if (sections[i] == 0) return 0;
    total += sections[i];
  }
  return static_cast<int32_t>(total);
}

// The last column is derived from the total instead of being read. With a previous best of 100000
// and sections 30000, 32000, 20000, column 2 is 38000 when n is 3 (100000 - 62000) and 20000
// otherwise, and column 3 is 18000.
int32_t reference(int32_t i, int32_t n, int32_t previousBest, const int32_t best[3]) {
  switch (i) {
    case 0:
    case 1: return best[i];
    case 2: return n == 3 ? previousBest - best[0] - best[1] : best[2];
    case 3: return previousBest - (best[0] + best[1] + best[2]);
    default: return 0;
  }
}

sScore battleScore(const cEventModePointTable& table, int32_t driverClass, bool won, bool opponentLost,
                   int32_t straightWins, int32_t playCount, int32_t previousScore, int32_t leadBonus,
                   int32_t matchingClass) {
  sScore out;
  // Driver classes count from 1 and table rows from 0; a class outside the table uses the nearest
  // row.
  const int32_t row = std::clamp(driverClass - 1, 0, cEventModePointTable::kRow - 1);
  const int32_t low = static_cast<int32_t>(table.VSEventMatchClassMin);
  const int32_t high = static_cast<int32_t>(table.VSEventMatchClassMax);
  const auto clampClass = [&](int64_t v) {
    // std::clamp needs low <= high, so a table with the two reversed collapses the range to low.
    return static_cast<int32_t>(std::clamp<int64_t>(v, low, std::max(low, high)));
  };
  out.straightWins = straightWins;
  if (won) {
    const int32_t base = table.VSEventWinBonus[row];
    if (opponentLost) {
      // A win by the opponent's loss pays 5 percent of the base, whatever the streak: a base of
      // 1000 gives 50.
      out.bonus = static_cast<int32_t>(static_cast<float>(base) * 0.05f);
    } else {
      // One win in a row uses rate 0, two use rate 1, three or more use rate 2.
      const int32_t rate = std::min(std::max(straightWins - 1, 0), 2);
      out.bonus = static_cast<int32_t>(static_cast<float>(base) * table.VSEventContWinBonusRate[rate]);
    }
    out.matchingClass = clampClass(static_cast<int64_t>(matchingClass) + static_cast<int32_t>(table.VSEventMatchClassWin));
    out.limit = straightWins > 2;
  } else {
    out.straightWins = 0;
    // Count 0 is tested first because it would also pass the beginner test whenever that threshold
    // is above 0.
    if (playCount == 0) {
      out.bonus = table.VSEventLoseBonusFirst[row];
    } else if (playCount < static_cast<int32_t>(table.VSEventBeginnerPlayCount)) {
      out.bonus = table.VSEventLoseBonusBeginner[row];
    } else {
      out.bonus = table.VSEventLoseBonus[row];
    }
    // The loss value is added just as the win value is, so it lowers the class only if the table
    // holds a negative number.
    out.matchingClass =
        clampClass(static_cast<int64_t>(matchingClass) + static_cast<int32_t>(table.VSEventMatchClassLose));
  }
  // Added in 64 bits, then clamped: a lead bonus of -300, a bonus of 100 and a previous score of
  // 150 make -50, which is stored as 0.
  const int64_t score = static_cast<int64_t>(leadBonus) + out.bonus + previousScore;
  out.score = static_cast<int32_t>(std::clamp<int64_t>(score, 0, INT32_MAX));
  return out;
}

uint32_t timeBorderBits(int32_t total, int32_t previousBest, bool hasPrevious, int32_t border1, int32_t border2) {
  // Without a previous best, kNoBestLimit stands in for it, so a total of 600000 or more earns
  // nothing.
  const int32_t limit = hasPrevious ? previousBest : kNoBestLimit;
  if (total == 0 || total >= limit) return 0;
  // A border counts when this run crosses it, not when the old best had already beaten it. With
  // borders 60000 and 65000 and a best of 66000, a total of 64000 earns border 2; a later 63000
  // earns nothing; 59000 then earns border 1. One run gets at most one bit, and border 1 is
  // considered only while it is stricter than border 2.
  if (border1 < border2 && total <= border1 && border1 < limit) return kAWARD_BORDER1;
  if (total <= border2 && border2 < limit) return kAWARD_BORDER2;
  return 0;
}

uint32_t scoreBorderBits(int32_t previous, int32_t score, int32_t border1, int32_t border2) {
  if (score <= previous) return 0;
  // The mirror of the time rule: with borders 1100 and 1000, going from 900 to 1200 earns border 1
  // alone, and any rise from 1100 earns nothing more.
  if (border2 < border1 && previous < border1 && border1 <= score) return kAWARD_BORDER1;
  if (previous < border2 && border2 <= score) return kAWARD_BORDER2;
  return 0;
}

}  // namespace eventresult

// releaseScreens nulls what it deletes, so an earlier call leaves nothing to be freed twice here.
seqEventResultBase::~seqEventResultBase() { releaseScreens(); }

bool seqEventResultBase::isMusicPlaying() {
  const cApplication* app = cApplication::pInst;
  if (app == nullptr || app->pMusicADX == nullptr || app->pMusicADX->adxt == nullptr) return false;
  const int32_t s = ADXT_GetStat(app->pMusicADX->adxt);
  // Every state other than stopped or played to the end counts as playing, so a song still being
  // prepared is not started again.
  return s != ADXT_STAT_STOP && s != ADXT_STAT_PLAYEND;
}

cEventProgress* seqEventResultBase::progress() {
  cGameSession* s = cGameSession::_pInstance;
  // Points into the player's live data, so writes through it change the record directly; null
  // without a session or a player.
  return s != nullptr && s->pPlayer != nullptr ? &s->pPlayer->playerData.eventProgress : nullptr;
}

cEventInfo* seqEventResultBase::eventInfo() {
  cEventManager* events = cEventManager::_pInstance;
  return events != nullptr ? events->getCurrentEventInfo() : nullptr;
}

void seqEventResultBase::releaseScreens() {
  if (pResult != nullptr) {
    pResult->destroyGraphTexture();
    delete pResult;
    pResult = nullptr;
  }
  if (pRequest != nullptr) {
    pRequest->destroy();
    delete pRequest;
    pRequest = nullptr;
  }
}

void seqEventResultBase::startCommon() {
  cApplication* app = cApplication::pInst;
  const bool playing = _pIsMusicPlaying != nullptr ? _pIsMusicPlaying() : isMusicPlaying();
  if (!playing) seqcommon::playSong(seqcommon::kSONG_MUSIC, kResultSong, app != nullptr ? app->ucVolumeExtra[0] : 0);
  if (cVostManager* m = cVostManager::g_pVostManager) {
    if (cVostBackGround* back = m->getBackGround()) back->setColorBlue();
    if (cVostBackGround* blend = m->getBackGroundBlend()) blend->setColorBlue();
  }
  // The old best is copied here, so this must run before the new result is written to the record;
  // afterwards there would be nothing left to compare with.
  if (const cEventProgress* p = progress()) {
    slArea = eventresult::areaCode(*p);
    slPreviousBest = eventresult::bestValue(*p);
  }
}

void seqEventResultBase::startResultScreen(int32_t type) {
  slDeadline = seqcommon::deadlineIn(kShowMs);
  pResult = new cVostEventResult();
  pResult->startResult(static_cast<cVostEventResult::Type>(type));
  const cGameSession* s = cGameSession::_pInstance;
  const uint32_t flags = s != nullptr ? s->ulFlags2 : 0u;
  // Both photo bits must be set and no request made yet: flags 9 (bits 0 and 3) bring up the
  // notice, 8 does not, and neither does 11, where bit 1 is set too.
  if ((flags & (kFLAG_PHOTO_WANTED | kFLAG_PHOTO_TAKEN)) == (kFLAG_PHOTO_WANTED | kFLAG_PHOTO_TAKEN) &&
      (flags & kFLAG_SCREENSHOT_REQUESTED) == 0) {
    pRequest = new cVostScreenShotRequest();
    pRequest->start();
    seqcommon::setLamps(0xC0);
  }
}

bool seqEventResultBase::tickGraph(int32_t type, int32_t lengthMs, int32_t skipMs, int32_t graphValue, int32_t bottom) {
  // Step 0 is the one-time set-up, so the phase must be entered with slStep at 0 and with pResult
  // already made by startResultScreen.
  if (slStep == 0) {
    slStep = 1;
    slPhaseStart = seqcommon::now();
    slDeadline = seqcommon::deadlineIn(lengthMs);
    pResult->startGraph(static_cast<cVostEventResult::Type>(type));
    cEventInfo* info = eventInfo();
    // A region is returned only for a non-null info, which is why info is used below without its
    // own check.
    const cEventRegion* region = eventresult::borderRecord(info, slArea);
    // Without a border record the graph shows no borders, no type and no texture.
    if (region != nullptr) {
      pResult->setBorder(graphValue, region->slRef, region->slBorder1, region->slBorder2, bottom);
      if (type == cVostEventResult_Type::kTIME && bUpdated) pResult->showEventTimeUpdated();
      const iOnlineValues* online = iOnlineValues::get();
      const int32_t zone = online != nullptr ? online->getTimeZone() : 9;
      // The shift is relative to zone 9: zone 8 moves the date back by 3600 seconds, zone 9 leaves
      // it as it is.
      pResult->setGraphDate(static_cast<int32_t>(eventDateMidnight(info->usFirstDay)) + (zone - 9) * 3600);
      pResult->setGraphType(info->isFirstDay(), info, region->graph.isAllZero());
      if (pResult->isGraphTexture()) pResult->createGraphTexture(const_cast<cEventDistGraph*>(&region->graph));
      // Raised inside the set-up step, so the subclass's borderBits is asked once per graph.
      if (cGameSession* s = cGameSession::_pInstance) s->ulAwardWord |= borderBits(*region);
    }
    seqcommon::setLamps(0x80);
  }
  // A press before skipMs has passed is ignored; the phase then ends by the press or at the
  // deadline, and the cue sounds for the press alone.
  if (seqcommon::isStartPressed() && seqcommon::isTimeReached(slPhaseStart + skipMs)) {
    seqcommon::playCue("kettei_norm");
  } else if (!seqcommon::isTimeReached(slDeadline)) {
    return false;
  }
  seqcommon::lampsOff();
  return true;
}

bool seqEventResultBase::tickRequest() {
  // No notice was shown, so the phase is over at once.
  if (pRequest == nullptr) return true;
  if (slStep == 0) {
    slStep = 1;
    if (cGameSession* s = cGameSession::_pInstance) {
      // The answer is copied to the session once, on the first tick, and a "no" clears the bit
      // instead of leaving an old one standing.
      s->flagsWord() = pRequest->isRequested() ? (s->flagsWord() | kFLAG_SCREENSHOT_REQUESTED)
                                               : (s->flagsWord() & ~kFLAG_SCREENSHOT_REQUESTED);
    }
  }
  return pRequest->isAnimationEnd();
}

void seqEventResultBase::tickNotice() {
  if (pRequest != nullptr) pRequest->tick();
}
