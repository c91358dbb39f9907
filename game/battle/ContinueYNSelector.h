// ContinueYNSelector: the yes/no choice of the battle continue question. Item 0 is yes, item 1
// no; both enabled, the cursor on yes at creation. The in-store and the network continue each
// hold one in a file-static pointer while their question is open.
//
// Main thread only.
#pragma once

#include "game/util/Selector.h"

class ContinueYNSelector : public tSelector<long> {
public:
  static constexpr int32_t kYES = 0;
  static constexpr int32_t kNO = 1;

  ContinueYNSelector();
};
