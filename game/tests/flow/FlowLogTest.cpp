// The flow log's readouts that the plays choose and check by: the rows a list logs under its
// cursor ("row <list>: <item> <sequence>") and the time a race logs at its goal ("time <ms>
// <sequence>"), read from a log of several sequences and steps.
#include "game/tests/flow/GameFlowDriver.h"

namespace {

using gameflowtest::listRows;
using gameflowtest::loggedTime;

const std::vector<std::string> kLog{
    "regist SimpleCourseSelect",
    "row Course Select: Ringwood SimpleCourseSelect",
    "row Course Select: Old Harbour Road SimpleCourseSelect",  // an item of several words
    "row Course: Cobalt TACondSelect",                         // another sequence's list
    "row Course Select SimpleCourseSelect",                    // no list title: not a row
    "row : Sable SimpleCourseSelect",                          // an empty title: not a row
    "row Course Select: Vesper SimpleCourseSelectX",           // another sequence's name
    "input SimpleCourseSelect",
    "row Course Dir Select: Forward: Reverse SimpleCourseSelect",  // the first ": " ends the title
    "time 95123 StoryResult",
    "time 12 cSequence [0x5581a0]",
    "time x12 StoryResult",  // no figure
    "time 77StoryResult",    // no space after the figure
    "end SimpleCourseSelect 196608",
};

TEST(FlowLogRows, TheRowsOfOneSequenceInTheirOrderWithTheirListsAndNames) {
  const std::vector<gameflowtest::ListRow> rows = listRows(kLog, "SimpleCourseSelect");
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].list, "Course Select");
  EXPECT_EQ(rows[0].item, "Ringwood");
  EXPECT_EQ(rows[1].list, "Course Select");
  EXPECT_EQ(rows[1].item, "Old Harbour Road");
  EXPECT_EQ(rows[2].list, "Course Dir Select");
  EXPECT_EQ(rows[2].item, "Forward: Reverse");
  const std::vector<gameflowtest::ListRow> other = listRows(kLog, "TACondSelect");
  ASSERT_EQ(other.size(), 1u);
  EXPECT_EQ(other[0].list, "Course");
  EXPECT_EQ(other[0].item, "Cobalt");
  EXPECT_TRUE(listRows(kLog, "StoryResult").empty());
  EXPECT_TRUE(listRows({"row Course Select: SimpleCourseSelect", "row x: y"}, "SimpleCourseSelect").empty());
}

TEST(FlowLogRows, TheTimeOfASequenceOrOfAnyTheLastOne) {
  EXPECT_EQ(loggedTime(kLog, "StoryResult"), 95123);
  EXPECT_EQ(loggedTime(kLog, "cSequence [0x5581a0]"), 12);
  EXPECT_EQ(loggedTime(kLog, ""), 12);
  EXPECT_EQ(loggedTime(kLog, "TARace"), -1);
  EXPECT_EQ(loggedTime({"time -5 StoryResult", "time StoryResult"}, ""), -1);
}

}  // namespace
