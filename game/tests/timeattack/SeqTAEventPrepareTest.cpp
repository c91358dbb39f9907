// The event preparation on the 2D layer without a race: the fade, the loading screen with the
// event panels, and the wait for the event ranking refresh, which alone holds the race back
// once course and car are loaded; only the kept ranking child's end releases it.
#include <gtest/gtest.h>

#include "game/app/GameSession.h"
#include "game/screens2d/VostManager.h"
#include "game/tests/screens2d/VostScreenFixture.h"
#include "game/timeattack/SeqTAEventPrepare.h"

namespace {

class TAEventPrepare : public vostlayer_test::VostScreenFixture {
protected:
  // One tick of the sequence as the manager runs it, the layer's frame after it.
  void tick(seqTAEventPrepare& s) {
    s.stubTick(nullptr);
    frame(50);
  }
};

TEST_F(TAEventPrepare, TheRaceWaitsForTheEventRankingRefresh) {
  seqTAEventPrepare s;
  s.stubTick(nullptr);  // created: the fade out starts
  EXPECT_EQ(s.slPhase, seqTAEventPrepare::kPHASE_FADE);
  EXPECT_FALSE(manager_->isFadeFinish());
  // The refresh runs as the child of slot 5.
  s.slRankChild = 5;
  s.bWaitingForRankings = true;
  for (int i = 0; i < 60 && !s.bLoadingStarted; ++i) tick(s);
  ASSERT_TRUE(s.bLoadingStarted);
  EXPECT_TRUE(manager_->isLoadingScreen());
  // Asked for with the event panels; without a current event the screen shows its plain form.
  EXPECT_EQ(manager_->getLoadingScreenType(), cVostManager::kLOADING_SCREEN_NORMAL);
  for (int i = 0; i < 10; ++i) tick(s);
  EXPECT_EQ(s.slPhase, seqTAEventPrepare::kPHASE_WAIT) << "loaded, but the ranking refresh still runs";
  EXPECT_TRUE(manager_->isLoadingScreen());
  s.childTerminationHandler(6, 0);
  tick(s);
  EXPECT_EQ(s.slPhase, seqTAEventPrepare::kPHASE_WAIT) << "another child's end changes nothing";
  s.childTerminationHandler(5, 0);
  tick(s);
  tick(s);
  EXPECT_EQ(s.slPhase, seqTAEventPrepare::kPHASE_END);
  EXPECT_FALSE(manager_->isLoadingScreen());
  tick(s);
  EXPECT_EQ(s.slState, cSequence::kSTATE_DEAD);
  EXPECT_EQ(s.slResult, 0);
  s.makeName();
  EXPECT_STREQ(s.strName, "TAEventPrepare");
}

}  // namespace
