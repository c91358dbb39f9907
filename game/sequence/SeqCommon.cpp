/*
 * Gives the sequences shared helpers for sound, lamps, button checks, network state and background
 * jobs. The sound, input and network helpers look up their global objects at each call and answer
 * with silence, false or a minimum volume when one is missing, so a step needs no checks of its
 * own. The job helpers build on each other: resetJob and releaseJob both end in stopJob, which
 * returns only when the job is finished or has been taken back from the queue.
 */
#include "game/sequence/SeqCommon.h"

#include <unistd.h>

#include "game/app/Application.h"
#include "game/app/Timer.h"
#include "game/app/seam/AppSound.h"
#include "game/app/seam/OnlineService.h"
#include "game/input/Ui.h"
#include "game/util/JobDesc.h"
#include "game/util/JobThread.h"

namespace seqcommon {

namespace {

// Pause between two looks at a job in stopJob, so that waiting does not keep the processor busy.
constexpr uint32_t kStopPollMs = 10;

// The negated comparison also catches NaN, which fails every comparison and so becomes 0.001. The
// result is always between 0.001 and 1.
float clampVolume(float v) {
  if (!(v >= 0.001f)) return 0.001f;
  if (v > 1.0f) return 1.0f;
  return v;
}

// A value outside the three cases gives nullptr, which playSong turns into false.
caPlayADX* songPlayer(const cApplication& app, SONG_PLAYER player) {
  switch (player) {
    case kSONG_MUSIC:
      return app.pMusicADX;
    case kSONG_SECOND:
      return app.pADXPair[0];
    case kSONG_THIRD:
      return app.pADXPair[1];
  }
  return nullptr;
}

// The product is computed in 32 bits, so ms must not exceed 4294967 or it wraps to a short sleep.
void sleepMs(uint32_t ms) { usleep(ms * 1000u); }

}  // namespace

// Turns a stored level into a factor: 128 gives about 0.502, and 0 gives 0.001 through the clamp.
// The category is checked before it indexes the table. The rows go to getModeVol in the order 0,
// 2, 1, so sorting them would swap two of its arguments.
float cueVolume(SE_CLASS soundClass) {
  const cApplication* app = cApplication::pInst;
  if (app == nullptr) return 0.001f;
  const int32_t c = static_cast<int32_t>(soundClass);
  if (c < 0 || c >= cApplication::kVolumeCategories) return 0.001f;
  const uint8_t level = app->getModeVol(app->ucVolume[0][c], app->ucVolume[2][c], app->ucVolume[1][c]);
  return clampVolume(static_cast<float>(level) / 255.0f);
}

// The volume can be set only after play, because the voice it applies to is what play returns.
void playCue(const char* cue, SE_CLASS soundClass) {
  cApplication* app = cApplication::pInst;
  iAppSound* sound = iAppSound::get();
  if (cue == nullptr || app == nullptr || sound == nullptr || app->pCueSheetSE == nullptr) return;
  caPlayAudio* voice = sound->play(app->pCueSheetSE, app->getCarSE(), cue);
  if (voice != nullptr) sound->setVolume(voice, cueVolume(soundClass));
}

bool playSong(SONG_PLAYER player, const char* cue, int32_t volumeByte, bool loop) {
  cApplication* app = cApplication::pInst;
  iAppSound* sound = iAppSound::get();
  if (cue == nullptr || app == nullptr || sound == nullptr || app->pCueSheetADX == nullptr) return false;
  caPlayADX* target = songPlayer(*app, player);
  if (target == nullptr) return false;
  caPlayADX* playing = sound->play(app->pCueSheetADX, target, cue, loop);
  if (playing == nullptr) return false;
  // Limits the value before it is narrowed to a byte: 300 becomes 255, while the cast alone would
  // give 44, and -1 becomes 0 instead of 255.
  const int32_t v = volumeByte < 0 ? 0 : (volumeByte > 255 ? 255 : volumeByte);
  sound->setOutVolume(playing, sound->adxvolumetbl(static_cast<uint8_t>(v)));
  return true;
}

void setLamps(uint32_t mask) {
  cUi::lightPatternMask[0] = mask;
  cUi::restartLightPattern();
}

void lampsOff() {
  cUi::lightPatternMask[0] = 0;
  cUi::lightPatternMask[1] = 0;
}

// One button must be newly pressed while the other is down, in either order. Holding both without
// a new press gives false, so one press does not trigger again and again.
bool isStartAndView(const cUi& ui) {
  return ((ui.ulSts & cUi::kBTN_START) != 0 && (ui.ulTrg & cUi::kBTN_VIEW) != 0) ||
         ((ui.ulTrg & cUi::kBTN_START) != 0 && (ui.ulSts & cUi::kBTN_VIEW) != 0);
}

// Tests states only, with no new press needed, so it stays true for as long as both are down. A
// caller that wants a single reaction has to remember that it has reacted.
bool isStartAndTest(const cUi& ui) {
  return (ui.ulSts & cUi::kBTN_START) != 0 && (ui.ucSystemSw & cUi::kSYSTEM_TEST) != 0;
}

cUi* ui() { return cUi::pInstance; }

bool isStartAndView() { return ui() != nullptr && isStartAndView(*ui()); }

bool isStartAndTest() { return ui() != nullptr && isStartAndTest(*ui()); }

bool isStartPressed() {
  const cUi* u = ui();
  return u != nullptr && (u->ulTrg & cUi::kBTN_START) != 0;
}

// One failed condition is enough for false, including a pending error while the link is up. The
// null test has to come first, as the rest goes through the pointer.
bool isNetworkUsable() {
  const iNetworkStatus* status = iNetworkStatus::get();
  return status != nullptr && status->isEthernetLinkUp() && !status->isNetworkErrorPending() &&
         status->isStoreNetworkLinked() && status->isOstravAuthorized() && status->isDBServerAlive();
}

int32_t now() { return cTimer::getGameTime(); }

bool isJobBusy(const cJobDesc& job) { return !job.isFinished(); }

// Blocks until the job is finished, with no time limit. A queued job is cancelled; if cancelJob
// refuses, terminateJob is asked, and the request is repeated each round. The pool is looked up
// again each time because it may disappear during the wait.
void stopJob(cJobDesc& job) {
  while (isJobBusy(job)) {
    cJobThread* pool = tSingletonSupport<cJobThread>::_pInstance;
    if (pool == nullptr) {
      // Nobody will ever run a queued job: take it back. A running one ends by itself.
      if (job.getState() == cJobDesc::kSTATE_QUEUED) {
        job.setState(cJobDesc::kSTATE_CANCELLED);
        return;
      }
    } else if (!pool->cancelJob(&job)) {
      pool->terminateJob(&job);
    }
    // Looks again before sleeping, so a job that the cancel ended at once costs no pause.
    if (!isJobBusy(job)) return;
    sleepMs(kStopPollMs);
  }
}

// The rounds limit only this first phase, not the whole call. With rounds 3 and roundMs 100 it
// sleeps at most about 300 ms here, then stopJob goes on polling until the job ends. Zero rounds
// go straight to stopJob.
void releaseJob(cJobDesc& job, int32_t rounds, uint32_t roundMs) {
  for (int32_t i = 0; i < rounds && isJobBusy(job); ++i) {
    cJobThread* pool = tSingletonSupport<cJobThread>::_pInstance;
    if (pool != nullptr && !pool->cancelJob(&job)) pool->terminateJob(&job);
    if (!isJobBusy(job)) break;
    sleepMs(roundMs);
  }
  stopJob(job);
}

// The job has to be stopped first, or reset would clear a description that a worker may still be
// using.
void resetJob(cJobDesc& job) {
  stopJob(job);
  job.reset();
}

}  // namespace seqcommon
