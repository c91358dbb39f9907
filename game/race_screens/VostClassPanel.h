// What the two class panels share (cVostClassNormal and cVostClassChangeMain have one module
// layout): the gauge, the pride points, the class letter and sub-level, the avatar and the
// names, each written into the panel's modules from the level table.
#pragma once

#include <cstdint>

class cRawVostEffect;
namespace _sSerial {
class _sTexture;
}

namespace classpanel {

enum KEY : int32_t {
  kKEY_GAUGE = 0,
  kKEY_BAND = 1,
  kKEY_BAND_COLOR = 2,
  kKEY_CENTER_UP = 3,
  kKEY_CENTER_DOWN = 4,
  kKEY_NOW_CLASS = 5,
  kKEY_PRIDE = 6,
  kKEY_AVATAR = 7,
  kKEY_DRIVER_NAME = 8,
  kKEY_TEAM_NAME = 9,
};
inline constexpr float kGaugeScale = 2.28f;
// The counter digit whose significant flag stops the scan for the first significant digit.
inline constexpr int32_t kPrideSignificantDigit = 4;

// Drawn and updated, then the list at once.
void open(cRawVostEffect& e, unsigned long list);
void swap(cRawVostEffect& e, unsigned long list);
void skip(cRawVostEffect& e);
// The gauge's Y scale for the points, in single precision.
float gaugeScale(float points);
void setGauge(cRawVostEffect& e, float points);
void setPride(cRawVostEffect& e, long points);
void setClass(cRawVostEffect& e, long level);
void setGaugeColor(cRawVostEffect& e, long level);
void setNowClass(cRawVostEffect& e, long level);
void setCenterClassUp(cRawVostEffect& e, long level);
void setCenterClassDown(cRawVostEffect& e, long level);
void setAvatar(cRawVostEffect& e, _sSerial::_sTexture* texture);
void setDriverName(cRawVostEffect& e, const char* sjis);
void setTeamName(cRawVostEffect& e, const char* sjis);

}  // namespace classpanel
