/*
 * Runs the time attack ranking board as a state machine advanced by tick: start, prepare, showing,
 * applying, and an ending that leads to finished. Buttons and turnOver don't change the page at
 * once; they store pending scope, type and course steps, which the applying state adds once the
 * board can update. updateList then hands the board the matching records and date from the backup.
 * initialize has to come first, since it makes the board that tick needs, and terminate gives the
 * board and guide back. The course index is static, so it carries over from one player to the
 * next.
 */
#include "game/attract/TARankingPlayer.h"

#include <algorithm>

#include "game/attract/RankingUpdater.h"
#include "game/input/Ui.h"
#include "game/playerdata/CarDB.h"
#include "game/playerdata/CarData.h"
#include "game/screens2d/VostGuide.h"
#include "game/screens2d/VostManager.h"
#include "game/screens2d/VostTARanking.h"
#include "game/util/JobThread.h"
#include "game/util/System.h"

namespace {

// Packs a course condition into one key: course in the low bits, weather from bit 24, direction
// from bit 28. condition(3, 1, 1) gives 0x11000003.
constexpr uint32_t condition(uint32_t course, uint32_t weather, uint32_t direction) {
  return course | weather << 24 | direction << 28;
}
// Four neighbouring entries per course, weather changing fastest, then direction. Table index 5 is
// thus course 1 with weather 1 and direction 0.
#define VANTOR_TA_COURSE(c) condition(c, 0, 0), condition(c, 1, 0), condition(c, 0, 1), condition(c, 1, 1)

constexpr int32_t kNetworkMode = 0;
constexpr int32_t kStoreMode = 1;

// The % operator keeps the sign of its left operand, so n is added before the second one: wrap(-1,
// 4) gives 3 and wrap(4, 4) gives 0. n must be positive.
int32_t wrap(int32_t v, int32_t n) { return ((v % n) + n) % n; }
// Dates are compared as unsigned, so one beyond the signed range still counts as later.
int32_t later(int32_t a, uint32_t b) { return static_cast<uint32_t>(a) >= b ? a : static_cast<int32_t>(b); }
// No later than the system time (a store clock set ahead never shows a future date).
int32_t notAfterNow(int32_t date) {
  const uint32_t now = cSystem::getSystemTimeNow();
  return static_cast<uint32_t>(date) > now ? static_cast<int32_t>(now) : date;
}
cBackup* backup() {
  cSystem* s = cSystem::getInstance();
  return s != nullptr ? &s->Backup : nullptr;
}
cVostGuide* guide() { return cVostManager::g_pVostManager != nullptr ? cVostManager::g_pVostManager->getGuide() : nullptr; }

}  // namespace

// This is the browsing order, in which course 6 comes before course 5. _idxCourse indexes this
// table and is not a course number. The list must fill all kConditions entries, because a missing
// one would become 0, which is also the valid key of course 0.
const uint32_t cTARankingPlayer::_courseNumberTbl[kConditions] = {
    VANTOR_TA_COURSE(0), VANTOR_TA_COURSE(1), VANTOR_TA_COURSE(2), VANTOR_TA_COURSE(3),
    VANTOR_TA_COURSE(4), VANTOR_TA_COURSE(6), VANTOR_TA_COURSE(5), VANTOR_TA_COURSE(7),
};
#undef VANTOR_TA_COURSE

int32_t cTARankingPlayer::_idxCourse = 0;

cTARankingPlayer::cTARankingPlayer() { std::fill(std::begin(ausCars), std::end(ausCars), 0xFFFF); }

cTARankingPlayer::~cTARankingPlayer() {
  if (pBoard != nullptr) terminate();
}

void cTARankingPlayer::startGuide() {
  if (cVostGuide* g = guide(); g != nullptr) g->startGuide(kGuide, slScope == 0 ? kGuideNetwork : kGuideStore);
}

// Leaves the board stopped; it is started by the prepare state. The first scope is the network (0)
// when its service is ready, else the store (1).
void cTARankingPlayer::initialize(int32_t updateFlag, VelkDataInst* data, cResourceStorage* storage) {
  slUpdateFlag = updateFlag;
  slState = slNextState = kSTATE_START;
  bNetworkReady = cRankingUpdater::isNetworkServiceReady();
  bStoreReady = cRankingUpdater::isStoreLinkReady();
  slScope = bNetworkReady ? 0 : 1;
  slScopeChange = slTypeChange = slCourseChange = 0;
  slType = 0;
  if (cVostManager::g_pVostManager != nullptr) cVostManager::g_pVostManager->makeVostGuide();
  startGuide();
  std::fill(std::begin(ausCars), std::end(ausCars), 0xFFFF);
  if (const cCarDB* db = cCarDB::getInstance(); db != nullptr) {
    int32_t n = 0;
    // Collects the valid car IDs, maker in the high byte and the low byte of the car's ID below
    // it: maker 2 with car 5 gives 0x0205. Invalid IDs leave no gap, and slots left over stay
    // 0xFFFF. The slot number is also the board's car rank index.
    for (int32_t m = 0; m < db->nMakerCount && m < static_cast<int32_t>(db->carLists.size()) && n < kCars; ++m) {
      const cCarData* cars = db->carLists[static_cast<size_t>(m)].get();
      for (int32_t c = 0; cars != nullptr && c < db->getModelCount(m) && n < kCars; ++c) {
        const uint16_t id = static_cast<uint16_t>(m << 8 | (cars[c].getCarID() & 0xFF));
        if (db->isValidCarID(id)) ausCars[n++] = id;
      }
    }
  }
  pBoard = std::make_unique<cVostTARanking>();
  pBoard->initialize(data);
  pBoard->setStorage(storage);
  pBoard->setRankScope(static_cast<cVostTARanking::RANK_SCOPE>(slScope));
  pBoard->setRankType(cVostTARanking::kTYPE_TOTAL);
  pBoard->stop();
  bGuideOn = true;
}

// Expects the new scope, type and course to be set already and the change fields not yet cleared,
// since they decide what is refreshed.
void cTARankingPlayer::updateList() {
  const uint32_t cond = _courseNumberTbl[_idxCourse];
  pBoard->setCourseCondition(cond);
  pBoard->setRankScope(static_cast<cVostTARanking::RANK_SCOPE>(slScope));
  if (slTypeChange != 0) pBoard->setRankType(static_cast<cVostTARanking::RANK_TYPE>(slType));
  if (slScopeChange != 0) startGuide();
  // A change of type alone needs no new records: the total and car ranks were both filled at the
  // last scope or course change.
  if (slScopeChange == 0 && slCourseChange == 0) return;
  cBackup* b = backup();
  int32_t source = kStoreMode;
  if (slScope == 1) {
    // The date shown never moves back when a course has older records, as the later of the two is
    // kept.
    if (b != nullptr) slLatestStoreDate = later(slLatestStoreDate, b->getTenBestUpdateTime(kStoreMode, cond));
    slLatestStoreDate = notAfterNow(slLatestStoreDate);
    pBoard->setUpdateDate(slLatestStoreDate);
  } else {
    // Without the network the rows are emptied, so the store's records don't remain under the
    // network heading.
    if (!bNetworkReady) {
      pBoard->setInvalidUpdateDate();
      for (int32_t i = 0; i < kTotalRanks; ++i) pBoard->setTotalRanker(nullptr, i);
      for (int32_t i = 0; i < kCars; ++i) pBoard->setCarRanker(nullptr, i);
      return;
    }
    if (b != nullptr) slLatestNetDate = later(slLatestNetDate, b->getTenBestUpdateTime(kNetworkMode, cond));
    pBoard->setUpdateDate(slLatestNetDate);
    source = kNetworkMode;
  }
  for (int32_t i = 0; i < kTotalRanks; ++i) pBoard->setTotalRanker(b != nullptr ? b->getTenBestRecord(source, cond, i) : nullptr, i);
  for (int32_t i = 0; i < kCars; ++i) {
    // An empty car slot is never looked up; its row is cleared with null.
    pBoard->setCarRanker(b != nullptr && ausCars[i] != 0xFFFF ? b->getCarBestRecord(source, cond, ausCars[i]) : nullptr, i,
                         ausCars[i]);
  }
}

void cTARankingPlayer::tick() {
  if (pBoard == nullptr) return;
  // The state is taken over once at the top, so a change to slNextState made below takes effect on
  // the following tick.
  slState = slNextState;
  pBoard->tick();
  bChanged = false;
  switch (slState) {
    case kSTATE_START:
      slNextState = kSTATE_PREPARE;
      break;
    case kSTATE_PREPARE: {
      if (cBackup* b = backup(); b != nullptr) {
        // Goes through every condition, so the first date shown is the latest of all courses and
        // not just of the current one.
        for (uint32_t cond : _courseNumberTbl) {
          if (bNetworkReady) {
            slLatestNetDate = later(slLatestNetDate, b->getTenBestUpdateTime(kNetworkMode, cond));
            slLatestNetDate = later(slLatestNetDate, b->getCarBestUpdateTime(kNetworkMode, cond));
          }
          slLatestStoreDate = later(slLatestStoreDate, b->getTenBestUpdateTime(kStoreMode, cond));
          slLatestStoreDate = later(slLatestStoreDate, b->getCarBestUpdateTime(kStoreMode, cond));
          slLatestStoreDate = notAfterNow(slLatestStoreDate);
        }
      }
      // A scope change is pretended for this one call, as updateList would otherwise return before
      // loading any records.
      slScopeChange = 1;
      updateList();
      slScopeChange = 0;
      pBoard->start();
      slNextState = kSTATE_SHOWING;
      break;
    }
    case kSTATE_SHOWING: {
      const cUi* ui = tInterfaceSupport<cUi>::pInstance;
      const uint32_t held = ui != nullptr ? ui->ulSts : 0;
      const uint32_t pressed = ui != nullptr ? ui->ulTrg : 0;
      long d = -1;
      // One direction is handled per tick, up first, then down, left and right. Left and right
      // also need board mode 1. The step taken follows sweep's return value; a negative one
      // changes nothing.
      if ((held & kHeldUp) != 0) {
        d = pBoard->sweep(0);
      } else if ((held & kHeldDown) != 0) {
        d = pBoard->sweep(1);
      } else if ((held & kHeldLeft) != 0 && pBoard->getMode() == 1) {
        d = pBoard->sweep(2, _courseNumberTbl[wrap(_idxCourse + 1, kConditions)]);
      } else if ((held & kHeldRight) != 0 && pBoard->getMode() == 1) {
        d = pBoard->sweep(3, _courseNumberTbl[wrap(_idxCourse - 1, kConditions)]);
      }
      if (d >= 0 && d <= 3) {
        static const int32_t kTypeChange[4] = {-1, 1, 0, 0};
        static const int32_t kCourseChange[4] = {0, 0, 1, -1};
        slTypeChange = kTypeChange[d];
        slCourseChange = kCourseChange[d];
        bChanged = true;
        slNextState = kSTATE_APPLYING;
      } else if ((pressed & kPressedView) != 0 && pBoard->shrink()) {
        slScopeChange = 1;
        bChanged = true;
        slNextState = kSTATE_APPLYING;
      }
      break;
    }
    case kSTATE_APPLYING:
      // The pending steps wait here until the board can update. They are cleared only after
      // updateList has read them.
      if (pBoard->canUpdate()) {
        slScope = wrap(slScope + slScopeChange, 2);
        slType = wrap(slType + slTypeChange, 4);
        _idxCourse = wrap(_idxCourse + slCourseChange, kConditions);
        updateList();
        slScopeChange = slTypeChange = slCourseChange = 0;
        pBoard->resume();
        slNextState = kSTATE_SHOWING;
      }
      break;
    case kSTATE_ENDING:
      if (pBoard->canUpdate()) slNextState = kSTATE_FINISHED;
      break;
    default:
      break;
  }
}

// Turns the page without input: types 0 to 3 of the network, then those of the store, then
// kTURN_ALL_SHOWN with nothing changed. A start in the store scope shows only the store's four.
int32_t cTARankingPlayer::turnOver() {
  if (pBoard == nullptr || slState != kSTATE_SHOWING) return kTURN_NOT_READY;
  if (slType == 3) {
    if (pBoard->getMode() != 1) return kTURN_NOT_READY;
  } else if (pBoard->sweep(1) < 0) {
    return kTURN_NOT_READY;
  }
  int32_t type = slType + 1;
  int32_t scope = slScope;
  if (type > 3) {
    if (++scope > 1) return kTURN_ALL_SHOWN;
    pBoard->autoChangeRanking();
    type = 0;
  }
  // The steps are stored as differences. From network type 3 the scope step is 1 and the type step
  // -3, which the applying state turns into store type 0.
  slScopeChange = scope - slScope;
  slTypeChange = type - slType;
  // Both states are set, so a second call before the next tick is turned away as not ready.
  slNextState = slState = kSTATE_APPLYING;
  return kTURN_TURNED;
}

void cTARankingPlayer::end() {
  if (pBoard != nullptr) pBoard->sweep(1, 0);
  slNextState = slState = kSTATE_ENDING;
}

void cTARankingPlayer::terminate() {
  const uint32_t s = job.getState();
  if (cJobThread* pool = cJobThread::getInstance(); pool != nullptr && (s == cJobDesc::kSTATE_QUEUED || s == cJobDesc::kSTATE_RUNNING)) {
    // A job that can't be cancelled is terminated instead.
    if (!pool->cancelJob(&job)) pool->terminateJob(&job);
  }
  if (bGuideOn) {
    if (cVostGuide* g = guide(); g != nullptr) g->stopGuide();
    if (cVostManager::g_pVostManager != nullptr) cVostManager::g_pVostManager->releaseVostGuide();
    bGuideOn = false;
  }
  if (pBoard != nullptr) {
    pBoard->destroy();
    pBoard.reset();
    // Moves on only when a board was really released, so a repeated call skips no condition. The
    // next player opens on the following entry, and after the last on the first.
    _idxCourse = wrap(_idxCourse + 1, kConditions);
  }
}
