#include "game/screens2d/VostCourseMenu.h"

#include <algorithm>

#include "game/screens2d/VostPath.h"
#include "game/screens2d/VostSelectionWord.h"

namespace {
constexpr const char* kResource = "CRS000_course_m_R8";
constexpr int32_t kFrameKey = 1;
constexpr int32_t kPictureKey = 2;
constexpr int32_t kHighlightKey = 3;
}  // namespace

// ---- Course menu ----

cVostCourseMenu::cVostCourseMenu() : cVostEffect(VOST_GAMEPATH(kResource)) { std::fill(std::begin(aslCourse), std::end(aslCourse), -1); }

int32_t cVostCourseMenu::picture(int32_t courseIndex) {
  if (courseIndex == kRandomCourse) return vostword::kRandomPicture;
  const char* key = vostword::courseKey(courseIndex);
  const int32_t n = key != nullptr ? cVostObject::CourseNameToVelostraID(key) : -1;
  return n < 0 ? 0 : n;
}

void cVostCourseMenu::start() {
  swapMomlist(0, 0, 0, 1);
  setCursor(0);
}

void cVostCourseMenu::end() {
  swapMomlist(0, 0, 10, 1);
  setCursor(slCursor);
}

void cVostCourseMenu::setCursor(int32_t cursor) {
  slCursor = cursor;
  const int32_t count = std::min(slCount, kRows);
  int32_t row = 0;
  for (int32_t j = 0; row < kRows; ++j) {
    if (j == slCursor) setTransMatrixSoftRow(kHighlightKey, row);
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
  setCursor(0);
}

void cVostRouteMenu::end() {
  swapMomlist(0, 0, 10, 1);
  setCursor(slCursor);
}

void cVostRouteMenu::setCursor(int32_t cursor) {
  slCursor = cursor;
  int32_t a = -1, b = -1;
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
  slCursor = 0;
  setTransMatrixSoftRow(kHighlightKey, 0);
}

void cVostConditionMenu::end() {
  swapMomlist(0, 0, 10, 1);
  setTransMatrixSoftRow(kHighlightKey, slCursor);
}

void cVostConditionMenu::setCursor(int32_t cursor) {
  slCursor = cursor;
  setTransMatrixSoftRow(kHighlightKey, slCursor);
}
