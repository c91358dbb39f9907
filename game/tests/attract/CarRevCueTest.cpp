// The rev cue of a chosen car: one table of car ids to the cue and player heard (the family's
// rev cue on the second streamed player at the rev volume, or the menu's decision cue at the
// menu level), over the sound kit stand-in that logs every call.
#include "game/attract/CarRevCue.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/app/Application.h"
#include "game/tests/sequence/SequenceSound.h"

namespace {

class CarRevCue : public ::testing::Test {
protected:
  void SetUp() override {
    iAppSound::install(&sound_);
    app_.pCueSheetSE = reinterpret_cast<caCueSheetAudio*>(&sound_);
    app_.pCueSheetADX = reinterpret_cast<caCueSheetADX*>(&sound_);
    app_.pADXPair[0] = reinterpret_cast<caPlayADX*>(&second_);
    app_.ulGameMode = 0x02010000;  // a play being set up: the game column
    app_.ucVolume[1][4] = 204;     // the menu level
    app_.ucVolumeExtra[car_rev::kRevVolumeExtra] = 155;
  }
  void TearDown() override {
    app_.pCueSheetSE = nullptr;
    app_.pCueSheetADX = nullptr;
    app_.pADXPair[0] = nullptr;
    iAppSound::install(nullptr);
  }
  sequence_test::SequenceSound sound_;
  cApplication app_;
  int second_ = 0;
};


TEST_F(CarRevCue, EachCarPlaysItsFamilysCueOrTheDecisionCue) {
  struct Row {
    long car;
    const char* cue;
  };
  const Row rows[] = {
      {0x000, car_rev::kRevCue[0]},  {0x002, car_rev::kRevCue[0]},  {0x006, car_rev::kRevCue[4]},
      {0x300, car_rev::kRevCue[8]},  {0x301, car_rev::kRevCue[8]},  {0x305, car_rev::kRevCue[8]},
      {0x302, car_rev::kRevCue[9]},  {0x304, car_rev::kRevCue[10]}, {0x102, car_rev::kRevCue[6]},
      {0x700, car_rev::kRevCue[6]},  {0x600, car_rev::kRevCue[13]}, {0x007, "kettei_norm"},
      {0x204, "kettei_norm"},        {-1, "kettei_norm"},           {0x701, "kettei_norm"},
  };
  for (const Row& r : rows) {
    sound_.calls.clear();
    playCarRevByCarSelection(r.car);
    ASSERT_EQ(sound_.calls.size(), 1u) << r.car;
    const sequence_test::SequenceSound::Call& c = sound_.calls[0];
    EXPECT_EQ(c.cue, r.cue) << r.car;
    if (std::string(r.cue) == "kettei_norm") {
      EXPECT_FALSE(c.song) << r.car;
      EXPECT_FLOAT_EQ(c.volume, 204.0f / 255.0f) << "the menu level, " << r.car;
    } else {
      EXPECT_TRUE(c.song) << r.car;
      EXPECT_EQ(c.player, &second_) << "the second streamed player, " << r.car;
      EXPECT_FALSE(c.loop);
      EXPECT_EQ(c.outVolume, 1155) << "the volume table's entry of the rev byte, " << r.car;
    }
  }
  // Fourteen distinct cues, each "SE:REV_" and a code.
  std::set<std::string> cues;
  for (const char* cue : car_rev::kRevCue) {
    EXPECT_EQ(std::string(cue).rfind("SE:REV_", 0), 0u) << cue;
    cues.insert(cue);
  }
  EXPECT_EQ(cues.size(), 14u);
}

}  // namespace
