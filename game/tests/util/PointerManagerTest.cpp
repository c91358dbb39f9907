// The handle table behind the game clock, the sequences and the cameras.
#include <gtest/gtest.h>

#include "game/util/PointerManager.h"

namespace {

struct Counted {
  explicit Counted(int* alive) : alive_(alive) { ++*alive_; }
  virtual ~Counted() { --*alive_; }
  int* alive_;
};

class Table : public tPointerManager<Counted, 2> {
public:
  using tPointerManager::slCursor;
};

TEST(PointerManager, RoundRobinSlotsAndOwnership) {
  int alive = 0;
  {
    Table table;
    EXPECT_EQ(Table::kSlotCount, 4);
    EXPECT_EQ(table.regist(new Counted(&alive)), 0);
    EXPECT_EQ(table.regist(new Counted(&alive)), 1);
    EXPECT_EQ(table.slCursor, 1);  // left on the slot taken
    EXPECT_TRUE(table.erase(0));
    EXPECT_EQ(alive, 1);
    // The search goes on from the cursor: slot 2, 3, then round to the freed slot 0.
    EXPECT_EQ(table.regist(new Counted(&alive)), 2);
    EXPECT_EQ(table.regist(new Counted(&alive)), 3);
    EXPECT_EQ(table.regist(new Counted(&alive)), 0);
    Counted extra(&alive);
    EXPECT_EQ(table.regist(&extra), -1);  // full
    EXPECT_EQ(table.slCursor, 0);
    EXPECT_EQ(table.regist(nullptr), -1);
    Counted* taken = table.unregist(1);
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(table.get(1), nullptr);
    EXPECT_EQ(table.regist(taken, true), 1);  // from slot 0 on
    EXPECT_EQ(table.get(-1), nullptr);
    EXPECT_EQ(table.get(4), nullptr);
    EXPECT_FALSE(table.erase(7));
    EXPECT_EQ(table.getUsedCount(), 4);
    EXPECT_EQ(alive, 5);
  }
  EXPECT_EQ(alive, 0);  // the table deleted its four; the fifth went out of scope
}

}  // namespace
