// The shared widgets on the data tree's layouts: formatters, message dialog, top bar, guide and
// backgrounds, the network icon and the challenger banner, over the game clock driven by hand.
#include <cmath>
#include <cstring>
#include <ctime>
#include <string>

#include "game/app/GameSession.h"
#include "game/app/Timer.h"
#include "game/camera/CourseCodeNames.h"
#include "game/playerdata/Player.h"
#include "game/race_screens/Vost2DCommunicate.h"
#include "game/race_screens/VostBackGroundResult.h"
#include "game/race_screens/VostNewChallenger.h"
#include "game/renderer/Renderer.h"
#include "game/screens2d/VostBackAnim.h"
#include "game/screens2d/VostBackGround.h"
#include "game/screens2d/VostGuide.h"
#include "game/screens2d/VostMessageDialog.h"
#include "game/screens2d/VostObject.h"
#include "game/screens2d/VostTopBar.h"
#include "game/tests/screens2d/VostLayerFixture.h"

namespace vostlayer_test {
namespace {

// The second selector of the object's last list switch when it was on (branch, first); -1
// otherwise.
int32_t listOf(const cVostObject& o, int32_t branch, uint32_t first) {
  // A mismatch gives -1, which equals none of the expected lists, so a wrong branch fails the same
  // check as a wrong list. Only the last switch is kept: when one call runs two, the first cannot
  // be seen here.
  if (o.ulSwapBranch != static_cast<uint32_t>(branch) || o.ulSwapFirst != first) return -1;
  return static_cast<int32_t>(o.ulSwapSecond);
}
// Marks the last switch so that a test sees whether another one came.
void mark(cVostObject& o) {
  // The tests expect no switch on branch 99, so any real one overwrites the mark. switched() looks
  // at the branch alone.
  o.ulSwapBranch = 99;
  o.ulSwapFirst = 99;
  o.ulSwapSecond = 99;
}
bool switched(const cVostObject& o) { return o.ulSwapBranch != 99; }

std::string ascii(const unsigned short* ucs2) {
  std::string s;
  if (ucs2 == nullptr) return "<none>";
  for (; *ucs2 != 0; ++ucs2) s += static_cast<char>(*ucs2 < 128 ? *ucs2 : '?');
  return s;
}

// ---- Formatters ----

TEST(VostFormat, LapTimesFillTheFormatAndCapAtTenMinutes) {
  const std::pair<int32_t, const char*> cases[] = {
      {0, "-'--\"---"}, {-5, "-'--\"---"}, {59999, "0'59\"999"}, {60000, "1'00\"000"}, {600000, "9'59\"999"}};
  for (const auto& [ms, want] : cases) {
    // Nine bytes hold the eight characters of 9'59"999 and the terminator. The cap keeps the
    // minutes to one digit; 10'00"000 would need ten bytes.
    char buf[9];
    EXPECT_STREQ(cVostObject::createLapTimeString(ms, buf), want) << ms;
  }
}

TEST(VostFormat, PointsAreWrittenBackFromByteTenWithSeparators) {
  struct Case {
    int32_t value;
    unsigned size;
    const char* text;
    int at;  // -1: the constant blank
  };
  // The last digit goes to byte 10 and the terminator to byte 11, hence the minimum size of 12;
  // with 11 the blank comes back. 1,234 has five characters and starts at 6, while 999,999,999 has
  // eleven and starts at 0, so a billion is capped. Zero is the exception, written at byte 0.
  const Case cases[] = {{999, 12, "999", 8},          {1234, 12, "1,234", 6},      {1000000, 12, "1,000,000", 2},
                        {1000000000, 12, "999,999,999", 0}, {5, 11, " ", -1},    {0, 12, "0", 0},
                        {-3, 1, " ", -1}};
  for (const Case& c : cases) {
    char buf[16];
    // With no zero byte in the buffer beforehand, the comparison passes only if the function
    // writes its own terminator.
    std::memset(buf, 'x', sizeof buf);
    // The text may begin anywhere in the buffer, so callers have to use the returned pointer and
    // not buf.
    const char* got = cVostObject::createPointString(c.value, buf, c.size);
    EXPECT_STREQ(got, c.text) << c.value;
    if (c.at >= 0) {
      EXPECT_EQ(got - buf, c.at) << c.value;
    } else {
      EXPECT_TRUE(got < buf || got >= buf + sizeof buf) << "the constant, not the buffer";
    }
  }
}

TEST(VostFormat, TeamRanksDatesAreasAndCourseKeys) {
  char buf[256];
  // A total of one gives dashes even for first place. Otherwise the first place reads ACE and
  // others No. with their number, followed by the total in parentheses.
  cVostObject::getTeamRankString(buf, 1, 1);
  EXPECT_STREQ(buf, "--");
  cVostObject::getTeamRankString(buf, 1, 4);
  EXPECT_STREQ(buf, "ACE(4\x90\x6c\x92\x86)");
  cVostObject::getTeamRankString(buf, 2, 5);
  EXPECT_STREQ(buf, "No.2(5\x90\x6c\x92\x86)");

  struct tm d {};
  // tm_year counts from 1900 and tm_mon from 0, so 109 and 11 mean December 2009. mktime reads the
  // fields as local time and the formatter turns them back into local time, so the expected text
  // holds in any time zone; -1 lets the library decide on daylight saving.
  d.tm_year = 109;
  d.tm_mon = 11;
  d.tm_mday = 31;
  d.tm_hour = 12;
  d.tm_isdst = -1;
  const int32_t t = static_cast<int32_t>(mktime(&d));
  cVostObject::createLocalTimeString(t, buf, sizeof buf);
  EXPECT_STREQ(buf, "2009$t[2].$t$t[4]12$t$t[6].$t$t[8]31$t");
  cVostObject::createLocalTimeString(t, buf, 5);
  EXPECT_STREQ(buf, "2009") << "cut to size - 1";

  cVostObject::createHomeAreaName(54, buf, sizeof buf);
  EXPECT_STREQ(buf, "***");
  cVostObject::createHomeAreaName(0, buf, sizeof buf);
  EXPECT_STREQ(buf, "\x96\x6B\x8A\x43\x93\xB9");

  // Both successful lookups give the table index plus one, 4 to 5 and 0 to 1, which leaves 0 free
  // to report a bad direction or an unknown name.
  EXPECT_EQ(cVostObject::getCouseDirID(1, course_names::kCodeName[4]), 5);
  EXPECT_EQ(cVostObject::getCouseDirID(0, course_names::kCodeName[0]), 1);
  EXPECT_EQ(cVostObject::getCouseDirID(2, course_names::kCodeName[0]), 0) << "no third direction";
  EXPECT_EQ(cVostObject::getCouseDirID(0, "Nowhere"), 0);
  // Here failure is -1, unlike the 0 of the lookup above, so callers cannot share one check. A
  // null name is accepted and counts as unknown.
  EXPECT_EQ(cVostObject::CourseNameToVelostraID(course_names::kCodeName[5]), 7);
  EXPECT_EQ(cVostObject::CourseNameToVelostraID("Nowhere"), -1);
  EXPECT_EQ(cVostObject::CourseNameToVelostraID(nullptr), -1);
  // The second name may be null. The imitator group gives 5 even beside a team from the table, and
  // two unknown names give 0.
  EXPECT_EQ(cVostObject::getVODIRivalStickerID(cVostObject::kRivalTeamNames[2], nullptr), 3);
  EXPECT_EQ(cVostObject::getVODIRivalStickerID(cVostObject::kRivalTeamNames[0], cVostObject::kImitatorGroupName), 5);
  EXPECT_EQ(cVostObject::getVODIRivalStickerID("x", "y"), 0);
}

// ---- Widgets on the layer ----

class VostWidget : public VostLayerFixture {
protected:
  void SetUp() override {
    VostLayerFixture::SetUp();
    // The clock is static and shared by all tests in the process. Setting each field here keeps a
    // pause or an offset from leaking in, and every test starts at 1000 ms.
    cTimer::_bIsPaused = false;
    cTimer::_nBaseOffset = 0;
    cTimer::_nFrameTime = 1000;
    cTimer::_nPrev = 1000;
  }
  void TearDown() override {
    // A test that stops between pause and resume would otherwise leave the clock standing for
    // whatever runs next.
    cTimer::_bIsPaused = false;
    VostLayerFixture::TearDown();
  }
  // Game time to `ms` in one frame.
  void at(int32_t ms) { frame(ms - cTimer::_nFrameTime); }
};
using VostDialog = VostWidget;
using VostTopBar = VostWidget;
using VostGuide = VostWidget;
using VostBanner = VostWidget;

TEST_F(VostDialog, ListsFollowKindAndLineCount) {
  manager_->createMessageDialog();
  cVostMessageDialog* d = manager_->getMessageDialog();
  ASSERT_NE(d, nullptr);
  struct Case {
    int32_t kind;
    int32_t lines;
    int32_t open;
    int32_t close;
    int32_t count;
    int32_t closeBranch;
  };
  // Kind 14 closes branch 0 with (0, 9) and then branch 1 with (0, 3) for yes.
  const Case cases[] = {{4, 2, 1, 10, 2, 0}, {4, 5, 4, 13, 5, 0}, {0, 0, 0, 9, 0, 0}, {14, 5, 2, 3, 3, 1}, {3, 1, 0, 9, 1, 0}};
  // With n lines the dialog opens on list n - 1 and closes on n + 8: two lines give 1 and 10, five
  // give 4 and 13. No lines at all use the lists of one line. Kind 14 keeps three lines at most,
  // so five given count as 3 and open list 2.
  for (const Case& c : cases) {
    // Lines past the case's count stay null, which set() takes as not given.
    const char* l[5] = {};
    for (int i = 0; i < c.lines; ++i) l[i] = "line";
    d->set(c.kind, false, "title", l[0], l[1], l[2], l[3], l[4]);
    d->start();
    EXPECT_EQ(listOf(*d->getEffect(), 0, 0), c.open) << c.kind << "/" << c.lines;
    EXPECT_EQ(d->getLineCount(), c.count);
    // Kind 3 has its title under text key 2, the other kinds here under key 1.
    EXPECT_EQ(ascii(d->getEffect()->getFitText2(c.kind == 3 ? 2 : 1)), "title");
    d->end();
    EXPECT_EQ(listOf(*d->getEffect(), c.closeBranch, 0), c.close) << c.kind << "/" << c.lines;
    // end() only begins the closing, which takes game time. forceEnd finishes at once, so the next
    // case starts from a closed dialog.
    d->forceEnd();
  }
  // Title with lines 1 and 3: count 3 and an empty second line.
  d->set(4, false, "t", "one", nullptr, "three");
  // The count runs to the last line given, not over the lines present. The gap is kept as an empty
  // string, so "three" stays in the third slot, index 2.
  EXPECT_EQ(d->getLineCount(), 3);
  EXPECT_STREQ(d->getLine(1), "");
  d->start();
  EXPECT_EQ(ascii(d->getEffect()->getFitTextArray2(2, 2)), "three");
  d->forceEnd();
}

TEST_F(VostDialog, CursorAndCloseAfterHalfASecondOfGameTime) {
  manager_->createMessageDialog();
  cVostMessageDialog* d = manager_->getMessageDialog();
  // The second argument asks for the gray-out behind the dialog, which opens and ends together
  // with it.
  d->set(15, true, "q");
  d->start();
  ASSERT_NE(d->getGrayoutEffect(), nullptr);
  EXPECT_TRUE(d->getGrayoutEffect()->bInitialized);
  d->setNo();
  // On this branch list 2 puts the cursor on no and list 1 on yes. Right and left choose the same
  // two, so setRight and setNo come to the same.
  EXPECT_EQ(listOf(*d->getEffect(), 0, 1), 2);
  EXPECT_FALSE(d->isYes());
  d->setLeft();
  EXPECT_EQ(listOf(*d->getEffect(), 0, 1), 1);
  d->setRight();
  EXPECT_EQ(listOf(*d->getEffect(), 0, 1), 2);
  d->end();
  EXPECT_EQ(listOf(*d->getEffect(), 1, 0), 4) << "closing on no";
  // end() came at 1000, so 400 ms have passed and the half second is not over.
  at(1400);
  EXPECT_TRUE(d->isStart());
  cTimer::pause();
  at(3000);
  EXPECT_TRUE(d->isStart()) << "a paused clock keeps it open";
  cTimer::resume();
  // The offset is written so that game time goes on from 1400 whatever the pause left behind.
  // Another 101 ms make 501 since end(), just past the limit.
  cTimer::_nBaseOffset = cTimer::_nFrameTime - 1400;
  at(cTimer::_nFrameTime + 101);
  EXPECT_TRUE(d->isEnd());
  EXPECT_FALSE(d->getGrayoutEffect()->bInitialized);

  d->set(3, false, "k", "a");
  d->start();
  // start() runs switches of its own, so the mark has to come after it to isolate setNo.
  mark(*d->getEffect());
  d->setNo();
  EXPECT_FALSE(switched(*d->getEffect())) << "kind 3 only records the answer";
  EXPECT_FALSE(d->isYes());
  manager_->disposeMessageDialog();
  EXPECT_EQ(manager_->getMessageDialog(), nullptr);
}

TEST_F(VostTopBar, CountdownRingsPauseAndCounter) {
  manager_->makeVostTopBar();
  cVostTopBar* bar = manager_->getTopBar();
  bar->start();
  EXPECT_FALSE(bar->isReset());
  // The deadline is set 999 ms beyond the whole seconds: 1000 + 10000 + 999 = 11999. Dividing the
  // rest by 1000 therefore shows 10 for a full second, and 0 is shown for almost a second before
  // expiry.
  bar->startTimer(10, 3);
  EXPECT_EQ(bar->getLeftTime(), 10);
  std::vector<int32_t> rings;
  for (int32_t ms = 1000; ms <= 12100; ms += 100) {
    // The time is written directly and no frame runs, so the answers come from the queries alone.
    cTimer::_nFrameTime = ms;
    if (bar->isSoundRinging()) rings.push_back(ms - 1000);
    if (ms - 1000 == 10500) {
      EXPECT_EQ(bar->getLeftTime(), 0);
    }
    if (ms - 1000 == 10900) {
      EXPECT_FALSE(bar->isExpired());
    }
    if (ms - 1000 == 11000) {
      EXPECT_TRUE(bar->isExpired());
    }
  }
  // The bell limit is 3, and it rings as the shown value drops below that: at 8000 ms 2999 are
  // left, showing 2, then 1 at 9000, 0 at 10000, and last on expiry at 11000. Each second rings
  // once although it is asked ten times.
  EXPECT_EQ(rings, (std::vector<int32_t>{8000, 9000, 10000, 11000}));

  cTimer::_nFrameTime = 20000;
  bar->startTimer(5, 3);
  cTimer::_nFrameTime = 20000 + 1499;  // 4.5 s left
  bar->pauseTimer();
  // A pause keeps whole seconds only, 4500 ms becoming 4. Resuming adds the 999 ms again, so the
  // timer goes on with 4999 and a pause can lengthen the countdown a little.
  EXPECT_EQ(bar->slPausedSeconds, 4);
  bar->resumeTimer();
  EXPECT_EQ(bar->slDeadline - cTimer::_nFrameTime, 4999);
  // Under one second there is no whole second to take off, so decTimer must leave the deadline
  // alone.
  cTimer::_nFrameTime = bar->slDeadline - 800;
  bar->decTimer();
  EXPECT_EQ(bar->slDeadline - cTimer::_nFrameTime, 800) << "0.8 s left: unchanged";

  // The counter is held between 0 and 99 at both ends.
  bar->setTopBar_TimeLeft(150);
  EXPECT_EQ(bar->getCount(), 99);
  bar->setTopBar_TimeLeft(-3);
  EXPECT_EQ(bar->getCount(), 0);

  cTimer::_nFrameTime = 30000;
  // The name is held back for 500 ms, to 30500. The comparison is strict, so the frame at exactly
  // that time still shows the old text and a later one writes the name.
  bar->setTopBar_DriverName("DRIVER", 500);
  at(30500);
  EXPECT_NE(ascii(bar->getPlayerPanel()->getFitText2(1)), "DRIVER") << "not past the deadline yet";
  at(30550);
  EXPECT_EQ(ascii(bar->getPlayerPanel()->getFitText2(1)), "DRIVER");

  bar->setHeadLineColorRed();
  EXPECT_EQ(listOf(*bar->getHeadLine(), 2, 0), 1);
  EXPECT_EQ(bar->slHeadLineColor, 2);
  // The first red call has just switched the list; marking afterwards shows whether the repeated
  // call does so again.
  mark(*bar->getHeadLine());
  bar->setHeadLineColorRed();
  EXPECT_FALSE(switched(*bar->getHeadLine())) << "the same colour switches nothing";
  bar->setHeadLineColorGreen();
  EXPECT_EQ(listOf(*bar->getHeadLine(), 2, 0), 3);
  manager_->releaseVostTopBar();
  EXPECT_EQ(manager_->getTopBar(), nullptr);
}

TEST_F(VostGuide, RestartsOnlyThePointsForTheSameType) {
  manager_->makeVostGuide();
  cVostGuide* g = manager_->getGuide();
  // The low part of the second argument turns up as the guide's list: 0x10003 gives 3 and 0x10004
  // gives 4.
  g->startGuide(1, 0x10003);
  cVostEffect* guide = g->getGuideEffect();
  // An unchanged trunk pointer later proves that the guide effect was not started anew.
  VelkTrunk* trunk = guide->getTrunk();
  VelkTrunk* points = g->getPointsEffect()->getTrunk();
  ASSERT_NE(trunk, nullptr);
  EXPECT_EQ(listOf(*guide, 1, 0), 3);
  g->startGuide(1, 0x10004);
  EXPECT_EQ(guide->getTrunk(), trunk) << "the guide effect keeps running";
  // For the points effect only existence is checked. A freed address can be handed out again, so
  // comparing pointers would not prove a restart.
  EXPECT_NE(g->getPointsEffect()->getTrunk(), nullptr);
  (void)points;
  EXPECT_EQ(listOf(*guide, 1, 0), 4);
  g->setPoint(1234567);
  EXPECT_EQ(ascii(guide->getFitText2(0)), "1,234,567");
  // A change of type restarts the guide itself, but the effect object stays the same, so the
  // pointer taken earlier can still be asked.
  g->startGuide(2, 0x10001);
  g->setPoint(5);
  EXPECT_EQ(guide->getFitText2(0), nullptr) << "type 2 has no points";
  g->stopGuide();
  EXPECT_EQ(g->getType(), -1);
}

// The band opens on the points of the play's player, so that a screen whose sequence never
// writes them (the story's course and rival choice, the car select) does not say 0 for a card
// that holds points; without a play it says 0.
TEST_F(VostGuide, TheBandOpensOnThePlayersPoints) {
  struct Case {
    const char* name;
    bool play;
    int32_t points;
    int32_t type;
    // The text key of the points depends on the type: 4 for type 0 and 0 for type 1.
    int32_t key;
    const char* shown;
  };
  const Case cases[] = {
      {"a card's points on the menus' band", true, 12000, 0, 4, "12,000"},
      {"on the band of type 1", true, 214, 1, 0, "214"},
      {"a guest's new record", true, 0, 0, 4, "0"},
      {"outside a play", false, 0, 0, 4, "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cGameSession* session = nullptr;
    if (c.play) {
      // The session has to exist before startGuide, since the points are read as the band opens;
      // no setPoint call follows.
      session = new cGameSession;
      session->initialize();
      ASSERT_NE(session->pPlayer, nullptr);
      session->pPlayer->playerData.drvPoint = c.points;
    }
    manager_->makeVostGuide();
    cVostGuide* g = manager_->getGuide();
    g->startGuide(c.type, 0x10002);
    EXPECT_EQ(ascii(g->getGuideEffect()->getFitText2(c.key)), c.shown);
    g->stopGuide();
    manager_->releaseVostGuide();
    delete session;
    // The instance pointer is cleared by hand after the delete. The case without a play relies on
    // finding null here, not the session of the case before.
    cGameSession::_pInstance = nullptr;
  }
}

TEST_F(VostGuide, BackgroundColoursAndTheAnimatedLayer) {
  manager_->makeVostBackGround();
  manager_->makeVostBackGroundBlend();
  cVostBackGround* bg = manager_->getBackGround();
  // Choosing a colour also starts a background that is not yet running; there is no separate start
  // call.
  bg->setColorBlue();
  ASSERT_TRUE(bg->isStarted());
  EXPECT_EQ(listOf(*bg, 2, 0), 2);
  ASSERT_NE(bg->getBackAnim(), nullptr);
  cVostEffect* blue = bg->getBackAnim()->running();
  EXPECT_EQ(blue, bg->getBackAnim()->apEffect[cVostBackAnim::kBLUE]);
  // The trunk is compared after the repeated call because the same effect object could have been
  // restarted.
  VelkTrunk* trunk = blue->getTrunk();
  bg->setColorBlue();
  EXPECT_EQ(bg->getBackAnim()->running()->getTrunk(), trunk) << "a second call changes nothing";
  bg->changeRewardBackAnim();
  EXPECT_EQ(bg->getBackAnim()->running(), bg->getBackAnim()->apEffect[cVostBackAnim::kREWARD]);
  // Going back to normal returns to the layer of the colour chosen before, so the reward layer
  // must not overwrite that choice.
  bg->changeNormalBackAnim();
  EXPECT_EQ(bg->getBackAnim()->running(), bg->getBackAnim()->apEffect[cVostBackAnim::kBLUE]);
  // Gray stops the running effect but keeps the layer object, while end() below removes the object
  // too.
  bg->setColorGray();
  EXPECT_EQ(bg->getBackAnim()->running(), nullptr);

  cVostBackGround* blend = manager_->getBackGroundBlend();
  blend->setColorRed();
  EXPECT_EQ(blend->getBackAnim(), nullptr) << "no layer outside the main scene";
  // Without a layer the call has nothing to start and only has to return.
  blend->startBackAnim();
  bg->end();
  EXPECT_FALSE(bg->isStarted());
  EXPECT_EQ(bg->getBackAnim(), nullptr);
}

TEST_F(VostGuide, ResultBackgroundStartsOnAVariantAndFreezes) {
  manager_->makeVostBackGroundResult();
  manager_->makeVostBackGroundResultBlend();
  cVostBackGroundResult* r = manager_->getBackGroundResult();
  r->setTypeTA();
  EXPECT_TRUE(r->isStarted());
  EXPECT_EQ(listOf(*r, 1, 0), 1);
  ASSERT_NE(r->getBackAnim(), nullptr);
  EXPECT_EQ(r->getBackAnim()->running(), r->getBackAnim()->apEffect[cVostBackAnim::kBLUE]);
  // Frames still pass while the update is stopped, but the step they hand on is 0, so whatever is
  // built from the steps stands still.
  r->stopUpdate();
  frame(100);
  EXPECT_EQ(r->fLastStep, 0.0f);
  r->startUpdate();
  frame(100);
  EXPECT_GT(r->fLastStep, 0.0f);
  cVostBackGroundResult* blend = manager_->getBackGroundResultBlend();
  blend->start();
  EXPECT_EQ(blend->getBackAnim(), nullptr);
  r->end();
  r->start();
  EXPECT_NE(r->getBackAnim(), nullptr) << "a new layer after end and start";
}

// The result camera's key 0 holds the background's turn: a turn about the vertical axis that
// grows with the frames run, stands while the background does not update, and places nothing
// off the origin.
TEST_F(VostGuide, ResultBackgroundsKeyZeroTurnsTheCarWithTheFrames) {
  manager_->makeVostBackGroundResult();
  cVostBackGroundResult* r = manager_->getBackGroundResult();
  r->setTypeDefault();
  ASSERT_NE(r->getMatrix_Exec(0), nullptr) << "key 0 is the whole-matrix module";
  // Takes the angle from the sine and cosine terms of the matrix. fabs drops the direction of the
  // turn, so the result lies between 0 and 180 degrees and grows only during the first half turn.
  const auto degrees = [r] {
    const QetMatrix& m = *r->getMatrix_Exec(0);
    return std::atan2(std::fabs(m.m[2]), m.m[0]) * 180.0f / 3.14159265f;
  };
  float frames = 0.0f;
  for (int i = 0; i < 30; ++i) {
    frame(50);
    // The step depends on elapsed time, so the frames are summed from fLastStep and not counted by
    // calls.
    frames += r->fLastStep;
  }
  // More than 60 frames mean more than 15 degrees, which keeps the half-degree tolerance below
  // meaningful. 90 frames, for example, would be 22.5 degrees.
  ASSERT_GT(frames, 60.0f);
  const QetMatrix& m = *r->getMatrix_Exec(0);
  EXPECT_NEAR(degrees(), 0.25f * frames, 0.5f) << "a quarter degree a frame";
  EXPECT_NEAR(m.m[5], 1.0f, 1e-5f) << "about the vertical axis";
  EXPECT_NEAR(m.m[1], 0.0f, 1e-5f);
  EXPECT_NEAR(m.m[9], 0.0f, 1e-5f);
  EXPECT_NEAR(m.m[0] * m.m[0] + m.m[2] * m.m[2], 1.0f, 1e-4f) << "a turn, not a scale";
  for (int t : {3, 7, 11}) EXPECT_NEAR(m.m[t], 0.0f, 1e-4f) << "translation " << t;
  const float turned = degrees();
  r->stopUpdate();
  for (int i = 0; i < 10; ++i) frame(50);
  EXPECT_FLOAT_EQ(degrees(), turned) << "a frozen background holds the car";
  r->startUpdate();
  frame(50);
  EXPECT_GT(degrees(), turned);
}

TEST_F(VostBanner, NetworkIconIsInstalledSwapsOnChangeAndIsRebuilt) {
  // No make call comes first: the manager already has the icon and has installed it as the global
  // one.
  cVost2DCommunicate* icon = manager_->getCommIcon();
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(iCommIcon::get(), icon);
  EXPECT_EQ(icon->slSceneManager, cRenderer::kSCENE_MANAGER_ID_2D);
  // The setters only record states; swap() compares them with those shown and switches lists for
  // the differences.
  icon->setStoreMatch(1);
  icon->setService(3);
  icon->setEvent(1);
  icon->swap();
  EXPECT_EQ(listOf(*icon, 8, 3), 1);
  EXPECT_EQ(icon->slShownLink, 1);
  EXPECT_EQ(icon->slShownService, 3);
  EXPECT_EQ(icon->slShownServer, -1) << "the server state is not shown";
  mark(*icon);
  icon->swap();
  EXPECT_FALSE(switched(*icon)) << "unchanged states switch nothing";

  icon->setService(2);
  EXPECT_EQ(iNetIconDisplay::get(), icon);
  icon->setDisplayFlag(false);
  // Raising the counter by hand makes the next frame rebuild the icon without running a million
  // frames. The low count afterwards shows that it began again.
  icon->fAliveFrames = 1000001.0f;
  frame(16);
  EXPECT_LT(icon->fAliveFrames, 10.0f);
  EXPECT_EQ(icon->slServiceState, 3) << "the third state mapped";
  EXPECT_EQ(icon->slLinkState, 1);
  // The rebuild has to put the recorded states back on the new icon, or it would come up without
  // them until the next change.
  EXPECT_EQ(icon->slShownService, 3);
  EXPECT_EQ(icon->slShownEvent, 1);
  EXPECT_FALSE(icon->bVisible) << "the rebuild keeps the icons hidden";
}

TEST_F(VostBanner, ShowsClosesAndRearmsOnGameTime) {
  manager_->makeVostNewChallenger();
  cVostNewChallenger* b = manager_->getNewChallenger();
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->slState, cVostNewChallenger::kREADY);
  cVostEffect* effect = b->pBanner;
  // Shown at 2000 for 3000 ms, the banner has its limit at 5000 and closes on the first frame past
  // it. Closing at 5001 then takes 1000 ms, and as that limit is strict too, 6001 is still closing
  // and 6002 is ready.
  at(2000);
  b->show(3000);
  EXPECT_EQ(b->slState, cVostNewChallenger::kSHOWN);
  at(5000);
  EXPECT_EQ(b->slState, cVostNewChallenger::kSHOWN) << "t + 3000 itself is not past";
  at(5001);
  EXPECT_EQ(b->slState, cVostNewChallenger::kCLOSING);
  EXPECT_EQ(listOf(*b->pBanner, 0, 0), 9);
  at(6001);
  EXPECT_EQ(b->slState, cVostNewChallenger::kCLOSING);
  at(6002);
  EXPECT_EQ(b->slState, cVostNewChallenger::kREADY);
  // The banner is rearmed in place, so pointers to the effect stay valid from one showing to the
  // next.
  EXPECT_EQ(b->pBanner, effect) << "the same effect object";

  b->show(-1);
  at(20000);
  EXPECT_EQ(b->slState, cVostNewChallenger::kSHOWN) << "no duration: until closed";
  // dest() leaves the idle state, not the ready one; init() is needed to arm the banner again, and
  // it comes back hidden.
  b->dest();
  EXPECT_EQ(b->slState, cVostNewChallenger::kIDLE);
  b->init();
  EXPECT_EQ(b->slState, cVostNewChallenger::kREADY);
  EXPECT_FALSE(b->pBanner->bVisible);
}

}  // namespace
}  // namespace vostlayer_test
