/*
 * Runs a ranking board as a small state machine whose tick moves the requested mode into the
 * current one and lets a game-time deadline end each animation. Opening goes from mode 0 through 7
 * to rest in mode 1; a sweep goes through 2 to 3, a shrink through 5 to 6, and in 3 or 6 the board
 * waits hidden until resume brings it back through 4 or 7. Setters only store record pointers in a
 * shared slot array, and setData copies the chosen page from there into the rows of that page's
 * board. The parts must be created by initialize before start has any effect, and destroy releases
 * them.
 */
#include "game/screens2d/VostTARanking.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "engine/database/common/zirn_Scene_database.h"
#include "game/app/Timer.h"
#include "game/app/seam/OnlineService.h"
#include "game/playerdata/CarDB.h"
#include "game/playerdata/CarData.h"
#include "game/playerdata/CourseDB.h"
#include "game/renderer/ResourceStorage.h"
#include "game/screens2d/VostObject.h"
#include "game/screens2d/VostPath.h"
#include "game/util/Ranker.h"
#include "game/util/System.h"
#include "game/util/WallClock.h"

namespace rscMessagesUTF8::nscVostTARanking {
// setData uses the picked text as a printf format with the date as its one argument, so each
// language must keep exactly one %s and no other conversion.
const sMsgOne dayData = {"%s  現在 ", "$f[0]%s$f  现在 "};
const sMsgOne dayDataBlank = {"$x[36]----$x.$x[36]--$x.$x[36]--$x  現在 ", "$x[36]----$x.$x[36]--$x.$x[36]--$x  現在 "};
}  // namespace rscMessagesUTF8::nscVostTARanking

// One picture per stage, by the courses' code names (course_names::kCodeName).
const char* const cVostTARanking::bgTexNameTbl[kStages] = {
    "K500_cleared_Harrow_n_R8.zfo", "K500_cleared_Lindmoor_n_R8.zfo", "K500_cleared_Cobalt_n_R8.zfo",
    "K500_cleared_Sable_n_R8.zfo",  "K500_cleared_Tallow_n_R8.zfo",   "K500_cleared_Vesper_n_R8.zfo",
    "K500_cleared_Ringwood_n_R8.zfo", "K500_cleared_Selector_n_R8.zfo",
};

// The three keys of a row are, in order, the name and time texts, the three information lines, and
// the four layer patterns.
const int32_t cVostTARanking::mainSoftIdTbl[kTotalRows][3] = {
    {0, 1, 2}, {3, 4, 5}, {6, 7, 8}, {9, 10, 11}, {12, 13, 14}, {15, 16, 17}, {18, 19, 20}, {21, 22, 23},
    {24, 25, 26}, {27, 28, 29},
};

// Keys start again at 0 on each page because each page is a separate board effect, while the row
// index runs on: row 11 is the first row of the second page and uses keys 0, 1 and 2.
const int32_t cVostTARanking::carSoftIdTbl[kCarRows][3] = {
    // Board 1: rows 0 to 10.
    {0, 1, 2}, {3, 4, 5}, {6, 7, 8}, {9, 10, 11}, {12, 13, 14}, {15, 16, 17}, {18, 19, 20}, {21, 22, 23},
    {24, 25, 26}, {27, 28, 29}, {30, 31, 32},
    // Board 2: rows 11 to 22.
    {0, 1, 2}, {3, 4, 5}, {6, 7, 8}, {9, 10, 11}, {12, 13, 14}, {15, 16, 17}, {18, 19, 20}, {21, 22, 23},
    {24, 25, 26}, {27, 28, 29}, {30, 31, 32}, {33, 34, 35},
    // Board 3: rows 23 to 30.
    {0, 1, 2}, {3, 4, 5}, {6, 7, 8}, {9, 10, 11}, {12, 13, 14}, {15, 16, 17}, {18, 19, 20}, {21, 22, 23},
};

// Maps the caller's car index to a display row. It must stay a permutation of 0 to 30: a repeated
// row would overwrite one record and leave another row without any. Index 7, for example, goes to
// row 11, the top of the second page.
const int32_t cVostTARanking::carRankOrderTbl[kCarRows] = {0,  1,  2,  3,  5,  4,  6,  11, 12, 13, 14,
                                                           15, 16, 7,  8,  9,  10, 17, 18, 20, 21, 22,
                                                           19, 23, 24, 25, 26, 28, 27, 29, 30};

namespace {

constexpr int32_t kSweepMs = 400;
constexpr int32_t kShrinkMs = 250;
constexpr char kDashName[] = "$x[36]------$x";
constexpr char kDashTime[] = "$x[36]-$x'$x[36]--$x\"$x[36]---$x";
constexpr char kDashCar[] = "$x[36]---------$x";
constexpr char kDashArea[] = "$x[36]---$x";
constexpr char kDashDate[] = "$x[22]----$x$t[2].$t$t[4]$x[22]--$x$t$t[6].$t$t[8]$x[22]--$x$t";
// Area numbers above this one get the tinted text colours in setRanker; 46 itself is still drawn
// in the normal ones.
constexpr int32_t kHomeAreas = 46;
constexpr unsigned int kAreaBytes = 32;
constexpr unsigned int kDateBytes = 64;
// The two area names too wide for the information line, and their narrowed forms (Shift-JIS,
// as the area table keeps them).
constexpr char kMalaysia[] = "\x83\x7d\x83\x8c\x81\x5b\x83\x56\x83\x41";
constexpr char kMalaysiaNarrow[] = "$x[12]\x83\x7d\x83\x8c\x81\x5b\x83\x56\x83\x41$x";
constexpr char kSingapore[] = "\x83\x56\x83\x93\x83\x4b\x83\x7c\x81\x5b\x83\x8b";
constexpr char kSingaporeNarrow[] = "$x[11]\x83\x56\x83\x93\x83\x4b\x83\x7c\x81\x5b\x83\x8b$x";

// Without online values the offset is 9, which cancels the 9 subtracted in shiftedDate, so no date
// is moved.
int32_t timeZone() {
  const iOnlineValues* values = iOnlineValues::get();
  return values != nullptr ? values->getTimeZone() : 9;
}

void openAt(cRawVostEffect* e, unsigned long branch, unsigned long list) {
  if (e == nullptr) return;
  e->bVisible = true;
  e->bUpdating = true;
  e->swapMomlist(branch, 0, list, 1);
}

// The board's branch and list of a sweep out (in) along the direction.
void sweepLists(long direction, bool in, unsigned long* branch, unsigned long* list) {
  *branch = direction >= 2 ? 2 : 1;
  // The low bit picks the list and directions 2 and 3 pick the branch. Direction 3 leaves on
  // branch 2, list 4 and comes back on branch 2, list 3; direction 0 leaves on branch 1, list 2
  // and comes back on list 1.
  const bool odd = (direction & 1) != 0;
  *list = in ? (odd ? 3 : 1) : (odd ? 4 : 2);
}

// The record or update date, moved back a day before the store's morning, as the screens'
// calendar text.
void dateText(uint32_t date, char* buf, unsigned int size) {
  const int32_t shifted = static_cast<int32_t>(cVostTARanking::shiftedDate(date));
  cVostObject::createLocalTimeString(shifted, buf, size);
}

}  // namespace

// ---- Title ----

void cVostTARankingTitle::changeScope(long list) { openAt(this, 0, static_cast<unsigned long>(list)); }
void cVostTARankingTitle::setRankType(long type) { setUvControl(0, static_cast<int32_t>(type), true); }

void cVostTARankingTitle::setCourseCondition(uint32_t condition) {
  const int32_t stage = static_cast<int32_t>(cVostTARanking::stageOf(condition));
  const cCourseDB* courses = cCourseDB::getInstance();
  const cCourseData* course = courses != nullptr ? courses->getCourse(stage) : nullptr;
  // Any nonzero direction field becomes 1, because the course's direction names are indexed with 0
  // or 1 while the field itself can reach 15.
  const uint32_t direction = cVostTARanking::directionOf(condition) != 0 ? 1 : 0;
  setFitText2(1, course != nullptr ? course->szName : " ", true);
  setFitText2(2, course != nullptr ? course->szDirName[direction] : " ", true);
  setFitText2Bilingual(3, cVostTARanking::weatherOf(condition) == 0 ? rscMessagesUTF8::nsCommon::sunny
                                                                   : rscMessagesUTF8::nsCommon::rainy,
                       true);
}

void cVostTARankingTitle::sweepOut(long direction, int32_t group) {
  unsigned long branch = 0;
  unsigned long list = 0;
  sweepLists(direction, false, &branch, &list);
  const int32_t g = direction >= 2 ? group : 0;
  swapMomlist(branch, static_cast<unsigned long>(g), list, 1);
  // Remembers which groups left, so that sweepIn brings back just those and the unchanged parts of
  // the title stay where they are.
  if (g >= 0 && g < 3) abSwept[g] = true;
}

void cVostTARankingTitle::sweepIn(long direction) {
  unsigned long branch = 0;
  unsigned long list = 0;
  sweepLists(direction, true, &branch, &list);
  if (direction < 2) {
    swapMomlist(branch, 0, list, 1);
  } else {
    for (int32_t g = 0; g < 3; ++g) {
      if (abSwept[g]) swapMomlist(branch, static_cast<unsigned long>(g), list, 1);
    }
  }
  // Cleared for every direction, since a sweep out in direction 0 or 1 marks group 0 too and the
  // mark would otherwise leak into a later sweep in direction 2 or 3.
  for (bool& swept : abSwept) swept = false;
}

// ---- Boards ----

void cVostTARankingBoard::show(bool on) {
  bVisible = on;
  bUpdating = on;
}

void cVostTARankingBoard::sweepOut(long direction) {
  unsigned long branch = 0;
  unsigned long list = 0;
  sweepLists(direction, false, &branch, &list);
  swapMomlist(branch, 0, list, 1);
}

void cVostTARankingBoard::sweepIn(long direction) {
  // Branch 0 carries the shrink and expand lists, so it is put on list 0 before the sweep list
  // starts on branch 1 or 2.
  swapMomlist(0, 0, 0, 1);
  unsigned long branch = 0;
  unsigned long list = 0;
  sweepLists(direction, true, &branch, &list);
  swapMomlist(branch, 0, list, 1);
}

void cVostTARankingBoard::expandTable() {
  // Branch 1 may still be on a list from an earlier sweep or from start, so it is set to list 0
  // before branch 0 runs the expanding list.
  swapMomlist(1, 0, 0, 1);
  swapMomlist(0, 0, 3, 1);
}

void cVostTARankingBoard::shrinkTable() { swapMomlist(0, 0, 2, 1); }

// On the car boards the row counts across all three pages (0 to 30), not within one page. A row
// out of range gives null, which the row writers take as nothing to do.
const int32_t* cVostTARankingBoard::keys(long row) const {
  if (slType == 0) return row >= 0 && row < cVostTARanking::kTotalRows ? cVostTARanking::mainSoftIdTbl[row] : nullptr;
  return row >= 0 && row < cVostTARanking::kCarRows ? cVostTARanking::carSoftIdTbl[row] : nullptr;
}

void cVostTARankingBoard::layerPatterns(const cRanker& ranker, uint32_t now, int32_t out[4]) {
  out[0] = (ranker.ucFlags & 1) != 0 ? 3 : 4;
  out[1] = (ranker.ucFlags & 2) != 0 ? 2 : 1;
  // The age as an unsigned 32-bit difference: a date in the future counts as old.
  const uint32_t age = now - cVostTARanking::shiftedDate(ranker.ulDate);
  // The limit is inclusive: an age of 172800 seconds still picks patterns 6 and 8, and 172801
  // picks 5 and 7. The age runs from the shifted date, so a record moved back a day turns old a
  // day sooner.
  const bool recent = age <= cVostTARanking::kRecentSeconds;
  out[2] = recent ? 6 : 5;
  out[3] = recent ? 8 : 7;
}

void cVostTARankingBoard::setNoData(bool none) { setFitText2(kNoDataKey, none ? "NO DATA" : "", true); }

void cVostTARankingBoard::setRanker(const cRanker* ranker, long row, uint16_t carId) {
  const int32_t* k = keys(row);
  if (k == nullptr) return;
  // A missing or invalid record must still overwrite the row, or the texts of the record shown
  // there before would remain.
  if (ranker == nullptr || !ranker->isValid()) {
    setInvalidRanker(row);
    return;
  }
  char name[cRanker::kNameSize + 1];
  // The precision stops the read at kNameSize, so a stored name that fills its field without a
  // terminator is not read past its end; the buffer has one byte more for the terminator.
  std::snprintf(name, sizeof name, "%.*s", static_cast<int>(cRanker::kNameSize), ranker->strName);
  // The stored name is Shift-JIS: it goes to the line as such.
  if (checkFitTextArray2(k[0], 0, name)) {
    setFitTextArray2SJIS(k[0], 0, name);
  } else {
    setFitTextArray2(k[0], 0, kDashName, true);
  }
  char lap[9];
  char time[64];
  std::snprintf(time, sizeof time, "%s$c[00000000]$p[1]0$p$c",
                cVostObject::createLapTimeString(static_cast<int32_t>(ranker->ulTotal), lap));
  setFitTextArray2(k[0], 1, time, true);
  int32_t line = 0;
  const cCarDB* cars = cCarDB::getInstance();
  // The car given with the slot wins over the one in the record, but only on a car board; the ten
  // best always name the record's own car.
  const uint16_t shownCar = slType != 0 && carId != kNoCar ? carId : ranker->usCarId;
  const cCarData* car = cars != nullptr ? cars->getCarByID(shownCar) : nullptr;
  // A car the table does not know shows dashes.
  const char* carName = car != nullptr && car->pszName ? car->pszName.get() : kDashCar;
  if (slType == 0) setFitTextArray2(k[1], line++, carName, true);
  char area[kAreaBytes];
  cVostObject::createHomeAreaName(ranker->ucArea, area, sizeof area);
  const char* areaText = area;
  // The comparison is byte for byte on the whole Shift-JIS name, so these constants must match
  // what createHomeAreaName writes.
  if (std::strcmp(area, kMalaysia) == 0) areaText = kMalaysiaNarrow;
  if (std::strcmp(area, kSingapore) == 0) areaText = kSingaporeNarrow;
  setFitTextArray2SJIS(k[1], line++, areaText);
  char date[kDateBytes];
  dateText(ranker->ulDate, date, sizeof date);
  setFitTextArray2(k[1], line, date, true);
  // A page of the best per car names the car of each row after its area and date (on the ten
  // best the car comes first): the car the row stands for.
  if (slType != 0) setFitTextArray2(k[1], 2, carName, true);
  const bool abroad = ranker->ucArea > kHomeAreas;
  const float blue = abroad ? 0.5f : 1.0f;
  const float infoBlue = abroad ? 0.5f : 0.8f;
  // Colours are written for every record, not just tinted ones, because the row may hold the tint
  // of the record shown before. Area 47 gives a name of (1, 1, 0.5), area 46 one of (1, 1, 1).
  setFitTextArray2_ColorRGB(k[0], 0, 1.0f, 1.0f, blue);
  setFitTextArray2_ColorRGB(k[0], 1, 1.0f, 1.0f, blue);
  for (int32_t line = 0; line < 3; ++line) setFitTextArray2_ColorRGB(k[1], line, 0.8f, 0.8f, infoBlue);
  int32_t patterns[4];
  layerPatterns(*ranker, cSystem::getSystemTimeNow(), patterns);
  for (int32_t e = 0; e < 4; ++e) setLayerDraw2(k[2], e, patterns[e], true);
}

void cVostTARankingBoard::setInvalidRanker(long row) {
  const int32_t* k = keys(row);
  if (k == nullptr) return;
  setFitTextArray2(k[0], 0, kDashName, true);
  setFitTextArray2(k[0], 1, kDashTime, true);
  int32_t line = 0;
  if (slType == 0) setFitTextArray2(k[1], line++, kDashCar, true);
  setFitTextArray2(k[1], line++, kDashArea, true);
  setFitTextArray2(k[1], line, kDashDate, true);
  if (slType != 0) setFitTextArray2(k[1], 2, kDashCar, true);
  setFitTextArray2_ColorRGB(k[0], 0, 1.0f, 1.0f, 1.0f);
  setFitTextArray2_ColorRGB(k[0], 1, 1.0f, 1.0f, 1.0f);
  for (int32_t l = 0; l < 3; ++l) setFitTextArray2_ColorRGB(k[1], l, 0.8f, 0.8f, 0.8f);
  // Both flag layers get pattern 0, which no real record produces, and the last two get the older
  // pair, so an empty row never looks recent.
  const int32_t patterns[4] = {0, 0, 5, 7};
  for (int32_t e = 0; e < 4; ++e) setLayerDraw2(k[2], e, patterns[e], true);
}

// ---- Backgrounds ----

void cVostTARankingBG::changeTexture() {
  // kSTAGE_NONE is 8, equal to kStages, so it fails the range check and the primitive keeps the
  // picture it had.
  if (slStage < 0 || slStage >= cVostTARanking::kStages || pStorage == nullptr) return;
  // The path must be built exactly as in addResourceList, since the storage is asked for the
  // picture by that name.
  _sSerial::_sSceneDatabase* pictures =
      pStorage->getSceneDatabase(VOST_PATH("Resource", (std::string("A300/") + cVostTARanking::bgTexNameTbl[slStage]).c_str()));
  if (pictures == nullptr || pictures->texture._size == 0) return;
  setPrimitiveDraw2_Texture(0, pictures->texture[0], true);
}

void cVostTARankingBG::fadeIn() {
  openAt(this, 0, 0);
  // The picture is set from slStage, so setStageID has to come before the fade.
  changeTexture();
}

void cVostTARankingBG::fadeOut() {
  openAt(this, 0, 9);
  changeTexture();
}

void cVostTARankingBGParts::changeScope(long list) { openAt(this, 0, static_cast<unsigned long>(list)); }

// ---- The board ----

uint32_t cVostTARanking::shiftedDate(uint32_t date) {
  const std::tm local = cWallClock::localTime(date);
  // With an offset of 8, a local hour of 0 gives -1 and the date moves back 86400 seconds, while
  // hour 1 gives 0 and stays. With an offset of 9 or more the sum is never negative.
  return local.tm_hour + timeZone() - 9 < 0 ? date - 86400u : date;
}

int32_t cVostTARanking::now() { return cTimer::getGameTime(); }
// The comparison is strict: a deadline of 1400 has not passed at 1400 but has at 1401.
bool cVostTARanking::passed() const { return now() - slTimer > 0; }

cVostTARanking::cVostTARanking() {
  // The member initializer leaves zeros, and 0 would be taken as a given car id, so each slot is
  // marked as having none.
  for (uint16_t& car : ausCarOfSlot) car = cVostTARankingBoard::kNoCar;
}

// The parts are not released here; the owner must call destroy first.
cVostTARanking::~cVostTARanking() = default;

void cVostTARanking::initialize(VelkDataInst* data) {
  pTitle = new cVostTARankingTitle();
  pTitle->initialize(data, 2, 1.0f);
  for (int32_t n = 0; n < 4; ++n) {
    apBoard[n] = new cVostTARankingBoard(n);
    apBoard[n]->initialize(data, static_cast<unsigned long>(3 + n), 1.0f);
  }
  for (cVostTARankingBG*& bg : apBG) {
    bg = new cVostTARankingBG();
    bg->initialize(data, 0, 1.0f);
  }
  pParts = new cVostTARankingBGParts();
  pParts->initialize(data, 1, 1.0f);
  // Everything but the frame layer stays hidden and stopped until start opens it or resume shows
  // another page.
  cRawVostEffect* hidden[] = {pTitle, apBoard[0], apBoard[1], apBoard[2], apBoard[3], apBG[0], apBG[1], pParts};
  for (cRawVostEffect* e : hidden) {
    e->bVisible = false;
    e->bUpdating = false;
  }
  pFrame = new cRawVostEffect();
  pFrame->initialize(data, 7, 1.0f);
  // A page chosen before the boards existed left pCurrent null, so it is looked up again here.
  pCurrent = apBoard[eType];
}

void cVostTARanking::setStorage(cResourceStorage* storage) {
  // The backgrounds exist only after initialize, so a storage given earlier is not kept.
  for (cVostTARankingBG* bg : apBG) {
    if (bg != nullptr) bg->pStorage = storage;
  }
}

void cVostTARanking::addResourceList(cResourceList& list) {
  for (const char* name : bgTexNameTbl) {
    list.addFile(VOST_PATH("Resource", (std::string("A300/") + name).c_str()), cResourceList::kTYPE_SCENE_DATA_BASE);
  }
}

void cVostTARanking::setRankType(RANK_TYPE type) {
  if (type < kTYPE_TOTAL || type > kTYPE_CAR3) return;
  eType = type;
  // Only selects the page; the new board becomes visible when sweepIn or expandTable shows it.
  pCurrent = apBoard[type];
}

void cVostTARanking::setTotalRanker(cRanker* ranker, long i) {
  if (i >= 0 && i < kTotalRows) apRanker[i] = ranker;
}

void cVostTARanking::setCarRanker(cRanker* ranker, long i) { setCarRanker(ranker, i, cVostTARankingBoard::kNoCar); }

void cVostTARanking::setCarRanker(cRanker* ranker, long i, uint16_t carId) {
  if (i < 0 || i >= kCarRows) return;
  // Car slots follow the ten total slots. Index 7 maps to row 11 and so to slot 21, where setData
  // starts reading the second page.
  apRanker[kTotalRows + carRankOrderTbl[i]] = ranker;
  ausCarOfSlot[kTotalRows + carRankOrderTbl[i]] = carId;
}

void cVostTARanking::setCourseCondition(unsigned long condition) {
  const uint32_t next = static_cast<uint32_t>(condition);
  if (pTitle != nullptr) pTitle->setCourseCondition(next);
  const uint32_t stage = stageOf(next);
  // Compared with the stored condition, so ulCondition may be replaced only after this block. A
  // change of weather or direction alone updates the texts without a cross-fade.
  if (stage != stageOf(ulCondition) && apBG[0] != nullptr) {
    cVostTARankingBG* front = apBG[slFront];
    cVostTARankingBG* back = apBG[1 - slFront];
    front->fadeOut();
    // The hidden background gets the new stage before it fades in, while the front one keeps its
    // old stage and fades out with its old picture.
    back->setStageID(static_cast<int32_t>(stage));
    back->fadeIn();
    slFront = 1 - slFront;
  }
  ulCondition = next;
}

void cVostTARanking::start() {
  if (pTitle == nullptr) return;
  pTitle->changeScope(eScope);
  pParts->changeScope(eScope);
  pTitle->setRankType(0);
  openAt(apBoard[0], 1, 1);
  pCurrent = apBoard[0];
  const int32_t stage = static_cast<int32_t>(stageOf(ulCondition));
  for (cVostTARankingBG* bg : apBG) bg->setStageID(stage);
  apBG[0]->fadeIn();
  apBG[1]->fadeOut();
  // The condition's texts; the backgrounds already show its stage.
  pTitle->setCourseCondition(ulCondition);
  setData();
  slMode = 0;
  slNextMode = 0;
  bActive = true;
}

void cVostTARanking::tick() {
  // Requests made between ticks only set slNextMode, so getMode reports the former mode until this
  // line runs.
  slMode = slNextMode;
  switch (slMode) {
    case 0:
      slTimer = now() + kSweepMs;
      slNextMode = 7;
      break;
    case 7:
    case 4:
      // The rows are rewritten on each tick of the entrance and no longer in mode 1, so a record
      // set while the board rests appears only after the next resume.
      setData();
      if (passed()) slNextMode = 1;
      break;
    case 2:
    case 5:
      if (passed()) {
        // The page is hidden once its exit animation has run its time; modes 3 and 6 then hold
        // until resume, which is when canUpdate is true.
        if (pCurrent != nullptr) pCurrent->show(false);
        slNextMode = slMode == 2 ? 3 : 6;
      }
      break;
    default:
      break;
  }
}

void cVostTARanking::sweepOut(long direction) {
  // Kept for sweepIn, which must bring the new page in along the same direction; the mask holds it
  // to 0 to 3.
  eSweep = static_cast<SWEEPID>(direction & 3);
  if (pCurrent != nullptr) pCurrent->sweepOut(direction);
  if (pTitle != nullptr) {
    pTitle->sweepOut(direction, 0);
    pTitle->setRankType(eType);
  }
  slNextMode = 2;
  slTimer = now() + kSweepMs;
}

void cVostTARanking::sweepOut(long direction, unsigned long nextCondition) {
  eSweep = static_cast<SWEEPID>(direction & 3);
  const uint32_t next = static_cast<uint32_t>(nextCondition);
  if (pCurrent != nullptr) pCurrent->sweepOut(direction);
  if (pTitle != nullptr) {
    if (direction < 2) {
      pTitle->sweepOut(direction, 0);
    } else {
      // For directions 2 and 3 only the groups whose field changes move. From 0x00000002 to
      // 0x01000002 stage and direction are equal and just the weather group leaves.
      if (stageOf(next) != stageOf(ulCondition)) pTitle->sweepOut(direction, 0);
      if (directionOf(next) != directionOf(ulCondition)) pTitle->sweepOut(direction, 1);
      if (weatherOf(next) != weatherOf(ulCondition)) pTitle->sweepOut(direction, 2);
    }
    pTitle->setRankType(eType);
    // The title keeps the current condition while it leaves. The next one is used only for the
    // comparison and is not stored, so the caller must pass it to setCourseCondition before
    // resuming.
    pTitle->setCourseCondition(ulCondition);
  }
  slNextMode = 2;
  slTimer = now() + kSweepMs;
}

long cVostTARanking::sweep(long direction) {
  // Accepted only at rest; in another mode nothing changes and the caller has to ask again.
  if (slMode != 1) return -1;
  sweepOut(direction);
  return direction;
}

long cVostTARanking::sweep(long direction, unsigned long nextCondition) {
  if (slMode != 1) return -1;
  sweepOut(direction, nextCondition);
  return direction;
}

void cVostTARanking::sweepIn() {
  if (pCurrent != nullptr) {
    // tick hid the board that left, and pCurrent may be another page by now, so it is made visible
    // before its list starts.
    pCurrent->show(true);
    pCurrent->sweepIn(eSweep);
  }
  if (pTitle != nullptr) {
    pTitle->sweepIn(eSweep);
    pTitle->setRankType(eType);
    pTitle->setCourseCondition(ulCondition);
  }
  slNextMode = 4;
  slTimer = now() + kSweepMs;
}

void cVostTARanking::expandTable() {
  if (pCurrent != nullptr) {
    pCurrent->show(true);
    pCurrent->expandTable();
  }
  slNextMode = 7;
  slTimer = now() + kSweepMs;
}

void cVostTARanking::shrinkTable() {
  // The closing lists are the opening ones plus two: start opens scope 0 or 1 with list 0 or 1,
  // and this closes it with 2 or 3.
  const long list = eScope == kSCOPE_NATIONWIDE ? 2 : 3;
  if (pTitle != nullptr) pTitle->changeScope(list);
  if (pParts != nullptr) pParts->changeScope(list);
  if (pCurrent != nullptr) pCurrent->shrinkTable();
  slNextMode = 5;
  slTimer = now() + kShrinkMs;
}

bool cVostTARanking::shrink() {
  if (slMode != 1) return false;
  shrinkTable();
  return true;
}

void cVostTARanking::autoChangeRanking() {
  // The shrinking list goes to pCurrent, so it has to start before the page is switched. Unlike
  // shrink, this does not check the mode.
  shrinkTable();
  if (pTitle != nullptr) pTitle->swapMomlist(1, 0, 5, 1);
  setRankType(kTYPE_TOTAL);
}

void cVostTARanking::resume() {
  // Mode 3 follows a sweep and mode 6 a shrink, so the return matches the exit. In any other mode
  // the call does nothing.
  if (slMode == 3) {
    sweepIn();
  } else if (slMode == 6) {
    expandTable();
  }
}

void cVostTARanking::setData() {
  cVostTARankingBoard* board = apBoard[eType];
  if (board != nullptr) {
    int32_t first = 0;
    int32_t rows = kTotalRows;
    int32_t slot = 0;
    // A page's slot is its first row plus the ten total slots: page 2 has rows 11 to 22 in slots
    // 21 to 32. The sizes 10, 11, 12 and 8 add up to kRankers, so a change here must also be made
    // in the key and order tables.
    switch (eType) {
      case kTYPE_TOTAL: first = 0; rows = 10; slot = 0; break;
      case kTYPE_CAR1: first = 0; rows = 11; slot = 10; break;
      case kTYPE_CAR2: first = 11; rows = 12; slot = 21; break;
      case kTYPE_CAR3: first = 23; rows = 8; slot = 33; break;
    }
    bool any = false;
    for (int32_t r = 0; r < rows; ++r) {
      const cRanker* ranker = apRanker[slot + r];
      board->setRanker(ranker, first + r, eType == kTYPE_TOTAL ? cVostTARankingBoard::kNoCar : ausCarOfSlot[slot + r]);
      any = any || (ranker != nullptr && ranker->isValid());
    }
    board->setNoData(!any);
  }
  if (pTitle != nullptr) {
    pTitle->setCourseCondition(ulCondition);
    // A date of 0 means none was given, and the line then shows the dashed text.
    if (ulUpdateDate != 0) {
      char date[kDateBytes];
      dateText(ulUpdateDate, date, sizeof date);
      char text[kDateBytes + 32];
      std::snprintf(text, sizeof text, rscMessagesUTF8::nscVostTARanking::dayData.pick(), date);
      pTitle->setFitText2(4, text, true);
    } else {
      pTitle->setFitText2(4, rscMessagesUTF8::nscVostTARanking::dayDataBlank.pick(), true);
    }
  }
}

void cVostTARanking::destroy() {
  // pCurrent is left out because it points to one of the boards and would be deleted twice. The
  // records belong to the caller and are not touched.
  cRawVostEffect* parts[] = {pTitle, apBoard[0], apBoard[1], apBoard[2], apBoard[3], apBG[0], apBG[1], pParts, pFrame};
  for (cRawVostEffect* e : parts) {
    if (e == nullptr) continue;
    e->destroy();
    delete e;
  }
  // With the pointers cleared, a second destroy finds nothing to release and start returns at
  // once.
  pTitle = nullptr;
  for (auto*& b : apBoard) b = nullptr;
  for (auto*& b : apBG) b = nullptr;
  pParts = nullptr;
  pFrame = nullptr;
  pCurrent = nullptr;
}
