// cVostCourseTitleString: the title line of the course choice (trunk 4 of
// "CRS000_course_m_R8"): the course, route, weather and time chosen so far, step by step.
#pragma once

#include <cstdint>

#include "game/screens2d/VostEffect.h"

class cVostCourseTitleString : public cVostEffect {
public:
  static constexpr int32_t kEntries = 9;

  cVostCourseTitleString();
  ~cVostCourseTitleString() override = default;

  // Step 0, the course of the stored position shown: setCourse changes nothing for the position
  // it holds, so without this the first entry's course would stay unnamed until the cursor left
  // it and came back. The route, weather and time are blank until their steps.
  void startTA();
  void setCourse(int32_t position);
  void startRoute();
  void setRoute(int32_t route);
  void endRoute();
  void startWeather();
  void setWeather(int32_t weather);
  void endWeather();
  void startTime();
  void setTime(int32_t time);
  void endTime();
  void decideAll();

  int32_t aslCourse[kEntries];
  int32_t slStep = 0;
  int32_t slPosition = 0;
  int32_t slRoute = 0;
  int32_t slWeather = 0;
  int32_t slTime = 0;
  bool bHideCourse = false;

private:
  void putCourse();
  void putRoute();
  void putWeather();
  void putTime();
  void pair(int32_t key, int32_t pattern);
};
