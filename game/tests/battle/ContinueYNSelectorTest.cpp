// The continue question's choice: yes first, the cursor stops at both ends.
#include <gtest/gtest.h>

#include "game/battle/ContinueYNSelector.h"

TEST(ContinueYNSelector, StartsOnYesAndStopsAtTheEnds) {
  ContinueYNSelector s;
  ASSERT_EQ(s.getSize(), 2);
  EXPECT_EQ(s.getCursor(), ContinueYNSelector::kYES);
  EXPECT_FALSE(s.move(-1, false));
  EXPECT_TRUE(s.move(1, false));
  EXPECT_EQ(*s.getCurrentData(), ContinueYNSelector::kNO);
  EXPECT_FALSE(s.move(1, false));
  EXPECT_EQ(s.getCursor(), ContinueYNSelector::kNO);
}
