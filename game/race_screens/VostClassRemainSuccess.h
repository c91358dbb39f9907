// cVostClassRemainSuccess: the notice "Zcla500_class_remain_success_n_R8" that a threatened
// demotion was avoided and the class stays, with a second message part (branch id 1).
//
// A raw effect on the kit data instance its sequence loaded; created hidden, it shows nothing
// until it is opened. Main thread only.
#pragma once

#include <cstdint>

#include "game/screens2d/VostEffect.h"

class cVostClassRemainSuccess : public cRawVostEffect {
public:
  cVostClassRemainSuccess();
  ~cVostClassRemainSuccess() override;

  void open();
  void close();
  void openRemainMessage();
  void closeRemainMessage();
};
