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

// A failure's tail of the program's output: the last 1500 bytes, or from 500 bytes before a
// crash's report when the report is longer (its backtrace whole).
TEST(FlowOutputTail, TheLastBytesOrACrashReportWhole) {
  const std::string early(3000, 'e'), late(1200, 'l');
  EXPECT_EQ(gameflowtest::outputTail("short output\n"), "short output\n");
  EXPECT_EQ(gameflowtest::outputTail(early + late), "..." + std::string(300, 'e') + late);
  // A report of 40 frames, 80 bytes each, after the early output.
  std::string report = "fatal signal 11 (SIGSEGV) in thread 7; backtrace:\n";
  for (int i = 0; i < 40; ++i) report += "/opt/vantor/vantor(+0x4e7591)[0x5609bde2d591]" + std::string(33, ' ') + "\n";
  report += "end of backtrace\n";
  EXPECT_EQ(gameflowtest::outputTail(early + report), "..." + std::string(500, 'e') + report);
  // A short report stays in the last 1500 bytes as it is.
  EXPECT_EQ(gameflowtest::outputTail(early + "fatal signal 6 (SIGABRT)\n"),
            "..." + std::string(1475, 'e') + "fatal signal 6 (SIGABRT)\n");
}

// A child's output file keeps every line of both its streams, in the order they were written:
// the error stream's lines are never written over by the standard output's.
TEST(FlowChildOutput, BothStreamsKeepEveryLineInTheirOrder) {
  const vantortest::TempDir dir("flow-child-");
  const std::string out = dir.path() + "/out.txt";
  const pid_t pid = gameflowtest::spawnChild(
      {"/bin/sh", "-c", "echo 'ERROR: first' >&2; echo second; echo 'ERROR: third' >&2; echo fourth"}, out, {});
  ASSERT_GT(pid, 0);
  int status = -1;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(gameflowtest::fileBytes(out), "ERROR: first\nsecond\nERROR: third\nfourth\n");
}
