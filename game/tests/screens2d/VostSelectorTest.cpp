// The list selector: insertion order, owned labels, disabled items skipped both ways, owners
// that wrap and owners that stop at the ends, lists that cannot move.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/util/Selector.h"

namespace {

// An id equals the row's index, so the id read through the selector tells which row its cursor
// points at.
struct Row {
  int id;
};

// A list of rows with the given enabled flags, the cursor on `start`.
struct Fixture {
  std::vector<Row> rows;
  tSelector<Row> sel;
  Fixture(std::vector<bool> enabled, int32_t start) {
    // The selector receives pointers into `rows`, so the vector is filled completely before the
    // first address is taken. Growing it later, or copying a Fixture, would leave the selector
    // pointing at the wrong storage.
    rows.reserve(enabled.size());
    for (size_t i = 0; i < enabled.size(); ++i) rows.push_back(Row{static_cast<int>(i)});
    for (size_t i = 0; i < enabled.size(); ++i) {
      std::string label = "row" + std::to_string(i);
      sel.addItem(label.c_str(), &rows[i], enabled[i]);
    }
    sel.setCursor(start);
  }
};

// `expected` is the cursor after the move and `moved` is what move() returns. They are separate
// because a wrapping search can come back to its own item: {false, true, false} from 1 ends on 1
// and reports false.
struct MoveCase {
  const char* name;
  std::vector<bool> enabled;
  int32_t start;
  int32_t direction;
  bool wrap;
  int32_t expected;
  bool moved;
};

class VostSelectorMove : public ::testing::TestWithParam<MoveCase> {};

TEST_P(VostSelectorMove, LandsOnTheNextEnabledItem) {
  const MoveCase& c = GetParam();
  Fixture f(c.enabled, c.start);
  EXPECT_EQ(f.sel.move(c.direction, c.wrap), c.moved);
  EXPECT_EQ(f.sel.getCursor(), c.expected);
  // The guard keeps getCurrentData() from being read through for an expectation outside the list.
  if (c.expected >= 0 && c.expected < f.sel.getSize()) {
    EXPECT_EQ(f.sel.getCurrentData()->id, c.expected);
  }
}

// In back_wraps_past_disabled_start the cursor leaves 1 backwards, finds 0 disabled, wraps to 2
// and reports a move. The names become test names, so they must be unique and use only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, VostSelectorMove,
    ::testing::Values(MoveCase{"forward_skips_disabled", {true, false, false, true}, 0, 1, true, 3, true},
                      MoveCase{"back_skips_disabled", {true, false, false, true}, 3, -1, true, 0, true},
                      MoveCase{"forward_wraps_past_disabled_end", {true, true, false}, 1, 1, true, 0, true},
                      MoveCase{"back_wraps_past_disabled_start", {false, true, true}, 1, -1, true, 2, true},
                      MoveCase{"stop_owner_holds_at_last", {true, true, true}, 2, 1, false, 2, false},
                      MoveCase{"stop_owner_holds_at_first", {true, true, true}, 0, -1, false, 0, false},
                      MoveCase{"stop_owner_holds_before_disabled_tail", {true, true, false, false}, 1, 1, false, 1,
                               false},
                      MoveCase{"stop_owner_skips_inside", {true, false, true}, 0, 1, false, 2, true},
                      MoveCase{"all_others_disabled_wrap", {false, true, false}, 1, 1, true, 1, false},
                      MoveCase{"all_others_disabled_back", {false, true, false}, 1, -1, true, 1, false},
                      MoveCase{"all_disabled_keeps_cursor", {false, false, false}, 0, 1, true, 0, false},
                      MoveCase{"single_item_wraps_to_itself", {true}, 0, 1, true, 0, false}),
    [](const ::testing::TestParamInfo<MoveCase>& i) { return std::string(i.param.name); });

TEST(VostSelector, EmptyListDoesNotMove) {
  tSelector<Row> sel;
  EXPECT_EQ(sel.getSize(), 0);
  EXPECT_FALSE(sel.move(1, true));
  EXPECT_FALSE(sel.move(-1, false));
  EXPECT_EQ(sel.getCursor(), 0);
  EXPECT_EQ(sel.getCurrentData(), nullptr);
}

TEST(VostSelector, WrappingMoveIsTheOneStepMove) {
  Fixture a({true, false, true, true}, 3);
  Fixture b({true, false, true, true}, 3);
  // From 3 the cursor goes 0, 2, 0, 3, 2, 3: the walk crosses both ends and skips the disabled
  // item 1 in both directions.
  for (int32_t step : {1, 1, -1, -1, -1, 1}) {
    a.sel.move(step);
    b.sel.move(step, true);
    EXPECT_EQ(a.sel.getCursor(), b.sel.getCursor());
  }
}

TEST(VostSelector, ItemsCanBeSwitchedOffAfterwards) {
  Fixture f({true, true, true}, 0);
  f.sel.setEnable(1, false);
  f.sel.setEnable(7, false);  // outside the list: nothing
  EXPECT_FALSE(f.sel.isEnable(1));
  // Item 1 is now off, so a single step from 0 has to land on 2.
  EXPECT_TRUE(f.sel.move(1, false));
  EXPECT_EQ(f.sel.getCursor(), 2);
}

}  // namespace
