/*
 * Leads a player through choosing a course, then its route, weather and time, by switching screen
 * objects on and off. The working order is requestLoad(), updateLoadResource() until
 * isCompletedLoad(), createEffect(), start(), then the start and end calls of the steps, and
 * end(). slStep and slCursor are the shared state: update() hands slCursor to the menu of the
 * current step and to the title line, so both show the same choice. The records and selecting
 * panels run on data held by pStorage, which therefore has to outlive them.
 */
#include "game/screens2d/VostCourseSelectTA.h"

#include <cstring>
#include <string>

#include "game/playerdata/CourseDB.h"
#include "game/renderer/ResourceStorage.h"
#include "game/screens2d/VostCourseMenu.h"
#include "game/screens2d/VostCourseRecord.h"
#include "game/screens2d/VostCourseTitleString.h"
#include "game/screens2d/VostPath.h"
#include "game/screens2d/VostSelectionWord.h"

namespace {

constexpr const char* kCourseResource = "CRS000_course_m_R8";
constexpr const char* kRecordsResource = "CRS000_TA_records_m_R8";
constexpr const char* kSelectingResource = "Z100_course_selecting_m_R8";
constexpr const char* kConditionResource = "CRS000_Md_crs_condition_i_R8";
constexpr const char* kOwnConditionResource = "CRS000_Md_crs_condition_i_R8_Selector";
constexpr unsigned long kLoadBudgetMs = 10;

// initialize() leaves an effect visible and updating, so both marks are cleared after it: the
// trunk is started but waits for show().
template <class E>
E* hidden(E* e, long trunk) {
  e->initialize(trunk);
  e->bVisible = false;
  e->bUpdating = false;
  return e;
}

// Null is accepted, so callers need no test for an optional panel. Both marks change together
// because updating tests bUpdating and drawing tests bVisible.
void show(cVostEffect* e, bool on) {
  if (e == nullptr) return;
  e->bVisible = on;
  e->bUpdating = on;
}

// destroy() has to come before delete: the cVostEffect destructor gives back only the handle,
// while destroy() also drops the effect's use of its database entry. The pointer is nulled through
// the reference, so createEffect() can build the object again.
template <class E>
void release(E*& e) {
  if (e == nullptr) return;
  e->destroy();
  delete e;
  e = nullptr;
}

}  // namespace

cVostCourseSelectTA::cVostCourseSelectTA(bool noSelectingPanel) : bNoSelectingPanel(noSelectingPanel) {}

// A null key gets the common picture, as does every key other than kOwnConditionCourse.
const char* cVostCourseSelectTA::conditionResource(const char* courseKey) {
  return courseKey != nullptr && std::strcmp(courseKey, kOwnConditionCourse) == 0 ? kOwnConditionResource
                                                                                  : kConditionResource;
}

// Returns 1 when a load was begun and 0 when a storage already exists, so a repeated call does not
// load twice. kCourseResource is not listed here because effects built from a path load it through
// the 2D database.
int32_t cVostCourseSelectTA::requestLoad() {
  if (pStorage != nullptr) return 0;
  cResourceList list;
  list.addFile(VOST_GAMEPATH(kRecordsResource), cResourceList::kTYPE_VELOSTRA);
  if (!bNoSelectingPanel) list.addFile(VOST_GAMEPATH(kSelectingResource), cResourceList::kTYPE_VELOSTRA);
  pStorage = new cResourceStorage();
  pStorage->initialize(&list);
  return 1;
}

bool cVostCourseSelectTA::isCompletedLoad() const { return pStorage != nullptr && pStorage->isCompletedLoad(); }

// Has to be called repeatedly: each call gives the storage one budget's worth of loading, and
// calls after completion do nothing.
void cVostCourseSelectTA::updateLoadResource() {
  if (pStorage != nullptr && !pStorage->isCompletedLoad()) pStorage->updateLoadingState(kLoadBudgetMs);
}

// The path is formed with the same macro as in requestLoad(), because the storage finds the
// instance by that path.
VelkDataInst* cVostCourseSelectTA::instance(const char* name) const {
  if (pStorage == nullptr) return nullptr;
  const std::string path = VOST_GAMEPATH(name);
  return pStorage->getVelkDataInst(path.c_str());
}

// Objects are built only where the pointer is null, so a second call keeps the existing ones. Call
// it after the load has completed, since the two raw panels start at once on instances from
// pStorage. The title and the background name the same resource and differ in trunk, 4 and 9.
void cVostCourseSelectTA::createEffect() {
  if (pCourseMenu == nullptr) pCourseMenu = hidden(new cVostCourseMenu(), 0);
  if (pRouteMenu == nullptr) pRouteMenu = hidden(new cVostRouteMenu(), 1);
  if (pWeatherMenu == nullptr) pWeatherMenu = hidden(new cVostWeatherMenu(), 2);
  if (pTimeMenu == nullptr) pTimeMenu = hidden(new cVostTimeMenu(), 3);
  if (pBackground == nullptr) pBackground = hidden(new cVostEffect(VOST_GAMEPATH(kCourseResource)), 9);
  if (pTitle == nullptr) pTitle = hidden(new cVostCourseTitleString(), 4);
  if (!bNoSelectingPanel && pSelecting == nullptr) {
    pSelecting = new cRawVostEffect();
    // When the kit refuses the instance the object remains with bStarted false, and its updates
    // and draws do nothing.
    pSelecting->initialize(instance(kSelectingResource), 1, 1.0f);
    show(pSelecting, false);
  }
  if (pRecord == nullptr) {
    pRecord = new cVostCourseRecord();
    pRecord->initialize(instance(kRecordsResource), 0, 1.0f);
    show(pRecord, false);
  }
}

// Fills the rows of the course menu and the title with the same course indexes, so that one cursor
// position means the same course in both. With a selector its items give the rows in order;
// without one the course table does.
void cVostCourseSelectTA::start(tSelector<cCourseData>* selector) {
  slStep = kCOURSE;
  slCursor = 0;
  if (pCourseMenu == nullptr || pTitle == nullptr) return;
  show(pCourseMenu, true);
  show(pBackground, true);
  show(pTitle, true);
  int32_t n = 0;
  const cCourseDB* db = tSingletonSupport<cCourseDB>::_pInstance;
  if (selector != nullptr) {
    for (int32_t i = 0; i < selector->getSize() && n < cVostCourseMenu::kRows; ++i, ++n) {
      const auto* item = selector->getItem(i);
      // An item without a course record, or whose record is not found in the table, stays the
      // random entry and is shown. A found course takes its table index and the item's own enable
      // mark.
      int32_t index = cVostCourseMenu::kRandomCourse;
      bool shownFlag = true;
      if (item->pData != nullptr && db != nullptr) {
        // The item's course record is one of the table's: its index there.
        for (int32_t k = 0; k < db->getCourseCount(); ++k) {
          if (db->getCourse(k) != item->pData) continue;
          index = k;
          shownFlag = item->bEnable;
          break;
        }
      }
      pCourseMenu->aslCourse[n] = index;
      pCourseMenu->abShown[n] = shownFlag;
      pTitle->aslCourse[n] = index;
    }
  } else if (db != nullptr) {
    for (int32_t i = 0; i < db->getCourseCount() && n < cVostCourseMenu::kRows; ++i) {
      // A negative display order leaves the course out, and n does not advance, so the rows stay
      // packed: if course 1 of 0 to 2 is left out, rows 0 and 1 hold courses 0 and 2.
      if (db->getDisplayOrder(i) < 0) continue;
      pCourseMenu->aslCourse[n] = i;
      pCourseMenu->abShown[n] = (db->getCourse(i)->ulFlags & 0xFF) != 0;
      pTitle->aslCourse[n] = i;
      ++n;
    }
  }
  // startTA() draws the course of the stored position straight away, so the title's entries must
  // be filled before it.
  pTitle->startTA();
  pCourseMenu->slCount = n;
  pCourseMenu->start();
}

// Turns the course menu's row into a course table index; a cursor outside the rows gives -1.
int32_t cVostCourseSelectTA::cursorCourse() const {
  const int32_t c = pCourseMenu != nullptr ? pCourseMenu->slCursor : 0;
  return c >= 0 && c < cVostCourseMenu::kRows ? pCourseMenu->aslCourse[c] : -1;
}

// The cursor is sent again on every call, whether or not it moved. After end() the step is kENDED
// and nothing is sent.
void cVostCourseSelectTA::update(uint32_t) {
  switch (slStep) {
    case kCOURSE:
      if (pCourseMenu != nullptr) pCourseMenu->setCursor(slCursor);
      if (pTitle != nullptr) pTitle->setCourse(slCursor);
      break;
    case kROUTE:
      if (pRouteMenu != nullptr) {
        // The route menu depends on the course, so it is given the current one before its cursor.
        pRouteMenu->slCourse = cursorCourse();
        pRouteMenu->setCursor(slCursor);
      }
      if (pTitle != nullptr) pTitle->setRoute(slCursor);
      break;
    case kWEATHER:
      if (pWeatherMenu != nullptr) pWeatherMenu->setCursor(slCursor);
      if (pTitle != nullptr) pTitle->setWeather(slCursor);
      break;
    case kTIME:
      if (pTimeMenu != nullptr) pTimeMenu->setCursor(slCursor);
      if (pTitle != nullptr) pTitle->setTime(slCursor);
      break;
    default:
      break;
  }
}

void cVostCourseSelectTA::startRoute() {
  slCursor = 0;
  slStep = kROUTE;
  if (pTitle != nullptr) pTitle->startRoute();
  if (pCourseMenu != nullptr) {
    pCourseMenu->end();
    show(pCourseMenu, false);
  }
  if (pRouteMenu != nullptr) {
    pRouteMenu->slCourse = cursorCourse();
    pRouteMenu->start();
    show(pRouteMenu, true);
  }
}

void cVostCourseSelectTA::startWeather() {
  slCursor = 0;
  slStep = kWEATHER;
  if (pTitle != nullptr) pTitle->startWeather();
  // The casts give the list one element type, which a braced list of different pointer types could
  // not deduce.
  for (cVostEffect* menu : {static_cast<cVostEffect*>(pCourseMenu), static_cast<cVostEffect*>(pRouteMenu)}) show(menu, false);
  if (pCourseMenu != nullptr) pCourseMenu->end();
  if (pRouteMenu != nullptr) pRouteMenu->end();
  if (pWeatherMenu != nullptr) {
    pWeatherMenu->start();
    show(pWeatherMenu, true);
  }
  // The condition picture is built here because its resource depends on the chosen course. It is
  // kept until destroy(), so a later call does not choose the resource again.
  if (pCondition == nullptr) {
    pCondition = new cVostEffect(VOST_GAMEPATH(conditionResource(vostword::courseKey(cursorCourse()))));
    pCondition->initialize(0L);
    pCondition->swapMomlist(1, 0, 0, 1);
  }
}

void cVostCourseSelectTA::startTime() {
  slCursor = 0;
  slStep = kTIME;
  if (pTitle != nullptr) pTitle->startTime();
  if (pCourseMenu != nullptr) pCourseMenu->end();
  if (pRouteMenu != nullptr) pRouteMenu->end();
  if (pWeatherMenu != nullptr) pWeatherMenu->end();
  for (cVostEffect* menu : {static_cast<cVostEffect*>(pCourseMenu), static_cast<cVostEffect*>(pRouteMenu),
                            static_cast<cVostEffect*>(pWeatherMenu)}) {
    show(menu, false);
  }
  if (pTimeMenu != nullptr) {
    pTimeMenu->start();
    show(pTimeMenu, true);
  }
}

void cVostCourseSelectTA::endRoute() {
  if (pTitle != nullptr) pTitle->endRoute();
}
void cVostCourseSelectTA::endWeather() {
  if (pTitle != nullptr) pTitle->endWeather();
}
void cVostCourseSelectTA::endTime() {
  if (pTitle != nullptr) pTitle->endTime();
}

// Selects one of four lists, 2 to 5, of the picture's branch 1: time 0 gives 2 or 3 and any other
// time 4 or 5, the higher of each pair for a non-zero weather. For example, time 1 with weather 0
// gives 4. Before startWeather() there is no picture and the call does nothing.
void cVostCourseSelectTA::changeWeatherTime(int32_t time, int32_t weather) {
  if (pCondition == nullptr) return;
  const unsigned long n = time == 0 ? (weather == 0 ? 2 : 3) : (weather == 0 ? 4 : 5);
  pCondition->swapMomlist(1, 0, n, 1);
}

void cVostCourseSelectTA::decideAll() {
  if (pTitle != nullptr) pTitle->decideAll();
  if (pCondition != nullptr) pCondition->swapMomlist(1, 0, 6, 1);
}

void cVostCourseSelectTA::end() {
  slStep = kENDED;
  if (pCourseMenu != nullptr) {
    pCourseMenu->end();
    show(pCourseMenu, false);
  }
  if (pTimeMenu != nullptr) {
    pTimeMenu->end();
    show(pTimeMenu, false);
  }
  // The title and the records panel are only hidden here; their updating marks are not touched.
  if (pTitle != nullptr) pTitle->bVisible = false;
  if (pRecord != nullptr) {
    pRecord->end();
    pRecord->bVisible = false;
  }
}

void cVostCourseSelectTA::startYouSelectCrs() { show(pSelecting, true); }
void cVostCourseSelectTA::endYouSelectCrs() { show(pSelecting, false); }
void cVostCourseSelectTA::startCourseRecord() {
  if (pRecord != nullptr) pRecord->start();
}

void cVostCourseSelectTA::setRecord(int32_t courseCode, const cRanker* r0, const cRanker* r1, const cRecordData* d0,
                                    const cRecordData* d1) {
  if (pRecord != nullptr) pRecord->setRecord(courseCode, r0, r1, d0, d1);
}

// A second call is ignored while the object exists. endBoost() stops it without deleting it, so a
// new one can be made only after destroy().
void cVostCourseSelectTA::startBoost(uint32_t selection, cVostBoost::RANDOM_SELECT_MODE mode) {
  if (pBoost != nullptr) return;
  pBoost = new cVostBoost(selection, mode);
  pBoost->startBoost();
}

void cVostCourseSelectTA::updateBoost(bool first, bool second, bool stop) {
  if (pBoost != nullptr) pBoost->updateBoost(first, second, stop);
}

void cVostCourseSelectTA::endBoost() {
  if (pBoost != nullptr) pBoost->stopBoost();
}

// The names go straight to the boost object and are not stored here, so this has an effect only
// after startBoost().
void cVostCourseSelectTA::setName(const char* player, const char* rival) {
  if (pBoost == nullptr) return;
  pBoost->setPlayerName(player);
  pBoost->setRivalName(rival);
}

void cVostCourseSelectTA::destroy() {
  release(pCourseMenu);
  release(pRouteMenu);
  release(pWeatherMenu);
  release(pTimeMenu);
  release(pTitle);
  release(pRecord);
  delete pBoost;
  pBoost = nullptr;
  release(pSelecting);
  release(pCondition);
  release(pBackground);
  // The storage goes last because the records and selecting panels, released above, were started
  // on its data instances.
  if (pStorage != nullptr) {
    pStorage->destroy();
    delete pStorage;
    pStorage = nullptr;
  }
}
