// seqSimpleCourseSelect: the four lists and the course code.
#include "game/devtools/SimpleCourseSelect.h"

#include <cstdio>
#include <cstring>

#include "game/devtools/DevText.h"
#include "game/input/Ui.h"
#include "game/playerdata/CourseDB.h"

// Walks a developer through four debug-text lists and ends with the choice packed into one course
// code. onCreate fills the course list from the course database; onTick then runs the tick of the
// current phase, where decide builds the next list and back frees the current one. The ticks ask
// for a phase change through slNextPhase and use their list without a null test, so a list must
// exist before its phase is entered. The lists stay alive up to the decided phase, which reads
// their cursors.
SimpleCourseSelector::~SimpleCourseSelector() { clear(); }
SimpleCourseDirSelector::~SimpleCourseDirSelector() { clear(); }
SimpleTimeSelector::~SimpleTimeSelector() { clear(); }
SimpleWeatherSelector::~SimpleWeatherSelector() { clear(); }

namespace {

// A fixed-width text of a record: up to its terminator or its width.
std::string field(const char* text, size_t width) { return std::string(text, strnlen(text, width)); }

}  // namespace

seqSimpleCourseSelect::~seqSimpleCourseSelect() { release(); }

void seqSimpleCourseSelect::makeName() {
  constexpr size_t kNameSize = 32;
  delete[] strName;
  strName = new char[kNameSize];
  std::snprintf(strName, kNameSize, "SimpleCourseSelect");
}

// Without the input interface this gives 0, so the cursors rest and no list phase is left.
uint32_t seqSimpleCourseSelect::pressed() {
  const cUi* ui = tInterfaceSupport<cUi>::pInstance;
  return ui != nullptr ? ui->ulTrg : 0u;
}

template <class S>
void seqSimpleCourseSelect::moveCursor(S& selector, uint32_t keys) {
  if ((keys & kKEY_PREVIOUS) != 0) selector.move(-1);
  if ((keys & kKEY_NEXT) != 0) selector.move(1);
}

// Each value is masked to its field before the shift, so one out of range cannot spill into its
// neighbour. Index 5, type 2, time 1, weather 0 and direction 1 give 0x10120005. The unsigned
// casts keep the shift by 28 defined when it reaches the top bit.
uint32_t seqSimpleCourseSelect::courseCode(int32_t index, const cCourseData& course, int32_t direction,
                                           int32_t time, int32_t weather) {
  return (static_cast<uint32_t>(index) & 0xFFu) | (static_cast<uint32_t>(course.slCourseType) & 0xFu) << 16 |
         (static_cast<uint32_t>(time) & 0xFu) << 20 | (static_cast<uint32_t>(weather) & 0xFu) << 24 |
         (static_cast<uint32_t>(direction) & 0xFu) << 28;
}

void seqSimpleCourseSelect::onCreate(void*) {
  pCourse = std::make_unique<SimpleCourseSelector>();
  if (const cCourseDB* db = cCourseDB::getInstance()) {
    for (int32_t position = 0; position < db->slCourseCount; ++position) {
      const int32_t index = db->getDisplayOrder(position);
      const cCourseData* record = db->getCourse(index);
      if (index < 0 || record == nullptr || record->slCourseType == -1) continue;
      const bool hasScenery = record->szEnvironment[cCourseData::kDAY_DRY][0][0] != '\0';
      // The record travels as the item's data, because display order and skipped rows make a list
      // position differ from the table index; tickCourseDecided gets the index back from the
      // record.
      pCourse->addItem(field(record->szName, sizeof record->szName).c_str(), const_cast<cCourseData*>(record),
                       hasScenery);
    }
  }
  pCourse->setFirstEnabledCursor();
  slNextPhase = kPHASE_COURSE;
}

void seqSimpleCourseSelect::onTick(void*) {
  switch (slPhase) {
    case kPHASE_COURSE:
      tickCourseSelect();
      break;
    case kPHASE_DIRECTION:
      tickCourseDirSelect();
      break;
    case kPHASE_TIME:
      tickTimeSelect();
      break;
    case kPHASE_WEATHER:
      tickWeatherSelect();
      break;
    case kPHASE_DECIDED:
      tickCourseDecided();
      break;
    default:
      break;
  }
}

// In every list the cursor moves first, then back is tested, then decide; back wins a frame
// that has both.

void seqSimpleCourseSelect::tickCourseSelect() {
  const uint32_t keys = pressed();
  moveCursor(*pCourse, keys);
  if ((keys & kKEY_DECIDE) == 0) return;
  const cCourseData* course = pCourse->getCurrentData();
  // Deciding on a row without scenery, or with no current record, leaves the phase as it is.
  if (course == nullptr || !pCourse->isEnable(pCourse->getCursor())) return;
  pDir = std::make_unique<SimpleCourseDirSelector>();
  // The rows follow the order of szDirName, and the chosen row's number becomes the direction in
  // the course code.
  for (const auto& name : course->szDirName) pDir->addItem(field(name, sizeof name).c_str(), nullptr, true);
  slNextPhase = kPHASE_DIRECTION;
}

void seqSimpleCourseSelect::tickCourseDirSelect() {
  const uint32_t keys = pressed();
  moveCursor(*pDir, keys);
  if ((keys & kKEY_BACK) != 0) {
    // The course list is kept with its cursor; deciding there again builds a new direction list.
    pDir.reset();
    slNextPhase = kPHASE_COURSE;
    return;
  }
  if ((keys & kKEY_DECIDE) == 0) return;
  pTime = std::make_unique<SimpleTimeSelector>();
  // The row order is the encoding: row 0 puts 0 (day) into the time bits of the code and row 1
  // puts 1 (night).
  pTime->addItem(devtext::forOverlay("昼").c_str(), nullptr, true);  // day
  pTime->addItem(devtext::forOverlay("夜").c_str(), nullptr, true);  // night
  slNextPhase = kPHASE_TIME;
}

void seqSimpleCourseSelect::tickTimeSelect() {
  const uint32_t keys = pressed();
  moveCursor(*pTime, keys);
  if ((keys & kKEY_BACK) != 0) {
    pTime.reset();
    slNextPhase = kPHASE_DIRECTION;
    return;
  }
  if ((keys & kKEY_DECIDE) == 0) return;
  pWeather = std::make_unique<SimpleWeatherSelector>();
  pWeather->addItem(devtext::forOverlay("晴").c_str(), nullptr, true);  // fine
  pWeather->addItem(devtext::forOverlay("雨").c_str(), nullptr, true);  // rain
  slNextPhase = kPHASE_WEATHER;
}

void seqSimpleCourseSelect::tickWeatherSelect() {
  const uint32_t keys = pressed();
  moveCursor(*pWeather, keys);
  if ((keys & kKEY_BACK) != 0) {
    pWeather.reset();
    slNextPhase = kPHASE_TIME;
    return;
  }
  if ((keys & kKEY_DECIDE) != 0) slNextPhase = kPHASE_DECIDED;
}

void seqSimpleCourseSelect::tickCourseDecided() {
  // slResult is written only when the record is found in the table and the other three lists
  // exist; otherwise it keeps its value. The sequence ends either way.
  const cCourseData* course = pCourse != nullptr ? pCourse->getCurrentData() : nullptr;
  const cCourseDB* db = cCourseDB::getInstance();
  const int32_t index = db != nullptr ? db->indexOf(course) : -1;
  if (index >= 0 && pDir != nullptr && pTime != nullptr && pWeather != nullptr) {
    slResult = static_cast<int32_t>(
        courseCode(index, *course, pDir->getCursor(), pTime->getCursor(), pWeather->getCursor()));
  }
  kill();
}

template <class S>
void seqSimpleCourseSelect::logRow(const S& selector, const char* list) {
  // Drawn every frame: the row's text is made only for a flow log that takes it.
  if (!flowLogOn()) return;
  const auto* item = selector.getItem(selector.getCursor());
  if (item == nullptr) return;
  const std::string row = std::string("row ") + list + ": " + item->strTitle;
  // The list's name is part of the row, so the same title in another list still counts as a
  // change.
  if (row == strLoggedRow) return;
  strLoggedRow = row;
  logFlowStep(row.c_str());
}

void seqSimpleCourseSelect::onDraw(void*) {
  const int32_t phase = slPhase;
  if (phase < kPHASE_COURSE || phase > kPHASE_WEATHER) return;
  if (pCourse != nullptr) pCourse->putList(3, 3, "Course Select", phase == kPHASE_COURSE);
  // Lists already passed stay on screen, inactive. The null test matters after back, which frees a
  // list while slPhase still names its phase.
  if (phase >= kPHASE_DIRECTION && pDir != nullptr) pDir->putList(30, 3, "Course Dir Select", phase == kPHASE_DIRECTION);
  if (phase >= kPHASE_TIME && pTime != nullptr) pTime->putList(30, 9, "Time Select", phase == kPHASE_TIME);
  if (phase >= kPHASE_WEATHER && pWeather != nullptr) {
    pWeather->putList(30, 15, "Weather Select", phase == kPHASE_WEATHER);
  }
  if (phase == kPHASE_COURSE && pCourse != nullptr) logRow(*pCourse, "Course Select");
  if (phase == kPHASE_DIRECTION && pDir != nullptr) logRow(*pDir, "Course Dir Select");
  if (phase == kPHASE_TIME && pTime != nullptr) logRow(*pTime, "Time Select");
  if (phase == kPHASE_WEATHER && pWeather != nullptr) logRow(*pWeather, "Weather Select");
}

// Runs from onExit and again from the destructor; resetting an empty pointer does nothing.
void seqSimpleCourseSelect::release() {
  pWeather.reset();
  pTime.reset();
  pDir.reset();
  pCourse.reset();
}

void seqSimpleCourseSelect::onExit(void*) { release(); }
