// cVostClassPrePromote: the notice "Zcla300_class_prePromote_n_R8" that the next in-store
// battle won promotes the player to the named class.
//
// A raw effect on the kit data instance its sequence loaded; created hidden, it shows nothing
// until it is opened. Main thread only.
#pragma once

#include <cstdint>

#include "game/screens2d/VostEffect.h"

#include <cstddef>

class cVostClassPrePromote : public cRawVostEffect {
public:
  cVostClassPrePromote();
  ~cVostClassPrePromote() override;

  static constexpr size_t kTextSize = 256;

  void open();
  void close();
  // Key 0 := the message of the level's class (every level above 15 names SS; below 1 the text is empty).
  void setNextClass(long level);
};
