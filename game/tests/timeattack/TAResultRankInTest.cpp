// The time-attack result's rank-in banner as the result fills it frame by frame: the result runs
// over the run's fixture (a carded player's new best on the course, the ranking server answering
// the in-store rank 3 and the nationwide rank 5) with the 2D layer over the data tree's screens,
// so that the banner's text modules hold what it shows. The in-store rank is the run's own in
// both banners: the one of both ranks and the one of the in-store rank alone.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "game/playerdata/CourseDB.h"
#include "game/race_screens/VostTARankIn.h"
#include "game/screens2d/VostObject.h"
#include "game/tests/race_screens/ResultScreensFixture.h"
#include "game/tests/timeattack/TARunFixture.h"
#include "game/timeattack/SeqTAResult.h"
#include "game/vostmodules/VostFitText.h"

namespace {

using namespace ta_test;

uint32_t g_systemTime = 0;
uint32_t scriptedTime() { return ++g_systemTime; }

// The 2D layer, with the layer's faces, under the run's fixture.
class RankInLayer : public resultscreens_test::ResultScreensFixture {
public:
  void up() { SetUp(); }
  void down() { TearDown(); }
  void TestBody() override {}
  // One frame of the layer. The race's fixture holds the game clock paused (its frames move the
  // paused time), where the layer's screens would not step: the layer's frame runs on the frame
  // clock.
  void frame() {
    const bool paused = cTimer::_bIsPaused;
    cTimer::_bIsPaused = false;
    VostLayerFixture::frame(17);
    cTimer::_bIsPaused = paused;
  }
  static std::u16string textOf(const cVostEffect& e, int32_t key) { return text(e, key); }
};

// The rank as the banner writes it, in the banner's code units.
std::u16string rankShown(uint16_t rank) {
  char text[64];
  seqTAResult::rankText(rank, false, text, sizeof text);
  unsigned short units[kVostFitTextUnits] = {};
  vostToUCS2(_sFontDef::kENCODING_UTF8, units, text, kVostFitTextUnits);
  return resultscreens_test::units(units);
}

class TAResultRankIn : public TARace {
protected:
  void SetUp() override {
    layer_ = std::make_unique<RankInLayer>();
    layer_->up();
    if (HasFatalFailure()) return;
    layerUp_ = true;
    TARace::SetUp();
    if (HasFatalFailure()) return;
    raceUp_ = true;
    courseDB_.pCourses.reset(new cCourseData[1]);
    courseDB_.slCourseCount = 1;
    std::snprintf(courseDB_.pCourses[0].szIdentifier, sizeof courseDB_.pCourses[0].szIdentifier, "Ringwood");
    courseDB_.pCourses[0].slCheckpointCount = 4;
    courseDB_.publish();
    seqTAResult::_pSystemTime = scriptedTime;
    seqTAResult::_rivalSelectIndex = 0;
  }
  void TearDown() override {
    if (result_ != nullptr) result_->onExit(nullptr);
    result_.reset();
    seqTAResult::_pSystemTime = nullptr;
    if (raceUp_) {
      courseDB_.unpublish();
      TARace::TearDown();
    }
    if (layerUp_) layer_->down();
    layer_.reset();
  }

  // The run finished, its result made and run (a frame of the layer after each of its frames)
  // until the banner is up.
  void toTheRankIn() {
    startRun();
    // The run's frames, the layer's with them (the race's end waits for the layer's fade).
    for (int i = 0; i < 3000 && !killed(); ++i) {
      step();
      layer_->frame();
    }
    ASSERT_TRUE(killed()) << "phase " << seq_->slPhase;
    seq_->onExit(nullptr);
    result_ = std::make_unique<seqTAResult>();
    result_->onCreate(nullptr);
    for (int i = 0; i < 600 && result_->slPhase < seqTAResult::kPHASE_RANKIN; ++i) resultFrame();
    ASSERT_EQ(result_->slPhase, seqTAResult::kPHASE_RANKIN);
    ASSERT_NE(result_->pRankIn, nullptr);
  }
  void resultFrame() {
    cTimer::_nPauseTime += kFrame;
    result_->onTick(nullptr);
    result_->onUpdate(nullptr);
    result_->onDraw(nullptr);
    layer_->frame();
  }

  cCourseDB courseDB_;
  std::unique_ptr<RankInLayer> layer_;
  bool layerUp_ = false;
  bool raceUp_ = false;
  std::unique_ptr<seqTAResult> result_;
};

TEST_F(TAResultRankIn, TheBannerShowsTheRunsInStoreRankWithAndWithoutTheNationwideOne) {
  ASSERT_NE(server_.storeRank, server_.onlineRank);
  for (const bool online : {true, false}) {
    SCOPED_TRACE(online ? "both ranks" : "the in-store rank alone");
    network_.authorized = online;
    toTheRankIn();
    if (HasFatalFailure()) return;
    ASSERT_EQ(result_->slRankInKind, online ? cVostTARankIn::kRANK_TYPE_ONLINE : cVostTARankIn::kRANK_TYPE_STORE);
    for (int i = 0; i < 40; ++i) resultFrame();
    ASSERT_EQ(result_->slPhase, seqTAResult::kPHASE_RANKIN);
    const cVostTARankIn& banner = *result_->pRankIn;
    EXPECT_EQ(RankInLayer::textOf(banner, 2), rankShown(server_.storeRank)) << "the in-store rank";
    if (online) {
      EXPECT_EQ(RankInLayer::textOf(banner, 1), rankShown(server_.onlineRank)) << "the nationwide rank";
    }
    char time[16] = {};
    cVostObject::createLapTimeString(result_->slTotalShown, time);
    EXPECT_EQ(RankInLayer::textOf(banner, 0), std::u16string(time, time + std::char_traits<char>::length(time)))
        << "the run's time";
    result_->onExit(nullptr);
    result_.reset();
    session_.destroyRace();
    player().taRecords[0].reset();
    player().garage.records[0][0].reset();
    seq_ = std::make_unique<seqTARace>();
  }
}

}  // namespace
