// The talk balloons' words as the data tree's writer wraps them: a line a column while it fits,
// a longer one broken after a comma past its middle or at the column's length, and never a
// closing mark at the head of a column; every scene's words fit the balloon's columns, and the
// rival's words follow the scene (the greeting before a race, others after a won and a lost
// one).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/character/DemoStoryRows.h"
#include "tools/mkdemo/DemoTree.h"

namespace {

TEST(DemoTalkLines, LinesAreWrappedIntoColumnsOfTheBalloon) {
  struct Case {
    const char* what;
    std::vector<std::u16string> lines;
    int perColumn;
    std::vector<std::u16string> columns;
  };
  const Case cases[] = {
      {"each short line a column", {u"よう、", u"来たな。"}, 8, {u"よう、", u"来たな。"}},
      {"a long line at the column's length", {u"あいうえおかきくけこ"}, 4, {u"あいうえ", u"おかきく", u"けこ"}},
      {"after a comma past the middle", {u"あいう、えおかきく"}, 6, {u"あいう、", u"えおかきく"}},
      {"a comma before the middle does not break", {u"あ、いうえおかき"}, 6, {u"あ、いうえお", u"かき"}},
      {"a closing mark takes the last character along", {u"あいうえ。"}, 4, {u"あいう", u"え。"}},
      {"a line that just fits", {u"あいうえ。"}, 5, {u"あいうえ。"}},
      {"no column of one", {u"あいう"}, 1, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(mkdemo::wrapColumns(c.lines, c.perColumn), c.columns) << c.what;
  }
}

TEST(DemoTalkLines, EveryScenesWordsFitTheBalloonAndFollowTheScene) {
  for (const char* scene : demo_rows::kScene) {
    const int cuts = std::string(scene) == "1B" ? demo_rows::kCutsPerPack : 1;
    for (int cut = 1; cut <= cuts; ++cut) {
      const std::vector<std::u16string> lines = mkdemo::talkLines(scene, cut);
      ASSERT_FALSE(lines.empty()) << scene << " cut " << cut;
      const std::vector<std::u16string> columns = mkdemo::wrapColumns(lines, mkdemo::kTalkColumnChars);
      EXPECT_LE(columns.size(), static_cast<size_t>(mkdemo::kTalkColumns)) << scene << " cut " << cut;
      size_t chars = 0, shown = 0;
      for (const std::u16string& l : lines) chars += l.size();
      for (const std::u16string& c : columns) shown += c.size();
      EXPECT_EQ(shown, chars) << scene << " cut " << cut << ": every character in a column";
    }
  }
  const std::vector<std::u16string> greeting = mkdemo::talkLines("1B", 1);
  for (const char* after : {"1W", "1L", "3W", "3L", "2L"}) {
    EXPECT_NE(mkdemo::talkLines(after, 1), greeting) << after;
  }
  EXPECT_NE(mkdemo::talkLines("1W", 1), mkdemo::talkLines("1L", 1));
  EXPECT_NE(mkdemo::talkLines("3W", 1), mkdemo::talkLines("3L", 1));
}

}  // namespace
