// The countdown and time-extended effects without graphics: their alpha and scale sequences
// frame by frame as tables, the layers drawn, the frames after which they ask to be deleted,
// and their textures loaded from the data tree's databases (written for another platform, so
// that loading makes no GL object) and released: the countdown's only by its step of index 0.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/database/common/zirn_Scene_database.h"
#include "engine/scene/zirn_scene.h"
#include "engine/system/System.h"
#include "game/effect/EffStartCount.h"
#include "game/effect/EffTimeExtended.h"
#include "kormelin/System.h"
#include "platform/tests/TempDir.h"
#include "tools/mkscenedb/EffectDatabases.h"

namespace {

// Steps the countdown and time-extended effects by hand, calling onDraw then onTick for each
// frame, and compares the state their getters expose with worked tables. The plain fixture fixes
// the window at 1360 by 768, so a countdown step's centre comes out at half of each, (680, 384).
// The texture fixture builds on it: it writes small databases into a temporary directory and makes
// that the working directory, so the loaders find them by relative path. The effects' texture and
// database pointers are static, so each of its tests must leave them unloaded.
class StartCountEffect : public ::testing::Test {
protected:
  // Saves the window size because it is global state that other tests in the same program also
  // read.
  void SetUp() override {
    savedX_ = _sSystem::ulWindowSizeX;
    savedY_ = _sSystem::ulWindowSizeY;
    _sSystem::ulWindowSizeX = 1360;
    _sSystem::ulWindowSizeY = 768;
  }
  void TearDown() override {
    _sSystem::ulWindowSizeX = savedX_;
    _sSystem::ulWindowSizeY = savedY_;
  }
  uint32_t savedX_ = 0, savedY_ = 0;
};

TEST_F(StartCountEffect, TheMainLayerGrowsInAndFadesOut) {
  cEffStartCount step(0);
  EXPECT_EQ(step.getCenterX(), 680.0f);
  EXPECT_EQ(step.getCenterY(), 384.0f);
  const int32_t want[] = {0, 31, 63, 95, 127, 158, 190, 222, 187, 157, 132};
  std::vector<int32_t> got;
  float scale = 0.8f;
  for (int32_t f = 0; f <= 60; ++f) {
    step.onDraw();
    // Repeats the effect's easing in the same float operations, so exact equality holds. Each draw
    // covers 7.5% of the distance left to 1.5: the first gives 0.8 + 0.7 x 0.075 = 0.8525.
    scale = scale + (1.5f - scale) * 0.075f;
    EXPECT_EQ(step.getMainScale(), scale) << f;
    // Read between the draw and the tick, so got[f] is the alpha that frame f was drawn with.
    got.push_back(step.getMainAlpha());
    EXPECT_FALSE(step.isFinished()) << f;
    step.onTick();
  }
  EXPECT_TRUE(step.isFinished()) << "deleted after its 61st tick";
  for (size_t f = 0; f < std::size(want); ++f) EXPECT_EQ(got[f], want[f]) << f;
  for (size_t f = 11; f < 24; ++f) EXPECT_GT(got[f], 3) << f;
  // The fade reaches 0 at frame 24, yet the step lives on to frame 60; the main layer is invisible
  // for the rest of its life.
  for (size_t f = 24; f < got.size(); ++f) EXPECT_EQ(got[f], 0) << f;
}

TEST_F(StartCountEffect, TheLastStepsEchoesStartSevenFramesApartRiseAndFade) {
  cEffStartCount step(0);
  EXPECT_EQ(step.getU(), 0.5f);
  EXPECT_EQ(step.getV(), 0.5f);
  std::vector<int32_t> alpha[3];
  std::vector<uint32_t> drawn;
  for (int32_t f = 0; f <= 60; ++f) {
    step.onDraw();
    drawn.push_back(step.getEchoesDrawn());
    for (int i = 0; i < 3; ++i) alpha[i].push_back(step.getEchoAlpha(i));
    step.onTick();
  }
  // Layer i is drawn from frame 7 i on, and keeps its alpha until then.
  for (int32_t f = 0; f <= 60; ++f) {
    for (int i = 0; i < 3; ++i) {
      // One bit per echo layer: the mask is 1 for frames 0 to 6, 3 for frames 7 to 13 and 7 from
      // frame 14 on.
      EXPECT_EQ((drawn[f] >> i & 1) != 0, f >= 7 * i) << "layer " << i << " frame " << f;
      if (f < 7 * i) {
        EXPECT_EQ(alpha[i][f], 0);
      }
    }
  }
  // Each echo rises by 10 a frame to 150, then loses a tenth (truncated) a frame, down to 9.
  const int32_t rise[] = {0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 130, 140, 150, 135, 122, 110, 99};
  // The same table fits all three layers once shifted by 7 i. The fall subtracts the truncated
  // tenth: 150 - 15 = 135, 135 - 13 = 122, 122 - 12 = 110.
  for (int i = 0; i < 3; ++i) {
    for (size_t d = 0; d < std::size(rise) && 7 * i + d < alpha[i].size(); ++d) {
      EXPECT_EQ(alpha[i][7 * i + d], rise[d]) << "layer " << i << " d " << d;
    }
  }
  // The fade stops at 9 because a tenth of 9 truncates to 0, so an echo never reaches 0 by itself.
  EXPECT_EQ(alpha[0][60], 9);
  EXPECT_EQ(alpha[0][59], 9);
  // The scales grow toward 2.5 on drawn frames only.
  cEffStartCount fresh(0);
  // After one draw only layer 0 has moved, to 0.8 + 1.7 x 0.1 = 0.97; layer 1 waits for frame 7 at
  // its starting scale.
  fresh.onDraw();
  EXPECT_FLOAT_EQ(fresh.getEchoScale(0), 0.8f + (2.5f - 0.8f) * 0.1f);
  EXPECT_EQ(fresh.getEchoScale(1), 0.8f);
}

TEST_F(StartCountEffect, OtherStepsDrawOneEchoFromTheStartInTheirQuarter) {
  const struct {
    long index;
    float u, v;
  } quarters[] = {{1, 0.0f, 0.5f}, {2, 0.5f, 0.0f}, {3, 0.0f, 0.0f}};
  for (const auto& q : quarters) {
    cEffStartCount step(q.index);
    EXPECT_EQ(step.getU(), q.u) << q.index;
    EXPECT_EQ(step.getV(), q.v) << q.index;
    // Eighteen frames run past 7 and 14, where step 0 would add its second and third echoes, so a
    // mask still at 1 shows that these steps have only one.
    for (int32_t f = 0; f < 18; ++f) {
      step.onDraw();
      EXPECT_EQ(step.getEchoesDrawn(), 1u) << q.index << " frame " << f;
      EXPECT_EQ(step.getEchoAlpha(0), f <= 15 ? 10 * f : f == 16 ? 135 : 122) << q.index << " frame " << f;
      step.onTick();
    }
  }
}

// Adds nothing to the window setup; the separate name only gives the notice's test a suite of its
// own.
class TimeExtendedEffect : public StartCountEffect {};

TEST_F(TimeExtendedEffect, ThePulseAndFlashFadeAndTheNoticeBlinks) {
  cEffTimeExtended notice;
  std::vector<int32_t> pulse, flash;
  for (int32_t f = 0; f <= 120; ++f) {
    notice.onDraw();
    // Drawn at 0 to 31, hidden at 32 to 35, drawn at 36 to 39, hidden at 40 to 43, ...
    const bool shown = f <= 31 || ((f - 32) / 4) % 2 == 1;
    EXPECT_EQ(notice.isSteadyDrawn(), shown) << f;
    EXPECT_FALSE(notice.isFinished()) << f;
    notice.onTick();
    // Read after the tick, unlike the countdown's alphas, so pulse[k] is the value after k + 1
    // ticks and pulse[29] belongs to the 30th.
    pulse.push_back(notice.getPulseAlpha());
    flash.push_back(notice.getFlashAlpha());
  }
  EXPECT_TRUE(notice.isFinished()) << "deleted after its 121st tick";
  const int32_t wantPulse[] = {227, 203, 182};
  const int32_t wantFlash[] = {238, 223, 209};
  for (size_t k = 0; k < 3; ++k) {
    EXPECT_EQ(pulse[k], wantPulse[k]) << k;
    EXPECT_EQ(flash[k], wantFlash[k]) << k;
  }
  EXPECT_GT(pulse[28], 0);
  EXPECT_EQ(pulse[29], 0) << "0 on the 30th tick";
  EXPECT_EQ(pulse[120], -7) << "settles at -7 (drawn as 0)";
  EXPECT_EQ(flash[120], 0);
  EXPECT_NEAR(notice.getPulseScaleX(), 3.5f, 1e-3f);
  EXPECT_NEAR(notice.getPulseScaleY(), 2.0f, 1e-3f);
  EXPECT_NEAR(notice.getFlashScaleX(), 2.0f, 1e-3f);
  cEffTimeExtended first;
  first.onTick();
  // One tick covers a fifth of the way from 1 to 3.5, giving 1.5.
  EXPECT_FLOAT_EQ(first.getPulseScaleX(), 1.0f + 2.5f * 0.2f);
  EXPECT_FLOAT_EQ(first.getFlashScaleY(), 1.0f + 0.1f);
  EXPECT_EQ(first.getFrameCount(), 1);
}

// The textures from the data tree's databases.
class StartCountEffectTexture : public StartCountEffect {
protected:
  void SetUp() override {
    StartCountEffect::SetUp();
    ASSERT_TRUE(dir_.made());
    char here[4096];
    ASSERT_NE(getcwd(here, sizeof here), nullptr);
    // Kept before the chdir so that TearDown can return; dir_ is destroyed only after TearDown,
    // when the process has already left it.
    cwd_ = here;
    ASSERT_EQ(chdir(dir_.path().c_str()), 0);
    kormelin::System::initializeSystem(0, nullptr);
    _sScene::initialize();
    std::filesystem::create_directories("data/EFFECT");
    // Each file is named after its database, in the directory created just above.
    for (auto* make : {&mkscenedb::makeStartCountDatabase, &mkscenedb::makeTimeExtendedDatabase}) {
      _sSerial::_sSceneDatabase* db = make();
      db->setPlatform(2);
      const std::string path = std::string("data/EFFECT/") + db->getName() + ".zfo";
      ASSERT_TRUE(_sSerial::_sSceneDatabase::write(db, path.c_str())) << path;
      db->unlink();
    }
  }
  void TearDown() override {
    // Unloads first, while the scene and system are still up, and whatever the test left loaded.
    cEffStartCount::unloadResource();
    cEffTimeExtended::unloadResource();
    _sScene::terminate();
    while (kormelin::System::isRunning()) kormelin::System::terminateSystem();
    ASSERT_EQ(chdir(cwd_.c_str()), 0);
    StartCountEffect::TearDown();
  }
  vantortest::TempDir dir_{"vantor-countdown-"};
  std::string cwd_;
};

TEST_F(StartCountEffectTexture, OnlyTheStepOfIndexZeroReleasesTheSharedTexture) {
  _sSerial::_sTexture* texture = cEffStartCount::loadResource();
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(cEffStartCount::_pTex, texture);
  ASSERT_NE(cEffStartCount::_pSdb, nullptr);
  // Index 0 has to come last: deleting it clears the pointers that the other three deletions are
  // checked against.
  for (long index : {3L, 2L, 1L}) {
    delete new cEffStartCount(index);
    EXPECT_EQ(cEffStartCount::_pTex, texture) << index;
  }
  delete new cEffStartCount(0);
  EXPECT_EQ(cEffStartCount::_pTex, nullptr);
  EXPECT_EQ(cEffStartCount::_pSdb, nullptr);
  // Loading again replaces a loaded database.
  ASSERT_NE(cEffStartCount::loadResource(), nullptr);
  // Loads are not counted: after two in a row, a single unload leaves the pointer null.
  ASSERT_NE(cEffStartCount::loadResource(), nullptr);
  cEffStartCount::unloadResource();
  EXPECT_EQ(cEffStartCount::_pTex, nullptr);

  // The notice's texture is its own, and no notice releases it.
  ASSERT_NE(cEffTimeExtended::loadResource(), nullptr);
  // Unlike countdown step 0, deleting a notice leaves the texture loaded, so the explicit unload
  // below is what clears both pointers.
  delete new cEffTimeExtended();
  EXPECT_NE(cEffTimeExtended::_pTex, nullptr);
  cEffTimeExtended::unloadResource();
  EXPECT_EQ(cEffTimeExtended::_pTex, nullptr);
  EXPECT_EQ(cEffTimeExtended::_pSdb, nullptr);
}

}  // namespace
