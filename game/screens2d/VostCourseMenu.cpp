/*
 * Draws the rows of the course, route, weather and time menus and moves a highlight over them.
 * Each start selects the opening list, writes the names and puts the cursor on 0; end selects list
 * 10 and keeps the cursor. The course menu maps a table with hidden entries onto packed rows,
 * while the other menus use the cursor directly as the row.
 */
#include "game/screens2d/VostCourseMenu.h"

#include <algorithm>

#include "game/playerdata/CourseDB.h"
#include "game/screens2d/VostPath.h"
#include "game/screens2d/VostSelectionWord.h"

namespace {
constexpr const char* kResource = "CRS000_course_m_R8";
// Module keys shared by the menus: all of them use names and highlight, the course and route menus
// also set pictures, and only the course menu sets frames.
constexpr int32_t kFrameKey = 1;
constexpr int32_t kPictureKey = 2;
constexpr int32_t kHighlightKey = 3;
constexpr int32_t kNameKey = 4;
// The weather and time items' names as the screen shows them (the items' own texts).
constexpr const char* kWeatherNames[2] = {"\xE6\x99\xB4", "\xE9\x9B\xA8"};  // fine, rain
constexpr const char* kTimeNames[2] = {"\xE6\x98\xBC", "\xE5\xA4\x9C"};     // day, night
constexpr const char* kRandomName = "\xE3\x83\xA9\xE3\x83\xB3\xE3\x83\x80\xE3\x83\xA0";  // random

const cCourseData* courseOf(int32_t courseIndex) {
  const cCourseDB* db = tSingletonSupport<cCourseDB>::_pInstance;
  return db != nullptr ? db->getCourse(courseIndex) : nullptr;
}
}  // namespace

const char* cVostCourseMenu::courseName(int32_t courseIndex) {
  if (courseIndex == kRandomCourse) return kRandomName;
  const cCourseData* c = courseOf(courseIndex);
  if (c == nullptr) return "";
  // The screen is in the cabinet's language: the local table's name, the main table's without it.
  return c->szLocalName[0] != '\0' ? c->szLocalName : c->szName;
}

// Only routes 0 and 1 exist; the range check comes before the route is used as an index. The
// returned text belongs to the course record unless it is the empty string.
const char* cVostRouteMenu::routeName(int32_t courseIndex, int32_t route) {
  const cCourseData* c = courseOf(courseIndex);
  if (c == nullptr || route < 0 || route > 1) return "";
  return c->szLocalDirName[route][0] != '\0' ? c->szLocalDirName[route] : c->szDirName[route];
}

const char* cVostConditionMenu::itemName(int32_t item) const {
  if (item < 0 || item > 1) return "";
  // Trunk 2 gets the weather names; any other trunk gets the time names.
  return slMenuTrunk == 2 ? kWeatherNames[item] : kTimeNames[item];
}

// ---- Course menu ----

cVostCourseMenu::cVostCourseMenu() : cVostEffect(VOST_GAMEPATH(kResource)) { std::fill(std::begin(aslCourse), std::end(aslCourse), -1); }

int32_t cVostCourseMenu::picture(int32_t courseIndex) {
  if (courseIndex == kRandomCourse) return vostword::kRandomPicture;
  const char* key = vostword::courseKey(courseIndex);
  const int32_t n = key != nullptr ? cVostObject::CourseNameToVelostraID(key) : -1;
  return n < 0 ? 0 : n;
}

// The table, its shown flags and slCount must be filled in before this call. Names are written
// here only, so a later table change needs putNames as well as setCursor.
void cVostCourseMenu::start() {
  swapMomlist(0, 0, 0, 1);
  putNames();
  setCursor(0);
}

void cVostCourseMenu::putNames() {
  // The rows as setCursor lays them: the shown entries in order, then empty rows.
  const int32_t count = std::min(slCount, kRows);
  int32_t row = 0;
  for (int32_t j = 0; j < count && row < kRows; ++j) {
    if (!abShown[j]) continue;
    setFitTextArray2(kNameKey, row++, courseName(aslCourse[j]), true);
  }
  while (row < kRows) setFitTextArray2(kNameKey, row++, "", true);
}

void cVostCourseMenu::end() {
  swapMomlist(0, 0, 10, 1);
  setCursor(slCursor);
}

// The cursor is a table index, not a row. If entry 1 is hidden and the cursor is 3, entries 0, 2
// and 3 take rows 0, 1 and 2, and row 2 lights up.
void cVostCourseMenu::setCursor(int32_t cursor) {
  slCursor = cursor;
  const int32_t count = std::min(slCount, kRows);
  int32_t row = 0;
  for (int32_t j = 0; row < kRows; ++j) {
    // Runs before the hidden test, so a cursor on a hidden entry lights the row that the next
    // entry takes.
    if (j == slCursor) setTransMatrixSoftRow(kHighlightKey, row);
    // Past the table every pass blanks one row, which is what ends the loop after all nine rows
    // are laid out.
    if (j < count) {
      if (!abShown[j]) continue;
      setLayerDraw2(kPictureKey, row, picture(aslCourse[j]), true);
      setLayerDraw2(kFrameKey, row, 1, true);
    } else {
      setLayerDraw2(kPictureKey, row, 0, true);
      setLayerDraw2(kFrameKey, row, 0, true);
    }
    ++row;
  }
}

// ---- Route menu ----

cVostRouteMenu::cVostRouteMenu() : cVostEffect(VOST_GAMEPATH(kResource)) {}

void cVostRouteMenu::start() {
  swapMomlist(0, 0, 0, 1);
  // Reads slCourse, so the owner sets the course before starting this menu.
  for (int32_t route = 0; route < 2; ++route) setFitTextArray2(kNameKey, route, routeName(slCourse, route), true);
  setCursor(0);
}

void cVostRouteMenu::end() {
  swapMomlist(0, 0, 10, 1);
  setCursor(slCursor);
}

void cVostRouteMenu::setCursor(int32_t cursor) {
  slCursor = cursor;
  int32_t a = -1, b = -1;
  // The course's picture number selects the two route pictures: course picture 5 puts 3 in the
  // first row and 6 in the second. The random course (9) and an unknown one (0) match no case.
  switch (cVostCourseMenu::picture(slCourse)) {
    case 1:
      a = 1, b = 2;
      break;
    case 2:
    case 3:
    case 4:
    case 8:
      a = 3, b = 4;
      break;
    case 5:
      a = 3, b = 6;
      break;
    case 6:
    case 7:
      a = 7, b = 8;
      break;
    default:
      break;  // the pictures stay as they are
  }
  if (a >= 0) {
    setLayerDraw2(kPictureKey, 0, a, true);
    setLayerDraw2(kPictureKey, 1, b, true);
  }
  setTransMatrixSoftRow(kHighlightKey, slCursor);
}

// ---- Weather and time menus ----

cVostConditionMenu::cVostConditionMenu(long trunk) : cVostEffect(VOST_GAMEPATH(kResource)), slMenuTrunk(trunk) {}

void cVostConditionMenu::start() {
  swapMomlist(0, 0, 0, 1);
  for (int32_t item = 0; item < 2; ++item) setFitTextArray2(kNameKey, item, itemName(item), true);
  slCursor = 0;
  setTransMatrixSoftRow(kHighlightKey, 0);
}

void cVostConditionMenu::end() {
  swapMomlist(0, 0, 10, 1);
  setTransMatrixSoftRow(kHighlightKey, slCursor);
}

// No range check is made here; callers pass 0 or 1, the two rows that have names.
void cVostConditionMenu::setCursor(int32_t cursor) {
  slCursor = cursor;
  setTransMatrixSoftRow(kHighlightKey, slCursor);
}
