// ContinueYNSelector: the two items of the continue question, their titles in Shift-JIS.
#include "game/battle/ContinueYNSelector.h"

namespace {

long s_answers[2] = {ContinueYNSelector::kYES, ContinueYNSelector::kNO};

}  // namespace

ContinueYNSelector::ContinueYNSelector() {
  addItem("\x82\xCD\x82\xA2", &s_answers[0], true);          // yes
  addItem("\x82\xA2\x82\xA2\x82\xA6", &s_answers[1], true);  // no
  setCursor(kYES);
}
