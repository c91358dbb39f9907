// The four menus of the course choice (course, route, weather, time) on "CRS000_course_m_R8",
// trunks 0 to 3. They show what their owner tells them: the owner writes the course menu's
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
