// The rival challenge: the choice of the rival and the challenge information from the settings
// file (scripted random source, the data tree's rivals and a course table of the code names),
// and the offer driven frame by frame.
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <fstream>

#include "game/app/RivalChallengeInfo.h"
#include "game/playerdata/RivalDB.h"
#include "game/sequence/menu/SeqRivalChallenge.h"
#include "game/tests/sequence/menu/MenuFixture.h"
#include "game/util/SettingFile.h"
#include "game/tests/CorpusSeeds.h"
#include "tools/mkgamedata/GameTables.h"

namespace menu_test {
namespace {

// The draws the choice takes, in order; 0 once they run out.
std::deque<int>& draws() {
  // The random hook is a plain function with no object behind it, so the queue it reads lives in
  // this function-local static. It is shared by all tests of this file, which is why SetUp empties
  // it.
  static std::deque<int> d;
  return d;
}
int scripted() {
  if (draws().empty()) return 0;
  const int v = draws().front();
  draws().pop_front();
  return v;
}

class RivalChallenge : public MenuFixture {
protected:
  void SetUp() override {
    MenuFixture::SetUp();
    // A failed ASSERT in the base SetUp returns only from that function, so the failure has to be
    // asked for here before building on it.
    if (HasFatalFailure()) return;
    ASSERT_TRUE(mkgamedata::writeGameTables("data"));
    courses_ = std::make_unique<vostlayer_test::CourseTable>();
    rivals_.reset(cRivalDB_Dynamic::create());
    ASSERT_GT(rivals_->getRivalCount(), 0);
    // From here the choice takes its random numbers from the queue. With the queue empty each draw
    // is 0, so a test that queues nothing still gets the same result on every run.
    seqRivalChallenge::_pRandom = scripted;
    draws().clear();
  }
  void TearDown() override {
    // The sequences go first, while the random source, the rivals and the course table they were
    // run with still exist. The hook and the path are statics that outlive the fixture, so without
    // the resets below the next test would inherit them.
    seqs_.reset();
    seqRivalChallenge::_pRandom = nullptr;
    seqRivalChallenge::_pszSettingPath = seqRivalChallenge::kSettingPath;
    rivals_.reset();
    courses_.reset();
    MenuFixture::TearDown();
  }
  // A settings file of one rival "Rookie" with the given lines of its category (after the
  // complete defaults, so a test may override or leave a key out with "-Key").
  bool loadFile(cSettingFile& file, const std::vector<std::string>& changes) {
    // Kept as an ordered list of pairs so that a change can replace, remove or append a key before
    // anything is written. Variant 0 is on Cobalt, which the course table has, and variant 1 on
    // Nowhere, which it has not.
    std::vector<std::pair<std::string, std::string>> keys = {
        {"RivalBaseID", "0x10"}, {"ChallengerType", "1"}, {"VostFaceIndex", "3,-4"}};
    for (const char* d : {"0", "1"}) {
      const std::string v = d;
      keys.insert(keys.end(), {{"Course" + v, v == "0" ? "Cobalt" : "Nowhere"},
                               {"Dir" + v, "1"},
                               {"Time" + v, "2"},
                               {"Weather" + v, "1"},
                               {"RacePace" + v, "0.75"},
                               {"KeepUpLength" + v, "-120.5,130.25"},
                               {"MlgRangeFar" + v, "110"},
                               {"MlgRangeMid" + v, "45.5"}});
      for (const char* l : {"A", "B", "C"}) {
        keys.push_back({"Comment" + v + l, std::string("comment ") + d + l});
        for (int i = 0; i < 4; ++i) keys.push_back({"Message" + v + l + std::to_string(i), std::string("line ") + d + l + std::to_string(i)});
      }
    }
    // Changes apply in order. "-Comment0A" drops that key, "Time0=dusk" replaces the default 2,
    // and a key not among the defaults is appended. The split is at the first '=', so a value may
    // hold further ones.
    for (const std::string& c : changes) {
      if (c[0] == '-') {
        std::erase_if(keys, [&](const auto& k) { return k.first == c.substr(1); });
        continue;
      }
      const size_t eq = c.find('=');
      const std::string key = c.substr(0, eq), value = c.substr(eq + 1);
      bool found = false;
      for (auto& k : keys) {
        if (k.first == key) {
          k.second = value;
          found = true;
        }
      }
      if (!found) keys.push_back({key, value});
    }
    std::ofstream out("challenge.ini");
    out << "[ RivalList ]\nR1 = Rookie\n\n[ Rookie ]\n";
    for (const auto& [k, v] : keys) out << k << " = " << v << "\n";
    // Closing flushes the stream; the load on the next line would otherwise read a file still
    // partly in the buffer.
    out.close();
    return file.load("challenge.ini");
  }
  // Writes and loads the file, queues the rolls and runs the choice. The rolls are used in the
  // order rival, variant, time (only if it is to be drawn), comment, message set; rolls left out
  // count as 0.
  bool choose(const std::vector<std::string>& changes, std::vector<int> rolls) {
    cSettingFile file;
    // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and so do not
    // compile in a function returning bool.
    EXPECT_TRUE(loadFile(file, changes));
    draws().assign(rolls.begin(), rolls.end());
    return seqRivalChallenge::setChallengerInfo(file, player(), info(), type_);
  }
  cRivalChallengeInfo& info() { return *session_->pRivalChallengeInfo; }

  std::unique_ptr<vostlayer_test::CourseTable> courses_;
  std::unique_ptr<cRivalDB_Dynamic> rivals_;
  // Starts at -1, a value the test files never give as challenger type, so a 1 afterwards shows
  // that the choice wrote it.
  int32_t type_ = -1;
};

TEST_F(RivalChallenge, TheInformationIsFilledFromTheChosenVariant) {
  player().storyRounds = 1;
  // Rival 0, variant 0, the time drawn 1, comment B, message set C.
  ASSERT_TRUE(choose({}, {0, 0, 1, 1, 2}));
  EXPECT_STREQ(info().szRivalKey, "Rookie");
  const uint32_t cobalt = 2;
  // The course index is in the low byte, the time in bits 20 to 23 and the weather in bits 24 to
  // 27; the whole key here is 0x11100002.
  EXPECT_EQ(info().ulCourseKey, cobalt | 1u << 20 | 1u << 24 | 1u << 28);
  // 0x10 + 32 gives 0x30 in the low byte and the course 2 goes into the next one: 0xFF000230.
  EXPECT_EQ(info().ulRivalID, (0x10u + 32u) | (cobalt << 8) | 0xFF000000u);
  EXPECT_STREQ(info().szComment, "comment 0B");
  EXPECT_STREQ(reinterpret_cast<const char*>(info().aucBlock), "line 0C0");
  // Each message line has a slot of 48 bytes, so the fourth starts at byte 144.
  EXPECT_STREQ(reinterpret_cast<const char*>(info().aucBlock) + 3 * 48, "line 0C3");
  EXPECT_EQ(type_, 1);
  EXPECT_EQ(info().aslWord[0], 1);
  EXPECT_EQ(info().aslWord[1], 3);
  EXPECT_EQ(info().aslWord[2], -4);
  float keep[2];
  // The keep-up lengths are floats stored bit for bit in integer words. Copying the bytes reads
  // them back without converting the integer value or breaking the aliasing rules.
  std::memcpy(&keep[0], &info().aslWord[cRivalChallengeInfo::kWordKeepUp], 4);
  std::memcpy(&keep[1], &info().aslWord[cRivalChallengeInfo::kWordKeepUp + 1], 4);
  EXPECT_FLOAT_EQ(keep[0], -120.5f);
  EXPECT_FLOAT_EQ(keep[1], 130.25f);
  EXPECT_FLOAT_EQ(info().fMidRange, 45.5f);
  EXPECT_FLOAT_EQ(info().fFarRange, 110.0f);
}

struct DrawCase {
  const char* name;
  std::vector<int> rolls;
  uint32_t time;
  uint32_t weather;
};

class RivalChallengeDraws : public RivalChallenge, public ::testing::WithParamInterface<DrawCase> {};

// Time0 = 2 asks for a draw whose parity decides: 4 gives 0 and 7 gives 1. -3 must give 1 too,
// although -3 % 2 is -1 in C++. Weather0 = 1 is taken as it stands and uses up no draw.
TEST_P(RivalChallengeDraws, TimeTwoDrawsWeatherOneStays) {
  const DrawCase& c = GetParam();
  player().storyRounds = 1;
  ASSERT_TRUE(choose({}, c.rolls)) << c.name;
  EXPECT_EQ((info().ulCourseKey >> 20) & 0xFu, c.time) << c.name;
  EXPECT_EQ((info().ulCourseKey >> 24) & 0xFu, c.weather) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Rolls, RivalChallengeDraws,
                         ::testing::Values(DrawCase{"even draw", {0, 0, 4}, 0, 1}, DrawCase{"odd draw", {0, 0, 7}, 1, 1},
                                           DrawCase{"negative draw", {0, 0, -3}, 1, 1}));

// An unknown course does not refuse the challenge: the course byte becomes 0xFF in both words.
// Variant 1 also shows twice in the rival ID, as 0x31 in the low byte and as 1 in bits 16 to 23,
// giving 0xFF01FF31.
TEST_F(RivalChallenge, AVariantOnACourseTheTableLacksGetsNoCourse) {
  player().storyRounds = 1;
  ASSERT_TRUE(choose({}, {0, 1}));
  EXPECT_EQ(info().ulCourseKey & 0xFFu, 0xFFu);
  EXPECT_EQ(info().ulRivalID, (0x10u + 33u) | (1u << 16) | (0xFFu << 8) | 0xFF000000u);
}

TEST_F(RivalChallenge, LongTextsAreCut) {
  player().storyRounds = 1;
  const std::string longText(80, 'x');
  ASSERT_TRUE(choose({"Comment0A=" + longText, "Message0A0=" + longText}, {0, 0, 0, 0, 0}));
  EXPECT_EQ(std::strlen(info().szComment), 31u);
  EXPECT_EQ(std::strlen(reinterpret_cast<const char*>(info().aucBlock)), 47u);
  EXPECT_STREQ(reinterpret_cast<const char*>(info().aucBlock) + 48, "line 0A1") << "the next line untouched";
}

struct BadFileCase {
  const char* name;
  std::vector<std::string> changes;
};

class RivalChallengeBadFiles : public RivalChallenge, public ::testing::WithParamInterface<BadFileCase> {};

// The zero rolls pick variant 0, comment A and message set A, so the keys the cases remove or
// spoil are ones the choice needs.
TEST_P(RivalChallengeBadFiles, APartialOrMalformedRivalRefusesTheChallenge) {
  const BadFileCase& c = GetParam();
  player().storyRounds = 1;
  EXPECT_FALSE(choose(c.changes, {0, 0, 0, 0, 0})) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Files, RivalChallengeBadFiles,
                         ::testing::Values(BadFileCase{"no base id", {"-RivalBaseID"}},
                                           BadFileCase{"no comment", {"-Comment0A"}},
                                           BadFileCase{"no message line", {"-Message0A3"}},
                                           BadFileCase{"one face index", {"VostFaceIndex=3"}},
                                           BadFileCase{"one keep-up length", {"KeepUpLength0=-120.5"}},
                                           BadFileCase{"time not a number", {"Time0=dusk"}},
                                           BadFileCase{"no challenger type", {"-ChallengerType"}}));

TEST_F(RivalChallenge, WithoutConquestsOnlyBeatenRivalsChallenge) {
  player().storyRounds = 0;
  EXPECT_FALSE(choose({}, {0, 0})) << "Rookie not beaten";
  ASSERT_GE(player().rivalStatus.setBattleResult("Rookie", true), cRivalBattleStatus::kRESULT_WON);
  EXPECT_TRUE(choose({}, {0, 0}));
  player().storyRounds = -5;
  // Only the counter matters here, so the result is dropped: the choice itself writes the -5 back
  // as 0.
  choose({}, {0, 0});
  EXPECT_EQ(player().storyRounds, 0) << "normalised";
}

TEST_F(RivalChallenge, TheDataTreesFileOffersEachRival) {
  player().storyRounds = 3;
  cSettingFile file;
  ASSERT_TRUE(file.load("data/GAME/RIVAL_CHALLENGE.ini"));
  for (int32_t r = 0; r < rivals_->getRivalCount(); ++r) {
    for (int d = 0; d < 2; ++d) {
      // Six values cover the longest choice; a variant with a fixed time uses fewer, and assign
      // discards the leftovers before the next pass.
      draws().assign({r, d, 1, 1, 1, 1});
      EXPECT_TRUE(seqRivalChallenge::setChallengerInfo(file, player(), info(), type_)) << r << " " << d;
    }
  }
}

class RivalChallengeOffer : public RivalChallenge {
protected:
  // Leads to the yes/no question with the cursor on yes. The counter of 20 is the lowest that
  // brings an offer, and two conquests mean that no rival has to be beaten first.
  void offer() {
    player().storyRounds = 2;
    player().rivalChallengeCtr = 20;
    seqRivalChallenge::_pszSettingPath = "data/GAME/RIVAL_CHALLENGE.ini";
    run(new seqRivalChallenge());
    // The panel's scene loads on the job pool: as long as that takes.
    ASSERT_TRUE(untilPhase(seqRivalChallenge::kPHASE_CARD));
    frame();
    frame(cUi::kBTN_START);
    wait(3100);
    frame(cUi::kBTN_START);
    ASSERT_TRUE(untilPhase(seqRivalChallenge::kPHASE_ACCEPT));
    frame();
  }
};

TEST_F(RivalChallengeOffer, ACounterBelowTwentyEndsAfterTheMusic) {
  player().storyRounds = 2;
  player().rivalChallengeCtr = 19;
  seqRivalChallenge::_pszSettingPath = "data/GAME/RIVAL_CHALLENGE.ini";
  run(new seqRivalChallenge());
  EXPECT_EQ(untilEnd(10), 0);
  EXPECT_FALSE(seen(seqRivalChallenge::kPHASE_LOAD));
  EXPECT_EQ(sound_.count("SONG:RIVAL_CHALLENGE"), 1);
  EXPECT_EQ(player().rivalChallengeCtr, 19);
}

// The flags byte starts as 0xEF, so merely OR-ing the challenge flag in would leave the old bits
// and fail; the byte must be replaced while the low byte 3 survives.
TEST_F(RivalChallengeOffer, AcceptingMakesTheChallengeFlagTheWholeRaceFlagsByte) {
  session_->ulModeWord = 0x0000EF03u;
  offer();
  frame(cUi::kBTN_START);
  EXPECT_EQ(untilEnd(), 0);
  EXPECT_EQ((session_->ulModeWord >> 8) & 0xFFu, seqRivalChallenge::kRaceFlagChallenge);
  EXPECT_EQ(session_->ulModeWord & 0xFFu, 3u) << "the session mode stays";
  EXPECT_EQ(player().rivalChallengeCtr, 0);
  EXPECT_EQ(book().getComeFromRival(), 1u);
  EXPECT_EQ(book().getTakeFromRival(), 1u);
}

TEST_F(RivalChallengeOffer, RightOnNoStaysOnNoAndDeclines) {
  session_->ulModeWord = 0x00000003u;
  offer();
  frame(cUi::kBTN_STEP_LEFT);
  EXPECT_EQ(seqRivalChallenge::s_pYNSelector->getCursor(), 0) << "left on yes stays";
  frame(cUi::kBTN_STEP_RIGHT);
  frame(cUi::kBTN_STEP_RIGHT);
  EXPECT_EQ(seqRivalChallenge::s_pYNSelector->getCursor(), 1) << "right on no stays";
  // Three presses but one cue: a press against either end is silent.
  EXPECT_EQ(sound_.count("cursol_move"), 1);
  frame(cUi::kBTN_ACCEL);
  EXPECT_EQ(untilEnd(), 0);
  EXPECT_EQ(player().rivalChallengeCtr, seqRivalChallenge::kDeclinedCounter);
  EXPECT_EQ((session_->ulModeWord >> 8) & 0xFFu, 0u);
  EXPECT_EQ(book().getTakeFromRival(), 0u);
}

TEST_F(RivalChallengeOffer, TheCountdownDeclines) {
  offer();
  // Nothing is pressed, and running out of time must leave the same counter as choosing no.
  wait(21500);
  EXPECT_EQ(untilEnd(), 0);
  EXPECT_EQ(player().rivalChallengeCtr, seqRivalChallenge::kDeclinedCounter);
  EXPECT_EQ(sound_.count("cancel"), 1);
}

}  // namespace
}  // namespace menu_test

namespace menu_test {
namespace {

// The fuzz target's seeds: the data tree's challenge file, the file cut inside its first
// rival, without its list, and with one rival's keys only half there.
TEST(RivalChallengeCorpus, SeedsMatchTheWriter) {
  std::string whole;
  for (const auto& [name, text] : mkgamedata::gameTables()) {
    if (name == "GAME/RIVAL_CHALLENGE.ini") whole = text;
  }
  ASSERT_FALSE(whole.empty());
  // The search starts just past the list's own heading, so the next line opening with "[ " is the
  // first rival's section.
  const size_t firstRival = whole.find("\n[ ", whole.find("[ RivalList ]") + 1);
  ASSERT_NE(firstRival, std::string::npos);
  const std::string withoutList = whole.substr(firstRival + 1);
  // Keeps everything before the first rival plus an eighth of the rest: with the section at 200 in
  // a text of 1000, the cut is at 300.
  const std::string cutInRival = whole.substr(0, firstRival + (whole.size() - firstRival) / 8);
  // Cuts at the first "Comment1A", so that rival loses the rest of its second variant and all that
  // follows it in the file is gone.
  const std::string halfKeys = whole.substr(0, whole.find("Comment1A"));
  const std::vector<std::pair<std::string, std::string>> seeds = {
      {"data_tree.ini", whole}, {"cut_in_rival.ini", cutInRival}, {"no_list.ini", withoutList}, {"half_keys.ini", halfKeys}};
  corpus_seeds::checkOrWrite("game_rival_challenge_fuzz", seeds);
}

}  // namespace
}  // namespace menu_test
