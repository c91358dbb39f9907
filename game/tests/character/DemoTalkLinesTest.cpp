// The talk balloons' words as the data tree's writer wraps them: a line a column while it fits,
// a longer one broken after a comma past its middle or at the column's length, and never a
// closing mark at the head of a column; every scene's words fit the balloon's columns, and the
// rival's words follow the scene (the greeting before a race, others after a won and a lost
// one), in the Chinese edition's captions too: each cut's voice clip names a caption of its
// scene's words.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/character/DemoCaption.h"
#include "game/character/DemoResource.h"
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

// The caption of a cut is found by its voice clip's characters 6 to 11 (the scene and the cut)
// and holds that scene's words: after a race not the greeting before it.
TEST(DemoTalkLines, EachCutsVoiceNamesTheCaptionOfItsScenesWords) {
  for (int32_t r = 0; r < demo_rows::kRivalCount; ++r) {
    const demowriter::Bytes file = mkdemo::captionsOf(r);
    cDemoCaptionResource captions;
    ASSERT_TRUE(captions.initialize(file.data(), file.size(), demo_rows::kRival[r].pack));
    for (int32_t s = 0; s < demo_rows::kSceneCount; ++s) {
      for (int32_t cut = 1; cut <= demo_rows::kSceneCuts[s]; ++cut) {
        char clip[32];
        demo_rows::cutVoiceClip(r, demo_rows::kScene[s], cut, clip, sizeof clip);
        const std::string name = std::string(clip).substr(6, 6);
        SCOPED_TRACE(name);
        EXPECT_EQ(name.substr(0, 2), demo_rows::kScene[s]);
        const int32_t index = captions.searchIdentifier(name.c_str());
        ASSERT_GE(index, 0);
        cDemoCaption* caption = captions.createCaption(index);
        ASSERT_NE(caption, nullptr);
        const std::vector<std::u16string> want = mkdemo::talkCaption(demo_rows::kScene[s], cut);
        ASSERT_EQ(caption->lineCount, static_cast<int32_t>(want.size()));
        for (int32_t line = 0; line < caption->lineCount; ++line) {
          std::u16string got;
          for (int32_t u = 0; caption->getCodeUnit(line, u) != 0; ++u) got += static_cast<char16_t>(caption->getCodeUnit(line, u));
          EXPECT_EQ(got, want[static_cast<size_t>(line)]) << line;
        }
        delete caption;
      }
    }
  }
  EXPECT_NE(mkdemo::talkCaption("1L", 1), mkdemo::talkCaption("1B", 1));
  EXPECT_NE(mkdemo::talkCaption("1W", 1), mkdemo::talkCaption("1B", 1));
}

}  // namespace
