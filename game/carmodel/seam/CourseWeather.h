// COURSE_WEATHER: the course's weather as the car's light cones choose by it (0 dry, any other
// value rain). The course subsystem owns the type; until it lands the car model declares it here.
#pragma once

#include <cstdint>

enum COURSE_WEATHER : int32_t {
  kCOURSE_WEATHER_DRY = 0,
  kCOURSE_WEATHER_RAIN = 1,
};
