// cVostClassPromote: the promotion overlay, one resource per class letter
// ("Zcla410_class_promote_<letter>_n_R8"), with the promotion message.
//
// A raw effect on the kit data instance its sequence loaded; created hidden, it shows nothing
// until it is opened. Main thread only.
#pragma once

#include <cstdint>

#include "game/screens2d/VostEffect.h"

#include <cstddef>

class cVostClassPromote : public cRawVostEffect {
public:
  cVostClassPromote();
  ~cVostClassPromote() override;

  static constexpr size_t kTextSize = 64;

  void open();
  void close();
  // The sub-level pictures and the promotion message of the new level (nothing for 0 or less).
  void setClass(long newLevel);
  // The promotion resource of the level's letter through VOST_GAMEPATH (its shared buffer):
  // C, B, A, S and SS for 4 to 16, D for every other value.
  static const char* getResourceFileName(long level);
};
