/*
 * Shows the choices made so far by writing pattern numbers into modules of the running trunk. The
 * set calls store a value and write its word, while the start and end calls move branch 1 through
 * lists 1 to 6 as the steps pass, with list 7 for the final decision. Course words use keys 1 and
 * 2, and route, weather and time use the key pairs from 5, 7 and 9. aslCourse must be filled
 * before startTA(), which draws from it at once.
 */
#include "game/screens2d/VostCourseTitleString.h"

#include <algorithm>

#include "game/screens2d/VostCourseMenu.h"
#include "game/screens2d/VostPath.h"
#include "game/screens2d/VostSelectionWord.h"

cVostCourseTitleString::cVostCourseTitleString() : cVostEffect(VOST_GAMEPATH("CRS000_course_m_R8")) {
  std::fill(std::begin(aslCourse), std::end(aslCourse), -1);
}

// Each word is held by two neighbouring modules that must show the same pattern. The keep argument
// is true, so the call is also replayed onto a module made later.
void cVostCourseTitleString::pair(int32_t key, int32_t pattern) {
  setPatternListDraw2(key, 0, pattern, true);
  setPatternListDraw2(key + 1, 0, pattern, true);
}

void cVostCourseTitleString::startTA() {
  slStep = 0;
  // The route's, weather's and time's words are blanked: the resource's modules keep what the
  // last title line on it was given (the choice of the race before, on a second visit), and
  // they stay blank until their steps name them.
  slRoute = slWeather = slTime = 0;
  pair(5, 0);
  pair(7, 0);
  pair(9, 0);
  putCourse();
}

void cVostCourseTitleString::setCourse(int32_t position) {
  // The owner sends the position on every update, so this test keeps the course branch from being
  // swapped again while the cursor rests.
  if (position == slPosition) return;
  slPosition = position;
  putCourse();
}

void cVostCourseTitleString::putCourse() {
  const int32_t position = slPosition;
  const int32_t course = position >= 0 && position < kEntries ? aslCourse[position] : cVostCourseMenu::kRandomCourse;
  const int32_t p = cVostCourseMenu::picture(course);
  swapMomlist(0, 0, static_cast<unsigned long>(p), 1);
  // Key 2 is blanked when the course is to be hidden, while key 1 still gets the picture.
  setPatternListDraw2(2, 0, bHideCourse ? 0 : p, true);
  setPatternListDraw2(1, 0, p, true);
}

void cVostCourseTitleString::startRoute() {
  slStep = 1;
  swapMomlist(1, 1, 1, 1);
  setPatternListDraw2(2, 0, 0, true);
}

void cVostCourseTitleString::putRoute() {
  const int32_t course = slPosition >= 0 && slPosition < kEntries ? aslCourse[slPosition] : -1;
  const char* key = course >= 0 ? vostword::courseKey(course) : nullptr;
  // The direction word depends on the course; with a position outside the entries, a negative
  // course or no key, the earlier word stays.
  if (key == nullptr) return;
  pair(5, cVostObject::getCouseDirID(slRoute, key));
}

void cVostCourseTitleString::setRoute(int32_t route) {
  slRoute = route;
  putRoute();
}

void cVostCourseTitleString::endRoute() {
  swapMomlist(1, 1, 2, 1);
  putRoute();
}

void cVostCourseTitleString::startWeather() {
  slStep = 2;
  swapMomlist(1, 1, 3, 1);
}

// Pattern 0 is the blank, so the weather words begin at 1: weather 0 gives 1 and weather 1 gives
// 2.
void cVostCourseTitleString::putWeather() { pair(7, slWeather + 1); }

void cVostCourseTitleString::setWeather(int32_t weather) {
  slWeather = weather;
  putWeather();
}

void cVostCourseTitleString::endWeather() {
  swapMomlist(1, 1, 4, 1);
  putWeather();
}

void cVostCourseTitleString::startTime() {
  slStep = 3;
  swapMomlist(1, 1, 5, 1);
}

// The time words follow in the same numbering: time 0 gives 3 and time 1 gives 4.
void cVostCourseTitleString::putTime() { pair(9, slTime + 3); }

void cVostCourseTitleString::setTime(int32_t time) {
  slTime = time;
  putTime();
}

void cVostCourseTitleString::endTime() {
  swapMomlist(1, 1, 6, 1);
  putTime();
}

void cVostCourseTitleString::decideAll() {
  swapMomlist(1, 1, 7, 1);
  putRoute();
  putWeather();
  putTime();
}
