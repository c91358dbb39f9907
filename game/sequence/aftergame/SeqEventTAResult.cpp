// seqEventTAResult: the result of an event time attack.
#include <cstring>

#include "game/app/Actor.h"
#include "game/app/EventInfo.h"
#include "game/app/GameSession.h"
#include "game/app/Race.h"
#include "game/app/seam/RaceCourse.h"
#include "game/effect/TimeRecord.h"
#include "game/playerdata/Player.h"
#include "game/race_screens/VostEventResult.h"
#include "game/race_screens/VostEventResult_Graph.h"
#include "game/screens2d/VostManager.h"
#include "game/screens2d/VostMessageDialog.h"
#include "game/screens2d/messages/DialogMessages.h"
#include "game/sequence/SeqCommon.h"
#include "game/sequence/aftergame/SeqEventResult.h"

namespace {

cVostMessageDialog* dialog() {
  cVostManager* m = cVostManager::g_pVostManager;
  return m != nullptr ? m->getMessageDialog() : nullptr;
}

}  // namespace

void seqEventTAResult::makeName() {
  setName("EventTAResult");
}

// Works out and stores the result before any screen is up, so the later phases only show it. The
// old section bests are copied to aslBestSections first, because step 3 overwrites them and
// showResult still needs them for the differences.
void seqEventTAResult::onCreate(void*) {
  startCommon();
  cGameSession* s = cGameSession::_pInstance;
  const cRace* race = s != nullptr ? s->pRace : nullptr;
  cEventProgress* p = progress();
  // 1. The sections of the run (laps times sections on a lap course), at most the race's.
  if (race != nullptr && race->pCourse != nullptr) {
    // Sections lie between checkpoints, so there is one fewer: 4 checkpoints give 3 sections, and
    // 2 laps of them give 6.
    slSections = race->pCourse->getCheckpointCount() - 1;
    if (race->pCourse->getCourseType() == iRaceCourse::kCOURSE_TYPE_LAP) slSections *= race->pCourse->getLapCount();
  }
  slSections = slSections < 0 ? 0 : (slSections > cRace::kSections ? cRace::kSections : slSections);
  // 2.
  const int32_t* times = race != nullptr && race->getLocalActor() != nullptr ? race->apSectionTime[race->slLocalSlot].get() : nullptr;
  slTotal = eventresult::totalTime(times, slSections);
  bHadBest = slPreviousBest != 0;
  if (p != nullptr) {
    for (int32_t i = 0; i < 3; ++i) aslBestSections[i] = eventresult::bestSection(*p, i);
  }
  // 3.
  if (slTotal != 0 && s != nullptr && p != nullptr) {
    bOffline = (s->statusWord() & kSTATUS_NETWORK_ERROR) != 0;
    // A previous best of 0 means there is none, so any total counts. Otherwise the total must be
    // strictly lower: 91500 replaces 92000, an equal time changes nothing. After a network error
    // the stored best is left alone.
    if (!bOffline && (!bHadBest || slTotal < slPreviousBest)) {
      bUpdated = true;
      eventresult::setBestValue(*p, slTotal);
      s->ulAwardWord |= eventresult::kAWARD_TA_BEST;
      // Sections the run does not have are written as 0, so no value from an older best remains.
      for (int32_t i = 0; i < 3; ++i) eventresult::setBestSection(*p, i, i < slSections && times != nullptr ? times[i] : 0);
    }
  }
  // The best that holds after this run; phase 3 hands it to the graph.
  slNewValue = bUpdated ? slTotal : slPreviousBest;
  // 4.
  if (p != nullptr && s != nullptr) {
    // The play is counted even when the run is offline or has no total.
    s->ulAwardWord |= eventresult::countPlay(*p);
    s->flagsWord() |= kFLAG_EVENT_RECORDED;
  }
  setPhase(1);
}

void seqEventTAResult::showResult() {
  const cGameSession* s = cGameSession::_pInstance;
  const cRace* race = s != nullptr ? s->pRace : nullptr;
  const int32_t* times = race != nullptr && race->getLocalActor() != nullptr ? race->apSectionTime[race->slLocalSlot].get() : nullptr;
  startResultScreen(cVostEventResult_Type::kTIME);
  pResult->setTA_LAP_SECTION(race != nullptr && race->pCourse != nullptr &&
                             race->pCourse->getCourseType() == iRaceCourse::kCOURSE_TYPE_LAP);
  int32_t sum = 0;
  for (int32_t i = 0; i < cVostEventResult::kSections; ++i) {
    // Rows beyond the run's sections get a difference of 0 with both flags off and add nothing to
    // the sum.
    if (i >= slSections || times == nullptr) {
      pResult->setTA_DiffTime(i, 0, false, false);
      continue;
    }
    const int32_t t = times[i];
    pResult->setTA_SectionTime(i, t);
    sum += t;
    const int32_t r = eventresult::reference(i, slSections, slPreviousBest, aslBestSections);
    // Negative means faster: 30500 against a reference of 31000 gives -500. The first flag needs
    // both a reference and an earlier best.
    pResult->setTA_DiffTime(i, t - r, r != 0 && bHadBest, t == 0);
  }
  pResult->setTA_ResultTime(sum);
  // Without an earlier best the sum itself is passed; with one, 95000 against 92000 gives 3000.
  pResult->slTotalDiff = bHadBest ? sum - slPreviousBest : sum;
  pResult->bTotalNoRecord = race != nullptr && race->slAbortReason != cRace::kABORT_REASON_GOAL;
}

// Phase 1 shows the result, 2 holds it for a second, 3 runs the graph, 4 waits until tickRequest
// returns true and 5 ends the sequence. tickNotice runs on every tick, whatever the phase.
void seqEventTAResult::onTick(void*) {
  switch (slPhase) {
    case 1:
      if (slStep == 0) {
        slStep = 1;
        showResult();
      }
      pResult->tickTA();
      if (!seqcommon::isTimeReached(slDeadline)) break;
      if (bOffline) {
        if (cVostManager* m = cVostManager::g_pVostManager) m->createMessageDialog();
        if (cVostMessageDialog* d = dialog()) {
          d->set(rscDialogMessagesUTF8::event_ta_offline_result);
          d->start();
        }
      }
      setPhase(2);
      break;
    case 2:
      if (slStep == 0) {
        slStep = 1;
        slDeadline = seqcommon::deadlineIn(1000);
      }
      pResult->tickTA();
      if (seqcommon::isTimeReached(slDeadline)) setPhase(3);
      break;
    case 3: {
      const cGameSession* s = cGameSession::_pInstance;
      const uint32_t course = s != nullptr && s->pRace != nullptr ? s->pRace->getCourseKey() : 0u;
      const bool leaving =
          tickGraph(cVostEventResult_Type::kTIME, 12000, 3000, slNewValue, cVostEventResult_Graph::getBottomTime(course));
      // Closes the offline message that was opened at the end of phase 1, 2000 ms after
      // slPhaseStart. The bClosing test keeps end() from being called again while the message is
      // already closing.
      if (bOffline && seqcommon::isTimeReached(slPhaseStart + 2000)) {
        if (cVostMessageDialog* d = dialog(); d != nullptr && d->isStart() && !d->bClosing) d->end();
      }
      pResult->tickTA();
      if (leaving) setPhase(4);
      break;
    }
    case 4:
      if (tickRequest()) setPhase(5);
      break;
    case 5:
      kill();
      break;
    default:
      break;
  }
  tickNotice();
}

void seqEventTAResult::onExit(void*) {
  seqcommon::lampsOff();
  // The run is offered to the player's personal bests too: an event run is a time-attack run
  // of the same course, direction and weather.
  cGameSession* s = cGameSession::_pInstance;
  const cRace* race = s != nullptr ? s->pRace : nullptr;
  // race can only be non-null when s is, so s->pPlayer needs no separate session check. Neither
  // bOffline nor bUpdated is looked at: a run that missed the event best can still be a personal
  // best.
  if (race != nullptr && s->pPlayer != nullptr && hasValidRecord(*race)) {
    cTimeRecord table(s->pPlayer->playerData.taRecords, cPlayerData::kRecordCount);
    table.updateRecord(race->getCourseKey(), &race->record);
  }
  releaseScreens();
  // The same value whether or not the best was beaten; a new best is reported through ulAwardWord.
  slResult = 0;
}

// Car ID 0 is accepted and only negative IDs are refused; a total of 0 counts as no record.
bool seqEventTAResult::hasValidRecord(const cRace& race) {
  return race.record.ssCarID >= 0 && race.record.ulTotalTime > 0;
}

// The run's own total goes in, not slNewValue, so a run slower than the previous best is passed on
// as driven.
uint32_t seqEventTAResult::borderBits(const cEventRegion& region) const {
  return eventresult::timeBorderBits(slTotal, slPreviousBest, bHadBest, region.slBorder1, region.slBorder2);
}
