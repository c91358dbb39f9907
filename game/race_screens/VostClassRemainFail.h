// cVostClassRemainFail: the notice "Zcla500_class_remain_fail_n_R8" that a promotion within
// reach was missed and the class stays.
//
// A raw effect on the kit data instance its sequence loaded; created hidden, it shows nothing
// until it is opened. Main thread only.
#pragma once

#include <cstdint>

#include "game/screens2d/VostEffect.h"

class cVostClassRemainFail : public cRawVostEffect {
public:
  cVostClassRemainFail();
  ~cVostClassRemainFail() override;

  void open();
  void close();
};
