// cVostClassNormal: the class gauge panel "Zcla100_class_gauge_n_R8" shown when the class
// does not change: class letter and sub-level, the class-point gauge (or the pride points in
// the top class), the avatar, driver name and team name.
//
// A raw effect on the kit data instance its sequence loaded; created hidden, it shows nothing
// until it is opened. Main thread only.
#pragma once

#include <cstdint>

#include "game/screens2d/VostEffect.h"

class cVostClassNormal : public cRawVostEffect {
public:
  cVostClassNormal();
  ~cVostClassNormal() override;

  void openGauge();
  void openPride();
  void blinkGauge();
  void closeGauge();
  void closePride();
  // Key 0's Y scale := 2.28 x points.
  void setGauge(float points);
  void setPride(long points);
  void setClass(long level);
  void setGaugeColor(long level);
  void setNowClass(long level);
  void setCenterClassUp(long level);
  void setCenterClassDown(long level);
  void setAvatar(_sSerial::_sTexture* texture);
  void setDriverName(const char* sjis);
  void setTeamName(const char* sjis);
  // 120 frames of the animation at once.
  void skip();
};
