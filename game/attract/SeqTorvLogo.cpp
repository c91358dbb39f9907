/*
 * Plays the logo while one kind of ranking table is downloaded behind it. Two state machines run
 * each tick: stepDownload first, which starts, stops and watches the job, then the phase, which
 * shows the logo, freezes it and lets it go on once the download is finished. A parent's request
 * ends the sequence only through stepDownload, so a running job is stopped first. The kind to
 * download is static and moves on at each exit.
 */
#include "game/attract/SeqTorvLogo.h"

#include <cstring>

#include "cabinet/ArcadeManager.h"
#include "game/app/Timer.h"
#include "game/attract/AttractScreen.h"
#include "game/attract/SequenceName.h"
#include "game/screens2d/VostAdvPack.h"
#include "game/screens2d/VostEffect.h"
#include "game/screens2d/VostPack.h"

uint32_t seqTorvLogo::_rankingUpdateFlag = cRankingUpdater::kKIND_NET_TEN_BEST;

namespace {

// A board id of the platform's static record (not always terminated in its field).
template <size_t N>
void copyId(char (&out)[N + 1], const char (&id)[N]) {
  // The target is one byte longer than the field, so an id that fills all N bytes still gets its
  // terminator.
  std::memcpy(out, id, N);
  out[N] = '\0';
}

}  // namespace

seqTorvLogo::seqTorvLogo() = default;

seqTorvLogo::~seqTorvLogo() {
  if (cVostAdvPack* pack = cVostPackManager::getAdvPack(); pack != nullptr) pack->stopTorvLogo();
  updater.terminate();
}

void seqTorvLogo::makeName() { attract::nameSequence(*this, "TorvLogo"); }

void seqTorvLogo::setLogoSpeed(float speed) {
  if (cVostAdvPack* pack = cVostPackManager::getAdvPack(); pack != nullptr && pack->getLogo() != nullptr) {
    pack->getLogo()->fSpeed = speed;
  }
}

int32_t seqTorvLogo::elapsed() const {
  const cTimer* t = cTimer::getInstance();
  sTimerData* clock = t != nullptr ? t->getTimer(slClock) : nullptr;
  if (clock == nullptr) return 0;
  clock->elapsed = attract::since(cTimer::getGameTime(), clock->start);
  return clock->elapsed;
}

void seqTorvLogo::end() {
  slResult = slPendingResult;
  kill();
}

void seqTorvLogo::onCreate(void*) {
  if (cTimer* t = cTimer::getInstance(); t != nullptr) slClock = t->createTimer();
  setPhase(kPHASE_IDS);
  slTickCount = 0;
  attract::clearFontCaches();
  if (cVostAdvPack* pack = cVostPackManager::getAdvPack(); pack != nullptr) pack->startTorvLogo(0);
  slResumeTime = 0;
  slPendingResult = 0;
  bEndRequested = false;
  updater.initialize();
  slDownload = kDL_NONE;
}

// Returns true when it has ended the sequence, and onTick must then leave the phases alone.
bool seqTorvLogo::stepDownload() {
  updater.tick();
  switch (slDownload) {
    case kDL_NONE:
      if (bEndRequested) {
        end();
        return true;
      }
      // The job waits for the show phase; an end requested earlier has no job to stop and takes
      // effect at once.
      if (slPhase == kPHASE_SHOW) {
        updater.startJob(_rankingUpdateFlag, kDownloadTimeoutMs);
        slDownload = kDL_RUNNING;
      }
      break;
    case kDL_RUNNING:
      // If the job is already idle after the tick below, the state goes straight to finished, and
      // the next tick ends the sequence from there.
      if (bEndRequested) {
        updater.stopJob();
        slDownload = kDL_STOPPING;
      }
      updater.tick();
      if (updater.isJobIdling()) slDownload = kDL_FINISHED;
      break;
    case kDL_STOPPING:
      if (bEndRequested && updater.isJobIdling()) {
        end();
        return true;
      }
      break;
    case kDL_FINISHED:
      if (bEndRequested) {
        end();
        return true;
      }
      break;
    default:
      slDownload = kDL_FINISHED;
      break;
  }
  return false;
}

void seqTorvLogo::onTick(void*) {
  if (stepDownload()) return;
  const int32_t now = elapsed();
  switch (slPhase) {
    case kPHASE_IDS: {
      ++slTickCount;
      cVostAdvPack* pack = cVostPackManager::getAdvPack();
      if (slTickCount < kIdTicks) {
        if (pack != nullptr) {
          pack->setMainBoardID("");
          pack->setMediaBoardID("");
        }
      } else {
        if (pack != nullptr) {
          const auto& ids = arcade::_sArcadeManager::_arcadeContext.sysStatic;
          char main[sizeof ids.mainBoardId + 1];
          char media[sizeof ids.mediaBoardId + 1];
          copyId(main, ids.mainBoardId);
          copyId(media, ids.mediaBoardId);
          pack->setMainBoardID(main);
          pack->setMediaBoardID(media);
        }
        setPhase(kPHASE_SHOW);
      }
      break;
    }
    case kPHASE_SHOW:
      // The picture stands still from here until the download is done. If it finished earlier, the
      // hold lasts a single tick.
      if (now > kFreezeMs) {
        setLogoSpeed(0.0f);
        setPhase(kPHASE_HOLD);
      }
      break;
    case kPHASE_HOLD:
      if (slDownload == kDL_FINISHED) {
        setLogoSpeed(1.0f);
        slResumeTime = now;
        setPhase(kPHASE_REST);
      }
      break;
    case kPHASE_REST:
      if (attract::since(now, slResumeTime) > kRestMs) {
        // Set so that onExit reports the pending result too: 0, or the live code if that signal
        // came in the meantime.
        bEndRequested = true;
        end();
      }
      break;
    default:
      end();
      break;
  }
}

bool seqTorvLogo::parentSignalHandler(long sender, long signal, void*) {
  // The live signal is taken from any sender and ends nothing; it only changes the code returned
  // later. Of the other signals only the parent's count, a coin is ignored, and the latest one
  // replaces the code.
  if (signal == attract::kSignalLive) {
    // A start or view change already asked to end: its code stays the result.
    if (!bEndRequested) slPendingResult = attract::kSignalLive;
    return false;
  }
  if (sender == slParent && signal != attract::kSignalCoin) {
    slPendingResult = static_cast<int32_t>(signal);
    bEndRequested = true;
  }
  return false;
}

void seqTorvLogo::onExit(void*) {
  updater.terminate();
  // One bit stands for one kind of table, and the shift selects the next for the following run: 2
  // becomes 4. When the shifted bit falls outside the mask of all kinds, the round starts again at
  // the first.
  const uint32_t next = _rankingUpdateFlag << 1;
  _rankingUpdateFlag = (next & cRankingUpdater::kKIND_ALL) != 0 ? next : cRankingUpdater::kKIND_NET_TEN_BEST;
  if (bEndRequested) slResult = slPendingResult;
  if (cTimer* t = cTimer::getInstance(); t != nullptr && slClock >= 0) t->deleteTimer(slClock);
  slClock = -1;
}
