// cVostClassPreDemote: the notice "Zcla300_class_preDemote_n_R8" that the next in-store
// battle lost demotes the player to the named class.
//
// A raw effect on the kit data instance its sequence loaded; created hidden, it shows nothing
// until it is opened. Main thread only.
#pragma once

#include <cstdint>

#include "game/screens2d/VostEffect.h"

#include <cstddef>

class cVostClassPreDemote : public cRawVostEffect {
public:
  cVostClassPreDemote();
  ~cVostClassPreDemote() override;

  static constexpr size_t kTextSize = 256;

  void open();
  void close();
  // Key 0 := the message of the level's class (below 1 and above 15 the text is empty).
  void setNextClass(long level);
};
