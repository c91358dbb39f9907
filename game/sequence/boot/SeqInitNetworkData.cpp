// The network settings and event information downloads of the start-up chain.
#include "game/sequence/boot/SeqInitNetworkData.h"

#include "engine/system/Fix.h"
#include "game/app/EventDB.h"
#include "game/network/NetStatMonitor.h"
#include "game/playerdata/PlayerDB.h"
#include "game/sequence/SeqCommon.h"
#include "game/sequence/boot/BootCommon.h"
#include "game/util/JobThread.h"
#include "game/util/System.h"

namespace {

// Downloads the network settings and then the event information, each as a job on the shared
// descriptor with its own time limit. onCreate goes straight to the end with default settings
// unless the whole connection is up. Otherwise onTick starts one job per phase and waitJob polls
// it, cancelling it when it runs late. A failed download never stops the start-up.
cNetConfig* netConfig() {
  cSystem* system = cSystem::_pInstance;
  return system != nullptr ? &system->NetConfig : nullptr;
}

}  // namespace

seqInitNetworkData::~seqInitNetworkData() {
  // The updater goes first, since it was given this job to work on.
  delete pUpdater;
  pUpdater = nullptr;
  seqcommon::releaseJob(job);
}

void seqInitNetworkData::makeName() { setName("InitNetConfig"); }

void seqInitNetworkData::applySettings(int32_t jobResult, const int32_t values[kValues]) {
  cNetConfig* config = netConfig();
  if (config == nullptr) return;
  // Both the job result and the fifth value must confirm the answer; the first four values are
  // then applied together, and anything else means defaults.
  if (jobResult == 0 && values[4] == -1) {
    const uint32_t words[4] = {static_cast<uint32_t>(values[0]), static_cast<uint32_t>(values[1]),
                               static_cast<uint32_t>(values[2]), static_cast<uint32_t>(values[3])};
    config->applySetting(words);
  } else {
    config->setDefaultSetting();
  }
}

void seqInitNetworkData::onCreate(void*) {
  seqcommon::resetJob(job);
  const cNetStatMonitor* m = cNetStatMonitor::_pInstance;
  // Relies on seqInitNetwork::onExit, which marks the store unconfirmed when its LAN was not
  // ready.
  const bool online = m != nullptr && m->bEth0Carrier && !m->bStoreUnconfirmed && m->bStoreLinked &&
                      m->isOstravAuthorized() && m->isDBServerAlive();
  if (online) {
    setPhase(kPHASE_SETTINGS);
    return;
  }
  if (cNetConfig* config = netConfig()) config->setDefaultSetting();
  setPhase(kPHASE_END);
}

bool seqInitNetworkData::isTimedOut() const { return boot::gameTime() - slDeadline >= 0; }

bool seqInitNetworkData::waitJob() {
  if (isTimedOut() && seqcommon::isJobBusy(job)) {
    cJobThread* pool = cJobThread::_pInstance;
    // Cancelling is tried first and termination is the fallback. Both repeat on later ticks while
    // the job stays busy, so the phase does not end before the job has.
    if (pool == nullptr || !pool->cancelJob(&job)) {
      if (pool != nullptr) pool->terminateJob(&job);
    }
  }
  const uint32_t state = job.getState();
  // Idle counts as finished, so a request that left the job idle cannot hold the phase.
  return state == cJobDesc::kSTATE_DONE || state == cJobDesc::kSTATE_CANCELLED || state == cJobDesc::kSTATE_IDLE;
}

void seqInitNetworkData::onTick(void*) {
  switch (slPhase) {
    case kPHASE_SETTINGS:
      if (bPhaseChanged) {
        // Clearing also resets the fifth value to 0, so an answer that never fills it in is taken
        // as a failure.
        for (int32_t i = 0; i < kValues; ++i) aslValues[i] = aslValues2[i] = 0;
        if (cPlayerDB* db = cPlayerDB::_pInstance) db->getConfig(&job, aslValues, aslValues2);
        slDeadline = boot::gameTime() + kLimitMs;
      }
      if (!waitJob()) return;
      // A cancelled or idle job is passed as -1, which selects the defaults.
      applySettings(job.getState() == cJobDesc::kSTATE_DONE ? job.slResult : -1, aslValues);
      setPhase(kPHASE_EVENT);
      return;
    case kPHASE_EVENT:
      if (bPhaseChanged) {
        // The descriptor still holds the settings job's final state, which waitJob would take for
        // the end of this one.
        seqcommon::resetJob(job);
        pUpdater = new cEventInfoUpdater(false);
        pUpdater->requestUpdater(&job);
        slDeadline = boot::gameTime() + kLimitMs;
      }
      if (waitJob()) setPhase(kPHASE_END);
      return;
    case kPHASE_END:
      kill();
      return;
    default:
      return;
  }
}

void seqInitNetworkData::onDraw(void*) {
  const int32_t w = boot::fixColumns();
  const int32_t h = boot::fixRows();
  if (slPhase == kPHASE_SETTINGS) {
    if (isTimedOut()) {
      _sFix::put(w - 10, h, _sFix::kFIX_COLOR_RED, "netconfig timed out");
    } else {
      _sFix::put(w - 10, h, _sFix::kFIX_COLOR_WHITE, "Getting netconfig...");
    }
  } else if (slPhase == kPHASE_EVENT) {
    if (isTimedOut()) {
      _sFix::put(w - 13, h, _sFix::kFIX_COLOR_RED, "getCurrentEventInfo timed out");
    } else {
      _sFix::put(w - 13, h, _sFix::kFIX_COLOR_WHITE, "Getting Event Info...");
    }
  }
}

void seqInitNetworkData::onExit(void*) {
  // The updater waits for its own job and ours before it goes.
  delete pUpdater;
  // Nulled so that the destructor's delete does nothing.
  pUpdater = nullptr;
}
