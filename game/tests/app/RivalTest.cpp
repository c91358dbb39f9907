// The story rival as a driver (its record copy and the car record it drives, made by the
// session for story races) and the challenging rival's record shown as a player's.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/app/AppModules.h"
#include "game/app/Rival.h"
#include "game/app/RivalChallengeInfo.h"
#include "game/tests/fakes/StoryFakes.h"

namespace {

using cabinet_fakes::FakePlayer;
using story_fakes::StoryWorld;

// One hand-built record feeds the plain cRival tests, where setRivalData copies it and picks one
// of its two cars, told apart by nCarID. The ChallengeInfo tests put records into a fresh
// StoryWorld instead, write a key into szRivalKey, call setupPlayerData and read the outcome from
// the FakePlayer behind pPlayerData. That order matters: the record comes with construction, and
// the key must be in place before setup looks the rival up.
cRivalData rivalRecord() {
  cRivalData r;
  std::strcpy(r.szRivalName, "PASS_OZMAR");
  std::strcpy(r.szName, "Ozmar");
  std::strcpy(r.szTeam, "Ridge Runners");
  r.ulRivalID = 0xFF020105u;
  r.uHomeArea = 38;
  r.carSpec.nCarID = 0x0100;
  r.carSpec2.nCarID = 0x0201;
  r.ulCarAuraID = 3;
  r.slTimeTable[2] = 77;
  return r;
}

TEST(Rival, ADefaultRivalDrivesItsFirstCarUnderNoRivalId) {
  cRival rival;
  EXPECT_EQ(rival.slKind, cRival::kKIND_RIVAL);
  EXPECT_EQ(rival.getCharaID(), -1);
  EXPECT_EQ(rival.getCurrentCar(), &rival.getRivalData().carSpec);
  EXPECT_STREQ(rival.getName(), "");
  EXPECT_EQ(rival.getTeamStickerTexture(), nullptr);
}

TEST(Rival, SetRivalDataCopiesTheRecordAndPicksTheCarByTheNumbersLowBit) {
  const cRivalData source = rivalRecord();
  struct Case {
    int32_t number;
    uint16_t car;
  };
  // Odd numbers take carSpec2: 7 is binary 111, so its low bit is 1. -1 has all bits set and
  // counts as odd too, whereas a signed remainder by 2 would give -1 rather than 1.
  for (const Case& c : std::vector<Case>{{0, 0x0100}, {1, 0x0201}, {2, 0x0100}, {7, 0x0201}, {-1, 0x0201}}) {
    cRival rival;
    cCarSpec* car = rival.setRivalData(&source, c.number);
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car, rival.getCurrentCar()) << c.number;
    EXPECT_EQ(car->nCarID, c.car) << c.number;
    EXPECT_NE(car, &source.carSpec);  // the rival's own copy
    EXPECT_EQ(rival.getCharaID(), static_cast<int32_t>(0xFF020105u));
    EXPECT_STREQ(rival.getName(), "Ozmar");
    EXPECT_STREQ(rival.getTeamName(), "Ridge Runners");
    EXPECT_EQ(rival.getRivalData().ulCarAuraID, 3u);
    EXPECT_EQ(rival.getRivalData().slTimeTable[2], 77);
  }
  cRival rival;
  rival.setRivalData(&source, 1);
  // A null record is refused whole: the number 0 passed with it would pick the first car, yet the
  // second one, chosen by the call before, stays current.
  EXPECT_EQ(rival.setRivalData(nullptr, 0), nullptr);  // nothing changes
  EXPECT_EQ(rival.getCurrentCar()->nCarID, 0x0201);
  EXPECT_EQ(rival.getCharaID(), static_cast<int32_t>(0xFF020105u));
}

TEST(Rival, TheSessionsStoryOpponentIsARival) {
  cCharacter* (*make)() = cAppModules::get().race.newRival;
  ASSERT_NE(make, nullptr);
  // The caller owns what the maker returns, so the pointer is deleted here through its base type.
  std::unique_ptr<cCharacter> opponent(make());
  EXPECT_NE(dynamic_cast<cRival*>(opponent.get()), nullptr);
}

class ChallengeInfo : public ::testing::Test {
protected:
  // Both rivals carry the same class word and differ in having a team, so a different team value
  // in the results can only come from the missing team name. TEAMED's second car has its own id to
  // show that setup takes the first.
  void SetUp() override {
    world_ = std::make_unique<StoryWorld>();
    cRivalData& withTeam = world_->rivals.add("TEAMED", 0, 0x18);  // class bits 3 and 4
    std::strcpy(withTeam.szTeam, "Night Owls");
    withTeam.uHomeArea = 12;
    withTeam.carSpec.nCarID = 0x0102;
    withTeam.carSpec2.nCarID = 0x0203;
    cRivalData& alone = world_->rivals.add("ALONE", 1, 0x18);
    alone.uHomeArea = 40;
    alone.carSpec.nCarID = 0x0001;
  }
  std::unique_ptr<StoryWorld> world_;
};

TEST_F(ChallengeInfo, ConstructionGivesTheDefaultsAndAFreshRecord) {
  cRivalChallengeInfo info;
  EXPECT_EQ(info.szRivalKey[0], '\0');
  for (uint8_t b : info.aucBlock) EXPECT_EQ(b, 0);
  EXPECT_EQ(info.ulCourseKey, 0xFFFF00FFu);
  for (int32_t w : info.aslWord) EXPECT_EQ(w, 0);
  EXPECT_EQ(info.fMidRange, 40.0f);
  EXPECT_EQ(info.fFarRange, 100.0f);
  ASSERT_EQ(story_fakes::MadeRecords::records.size(), 1u);
  EXPECT_EQ(info.pPlayerData, story_fakes::MadeRecords::records[0]);
  EXPECT_EQ(story_fakes::MadeRecords::records[0]->inits, 1);
}

TEST_F(ChallengeInfo, WithoutTheMakerThereIsNoRecordAndSetupDoesNothing) {
  // Must precede the construction of info, because the constructor is what asks the maker for a
  // record.
  iPlayerRecord::installMakers({nullptr});
  cRivalChallengeInfo info;
  EXPECT_EQ(info.pPlayerData, nullptr);
  std::strcpy(info.szRivalKey, "TEAMED");
  // The key is a known one, so the null record is the only thing that can stop setup; returning
  // without a crash is the check.
  info.setupPlayerData();  // no record to fill
}

TEST_F(ChallengeInfo, SetupFillsTheRecordFromTheRivalsRecord) {
  struct Case {
    const char* key;
    const char* name;
    const char* team;
    int32_t secondId;
    uint16_t value;
    uint8_t area;
    uint16_t car;
  };
  const std::vector<Case> cases = {
      // Class word 0x18: bit 4 becomes the value's bit 7, bit 3 its bit 0.
      {"TEAMED", "Name of TEAMED", "Night Owls", 0, 0x81, 12, 0x0102},
      {"ALONE", "Name of ALONE", "--", -1, 0, 40, 0x0001},
  };
  for (const Case& c : cases) {
    cRivalChallengeInfo info;
    auto* record = static_cast<FakePlayer*>(info.pPlayerData);
    // Two cars beforehand tell replacing from appending: the garage must end with one car, not
    // three.
    record->garage.resize(2);  // an earlier garage goes
    std::strcpy(info.szRivalKey, c.key);
    info.setupPlayerData();
    EXPECT_EQ(record->name, c.name) << c.key;
    EXPECT_EQ(record->teamName, c.team) << c.key;
    EXPECT_EQ(record->secondId, c.secondId) << c.key;
    EXPECT_EQ(record->value16, c.value) << c.key;
    EXPECT_EQ(record->area, c.area) << c.key;
    ASSERT_EQ(record->garage.size(), 1u) << c.key;
    EXPECT_EQ(record->garage[0].nCarID, c.car) << c.key;
    EXPECT_FALSE(record->garageFlags[0]) << c.key;
  }
}

TEST_F(ChallengeInfo, TheTeamValueTakesOnlyClassBitsThreeAndFour) {
  struct Case {
    uint32_t classWord;
    uint16_t value;
  };
  // 0xFFFFFFE7 has every bit set except 3 and 4 and must still give 0, so no other class bit leaks
  // into the value.
  const std::vector<Case> cases = {{0x00, 0x00}, {0x08, 0x01}, {0x10, 0x80}, {0xFFFFFFE7u, 0x00}, {0xFFFFFFFFu, 0x81}};
  cRivalData& r = world_->rivals.add("CLASSY", 2);
  // A team name is needed here, since a rival without one gets the value 0 whatever its class
  // word.
  std::strcpy(r.szTeam, "T");
  for (const Case& c : cases) {
    // CLASSY was added last, so back() is its record.
    world_->rivals.records.back().ulFlags = c.classWord;
    cRivalChallengeInfo info;
    std::strcpy(info.szRivalKey, "CLASSY");
    info.setupPlayerData();
    EXPECT_EQ(static_cast<FakePlayer*>(info.pPlayerData)->value16, c.value) << std::hex << c.classWord;
  }
}

TEST_F(ChallengeInfo, AnEmptyOrUnknownKeyLeavesTheRecord) {
  for (const char* key : {"", "NOBODY"}) {
    cRivalChallengeInfo info;
    auto* record = static_cast<FakePlayer*>(info.pPlayerData);
    std::strcpy(info.szRivalKey, key);
    info.setupPlayerData();
    // These are the fake record's values from before setup, so a failed lookup has written
    // nothing.
    EXPECT_EQ(record->name, "PLAYER") << key;
    EXPECT_EQ(record->secondId, -1) << key;
    EXPECT_TRUE(record->garage.empty()) << key;
  }
  // A key filling its whole field is read within it.
  cRivalChallengeInfo info;
  // No terminator is left in the field, so a lookup that trusted one would run on into the members
  // behind it.
  std::memset(info.szRivalKey, 'X', sizeof info.szRivalKey);
  info.setupPlayerData();
  EXPECT_EQ(static_cast<FakePlayer*>(info.pPlayerData)->name, "PLAYER");
}

}  // namespace
