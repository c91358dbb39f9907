/*
 * Runs one ranking download from start to idle and then removes itself. onCreate picks the
 * starting phase, and onTick starts the job, ticks the updater until it idles and kills the
 * sequence.
 */
#include "game/attract/SeqUpdateRankTable.h"

#include "game/app/GameSession.h"
#include "game/attract/SequenceName.h"

seqUpdateRankTable::seqUpdateRankTable(bool currentEventOnly) : bCurrentEventOnly(currentEventOnly) { updater.initialize(); }

seqUpdateRankTable::~seqUpdateRankTable() { updater.terminate(); }

void seqUpdateRankTable::makeName() { attract::nameSequence(*this, "UpdateRankTable"); }

void seqUpdateRankTable::onCreate(void*) {
  if (cRankingUpdater::isNetworkServiceReady()) {
    setPhase(kPHASE_START);
    return;
  }
  if (cGameSession* s = cGameSession::getInstance(); s != nullptr) s->ulFlags |= cRankingUpdater::kSessionOffline;
  setPhase(kPHASE_END);
}

void seqUpdateRankTable::onTick(void*) {
  switch (slPhase) {
    case kPHASE_START:
      updater.startJob(bCurrentEventOnly ? kCurrentEventKinds : kAllKinds, kTimeoutMs);
      setPhase(kPHASE_WAIT);
      break;
    case kPHASE_WAIT:
      updater.tick();
      if (updater.isJobIdling()) kill();
      break;
    // Reached from kPHASE_END, so an offline play ends on its first tick without starting a job.
    default:
      kill();
      break;
  }
}
