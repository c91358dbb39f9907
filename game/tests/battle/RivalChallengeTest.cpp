// The rival challenge's set-up run frame by frame on the 2D layer with the entry pack and the
// challenger banner, a rival challenge info whose player record the test fills, and no race
// (the loading ends at once): the staged search's length whatever the network does, the
// banner, the tabs, the boost shown from the brake, the rival's garage choice, and the names.
#include <gtest/gtest.h>

#include "game/app/RivalChallengeInfo.h"
#include "game/battle/SeqRivalChallengeInfo.h"
#include "game/battle/SeqRivalChallengeRace.h"
#include "game/race_screens/VostNewChallenger.h"
#include "game/screens2d/VostPack.h"
#include "game/tests/battle/BattleFixture.h"

namespace {

using battle_test::BattleFixture;

class RivalChallenge : public BattleFixture {
protected:
  void SetUp() override {
    BattleFixture::SetUp();
    if (HasFatalFailure()) return;
    cVostPackManager::initialize();
    manager_->makeVostNewChallenger();
    ASSERT_NE(session_->pRivalChallengeInfo, nullptr) << "the session makes its own";
    session_->pRivalChallengeInfo->ulCourseKey = 0x00100002u;
    network_.link = false;  // the search does not look at the network
  }
  void TearDown() override {
    seqs_.reset();
    cVostPackManager::destroy();
    BattleFixture::TearDown();
  }
  cPlayerData* rivalData() { return dynamic_cast<cPlayerData*>(session_->pRivalChallengeInfo->pPlayerData); }
  // Frames until the phase is current (at most limit); whether it is.
  bool until(int32_t phase, int limit = 2000, uint32_t pressed = 0) {
    for (int i = 0; i < limit && current() != nullptr; ++i) {
      if (current()->slPhase == phase) return true;
      frame1(pressed);
      // The banner's own tick, as the frame loop runs the widgets.
      if (manager_->getNewChallenger() != nullptr) manager_->getNewChallenger()->tick();
    }
    return current() != nullptr && current()->slPhase == phase;
  }
};

TEST_F(RivalChallenge, TheSearchLastsItsTimeAndTheBoostIsOnlyShown) {
  ASSERT_NE(rivalData(), nullptr);
  rivalData()->garage.count = 0;
  copyTextField(rivalData()->driverName, cPlayerData::kNameSize, "RIVAL");
  copyTextField(player().driverName, cPlayerData::kNameSize, "ME");
  seqRivalChallengeInfo* s = start(new seqRivalChallengeInfo(0));
  ASSERT_TRUE(until(seqRivalChallengeInfo::kPHASE_SEARCH));
  const int32_t searching = sinceStart();
  ASSERT_TRUE(until(seqRivalChallengeInfo::kPHASE_FOUND));
  EXPECT_GE(sinceStart() - searching, 5999) << "the dialog stays 5999 ms, whatever the network";
  EXPECT_LE(sinceStart() - searching, 5999 + 1500) << "plus its closing";
  const bool informed = until(seqRivalChallengeInfo::kPHASE_INFORMATION);
  if (!informed) {
    std::string seen;
    for (int32_t p : phases_) seen += std::to_string(p) + " ";
    ADD_FAILURE() << seen << " phase " << (current() ? current()->slPhase : -9) << " step " << (current() ? current()->slStep : -9);
  }
  ASSERT_TRUE(informed);
  EXPECT_EQ(heard("rival_found"), 1);
  EXPECT_EQ(s->ulSelection, 0x00100002u) << "the challenge's course";
  EXPECT_EQ(rivalData()->garage.current, -1) << "an empty garage selects no car";
  EXPECT_EQ(s->pRivalData, rivalData());
  frame1();
  frame1(cUi::kBTN_RIGHT);
  EXPECT_EQ(s->ulTab, 1u);
  frame1(cUi::kBTN_LEFT);
  frame1(cUi::kBTN_LEFT);
  EXPECT_EQ(s->ulTab, 4u) << "0 wraps to 4";
  ASSERT_TRUE(until(seqRivalChallengeInfo::kPHASE_BOOST));
  ui_.ucBrake = 128;
  frame1();
  frame1();
  EXPECT_EQ(s->ucBoost, 0) << "the brake at 128 shows the boost off";
  ui_.ucBrake = 127;
  frame1();
  EXPECT_EQ(s->ucBoost, 1);
  ui_.ucBrake = 200;
  ASSERT_TRUE(until(seqRivalChallengeInfo::kPHASE_BOOST_DECIDED));
  frame1();
  EXPECT_EQ(s->ucRivalBoost, 1);
  ASSERT_TRUE(runToEnd(2000));
  EXPECT_EQ(result_, 0);
  EXPECT_EQ(session_->pRace, nullptr) << "nothing was raced";
}

TEST_F(RivalChallenge, ARivalWithACarSelectsItsFirst) {
  rivalData()->garage.count = 1;
  rivalData()->garage.current = 5;
  start(new seqRivalChallengeInfo(0));
  ASSERT_TRUE(until(seqRivalChallengeInfo::kPHASE_INFORMATION));
  EXPECT_EQ(rivalData()->garage.current, 0);
}

TEST(RivalChallengeNames, Names) {
  seqRivalChallengeInfo info(0);
  info.makeName();
  EXPECT_STREQ(info.strName, "NetCondSelect");
  seqRivalChallengeRace race;
  race.makeName();
  EXPECT_STREQ(race.strName, "StoryRace");
}

}  // namespace
