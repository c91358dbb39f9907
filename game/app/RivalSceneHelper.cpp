// The rival scenes' conditions over the copied player record, car and last race.
#include "game/app/RivalSceneHelper.h"

#include <cstring>

#include "game/app/Actor.h"
#include "game/app/GameSession.h"
#include "game/app/Race.h"
#include "game/app/RivalBattleStatus.h"
#include "game/app/StoryRoles.h"
#include "game/app/seam/CarProgram.h"
#include "game/app/seam/CarTable.h"
#include "game/app/seam/CourseTable.h"
#include "game/app/seam/PlayerRecord.h"
#include "game/app/seam/RivalTable.h"
#include "game/playerdata/Player.h"
#include "game/playerdata/RivalDB.h"

namespace {

// The car record with every stored byte zero.
void zeroCar(cCarSpec& car) {
  // Exactly as long as the stored form, so read gets a full record of zeros.
  static const uint8_t kZero[cCarSpec::kStoredSize] = {};
  car.read(kZero, sizeof kZero);
}

// The conquered mask reads up to bit 31; a name the course table does not hold reads bit 31.
constexpr int32_t kMaskBits = 32;

}  // namespace

// There is no player record until update finds one in the session; until then the story queries
// answer from the cleared status.
cRivalSceneHelper::cRivalSceneHelper()
    : pPlayerData(nullptr),
      slWallHitCount(0),
      slLastStage(-1),
      slCollidedRivalCount(0),
      fRivalDistance(0.0f),
      ulConditionFlags(0),
      bSceneFlag(false),
      slLastStageResult(0) {
  zeroCar(currentCar);
}

cRivalSceneHelper::~cRivalSceneHelper() {
  delete pPlayerData;
  pPlayerData = nullptr;
  zeroCar(currentCar);
}

// Takes copies of the player record and the car, so the conditions answer from the state at this
// call and not from later changes. Call it before setLastStage, which reads the copied status.
void cRivalSceneHelper::update(bool withRace, bool sceneFlag) {
  const cGameSession* session = cGameSession::_pInstance;
  const iPlayerRecord* record = session != nullptr ? session->getCurrentPlayerRecord() : nullptr;
  if (record != nullptr) {
    // Made once and then refilled by later calls. Without a session record the earlier copy stays,
    // and so does the earlier car when the session has no player.
    if (pPlayerData == nullptr) pPlayerData = iPlayerRecord::create();
    if (pPlayerData != nullptr) pPlayerData->copyFrom(*record);
  }
  if (session != nullptr && session->pPlayer != nullptr) {
    if (const cCarSpec* car = session->pPlayer->getCurrentCar()) currentCar = *car;
  }
  bSceneFlag = sceneFlag;

  // Reset before the early return below, so that a scene without a race, or whose local actor has
  // no player car program, does not see the values of an earlier race.
  slWallHitCount = 0;
  slCollidedRivalCount = 0;
  ulConditionFlags = 0;
  fRivalDistance = 0.0f;
  const cRace* race = withRace && session != nullptr ? session->pRace : nullptr;
  const cActor* local = race != nullptr ? race->getLocalActor() : nullptr;
  const iCarProgram* program = local != nullptr ? local->pCarProgram : nullptr;
  if (program == nullptr || program->slKind != iCarProgram::kKIND_PLAYER_CAR) return;
  slWallHitCount = program->getWallHitCount();
  slCollidedRivalCount = program->getCollidedRivalCount();
  // Only the low four bits are kept, so a condition flag that isSucceeded tests must lie within
  // them.
  ulConditionFlags = program->getConditionFlags() & 0xFu;
  // The race is non-null here, because the program was reached through it.
  fRivalDistance = race->fGap;
}

// Stores the result as it stands in the copied status now; a later update does not refresh it.
void cRivalSceneHelper::setLastStage(int32_t indexWord) {
  slLastStage = indexWord;
  if (indexWord == -1) {
    slLastStageResult = 0;
    return;
  }
  const uint32_t word = static_cast<uint32_t>(indexWord);
  // Word 0x00020300 asks for course 3, position 2. The mask of three bits keeps the position
  // within the eight cells, so only the course can fall outside.
  const int32_t result = status().getBattleResult(static_cast<int32_t>((word >> 8) & 0xFFu),
                                                  static_cast<int32_t>((word >> 16) & 0x7u));
  // A course past the status's twelve has no cell: nothing battled there.
  slLastStageResult = result < 0 ? 0 : result;
}

// ---- The player and the car ------------------------------------------------------------------

bool cRivalSceneHelper::isPlayerFemale() const {
  return pPlayerData != nullptr && (pPlayerData->getGenderWord() & 1u) != 0;
}

// The index must be 0 to kTuningCounters - 1; it is not checked here.
uint32_t cRivalSceneHelper::tuningCounter(int32_t index) const {
  static constexpr cCarSpec::TUNE_FIELD kFields[kTuningCounters] = {
      cCarSpec::kTUNE_ENGINE, cCarSpec::kTUNE_BODY, cCarSpec::kTUNE_FOOTWORK, cCarSpec::kTUNE_EXHAUST,
      cCarSpec::kTUNE_ELECTRICAL};
  return currentCar.getLevel(kFields[index]);
}

bool cRivalSceneHelper::isTuningCourseComplete() const {
  for (int32_t i = 0; i < kTuningCounters; ++i) {
    // Each counter must equal the maximum exactly, so one short counter is enough to answer false.
    if (tuningCounter(i) != kTuningMax) return false;
  }
  return true;
}

int32_t cRivalSceneHelper::getTuneCount() const {
  uint32_t sum = 0;
  for (int32_t i = 0; i < kTuningCounters; ++i) sum += tuningCounter(i);
  return static_cast<int32_t>(sum);
}

bool cRivalSceneHelper::isPartsEquipped(unsigned short part) {
  for (uint16_t id : currentCar.partsInfo) {
    // Tested before the match, so asking for the end mark itself gives false. A list that fills
    // the whole array has no mark and ends with the loop.
    if (id == cCarSpec::kPartsEnd) return false;
    if (id == part) return true;
  }
  return false;
}

bool cRivalSceneHelper::isPlayerCarTurbo() const { return (currentCar.CarFlags & kCHARGER_TURBO) != 0; }

bool cRivalSceneHelper::isPlayerCarSuperCharged() { return (currentCar.CarFlags & kCHARGER_SUPERCHARGER) != 0; }

int32_t cRivalSceneHelper::getAeroPartCount() const {
  const iCarTable* cars = iCarTable::get();
  if (cars == nullptr) return 0;
  int32_t count = 0;
  for (uint16_t id : currentCar.partsInfo) {
    if (id == cCarSpec::kPartsEnd) break;
    // The type is looked up for this car together with the part id. An id listed twice counts
    // twice.
    const int32_t type = cars->getPartType(currentCar.nCarID, id);
    if (type >= kAeroTypeFirst && type <= kAeroTypeLast) ++count;
  }
  return count;
}

// ---- The last race ---------------------------------------------------------------------------

bool cRivalSceneHelper::isInDistanceRange(float low, float high) const {
  // Both ends belong to the range. After an update without a race the distance is 0, so a range
  // that includes 0 holds even then.
  return low <= fRivalDistance && fRivalDistance <= high;
}

bool cRivalSceneHelper::isSucceeded(const char* name) const {
  if (name == nullptr) return false;
  // Leaves out the terminating zero, so the comparison covers the prefix text alone and name +
  // prefix points at the word after it.
  const size_t prefix = sizeof kJumpPrefix - 1;
  const char* passWord = cStoryRoles::get().szPassKeyWord;
  // The jump condition's name is the prefix followed by the pass word of the story roles. Without
  // a pass word this test is skipped, and the name can only match one of the attack names below.
  if (std::strncmp(name, kJumpPrefix, prefix) == 0 && passWord != nullptr && std::strcmp(name + prefix, passWord) == 0) {
    return (ulConditionFlags & iCarProgram::kCONDITION_JUMP) != 0;
  }
  if (std::strcmp(name, kAttackGutter) == 0) return (ulConditionFlags & iCarProgram::kCONDITION_ATTACK_GUTTER) != 0;
  if (std::strcmp(name, kAttackPlayer) == 0) return (ulConditionFlags & iCarProgram::kCONDITION_ATTACK_PLAYER) != 0;
  if (std::strcmp(name, kAttackRival) == 0) return (ulConditionFlags & iCarProgram::kCONDITION_ATTACK_RIVAL) != 0;
  return false;
}

// ---- Story results ---------------------------------------------------------------------------

const cRivalBattleStatus& cRivalSceneHelper::status() const {
  // Stands in when there is no copied record: every cell is 0, so rivals in the table read as not
  // battled and no course as conquered.
  static const cRivalBattleStatus kCleared;
  const cRivalBattleStatus* copied = pPlayerData != nullptr ? pPlayerData->getRivalBattleStatus() : nullptr;
  return copied != nullptr ? *copied : kCleared;
}

bool cRivalSceneHelper::haveBattledStage(const char* key) const {
  const int32_t r = status().getBattleResult(key);
  // The lower bound also shuts out -1, the answer for a key without a cell.
  return r >= 1 && r <= 3;
}

// Not the plain opposite of haveBattledStage: for an unknown key both are false.
bool cRivalSceneHelper::haveNotBattledStage(const char* key) const { return status().getBattleResult(key) == 0; }

bool cRivalSceneHelper::haveLostStage(const char* key) const { return status().getBattleResult(key) == 1; }

bool cRivalSceneHelper::haveNotWonStage(const char* key) const {
  const int32_t r = status().getBattleResult(key);
  // Covers rivals never battled as well as lost ones; an unknown key (-1) gives false here and in
  // haveWonStage.
  return r == 0 || r == 1;
}

bool cRivalSceneHelper::haveWonStage(const char* key) const {
  const int32_t r = status().getBattleResult(key);
  return r == 2 || r == 3;
}

int32_t cRivalSceneHelper::getWonRivalCount() const {
  const iRivalTable* table = iRivalTable::get();
  if (table == nullptr) return 0;
  const cRivalBattleStatus& s = status();
  int32_t count = 0;
  const int32_t n = table->getRivalCount();
  for (int32_t i = 0; i < n; ++i) {
    const cRivalData* rival = table->getRivalRecord(i);
    if (rival == nullptr) continue;
    // Asked by course and position, which saves a key lookup for each record. A rival outside the
    // status gives -1 and is not counted.
    const int32_t r = s.getBattleResult(rival->getCourseIndex(), rival->getOrdinal());
    if (r == 2 || r == 3) ++count;
  }
  return count;
}

bool cRivalSceneHelper::isConqueredCourse(const char* name) const {
  int32_t course = cStoryRoles::findCourse(name);
  // setBattleResult sets only bits 0 to 11, so an unknown name reads as not conquered in a mask it
  // has built.
  if (course < 0) course = kMaskBits - 1;
  if (course >= kMaskBits) return false;
  return ((status().ulConqueredMask >> course) & 1u) != 0;
}

int32_t cRivalSceneHelper::getConqueredCourseCount() {
  const iCourseTable* courses = iCourseTable::get();
  if (courses == nullptr) return 0;
  const uint32_t mask = status().ulConqueredMask;
  int32_t count = 0;
  const int32_t n = courses->getCourseCount();
  // The second bound keeps the shift below the width of the mask.
  for (int32_t c = 0; c < n && c < kMaskBits; ++c) {
    // A course of type -1 is left out even when its mask bit is set.
    if (courses->getCourseType(c) != -1 && ((mask >> c) & 1u) != 0) ++count;
  }
  return count;
}

int32_t cRivalSceneHelper::getUnconqueredCourseCount() {
  const iCourseTable* courses = iCourseTable::get();
  const int32_t n = courses != nullptr ? courses->getCourseCount() : 0;
  // The total includes courses of type -1, which therefore land on this side: 10 courses, one of
  // them of type -1, with 4 conquered give 6.
  return n - getConqueredCourseCount();
}
