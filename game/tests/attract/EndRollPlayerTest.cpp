// The pre-rendered staff roll on a game clock moved by hand: its tables, the title's first
// tick, lines due together after a long frame keeping their timetable, an empty line's slot,
// the logo cut to its clip box, and the timed items' stages.
#include <gtest/gtest.h>

#include <vector>

#include "engine/math/zirn_random_core.h"
#include "engine/scene/zirn_primitive.h"
#include "game/app/Timer.h"
#include "game/attract/EndRollPlayer.h"
#include "kormelin/System.h"

namespace attract_test {
namespace {

// Drives the roll player with two times that move together: the roll time passed to tick() and the
// paused game clock, from which the items take their start and end. The player turns its line
// table into timed items on a task list, and the tests search that list by type to see what each
// tick made or ended. The table, the logo's clipping and the diamond are checked without a player,
// since they need neither the list nor the clock.
TEST(EndRollTables, TheStripsInOrderWithTheirEmptyLinesAndHeadings) {
  int strips = 0, empty = 0;
  // Counts only the lines that have a picture. Line n of these sits on texture 1 + n / 21 at strip
  // n % 21, so the last one, n = 124, is texture 6, strip 19.
  int expected = 0;
  for (int32_t i = 0; i < cEndRollPlayer::kEntries; ++i) {
    const cEndRollPlayer::sTexInfo& e = cEndRollPlayer::texInfoTbl[static_cast<size_t>(i)];
    EXPECT_EQ(e.colour, i == 0 || i == 8 || i == 37 ? cEndRollPlayer::HEADERCOL : cEndRollPlayer::WHITECYAN) << i;
    // A negative texture marks an empty line. It does not advance the expected strip, so the
    // strips run on without a gap across it.
    if (e.texture < 0) {
      ++empty;
      continue;
    }
    EXPECT_EQ(e.texture, 1 + expected / 21) << i;
    EXPECT_EQ(e.strip, expected % 21) << i;
    ++expected;
    ++strips;
  }
  EXPECT_EQ(strips, 125);
  EXPECT_EQ(empty, 37);
  const cEndRollPlayer::sTexInfo& last = cEndRollPlayer::texInfoTbl[161];
  EXPECT_EQ(last.texture, 6);
  EXPECT_EQ(last.strip, 19);
}

class EndRoll : public ::testing::Test {
protected:
  void SetUp() override {
    kormelin::System::initializeSystem(0, nullptr);
    // While paused, the game clock reads _nPauseTime, so time moves only when a test writes it.
    cTimer::_bIsPaused = true;
    cTimer::_nPauseTime = 100000;
    // A fixed seed makes each test start from the same random sequence.
    _sRandom::initRandMT(5489);
    player_.initialize();
  }
  void TearDown() override {
    player_.terminate();
    // The pause flag is static and would otherwise stay set for later tests in the same process.
    cTimer::_bIsPaused = false;
    while (kormelin::System::isRunning()) kormelin::System::terminateSystem();
  }
  // The roll time moves on with the game clock.
  void tickAt(long rollTime) {
    // The clock is set before the tick because new items are timed from it: at roll time 7900 it
    // reads 107900, and a line due at 7400 must start at 107400.
    cTimer::_nPauseTime = 100000 + static_cast<int32_t>(rollTime);
    player_.tick(rollTime);
  }
  // Returns the items in list order, which the tests rely on for lines[1] and lines[2]. The
  // pointers are borrowed from the player's list, so ask again after a tick that may end items.
  template <class T>
  std::vector<T*> items() const {
    std::vector<T*> out;
    for (cPetitTask* t = player_.tasks.getHead(); t != nullptr; t = t->getNext()) {
      if (auto* x = dynamic_cast<T*>(t)) out.push_back(x);
    }
    return out;
  }
  cEndRollPlayer player_;
};

TEST_F(EndRoll, AFirstTickAtZeroShowsTheTitleAndStaysInItsStage) {
  tickAt(0);
  EXPECT_EQ(player_.slStage, 0);
  EXPECT_EQ(items<cEndRollPlayer::cTitleTex>().size(), 1u);
  ASSERT_EQ(items<cEndRollPlayer::cRedDiamond>().size(), 1u);
  EXPECT_FLOAT_EQ(items<cEndRollPlayer::cRedDiamond>()[0]->fX, 590.0f);
  tickAt(16);
  EXPECT_EQ(player_.slStage, 1);
  EXPECT_EQ(items<cEndRollPlayer::cTitleTex>().size(), 1u) << "made once";
}

TEST_F(EndRoll, ALongFrameMakesTheDueLinesTogetherOnTheirTimetable) {
  tickAt(0);
  tickAt(16);
  // The steps of 16 stop at 7344; the tick at 7350 then sets the start of the long frame, just
  // before the line due at 7400.
  for (long t = 32; t <= 7350; t += 16) tickAt(t);
  tickAt(7350);
  const size_t before = items<cEndRollPlayer::cRollTex>().size();
  EXPECT_EQ(before, 1u) << "the heading of 7000 ms";
  const int32_t nowMs = 100000 + 7900;
  // One tick of 550 ms passes two due times, 7400 and 7800. Each line starts at its own due time
  // and not at the time of the tick, so a slow frame does not push the roll back.
  tickAt(7900);
  std::vector<cEndRollPlayer::cRollTex*> lines = items<cEndRollPlayer::cRollTex>();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1]->slStart, nowMs - 500) << "due at 7400";
  EXPECT_EQ(lines[2]->slStart, nowMs - 100) << "due at 7800";
  EXPECT_EQ(lines[2]->slEnd - lines[2]->slStart, cEndRollPlayer::itemLife);
  // Entries 1 and 2 are empty lines: they take their slots and draw nothing.
  EXPECT_EQ(lines[1]->pLine->pTexture, nullptr);
  EXPECT_EQ(lines[1]->pLine, &player_.pLines[1]);
  // The work buffer is there so that the used vertex size can be compared around onDraw(): an
  // unchanged size means that no vertices were taken.
  _sPrimitive::initializeWorkBuffer(1 << 12, 8);
  const uint32_t used = _sPrimitive::uUsedVertexSize;
  lines[1]->onDraw();
  EXPECT_EQ(_sPrimitive::uUsedVertexSize, used);
  _sPrimitive::terminateWorkBuffer();
  // An empty line still ends after its 7 s.
  for (long t = 7916; t <= 7400 + cEndRollPlayer::itemLife + 32; t += 16) tickAt(t);
  for (cEndRollPlayer::cRollTex* l : items<cEndRollPlayer::cRollTex>()) EXPECT_NE(l->pLine, &player_.pLines[1]);
}

TEST_F(EndRoll, TheRollEndsWithTheLogoAfterSixtyTwoSeconds) {
  tickAt(0);
  tickAt(16);
  // The steps of 500 end at 61532, still short of 62 seconds, so the next tick is the first one
  // past the limit.
  for (long t = 32; t <= 62000; t += 500) tickAt(t);
  EXPECT_EQ(player_.slStage, 1);
  EXPECT_TRUE(items<cEndRollPlayer::cLogoTex>().empty());
  tickAt(62016);
  EXPECT_EQ(player_.slStage, 2);
  ASSERT_EQ(items<cEndRollPlayer::cLogoTex>().size(), 1u);
  tickAt(62032);
  EXPECT_EQ(items<cEndRollPlayer::cLogoTex>().size(), 1u) << "one logo";
}

TEST(EndRollLogo, IsCutToItsClipBoxWithItsTextureCoordinates) {
  struct Case {
    float x, y, w, h;
    cEndRollPlayer::cLogoTex::sQuad want;
  };
  const Case cases[] = {
      // Inside: whole.
      {128, 297, 201, 101, {128, 297, 328, 397, 0, 0, 1, 1}},
      // The top above y 120: cut there, the top texture row moved down by the same share.
      {128, 20, 201, 201, {128, 120, 328, 220, 0, 0.5f, 1, 1}},
      // Left of x 64 and below y 648.
      {14, 600, 101, 101, {64, 600, 114, 648, 0.5f, 0, 1, 0.48f}},
  };
  for (const Case& c : cases) {
    // The box's far edge is x + w - 1, so 128 with width 201 ends at 328. In the second case 100
    // of the 200 units between top and bottom are cut, which gives v0 = 0.5; in the third, 48 of
    // 100 remain, which gives v1 = 0.48.
    const cEndRollPlayer::cLogoTex::sQuad q = cEndRollPlayer::cLogoTex::clip(c.x, c.y, c.w, c.h);
    EXPECT_FLOAT_EQ(q.x0, c.want.x0);
    EXPECT_FLOAT_EQ(q.y0, c.want.y0);
    EXPECT_FLOAT_EQ(q.x1, c.want.x1);
    EXPECT_FLOAT_EQ(q.y1, c.want.y1);
    EXPECT_FLOAT_EQ(q.u0, c.want.u0);
    EXPECT_FLOAT_EQ(q.v0, c.want.v0);
    EXPECT_FLOAT_EQ(q.u1, c.want.u1);
    EXPECT_FLOAT_EQ(q.v1, c.want.v1);
  }
}

TEST(EndRollItems, TheDiamondGrowsTurnsAndFadesOutInTwentySixTicks) {
  cEndRollPlayer::cRedDiamond d;
  int ticks = 0;
  // The limit of 100 keeps a diamond that never finishes from hanging the test. Its life is
  // counted in ticks, so no clock is set here.
  while (!d.isFinished() && ticks < 100) {
    d.onTick();
    ++ticks;
  }
  EXPECT_EQ(ticks, 26);
  EXPECT_NEAR(d.fAngle, 26 * 0.13962634f, 1e-4f);
  EXPECT_GT(d.fSize, 45.0f);
  EXPECT_LT(d.fSize, 48.0f);
}

}  // namespace
}  // namespace attract_test
