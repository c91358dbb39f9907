// The time-attack condition select: its rules on their own (the best-time text over a small car
// table, the difficulty adjustment, the loading screen's kind, the course code and its record
// key), the course list over a course table in display order, and the select itself stepped
// frame by frame on the 2D layer with the course screens loaded, without a race (so its build
// steps only show the loading screen).
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "files/FileManager.h"
#include "game/app/GameSession.h"
#include "game/input/Ui.h"
#include "game/playerdata/CarDB.h"
#include "game/playerdata/CourseDB.h"
#include "game/playerdata/Player.h"
#include "game/playerdata/TableValue.h"
#include "game/screens2d/VostCourseModel.h"
#include "game/screens2d/VostCourseSelectTA.h"
#include "game/screens2d/VostCourseTitleString.h"
#include "game/screens2d/VostEffect.h"
#include "game/screens2d/VostGuide.h"
#include "game/screens2d/VostManager.h"
#include "game/screens2d/VostObject.h"
#include "game/screens2d/VostPath.h"
#include "game/screens2d/VostMessageDialog.h"
#include "game/tests/FlowLogCapture.h"
#include "game/tests/fakes/RaceFakes.h"
#include "game/tests/screens2d/VostScreenFixture.h"
#include "game/timeattack/SeqTACondSelect.h"

namespace {

// Two makers: maker 0 with cars 0 and 1, maker 1 with two cars numbered 0 and 5.
class SmallCarTable : public cCarDB {
public:
  SmallCarTable() {
    add(0, {{0, "Alpha"}, {1, "Beta"}});
    add(1, {{0, "Gamma"}, {5, "Delta"}});
  }
  int32_t prepare() override { return 0; }

private:
  void add(int32_t maker, std::vector<std::pair<int, const char*>> cars) {
    auto list = std::make_unique<cCarData[]>(cars.size());
    for (size_t i = 0; i < cars.size(); ++i) {
      list[i].pDefaultSpec = std::make_unique<cCarSpec>();
      list[i].pDefaultSpec->nCarID = static_cast<uint16_t>(maker * 256 + cars[i].first);
      list[i].pszName = tablevalue::copyText(cars[i].second);
    }
    carLists.push_back(std::move(list));
    carCounts.push_back(static_cast<int32_t>(cars.size()));
    nMakerCount = static_cast<int32_t>(carLists.size());
  }
};

TEST(TACondSelectRules, BestTimeText) {
  SmallCarTable cars;
  struct Case {
    long time;
    unsigned short car;
    const char* text;
  };
  const Case cases[] = {
      {83456, 0x0001, "01'23\"456 (Beta)"},
      {0, 0x0000, "00'00\"000 (Alpha)"},
      {6005007, 0x0000, "99'05\"007 (Alpha)"},    // 100 minutes: capped, the seconds from the real minutes
      {5999999, 0x0100, "99'59\"999 (Gamma)"},
      {1000, 0x0002, "--'--\"--- (----)"},        // number not below maker 0's count
      {1000, 0x0105, "--'--\"--- (----)"},        // car 5 exists, but 5 is not below the count 2
      {1000, 0x0101, "--'--\"--- (----)"},        // in range, no car numbered 1
      {1000, 0x0200, "--'--\"--- (----)"},        // no maker 2
      {1000, 0xFFFF, "--'--\"--- (----)"},
  };
  char out[64];
  for (const Case& c : cases) {
    makeBestTimeString(out, sizeof out, c.time, c.car, &cars);
    EXPECT_STREQ(out, c.text) << c.time << "/" << c.car;
  }
  EXPECT_EQ(std::strlen("--'--\"--- (----)"), 16u);
  makeBestTimeString(out, sizeof out, 1000, 0, nullptr);
  EXPECT_STREQ(out, "--'--\"--- (----)") << "no car table";
}

TEST(TACondSelectRules, DifficultyLoadingScreenAndCourseCode) {
  const int32_t adjust[4] = {-5, -3, 3, 5};
  const int32_t expected[5] = {-5000, -3000, 0, 3000, 5000};
  for (int32_t d = 0; d < 5; ++d) EXPECT_EQ(seqTACondSelect::difficultyAdjustMs(d, adjust), expected[d]) << d;
  EXPECT_EQ(seqTACondSelect::difficultyAdjustMs(1, nullptr), 0);
  EXPECT_EQ(seqTACondSelect::difficultyAdjustMs(7, adjust), 0);

  struct Load {
    bool next, card;
    int32_t races, type;
  };
  const Load loads[] = {{true, true, 0, 2}, {true, true, 1, 0}, {true, true, 2, 2},
                        {true, false, 0, 0}, {false, true, 0, 0}};
  for (const Load& l : loads) {
    EXPECT_EQ(seqTACondSelect::loadingScreenType(l.next, l.card, l.races), l.type) << l.next << l.card << l.races;
  }

  cCourseData course{};
  course.slNumber = 3;
  course.slCourseType = 0x13;
  const uint32_t code = seqTACondSelect::makeCourseCode(course, 1, 1, 1);
  EXPECT_EQ(code, 0x11130003u);
  EXPECT_EQ(seqTACondSelect::recordKey(code), 0x11030003u);
  EXPECT_EQ(seqTACondSelect::recordKey(seqTACondSelect::makeCourseCode(course, 1, 1, 0)),
            seqTACondSelect::recordKey(code))
      << "day and night share the record key";
}

// Five courses in the display order 3, 0, 4, 2, 1: course 1 is of type -1 (never listed),
// courses 0 and 2 have a day-dry model, course 4 is listed but has none, course 3 is disabled.
class TACourses : public vostlayer_test::VostScreenFixture {
protected:
  void SetUp() override {
    VostScreenFixture::SetUp();
    const int32_t order[5] = {3, 0, 4, 2, 1};
    for (int32_t i = 0; i < 5; ++i) {
      cCourseData& c = courses_.pCourses[i];
      c.slNumber = i;
      c.slCourseType = i == 1 ? -1 : 0;
      std::snprintf(c.szName, sizeof c.szName, "course%d", i);
      c.ulFlags = 0x3F;
      if (i == 0 || i == 2) std::strcpy(c.szEnvironment[cCourseData::kDAY_DRY][0], "model.pss");
      courses_.pDisplayOrder[i] = order[i];
    }
    courses_.pCourses[2].ulFlags = 0x3F & ~0x20u;  // its first direction disabled
  }
  vostlayer_test::CourseTable courses_{5};
};

TEST_F(TACourses, TheListFollowsTheDisplayOrderAndWraps) {
  TACourseSelector list(&courses_);
  ASSERT_EQ(list.getSize(), 4) << "the course of type -1 is not listed";
  const int32_t listed[4] = {3, 0, 4, 2};
  const bool enabled[4] = {false, true, false, true};
  for (int32_t i = 0; i < 4; ++i) {
    EXPECT_EQ(list.getItem(i)->pData->slNumber, listed[i]) << i;
    EXPECT_EQ(list.isEnable(i), enabled[i]) << i;
  }
  EXPECT_EQ(list.getCursor(), 1) << "the first enabled course";
  list.move(-1, true);
  EXPECT_EQ(list.getCursor(), 3) << "up on the first enabled wraps to the last";
  list.move(1, true);
  EXPECT_EQ(list.getCursor(), 1) << "down on the last wraps to the first";
  TACourseDirSelector dirs(courses_.pCourses[2]);
  EXPECT_FALSE(dirs.isEnable(0));
  EXPECT_TRUE(dirs.isEnable(1));
  EXPECT_EQ(dirs.getCursor(), 0) << "starts on item 0 even when it is disabled";
  courses_.pCourses[0].ulFlags = 0x05;  // rain only, night only
  TAWeatherSelector weather(courses_.pCourses[0]);
  TATimeSelector time(courses_.pCourses[0]);
  EXPECT_FALSE(weather.isEnable(0));
  EXPECT_TRUE(weather.isEnable(1));
  EXPECT_FALSE(time.isEnable(0));
  EXPECT_TRUE(time.isEnable(1));
}

class TACondSelect : public TACourses {
protected:
  void SetUp() override {
    TACourses::SetUp();
    manager_->makeVostTopBar();
    manager_->makeVostGuide();
  }
  // One frame of the select, the file manager and the layer.
  void tick(seqTACondSelect& s, uint32_t pressed = 0, int32_t ms = 50) {
    advance(ms);
    ui_.ulTrg = pressed;
    gorlan::FileManager::_pInstance->execute();
    s.stubTick(nullptr);
    ui_.ulTrg = 0;
    manager_->ServerPostExec();
    manager_->update();
  }
  // Frames until the phase is current; false after the limit.
  bool until(seqTACondSelect& s, int32_t phase, int limit = 4000) {
    for (int i = 0; i < limit; ++i) {
      if (s.slPhase == phase) return true;
      tick(s);
      if (s.slPhase == seqTACondSelect::kPHASE_LOAD_SCREEN) usleep(50);
    }
    return false;
  }
};

TEST_F(TACondSelect, TheRankingDialogStaysTwoSecondsAndTheCourseStepRefusesAnEarlyDecision) {
  seqTACondSelect s(false);
  const int32_t start = cTimer::_nFrameTime;
  tick(s);
  ASSERT_NE(manager_->getMessageDialog(), nullptr);
  EXPECT_TRUE(manager_->getMessageDialog()->isStart());
  while (s.slPhase == seqTACondSelect::kPHASE_RANKING) tick(s);
  EXPECT_GE(cTimer::_nFrameTime - start, seqTACondSelect::kRankingMinMs);
  ASSERT_TRUE(until(s, seqTACondSelect::kPHASE_COURSE));
  tick(s);  // the step's first tick
  EXPECT_EQ(s.pCourses->getCursor(), 1);
  tick(s, cUi::kBTN_START);
  EXPECT_EQ(s.slPhase, seqTACondSelect::kPHASE_COURSE) << "no decision within the first second";
  for (int i = 0; i < 20; ++i) tick(s);
  tick(s, cUi::kBTN_DOWN2 | cUi::kBTN_START);
  EXPECT_EQ(s.pCourses->getCursor(), 3);
  EXPECT_EQ(s.slPhase, seqTACondSelect::kPHASE_COURSE) << "a move tick decides nothing";
  tick(s, cUi::kBTN_ACCEL);
  tick(s);
  EXPECT_EQ(s.slPhase, seqTACondSelect::kPHASE_DIRECTION);
  ASSERT_NE(s.pDirections, nullptr);
  // Directions, weather and time run out into the item under the cursor (item 0).
  ASSERT_TRUE(until(s, seqTACondSelect::kPHASE_WEATHER, 400));
  ASSERT_TRUE(until(s, seqTACondSelect::kPHASE_TIME, 400));
  tick(s);
  tick(s, cUi::kBTN_DOWN2);
  EXPECT_EQ(s.pTimes->getCursor(), 1);
  ASSERT_TRUE(until(s, seqTACondSelect::kPHASE_DECIDED, 400));
  EXPECT_EQ(s.courseCode(), seqTACondSelect::makeCourseCode(courses_.pCourses[2], 0, 0, 1));
  ASSERT_TRUE(until(s, seqTACondSelect::kPHASE_END, 400));
  EXPECT_TRUE(s.bLoadingStarted);
  tick(s);
  EXPECT_EQ(s.slState, cSequence::kSTATE_DEAD);
  EXPECT_EQ(s.slResult, 0);
  s.makeName();
  EXPECT_STREQ(s.strName, "TACondSelect");
}

// The course under the menu's cursor goes to the flow log by its name as the menu comes in and
// at each move: a driver from outside picks a course by it.
TEST_F(TACondSelect, TheCourseUnderTheCursorGoesToTheFlowLogByItsName) {
  const vantortest::FlowLogCapture flow("ta-cond-select-");
  ASSERT_TRUE(flow.made());
  seqTACondSelect s(false);
  ASSERT_TRUE(until(s, seqTACondSelect::kPHASE_COURSE));
  tick(s);  // the step's first tick
  tick(s);
  tick(s, cUi::kBTN_DOWN2);  // past the disabled course 4
  tick(s);
  tick(s, cUi::kBTN_DOWN2);  // round past the disabled course 3
  std::vector<std::string> rows;
  for (const std::string& line : flow.lines())
    if (line.rfind("row ", 0) == 0) rows.push_back(line);
  EXPECT_EQ(rows, (std::vector<std::string>{"row Course: course0 TACondSelect", "row Course: course2 TACondSelect",
                                            "row Course: course0 TACondSelect"}));
}

// The guide's band under the course menu shows the points the player's card holds, not the 0
// the guide opens on.
TEST_F(TACondSelect, TheCourseStepsBandShowsThePlayersPoints) {
  cGameSession session;
  session.initialize();
  ASSERT_NE(session.pPlayer, nullptr);
  session.pPlayer->playerData.drvPoint = 214;
  seqTACondSelect s(false);
  ASSERT_TRUE(until(s, seqTACondSelect::kPHASE_COURSE));
  tick(s);  // the step's first tick
  const cVostEffect* e = manager_->getGuide()->getGuideEffect();
  const unsigned short* t = e != nullptr ? e->getFitText2(4) : nullptr;
  std::string band;
  while (t != nullptr && *t != 0) band.push_back(static_cast<char>(*t++));
  EXPECT_EQ(band, "214");
}

// The course step names the course the cursor starts on from its first tick: the title line
// shows its picture and the preview its list, as a move would; later moves follow.
TEST_F(TACondSelect, TheCourseStepShowsTheStartingCourseAtOnce) {
  seqTACondSelect s(false);
  ASSERT_TRUE(until(s, seqTACondSelect::kPHASE_COURSE));
  tick(s);  // the step's first tick: the cursor on course 0 (Harrow, picture 1)
  const int32_t first = cVostObject::CourseNameToVelostraID(courses_.pCourses[0].szIdentifier);
  ASSERT_GT(first, 0);
  ASSERT_NE(s.pCourseView, nullptr);
  EXPECT_TRUE(listInForce(*s.pCourseView->pEffect, static_cast<uint32_t>(first)))
      << "the preview shows the first course";
  ASSERT_NE(s.pScreen->pTitle, nullptr);
  EXPECT_EQ(s.pScreen->pTitle->getPatternListDraw2(1, 0), first) << "the title line names it";
  tick(s);
  tick(s, cUi::kBTN_DOWN2);  // to course 2 (Cobalt)
  const int32_t moved = cVostObject::CourseNameToVelostraID(courses_.pCourses[2].szIdentifier);
  EXPECT_TRUE(listInForce(*s.pCourseView->pEffect, static_cast<uint32_t>(moved)));
  tick(s);
  EXPECT_EQ(s.pScreen->pTitle->getPatternListDraw2(1, 0), moved);
}

TEST_F(TACondSelect, TheCourseStepRunsOutIntoTheFirstEnabledCourse) {
  seqTACondSelect s(false);
  ASSERT_TRUE(until(s, seqTACondSelect::kPHASE_COURSE));
  const int32_t start = cTimer::_nFrameTime;
  ASSERT_TRUE(until(s, seqTACondSelect::kPHASE_DIRECTION, 600));
  EXPECT_GE(cTimer::_nFrameTime - start, seqTACondSelect::kCourseMs);
  EXPECT_EQ(s.courseCode() & 0xFFu, 0u) << "course 0, the first enabled one";
}

TEST_F(TACondSelect, AChallengerEndsTheSelectWithMinusOne) {
  cGameSession session;
  cGameSession::_pInstance = &session;
  std::vector<std::string> matchLog;
  auto* match = new race_fakes::FakeMatch(&matchLog);
  session.pMatchInterface = match;
  seqTACondSelect s(false);
  ASSERT_TRUE(until(s, seqTACondSelect::kPHASE_COURSE));
  tick(s);
  match->progress = iMatchInterface::kPROGRESS_INCOMING;
  tick(s);
  EXPECT_EQ(s.slPhase, seqTACondSelect::kPHASE_CHALLENGER) << "at once, in the same tick";
  EXPECT_TRUE(s.bChallenger);
  const int32_t start = cTimer::_nFrameTime;
  ASSERT_TRUE(until(s, seqTACondSelect::kPHASE_END, 200));
  EXPECT_GE(cTimer::_nFrameTime - start, seqTACondSelect::kChallengerMs);
  tick(s);
  EXPECT_EQ(s.slResult, -1);
  session.detachMatchInterface();
  cGameSession::_pInstance = nullptr;
}

// A second visit (a new course after a continue) while another screen keeps the course
// resource loaded: the resource's modules still hold the first visit's choice, and the title
// line of the second visit's course step names the course alone, its route, weather and time
// blank until their steps name them.
TEST_F(TACondSelect, ASecondVisitsTitleLineNamesOnlyTheCourse) {
  cVostEffect other(VOST_GAMEPATH("CRS000_course_m_R8"));
  other.initialize(6L);
  const int32_t words[] = {5, 6, 7, 8, 9, 10};
  for (int visit = 0; visit < 2; ++visit) {
    SCOPED_TRACE(visit);
    seqTACondSelect s(visit == 1);
    ASSERT_TRUE(until(s, seqTACondSelect::kPHASE_COURSE));
    tick(s);  // the step's first tick
    const cVostCourseTitleString* title = s.pScreen->pTitle;
    ASSERT_NE(title, nullptr);
    EXPECT_GT(title->getPatternListDraw2(1, 0), 0) << "the course is named";
    for (int32_t key : words) EXPECT_EQ(title->getPatternListDraw2(key, 0), 0) << "key " << key << " is not blank";
    // The run to the end: the route, weather and time named on the way (time item 1, night).
    ASSERT_TRUE(until(s, seqTACondSelect::kPHASE_TIME));
    tick(s);
    tick(s, cUi::kBTN_DOWN2);
    ASSERT_TRUE(until(s, seqTACondSelect::kPHASE_TIME_END, 400));
    for (int32_t key : words) EXPECT_GT(title->getPatternListDraw2(key, 0), 0) << "key " << key << " names the choice";
    ASSERT_TRUE(until(s, seqTACondSelect::kPHASE_END, 400));
    tick(s);
    s.onExit(nullptr);
  }
  other.destroy();
}

}  // namespace
