// The volume table and its profiles, the mode volumes by game-mode word, and the shared car
// sound-effect players.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <vector>

#include "game/app/AppModules.h"
#include "game/app/Application.h"
#include "game/sound/Manager.h"
#include "game/util/System.h"

namespace {

// Checks how the application object works out sound volumes and shares its car sound players, with
// no real sound device behind it. The profile tests compare the volume table with expected rows,
// and the mode tests set the game-mode word and the advertise setting and read the resulting
// volumes. The car player tests put a fake sound seam under the application, mark players as busy
// or missing, then look at which handle is handed out and what was sent. Each fixture must publish
// its fakes before the application is asked for anything.
struct ProfileCase {
  long level;
  long voice;
  // Row 1 categories 0, 2, 10, 13; row 2 category 4; extra 5; row 0 category 0.
  uint8_t row1[4];
  uint8_t row2Menu;
  uint8_t extra5;
};

// gtest finds this by argument lookup, so it has to stay in the namespace of ProfileCase; a failed
// case then prints its level and voice instead of raw bytes.
void PrintTo(const ProfileCase& c, std::ostream* out) { *out << "level " << c.level << " voice " << c.voice; }

class VolumeProfileTest : public ::testing::TestWithParam<ProfileCase> {};

// Category 2 follows the voice switch alone, in both rows: 245 when on, 0 when off. The others
// move by 10 a level, so row 1 category 0 goes 110, 120, 130 for levels 0, 1, 2.
TEST_P(VolumeProfileTest, MovesRowsOneAndTwoAndTheExtrasAndSetsTheVoices) {
  const ProfileCase& c = GetParam();
  cApplication app;
  app.setVolumeDebug();  // row 0 as game volume: the profile puts it back
  app.setVolumeProfile(c.level, c.voice);
  EXPECT_EQ(app.ucVolume[1][0], c.row1[0]);
  EXPECT_EQ(app.ucVolume[1][2], c.row1[1]);
  EXPECT_EQ(app.ucVolume[2][2], c.row1[1]);
  EXPECT_EQ(app.ucVolume[1][10], c.row1[2]);
  EXPECT_EQ(app.ucVolume[1][13], c.row1[3]);
  EXPECT_EQ(app.ucVolume[2][4], c.row2Menu);
  EXPECT_EQ(app.ucVolumeExtra[5], c.extra5);
  // Row 0 keeps its defaults.
  EXPECT_EQ(app.ucVolume[0][0], 70);
  EXPECT_EQ(app.ucVolume[0][6], 175);
  EXPECT_EQ(app.ucVolume[0][15], 120);
  EXPECT_EQ(app.ucVolume[1][15], c.level >= 2 ? 10 : 0);  // 0 raised by 10, never below 0
}

// The last two cases go out of range: level -3 gives the values of level 0 and level 9 those of
// level 2, while voice 7 counts as on and voice -1 as off.
INSTANTIATE_TEST_SUITE_P(Profiles, VolumeProfileTest,
                         ::testing::Values(ProfileCase{0, 1, {110, 245, 55, 235}, 120, 235},
                                           ProfileCase{2, 0, {130, 0, 75, 255}, 140, 255},
                                           ProfileCase{1, 1, {120, 245, 65, 245}, 130, 245},
                                           ProfileCase{1, 0, {120, 0, 65, 245}, 130, 245},
                                           ProfileCase{-3, 7, {110, 245, 55, 235}, 120, 235},
                                           ProfileCase{9, -1, {130, 0, 75, 255}, 140, 255}));

class ModeVolumeTest : public ::testing::Test {
protected:
  void SetUp() override {
    system_ = std::make_unique<cSystem>();
    cSystem::_pInstance = system_.get();
  }
  // The pointer is cleared here because the system itself is destroyed later, with the fixture's
  // members.
  void TearDown() override { cSystem::_pInstance = nullptr; }
  std::unique_ptr<cSystem> system_;
  cApplication app_;
};

// The first argument is picked for scene kind 1, the second for story and the third for the other
// modes tried. Switching the advertise sound off silences getModeVol in attract but leaves the
// coin volume alone, and the movie volume follows that setting in whatever mode is tried.
TEST_F(ModeVolumeTest, TheModeWordPicksTheRowAndAdvertiseSoundGatesAttract) {
  struct Case {
    uint32_t mode;
    bool advertise;
    uint8_t vol;
    uint8_t coin;
    uint8_t movie;
  };
  // The cases with low bits set, such as 0x1234, show that the lower half of the word does not
  // change the choice.
  const Case cases[] = {
      {cApplication::kGAME_MODE_ADVERTISE, true, 1, 1, 120},
      {cApplication::kGAME_MODE_ADVERTISE, false, 0, 1, 0},
      {cApplication::kGAME_MODE_ADVERTISE | 0x1234, false, 0, 1, 0},
      {cApplication::kGAME_MODE_STORY, false, 2, 2, 0},
      {cApplication::kGAME_MODE_STORY | 0x0042, true, 2, 2, 120},
      {cApplication::kGAME_MODE_TIME_ATTACK, true, 3, 3, 120},
      {cApplication::kGAME_MODE_TEST, false, 3, 3, 0},
      {0x01030000, true, 1, 1, 120},  // scene kind 1 whatever its sub-mode
  };
  app_.setDefAllVol();
  for (const Case& c : cases) {
    app_.ulGameMode = c.mode;
    system_->Config.bAdvertiseSound = c.advertise;
    EXPECT_EQ(app_.getModeVol(1, 2, 3), c.vol) << std::hex << c.mode;
    EXPECT_EQ(app_.getModeVolCoin(1, 2, 3), c.coin) << std::hex << c.mode;
    EXPECT_EQ(app_.getVolMovie(), c.movie) << std::hex << c.mode;
  }
}

// Players whose kit state the test sets: all playing, or some free.
class BusyPlayers : public iAppSound {
public:
  std::set<caPlayAudio*> playing;
  std::set<caPlayAudio*> withoutPlayer;
  std::vector<caPlayAudio*> destroyed;
  // The levels each player was last sent, channel by channel (-1: never sent).
  struct Sends {
    std::vector<float> wet = std::vector<float>(8, -1.0f);
    std::vector<float> dry = std::vector<float>(8, -1.0f);
  };
  // An entry appears with the first send to a player, so the keys also tell which players were
  // reached.
  std::map<caPlayAudio*, Sends> sends;
  int32_t getStatus(caPlayAudio* p) override { return playing.count(p) != 0 ? kSTATUS_PLAYING : 1; }
  bool hasPlayer(caPlayAudio* p) override { return p != nullptr && withoutPlayer.count(p) == 0; }
  // Leaving the playing set matters: a destroyed player reports itself as stopped from then on.
  void destroyPlayer(caPlayAudio* p) override {
    destroyed.push_back(p);
    playing.erase(p);
  }
  void setWetSendLevels(caPlayAudio* p, int channels, const float* levels) override {
    for (int c = 0; c < channels; ++c) sends[p].wet[static_cast<size_t>(c)] = levels[c];
  }
  void setDrySendLevels(caPlayAudio* p, int channels, const float* levels) override {
    for (int c = 0; c < channels; ++c) sends[p].dry[static_cast<size_t>(c)] = levels[c];
  }
};

// Handles are told apart by address alone. The application is declared last and so destroyed
// first, while the modules and the fake sound it points to still exist.
class CarPlayerTest : public ::testing::Test {
protected:
  void SetUp() override {
    modules_.clear();
    modules_.sound.pSeam = &sound_;
    app_.setModules(&modules_);
    for (int i = 0; i < cApplication::kCarSECount; ++i) app_.pCarSE[i] = &handles_[i];
  }
  caPlayAudio handles_[cApplication::kCarSECount] = {};
  BusyPlayers sound_;
  cAppModules modules_;
  cApplication app_;
};

// The search begins after the last player handed out, which at the start is player 0. Players 1
// and 2 are busy, so 3 comes first, although 0 is free as well.
TEST_F(CarPlayerTest, TheRingHandsOutFreePlayersInTurn) {
  sound_.playing = {&handles_[1], &handles_[2]};
  EXPECT_EQ(app_.getCarSE(), &handles_[3]);
  EXPECT_EQ(app_.getCarSE(), &handles_[4]);
  sound_.withoutPlayer = {&handles_[5]};
  sound_.playing.insert(&handles_[5]);
  EXPECT_EQ(app_.getCarSE(), &handles_[5]);  // no kit player yet: free
  EXPECT_TRUE(sound_.destroyed.empty());
}

TEST_F(CarPlayerTest, WithAllEightBusyTheLastHandedOutGivesWayTwice) {
  for (int i = 0; i < 8; ++i) sound_.playing.insert(&handles_[i]);
  sound_.playing.insert(&handles_[12]);  // the player's own car's do not count
  caPlayAudio* first = app_.getCarSE();
  // destroyPlayer took it out of the playing set, so it must go back in for all eight to be busy
  // again at the second call.
  sound_.playing.insert(first);  // it plays again at once
  caPlayAudio* second = app_.getCarSE();
  EXPECT_EQ(first, &handles_[0]);
  EXPECT_EQ(second, first);
  EXPECT_EQ(sound_.destroyed, (std::vector<caPlayAudio*>{first, first}));
}

TEST_F(CarPlayerTest, SendsReachOnlyThePlayersOwnCarsLivePlayers) {
  sound_.withoutPlayer = {&handles_[9]};
  app_.pCarSE[10] = nullptr;
  app_.setAllCarSE_WetDrySendOff();
  EXPECT_EQ(sound_.sends.size(), 10u);  // 8 to 19 less the one without player and the empty slot
  EXPECT_EQ(sound_.sends.count(&handles_[9]), 0u);
  EXPECT_EQ(sound_.sends.count(&handles_[7]), 0u);
  EXPECT_EQ(sound_.sends.count(&handles_[19]), 1u);
}

TEST_F(CarPlayerTest, SendLevelsByChannel) {
  const float u = -1.0f;  // left as it was
  struct Case {
    bool on;
    float wet, a;
    std::vector<float> wets, drys;
  };
  // The dry levels fit (1 - wet) + wet * a: for wet 0.4 and a 0.5 that is 0.6 + 0.2 = 0.8.
  // Switching off writes dry on the first two channels and leaves the other six alone, whereas
  // switching on writes zeros there.
  const Case cases[] = {
      {false, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}, {1, 1, u, u, u, u, u, u}},
      {true, 0.4f, 0.5f, {0.4f, 0.4f, 0, 0, 0, 0, 0, 0}, {0.8f, 0.8f, 0, 0, 0, 0, 0, 0}},
      {true, 1.0f, 0.0f, {1, 1, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0}},
      {true, 0.0f, 0.3f, {0, 0, 0, 0, 0, 0, 0, 0}, {1, 1, 0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    // Without this, levels from the case before would hide a channel that was not written this
    // time.
    sound_.sends.clear();
    if (c.on) {
      app_.setAllCarSE_WetDrySendOn(c.wet, c.a);
    } else {
      app_.setAllCarSE_WetDrySendOff();
    }
    ASSERT_EQ(sound_.sends.size(), 12u);
    for (const auto& [player, levels] : sound_.sends) {
      for (size_t ch = 0; ch < 8; ++ch) {
        EXPECT_FLOAT_EQ(levels.wet[ch], c.wets[ch]) << "wet " << c.wet << " channel " << ch;
        EXPECT_FLOAT_EQ(levels.dry[ch], c.drys[ch]) << "wet " << c.wet << " channel " << ch;
      }
    }
  }
}

}  // namespace
