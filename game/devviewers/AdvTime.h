// cAdvTime: a time block of a demo script, the root of its entities. It fires a number of
// milliseconds after the clip starts ("INITIAL" fires while the clip is prepared; a word that is
// no number never fires) and then runs its children in list order, which is the reverse of the
// order the script closed them in. The next pointer links the blocks in file order.
#pragma once

#include <cstdint>

#include "game/devviewers/AdvEntity.h"

class cAdvTime : public cAdvEntity {
public:
  static constexpr int32_t kInitial = -1;
  static constexpr int32_t kNever = 2147483647;

  ENTITYID identify() const override { return kENTITYID_TIME; }
  void exec() override;

  // Digits: the number (held to 32 bits); "INITIAL" in any case: kInitial; else kNever. A null
  // text (a line without its value) never fires.
  void setTime(const char* text);

  int32_t slTime = 0;
};
