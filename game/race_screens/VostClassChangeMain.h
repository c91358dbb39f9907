// cVostClassChangeMain: the class panel of the class-change presentation, branch 0 of
// "Zcla400_class_change_n_R8"; the layout of the gauge panel.
//
// A raw effect on the kit data instance its sequence loaded; created hidden, it shows nothing
// until it is opened. Main thread only.
#pragma once

#include <cstdint>

#include "game/screens2d/VostEffect.h"

class cVostClassChangeMain : public cRawVostEffect {
public:
  cVostClassChangeMain();
  ~cVostClassChangeMain() override;

  void openGauge();
  void closeGauge();
  void openPride();
  void closePride();
  void closeAll();
  // Key 0's Y scale := 2.28 x points.
  void setGauge(long points);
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
