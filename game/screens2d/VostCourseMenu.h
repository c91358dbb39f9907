// The four menus of the course choice (course, route, weather, time) on "CRS000_course_m_R8",
// trunks 0 to 3; each names its rows (key 4) and lights the row under its cursor (key 3). They show what their owner tells them: the owner writes the course menu's
// table and the route menu's course, and moves the cursors.
#pragma once

#include <cstdint>

#include "game/screens2d/VostEffect.h"

class cVostCourseMenu : public cVostEffect {
public:
  static constexpr int32_t kRows = 9;
  static constexpr int32_t kRandomCourse = -65282;

  cVostCourseMenu();
  void tick(float) override {}
  void start() override;
  void end();
  void setCursor(int32_t cursor);
  // The picture of a course-table index (9 for the random course, else the course's 2D number,
  // below 0 shown as 0).
  static int32_t picture(int32_t courseIndex);
  // The name a row shows for a course-table index (the random course's word for it).
  static const char* courseName(int32_t courseIndex);
  // Writes the rows' names (key 4) in the rows setCursor lays out.
  void putNames();

  int32_t aslCourse[kRows];
  bool abShown[kRows] = {};
  int32_t slCursor = 0;
  int32_t slCount = 0;
};

class cVostRouteMenu : public cVostEffect {
public:
  cVostRouteMenu();
  void tick(float) override {}
  void start() override;
  void end();
  void setCursor(int32_t cursor);
  // The name of a route of a course-table index.
  static const char* routeName(int32_t courseIndex, int32_t route);

  int32_t slCursor = 0;
  int32_t slCourse = 0;
};

// The weather and the time menus: two rows and a highlight.
class cVostConditionMenu : public cVostEffect {
public:
  explicit cVostConditionMenu(long trunk);
  void tick(float) override {}
  void start() override;
  void end();
  void setCursor(int32_t cursor);
  long menuTrunk() const { return slMenuTrunk; }
  // The name of an item: fine and rain in the weather menu, day and night in the time menu.
  const char* itemName(int32_t item) const;

  int32_t slCursor = 0;

private:
  long slMenuTrunk;
};

class cVostWeatherMenu : public cVostConditionMenu {
public:
  cVostWeatherMenu() : cVostConditionMenu(2) {}
};

class cVostTimeMenu : public cVostConditionMenu {
public:
  cVostTimeMenu() : cVostConditionMenu(3) {}
};
