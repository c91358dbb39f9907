// cVostClassChangePanel: the 16-lamp class progress panel of the class-change presentation,
// branch 1 of "Zcla400_class_change_n_R8": lamp n is branch id 17 - n, its lists in group 1.
//
// A raw effect on the kit data instance its sequence loaded; created hidden, it shows nothing
// until it is opened. Main thread only.
#pragma once

#include <cstdint>

#include "game/screens2d/VostEffect.h"

class cVostClassChangePanel : public cRawVostEffect {
public:
  cVostClassChangePanel();
  ~cVostClassChangePanel() override;

  static constexpr int32_t kLamps = 16;
  static constexpr unsigned long kLampGroup = 1;

  void openPanel();
  void closePanel();
  // Lamps above the level open unlit (list 0), lamps 1 to level lit (list 1).
  void setPanelLightOpen(long level);
  // The same with the closing lists 9 (unlit) and 10 (lit).
  void setPanelLightClose(long level);
  // The level's lamp turns on: (17 - level, 1, 3); off: (17 - level, 1, 2).
  void lightOnPanel(long level);
  void lightOffPanel(long level);
  void skip();
  // The branch id of lamp n (1 to 16): 17 - n.
  static unsigned long lampBranch(long level) { return static_cast<unsigned long>(kLamps + 1 - level); }

private:
  void setLamps(long level, unsigned long unlit, unsigned long lit);
};
