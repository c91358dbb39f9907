// The simple course select sequence over a course table built here, ticked frame by frame with
// a scripted pressed word: the course list in display order with courses that have no day and
// fine scenery unreachable, the phases forward and back (back winning a frame that has both),
// the course code it ends with, and its lists on the debug-text overlay; the list selector it
// is built on; and the panels' texts in the encodings that read them.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/system/Fix.h"
#include "game/devtools/DevText.h"
#include "game/devtools/SimpleCourseSelect.h"
#include "game/input/Ui.h"
#include "game/playerdata/CourseDB.h"
#include "game/tests/FlowLogCapture.h"

namespace {

using Seq = seqSimpleCourseSelect;

class ScriptedUi : public cUi {
protected:
  void getKey(uint32_t& buttons, uint8_t& accel, uint8_t& brake, int8_t& steer) override {
    buttons = 0;
    accel = brake = 0;
    steer = 0;
  }
};

struct Record {
  const char* name;
  int32_t type;
  bool scenery;
};

class SimpleCourseSelect : public ::testing::Test {
protected:
  void SetUp() override {
    // Display order: Zeta, Beta (no scenery), Alpha, Gamma (no course), none, Delta.
    const Record records[] = {{"Alpha", 3, true},  {"Beta", 0, false}, {"Gamma", -1, true},
                              {"Delta", 1, true},  {"Eps", 2, true},   {"Zeta", 0x12, true}};
    const int32_t order[] = {5, 1, 0, 2, -1, 3};
    db_.slCourseCount = 6;
    db_.pCourses = std::make_unique<cCourseData[]>(6);
    db_.pDisplayOrder = std::make_unique<int32_t[]>(6);
    for (int32_t i = 0; i < 6; ++i) {
      cCourseData& c = db_.pCourses[static_cast<size_t>(i)];
      c.slNumber = i + 1;  // record numbers start at 1, as the order keys of the course table do
      c.slCourseType = records[i].type;
      std::snprintf(c.szName, sizeof c.szName, "%s", records[i].name);
      std::snprintf(c.szDirName[0], sizeof c.szDirName[0], "%s fwd", records[i].name);
      std::snprintf(c.szDirName[1], sizeof c.szDirName[1], "%s rev", records[i].name);
      if (records[i].scenery) std::snprintf(c.szEnvironment[0][0], sizeof c.szEnvironment[0][0], "./data/x.zfo");
      db_.pDisplayOrder[static_cast<size_t>(i)] = order[i];
    }
    cCourseDB::_pInstance = &db_;
    tInterfaceSupport<cUi>::pInstance = &ui_;
  }
  void TearDown() override {
    tInterfaceSupport<cUi>::pInstance = nullptr;
    cCourseDB::_pInstance = nullptr;
  }
  // One frame with the keys pressed in it.
  void tick(uint32_t keys = 0) {
    ui_.ulTrg = keys;
    seq_.stubTick(nullptr);
    ui_.ulTrg = 0;
  }
  std::vector<std::string> courseItems() const {
    std::vector<std::string> out;
    const SimpleCourseSelector* s = seq_.getCourseSelector();
    for (int32_t i = 0; i < s->getSize(); ++i) out.push_back(s->getItem(i)->strTitle + (s->isEnable(i) ? "" : " (off)"));
    return out;
  }

  cCourseDB db_;
  ScriptedUi ui_;
  Seq seq_;
};

TEST_F(SimpleCourseSelect, CoursesComeInDisplayOrderAndOneWithoutSceneryCannotBeReached) {
  tick();
  EXPECT_EQ(std::string(seq_.strName), "SimpleCourseSelect");
  EXPECT_EQ(courseItems(), (std::vector<std::string>{"Zeta", "Beta (off)", "Alpha", "Delta"}));
  EXPECT_EQ(seq_.getCourseSelector()->getCursor(), 0);
  const struct {
    uint32_t key;
    int32_t cursor;
  } moves[] = {{Seq::kKEY_NEXT, 2}, {Seq::kKEY_NEXT, 3}, {Seq::kKEY_NEXT, 0}, {Seq::kKEY_PREVIOUS, 3},
               {Seq::kKEY_PREVIOUS, 2}, {Seq::kKEY_PREVIOUS, 0}};
  for (const auto& m : moves) {
    tick(m.key);
    EXPECT_EQ(seq_.getCourseSelector()->getCursor(), m.cursor);
  }
  EXPECT_EQ(seq_.slPhase, Seq::kPHASE_COURSE);
  tick(Seq::kKEY_BACK);
  EXPECT_EQ(seq_.slNextPhase, Seq::kPHASE_COURSE) << "no way back from the first list";
}

TEST_F(SimpleCourseSelect, TheChoiceEndsWithTheCourseCode) {
  tick();
  tick(0x10);  // Zeta
  tick();
  ASSERT_EQ(seq_.slPhase, Seq::kPHASE_DIRECTION);
  const SimpleCourseDirSelector* dir = seq_.getDirSelector();
  ASSERT_NE(dir, nullptr);
  EXPECT_EQ(dir->getItem(0)->strTitle, "Zeta fwd");
  EXPECT_EQ(dir->getItem(1)->strTitle, "Zeta rev");
  tick(Seq::kKEY_NEXT);
  tick(0x1);  // reverse
  tick(Seq::kKEY_NEXT);
  tick(0x10);  // night
  tick(Seq::kKEY_NEXT);
  tick(0x1);  // rain
  EXPECT_EQ(seq_.slNextPhase, Seq::kPHASE_DECIDED);
  tick();
  EXPECT_EQ(static_cast<uint32_t>(seq_.slResult), 0x11120005u) << "the low byte is Zeta's table index";
  const cCourseData* loaded = db_.getCourse(static_cast<int32_t>(static_cast<uint32_t>(seq_.slResult) & 0xFFu));
  ASSERT_NE(loaded, nullptr);
  EXPECT_STREQ(loaded->szName, "Zeta") << "the course word loads the chosen record, not the one after it";
  EXPECT_EQ(seq_.slState, cSequence::kSTATE_RUNNING);
  tick();
  EXPECT_EQ(seq_.slState, cSequence::kSTATE_DEAD);
  EXPECT_EQ(seq_.getCourseSelector(), nullptr) << "the lists go with the exit";
  EXPECT_EQ(seq_.getWeatherSelector(), nullptr);
  // The code of any record.
  EXPECT_EQ(Seq::courseCode(3, db_.pCourses[3], 0, 1, 0), 0x00110003u);
}

TEST_F(SimpleCourseSelect, BackKeepsTheCursorOfTheListItReturnsToAndDiscardsTheOneItLeaves) {
  tick();
  tick(Seq::kKEY_NEXT);  // Alpha
  tick(0x10);
  tick(Seq::kKEY_NEXT);  // reverse
  tick(0x10);
  tick();
  ASSERT_EQ(seq_.slPhase, Seq::kPHASE_TIME);
  tick(0x8);  // back to the direction list
  tick();
  ASSERT_EQ(seq_.slPhase, Seq::kPHASE_DIRECTION);
  EXPECT_EQ(seq_.getTimeSelector(), nullptr);
  EXPECT_EQ(seq_.getDirSelector()->getCursor(), 1) << "kept";
  tick(0x20);  // back to the course list
  tick();
  ASSERT_EQ(seq_.slPhase, Seq::kPHASE_COURSE);
  EXPECT_EQ(seq_.getDirSelector(), nullptr);
  EXPECT_EQ(seq_.getCourseSelector()->getCursor(), 2);
  tick(0x10);
  tick();
  ASSERT_EQ(seq_.slPhase, Seq::kPHASE_DIRECTION);
  EXPECT_EQ(seq_.getDirSelector()->getCursor(), 0) << "a new list";
  // Back and decide in one frame: back wins.
  tick(0x2 | 0x10);
  tick();
  EXPECT_EQ(seq_.slPhase, Seq::kPHASE_COURSE);
  EXPECT_EQ(seq_.getTimeSelector(), nullptr);
}

TEST_F(SimpleCourseSelect, TheListsAreDrawnOnTheOverlayByPhase) {
  _sFix::setEncoding(_sFix::kFIX_ENCODING_UTF8);
  const bool enabled = _sFix::isEnabled();
  _sFix::setEnable(true);
  const auto lines = [] {
    std::vector<std::string> out;
    for (int32_t i = 0; i < _sFix::getLineCount(); ++i) {
      const _sFix::Line* line = _sFix::getLine(i);
      const unsigned short* text = _sFix::getLineText(*line);
      std::string s = std::to_string(line->x) + "," + std::to_string(line->y) + ":";
      for (uint32_t k = 0; k < line->length; ++k) s += text[k] < 0x80 ? static_cast<char>(text[k]) : '#';
      out.push_back(s);
    }
    _sFix::clear();
    return out;
  };
  tick();
  seq_.stubDraw(nullptr);
  EXPECT_TRUE(lines().empty()) << "nothing before the first list's phase";
  tick();
  seq_.stubDraw(nullptr);
  EXPECT_EQ(lines(), (std::vector<std::string>{"3,3:Course Select", "3,4:> Zeta", "3,5:  Beta", "3,6:  Alpha",
                                                "3,7:  Delta"}));
  tick(0x10);
  tick(0x10);
  tick();
  ASSERT_EQ(seq_.slPhase, Seq::kPHASE_TIME);
  seq_.stubDraw(nullptr);
  const std::vector<std::string> drawn = lines();
  ASSERT_EQ(drawn.size(), 5u + 3u + 3u);
  EXPECT_EQ(drawn[1], "3,4:* Zeta") << "an inactive list marks its cursor";
  EXPECT_EQ(drawn[5], "30,3:Course Dir Select");
  EXPECT_EQ(drawn[8], "30,9:Time Select");
  EXPECT_EQ(drawn[9], "30,10:> #");
  // The day's sign reaches the overlay as the character itself.
  seq_.stubDraw(nullptr);
  bool found = false;
  for (int32_t i = 0; i < _sFix::getLineCount(); ++i) {
    const _sFix::Line* line = _sFix::getLine(i);
    if (line->x == 30 && line->y == 10) found = _sFix::getLineText(*line)[2] == 0x663C;  // 昼
  }
  EXPECT_TRUE(found);
  _sFix::clear();
  _sFix::setEnable(enabled);
}

// The active list's row under the cursor goes to the flow log as the screen draws it, once per
// change: a driver from outside reads the name it moves the cursor to.
TEST_F(SimpleCourseSelect, TheActiveListsRowUnderTheCursorGoesToTheFlowLogOnceAChange) {
  const vantortest::FlowLogCapture flow("simple-course-select-");
  ASSERT_TRUE(flow.made());
  tick();
  tick();
  seq_.stubDraw(nullptr);
  seq_.stubDraw(nullptr);
  tick(Seq::kKEY_NEXT);  // Beta has no scenery: Alpha
  seq_.stubDraw(nullptr);
  tick(0x10);
  tick();
  seq_.stubDraw(nullptr);
  tick(0x20);  // back to the course list: its row again
  tick();
  seq_.stubDraw(nullptr);
  seq_.stubDraw(nullptr);
  _sFix::clear();
  EXPECT_EQ(flow.lines(), (std::vector<std::string>{"row Course Select: Zeta SimpleCourseSelect",
                                                    "row Course Select: Alpha SimpleCourseSelect",
                                                    "row Course Dir Select: Alpha fwd SimpleCourseSelect",
                                                    "row Course Select: Alpha SimpleCourseSelect"}));
}

TEST(ListSelector, TheCursorSkipsDisabledItemsAndWraps) {
  tSelector<int> s;
  EXPECT_EQ(s.getSize(), 0);
  s.move(1);
  EXPECT_EQ(s.getCursor(), 0) << "an empty list keeps its cursor";
  int data[4] = {10, 11, 12, 13};
  s.addItem("a", &data[0], false);
  s.addItem("b", &data[1], true);
  s.addItem("c", &data[2], false);
  s.addItem("d", &data[3], true);
  s.setFirstEnabledCursor();
  EXPECT_EQ(s.getCursor(), 1);
  EXPECT_EQ(*s.getCurrentData(), 11);
  s.move(1);
  EXPECT_EQ(s.getCursor(), 3);
  s.move(1);
  EXPECT_EQ(s.getCursor(), 1);
  s.move(-1);
  EXPECT_EQ(s.getCursor(), 3);
  s.clear();
  EXPECT_EQ(s.getSize(), 0);
  EXPECT_EQ(s.getCursor(), 0);
  EXPECT_EQ(s.getCurrentData(), nullptr);
  s.addItem("only", nullptr, false);
  s.setFirstEnabledCursor();
  EXPECT_EQ(s.getCursor(), 0) << "none enabled: the first";
}

TEST(DevText, JapaneseTextsReachEachReaderInItsEncoding) {
  // 昼 is 0x92 0x8B in Shift-JIS and 0xC3 0xEB in EUC-JP; ｱ (half-width) 0xB1 and 0x8E 0xB1.
  EXPECT_EQ(devtext::forControls("A\xE6\x98\xBC"), "A\x92\x8B");
  EXPECT_EQ(devtext::forControls("plain"), "plain");
  EXPECT_EQ(devtext::forControls(nullptr), "");
  const _sFix::FIX_ENCODING_TYPE before = _sFix::getEncoding();
  _sFix::setEncoding(_sFix::kFIX_ENCODING_UTF8);
  EXPECT_EQ(devtext::forOverlay("\xE6\x98\xBC"), "\xE6\x98\xBC");
  _sFix::setEncoding(_sFix::kFIX_ENCODING_SJIS);
  EXPECT_EQ(devtext::forOverlay("\xE6\x98\xBC"), "\x92\x8B");
  _sFix::setEncoding(_sFix::kFIX_ENCODING_EUC);
  EXPECT_EQ(devtext::forOverlay("\xE6\x98\xBC\xEF\xBD\xB1x"), "\xC3\xEB\x8E\xB1x");
  _sFix::setEncoding(before);
}

}  // namespace
