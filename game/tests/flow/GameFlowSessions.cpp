// Legs of the game's flow over more than one play, on the driver of GameFlowDriver.h: a new card
// issued from the card unit's stocker, named and raced with, then found again with its progress
// in a second session; and a soak of the attract loop and a race repeated on the frame clock run
// faster than the wall clock, with the program's resident memory and open files sampled.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "cabinet/cardunit/CardFile.h"
#include "game/playerdata/CardIF.h"
#include "game/playerdata/CardRecord.h"
#include "game/playerdata/CarSpec.h"
#include "game/playerdata/Garage.h"
#include "game/tests/flow/GameFlowDriver.h"
#include "game/tests/flow/GoldenFrame.h"
#include "game/util/SettingFile.h"

using namespace gameflowtest;

namespace {

namespace cu = arcade::cardunit;

// The card files of a card unit folder's subfolder ("cards" or "stocker"), by name.
std::set<std::string> cardFiles(const std::string& folder) {
  std::set<std::string> names;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (name.size() > 6 && name.compare(name.size() - 6, 6, ".vcard") == 0) names.insert(name);
  }
  return names;
}

std::string fileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// What a card holds, as the card unit's file reader and the game's card record read it.
struct CardProgress {
  bool read = false;
  std::string error;
  uint16_t state = 0;
  int crc = -1;  // the record's CRC check: 0 all blocks good
  std::string name;
  uint32_t storyRounds = 0;
  uint32_t storyFlag = 0;
  uint32_t challenges = 0;  // the story's rival challenge counter: one more each story race
  uint32_t points = 0;      // the driver's points
  uint32_t totalRace = 0;
  int32_t cars = 0;
  uint16_t firstCar = cCarSpec::kEmptyCarID;
  // The story's battle results: per course a word of 4-bit rival cells, and the conquered courses.
  std::vector<uint32_t> rivalCells;
  uint32_t conqueredCourses = 0;
  std::vector<uint32_t> attackTimes;  // the time-attack records that hold a time
  std::vector<uint8_t> record;
};

// The names of the record's fields that differ between two readings (the CRC words aside).
std::string changedFields(const CardProgress& a, const CardProgress& b) {
  std::string names;
  if (a.record.size() != b.record.size()) return "the whole record";
  for (const sCardField& f : cCardRecord::kFields) {
    if (std::strstr(f.name, "CRC") != nullptr || f.offset + f.size() > a.record.size()) continue;
    if (std::memcmp(a.record.data() + f.offset, b.record.data() + f.offset, f.size()) != 0) {
      names += names.empty() ? "" : ", ";
      names += f.name;
    }
  }
  return names;
}

CardProgress readCard(const std::string& path) {
  CardProgress p;
  cu::CardFile file;
  if (!file.load(path, &p.error)) return p;
  p.state = file.state;
  if (file.data.size() < cCardRecord::kSize) {
    p.error = "the card holds " + std::to_string(file.data.size()) + " bytes, not a record";
    return p;
  }
  p.read = true;
  std::vector<uint8_t> bytes(file.data.begin(), file.data.begin() + cCardRecord::kSize);
  p.crc = cCardIF::CheckAllCRC(bytes.data());
  p.record = bytes;
  const cCardRecord record(bytes.data(), cCardRecord::kSize);
  char name[32] = {};
  record.getText(kCF_BASIC_DRIVER_NAME, name, sizeof name);
  p.name = name;
  p.storyRounds = record.get(kCF_PROGR_STORY_ROUNDS);
  p.storyFlag = record.get(kCF_PROGR_STORY_FLAG);
  p.challenges = record.get(kCF_PROGR_RIVAL_CHALLENGE_CTR);
  p.points = record.get(kCF_BASIC_DRV_POINT);
  p.totalRace = record.get(kCF_BASIC_TOTAL_RACE);
  p.cars = record.getCarCount();
  cCarSpec car;
  if (p.cars > 0 && record.getCar(0, car)) p.firstCar = car.nCarID;
  for (int32_t i = 0; i < cCardRecord::kRivalWords; ++i) p.rivalCells.push_back(record.get(kCF_PROGR_CONQ_RIVALS, i));
  p.conqueredCourses = record.get(kCF_PROGR_CONQ_COURSES);
  for (int32_t slot = 0; slot < cCardRecord::kRecordSlots; ++slot) {
    sTimeAttackRecord ta;
    record.getTimeAttack(slot, ta);
    if (ta.time != 0 && ta.carID != cCarSpec::kEmptyCarID) p.attackTimes.push_back(ta.time);
  }
  return p;
}

// The record's bytes of one field (empty when the record is shorter).
std::vector<uint8_t> fieldBytes(const CardProgress& p, CARD_FIELD id) {
  const sCardField& f = cCardRecord::kFields[id];
  if (f.offset + f.size() > p.record.size()) return {};
  return {p.record.begin() + f.offset, p.record.begin() + f.offset + f.size()};
}

// The rival cells (course, position) whose 4-bit value differs between two readings.
std::vector<std::pair<int, int>> changedRivalCells(const CardProgress& a, const CardProgress& b) {
  std::vector<std::pair<int, int>> cells;
  for (size_t w = 0; w < a.rivalCells.size() && w < b.rivalCells.size(); ++w) {
    for (int c = 0; c < 8; ++c) {
      if (((a.rivalCells[w] >> (4 * c)) & 0xFu) != ((b.rivalCells[w] >> (4 * c)) & 0xFu)) {
        cells.emplace_back(static_cast<int>(w), c);
      }
    }
  }
  return cells;
}

// The rival cells (course, position) whose veiled bit is set: the rivals not yet offered.
std::vector<std::pair<int, int>> veiledRivalCells(const CardProgress& p) {
  std::vector<std::pair<int, int>> cells;
  for (size_t w = 0; w < p.rivalCells.size(); ++w) {
    for (int c = 0; c < 8; ++c) {
      if (((p.rivalCells[w] >> (4 * c)) & 0x8u) != 0) cells.emplace_back(static_cast<int>(w), c);
    }
  }
  return cells;
}

std::string describe(const CardProgress& p) {
  char text[320];
  std::snprintf(text, sizeof text, "state %u, CRC %d, story rounds %u, story flag %#x, challenges %u, points %u, races %u, cars %d (first %#x), %zu time records",
                p.state, p.crc, p.storyRounds, p.storyFlag, p.challenges, p.points, p.totalRace, p.cars, p.firstCar,
                p.attackTimes.size());
  return text;
}

// The rival's cut scene: its moving view between the letterbox's bars.
constexpr gametest::Rect kCutSceneView{0, 96, 1360, 672};
// The rival's talk: the upper part of the balloon with the heads of its columns (the rival's
// words after the race, written in from the right), and the scene around the balloon.
constexpr gametest::Rect kBalloonText{880, 140, 1076, 268};
const std::vector<gametest::Rect> kRivalTalkMasks{
    {0, 96, 1360, 140}, {0, 268, 1360, 672}, {0, 140, 880, 268}, {1076, 140, 1360, 268}};

// The name the name entry makes of six decides on its first cell: six full-width "A"s in
// Shift-JIS.
const std::string kSixA = "\x82\x60\x82\x60\x82\x60\x82\x60\x82\x60\x82\x60";

// The card sessions' fixture: story races of 8 s, and the scene drawn at a quarter of the
// pixels: the golden frames are of the menus and the talk's balloon, drawn in the 2D layer at
// the cabinet's size, with the scene around the balloon and the cut scene's view masked.
class GameFlowCardSessions : public GameFlowEndToEnd {
protected:
  void prepareRun() override {
    shortenStoryRaces(run_, 8);
    if (HasFatalFailure()) return;
    drawTheSceneSmaller(run_);
  }

  std::string cardUnitFolder() const { return run_ + "/cabinet-state/cardunit"; }
  // The service's own line for a control command it took ("insert <uid>: card inserted").
  bool cardUnitSaid(const std::string& line, int seconds) const {
    const auto until = Clock::now() + std::chrono::seconds(seconds * kSlowBuild);
    while (Clock::now() < until) {
      if (fileText(run_ + "/cardunit.txt").find(line) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
  }

  // From the insert screen on, the story mode's race of a card play, its after-game steps and
  // the attract loop again: the mode select's START takes the story, the rival select and the
  // talk go on at each START. The story's steps in the flow log: the rival's cut scene before
  // the race (its talk sequence, ended by itself, 0), the race, its result, the rival's talk
  // after it and the continue question (the race against the first rival is lost at the
  // time-up; a START takes the same rival again, whose coins the play lacks, so the question's
  // countdown ends the play). With `look`, both are seen on screen first, each played without a START (which
  // skips a cut): the cut scene by its versus banner over the letterbox, the talk by the rival's
  // balloon; their golden frames.
  void storyRaceToTheAttractLoop(bool look) {
    ASSERT_TRUE(await({"regist StoryMode"}, 90, [&] { tap(XK_Return); }));
    const size_t story = from_;
    if (look) {
      // START until the rival is taken (the story's load begins); the load has taken over two
      // minutes on a machine loaded past its cores.
      ASSERT_TRUE(await({"regist StoryLoadResource"}, 120, [&] { tap(XK_Return); }, std::chrono::milliseconds(500)));
      ASSERT_TRUE(await({"regist RivalTalk"}, 240));
      const auto talkEnded = [&] { return logged("end RivalTalk 0") || logged("end RivalTalk -1"); };
      // The cut scene: the race's course with both cars under the letterbox, the versus banner
      // (the rival's panel with the course and order panels) above it and the explanation panel
      // below. The scene moves (its camera runs along the course): it is masked; the banner
      // slides in and holds for the scene's length. The loading screen stands before it.
      const auto banner = [&] {
        XSync(display, False);
        // Above the rival's name on its panel (the panel from y 16, the name's letters from 37).
        const uint32_t red = gametest::pixelAt(display, window, 600, 24);
        const uint32_t corner = gametest::pixelAt(display, window, 4, 4);
        return ((red >> 16) & 0xFF) >= 160 && ((red >> 8) & 0xFF) < 120 && (red & 0xFF) < 120 && (corner & 0xFFFFFF) == 0;
      };
      bool shown = false;
      for (const auto until = Clock::now() + std::chrono::seconds(120 * kSlowBuild);
           !(shown = banner()) && !talkEnded() && Clock::now() < until;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
      }
      EXPECT_TRUE(shown) << "the rival's cut scene never showed its versus banner; flow log:\n" << logText();
      if (shown) {
        gametest::expectGoldenFrame(display, window, "story-cut-scene", {kCutSceneView}, {}, true, talkEnded,
                                    30 * kSlowBuild);
      }
      ASSERT_TRUE(await({"regist StoryRace"}, 240, [&] { tap(XK_Return); }, std::chrono::milliseconds(500)));
      // The race to its time-up; its result, which ends by its own time, and the rival's talk.
      // No START here: the talk comes the moment the result ends, and a START on its first
      // frames would skip its cut.
      ASSERT_TRUE(await({"regist StoryResult", "regist RivalTalk"}, 150));
      // The talk: the rival's balloon with the words after a lost race, the scene behind it
      // masked. The balloon fades in with the scene and stands a second or two: in a sanitizer
      // build, whose frames come too seldom to catch it, its showing is the flow log's.
      if (kSlowBuild == 1) {
        bool balloon = false;
        int most = -1, reads = 0, brightest = -1;
        const auto looked = Clock::now();
        for (const auto until = looked + std::chrono::seconds(60); Clock::now() < until;) {
          int ink = 0;
          gametest::eachPixel(display, window, kBalloonText.x0, kBalloonText.y0, kBalloonText.x1, kBalloonText.y1,
                              [&](int, int, uint32_t p) {
                                const int low = std::min({int(p >> 16 & 0xFF), int(p >> 8 & 0xFF), int(p & 0xFF)});
                                brightest = std::max(brightest, low);
                                if (low >= 200) ++ink;
                              });
          most = std::max(most, ink);
          ++reads;
          if ((balloon = ink >= 2000) || talkEnded()) break;
          std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        EXPECT_TRUE(balloon) << "the rival's talk never showed its balloon (the most ink " << most << " of 2000, the brightest " << brightest << ", in "
                             << reads << " reads over "
                             << std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - looked).count()
                             << " ms); flow log:\n"
                             << logText() << "\nthe cut player's lines:\n"
                             << outputLines("cut scene:");
        if (balloon) {
          gametest::expectGoldenFrame(display, window, "story-rival-talk", kRivalTalkMasks, {kBalloonText}, true,
                                      talkEnded, 30);
        }
      }
    } else {
      // The story's load has taken over two minutes on a machine loaded past its cores.
      ASSERT_TRUE(await({"regist StoryRace"}, 240, [&] { tap(XK_Return); }, std::chrono::milliseconds(500)));
    }
    ASSERT_TRUE(await({"regist GameAfter", "regist UserExit"}, 150, [&] { tap(XK_Return); }));
    std::string missing;
    EXPECT_GE(findInOrder(log(), {"regist StoryLoadResource", "regist RivalTalk", "regist StoryRace", "end RivalTalk 0",
                                  "regist StoryResult", "end StoryRace 0", "regist RivalTalk", "regist StoryContinue",
                                  "end RivalTalk 0"},
                          story, &missing),
              0)
        << "the story's cut scene, the rival's talk or the continue question did not come (no \"" << missing
        << "\"); flow log:\n" << logText();
    ASSERT_TRUE(
        await({"end UserExit 0", "end GameAfter 0", "regist Advertise", "end Game 1"}, 150, [&] { tap(XK_Return); }));
  }
};

}  // namespace

// A new card: at the insert screen START plays without a card, the new card's offer is taken
// (up, START) and paid with coins, the card unit draws a card out of its stocker, the avatar is
// the first one shown, the name is six decides on the name grid's first cell ("Ａ") kept at the
// entry's time-up, and the card plays the story's race with the rival's cut scene before it and
// the rival's talk after it (both in the flow log and on screen): the first rival's race, the
// final rival kept veiled; after the game it is written and comes out. A second session with the same card inserted finds it: the start menu of a
// known card showing its points and plays, no car select (its car is on the card), and the story
// goes on from its step (its round, challenge count and battle results).
TEST_F(GameFlowCardSessions, ANewCardFromTheStockerKeepsItsProgressForASecondSession) {
  const std::string cards = cardUnitFolder() + "/cards";
  const std::set<std::string> before = cardFiles(cards);
  const size_t stocked = cardFiles(cardUnitFolder() + "/stocker").size();
  ASSERT_GT(stocked, 0u) << "no card in the stocker";
  bootToAttract();
  if (HasFatalFailure()) return;
  payAPlay();
  if (HasFatalFailure()) return;
  ASSERT_TRUE(await({"regist CreateCard", "end UserEntry 2"}, 60, [&] { tap(XK_Return); }));

  // The offer: up takes "buy" (more ups change nothing), START decides, coins pay the card (a
  // coin too many stays as credit). The card out of the stocker ends this part. A START before
  // the first up was seen would decline the offer: the first taps are ups only.
  std::string issued;
  {
    int ticks = 0;
    const auto until = Clock::now() + std::chrono::seconds(120 * kSlowBuild);
    auto next = Clock::now();
    while (issued.empty() && Clock::now() < until && running()) {
      for (const std::string& name : cardFiles(cards)) {
        if (before.count(name) == 0) issued = name;
      }
      if (!issued.empty()) break;
      ASSERT_EQ(findInOrder(log(), {"end CreateCard 1"}, from_, nullptr), -1) << "the offer was declined:\n" << logText();
      if (Clock::now() >= next) {
        hold(XK_Up, 400);
        if (ticks >= 3) {
          tap(XK_Return);
          tap(XK_F12);
        }
        ++ticks;
        next = Clock::now() + std::chrono::milliseconds(1500);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }
  ASSERT_FALSE(issued.empty()) << "no card came out of the stocker; flow log:\n" << logText() << "output:\n" << output();
  // The unit writes the drawn card to its slot before it takes it out of the stocker (never a
  // card lost between the two): the stocker's count follows a moment later.
  size_t left = cardFiles(cardUnitFolder() + "/stocker").size();
  for (const auto until = Clock::now() + std::chrono::seconds(10); left != stocked - 1 && Clock::now() < until;) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    left = cardFiles(cardUnitFolder() + "/stocker").size();
  }
  EXPECT_EQ(left, stocked - 1) << "the stocker does not count the card out";
  const std::string cardFile = cards + "/" + issued;
  const std::string uid = issued.substr(5, 8);  // "card-%08x.vcard"

  // The avatar: START until the name grid is in, its cursor on "Ａ" (the flow log names the
  // letter under the cursor as the grid comes in and at each move).
  ASSERT_TRUE(await({"row Letter: Ａ CreateCard"}, 240, [&] { tap(XK_Return); }, std::chrono::milliseconds(1200)));
  {
    // The player's moves, each one cell of the grid: x and z (the right and left buttons and
    // the shift lever at once) a column; the wheel keys tapped quickly (80 ms), one and two in
    // a row. They end back on "Ａ".
    const size_t grid = from_ - 1;
    const auto letters = [&] {
      std::vector<std::string> seen;
      const std::vector<std::string> lines = log();
      for (size_t i = grid; i < lines.size(); ++i) {
        const std::string& l = lines[i];
        if (l.rfind("row Letter: ", 0) == 0) seen.push_back(l.substr(12, l.size() - 12 - std::string(" CreateCard").size()));
      }
      return seen;
    };
    const auto quick = [&](KeySym key, int taps) {
      for (int t = 0; t < taps; ++t) {
        if (t > 0) std::this_thread::sleep_for(std::chrono::milliseconds(80));
        hold(key, 80);
      }
    };
    struct Move {
      const char* what;
      std::function<void()> keys;
      std::vector<std::string> then;  // the letters it shows, in order
    };
    const Move moves[] = {
        {"x", [&] { tap(XK_x); }, {"Ｂ"}},
        {"z", [&] { tap(XK_z); }, {"Ａ"}},
        {"a quick Right", [&] { quick(XK_Right, 1); }, {"Ｂ"}},
        {"a quick Left", [&] { quick(XK_Left, 1); }, {"Ａ"}},
        {"two quick Rights", [&] { quick(XK_Right, 2); }, {"Ｂ", "Ｃ"}},
        {"two quick Lefts", [&] { quick(XK_Left, 2); }, {"Ｂ", "Ａ"}},
    };
    std::vector<std::string> expected{"Ａ"};
    for (const Move& m : moves) {
      m.keys();
      expected.insert(expected.end(), m.then.begin(), m.then.end());
      for (const auto until = Clock::now() + std::chrono::seconds(20 * kSlowBuild);
           letters().size() < expected.size() && Clock::now() < until;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
      }
      // A second of frames more for a move too many (a diagonal's second step) to show.
      std::this_thread::sleep_for(std::chrono::seconds(1));
      ASSERT_EQ(letters(), expected) << "after " << m.what << "; flow log:\n" << logText();
    }
  }
  // The name: START at every step. The cursor is on "Ａ"; the seventh decide and on find the
  // name full. The entry ends at its time-up (60 s), the confirmation at START; the card is
  // written for the first time.
  ASSERT_TRUE(await({"regist CarSelect", "end CreateCard 2"}, 240, [&] { tap(XK_Return); }, std::chrono::milliseconds(1200)));
  // The new card's car select, the maker first with its row of makers (the top bar's count-down
  // masked), and later the second session's start menu: golden frames read again for up to
  // 30 s (longer in a sanitizer build) while the screen comes in.
  const std::vector<gametest::Rect> countdown{{1232, 30, 1328, 78}};
  gametest::expectGoldenFrame(display, window, "new-card-car-select", countdown, {{348, 184, 796, 232}}, true,
                              [&] { return logged("end CarSelect 1"); }, 30 * kSlowBuild);
  // The first write runs on after the new card's screens end (the card first marked as written
  // unfinished, then with its record): the card is read once it holds the record.
  CardProgress made = readCard(cardFile);
  for (const auto until = Clock::now() + std::chrono::seconds(60);
       !(made.read && made.state == cu::kCARD_DATA) && Clock::now() < until;) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    made = readCard(cardFile);
  }
  ASSERT_TRUE(made.read) << made.error;
  EXPECT_EQ(made.state, cu::kCARD_DATA);
  EXPECT_EQ(made.name, kSixA) << "the entered name is not on the card";
  std::printf("the new card %s: %s\n", uid.c_str(), describe(made).c_str());

  // The car select takes the car shown first (the new card's car: its own result), the data
  // update follows; the mode select takes the story.
  ASSERT_TRUE(await({"regist UserUpdate", "end CarSelect 1", "regist GameModeSelect", "end GameEntry 0"}, 90,
                    [&] { tap(XK_Return); }));
  storyRaceToTheAttractLoop(true);
  if (HasFatalFailure()) return;
  const CardProgress first = readCard(cardFile);
  ASSERT_TRUE(first.read) << first.error;
  std::printf("after the first session: %s; changed: %s\n", describe(first).c_str(), changedFields(made, first).c_str());
  EXPECT_EQ(first.state, cu::kCARD_DATA);
  EXPECT_EQ(first.crc, 0) << "a block of the written record fails its CRC";
  EXPECT_EQ(first.name, kSixA);
  EXPECT_GE(first.cars, 1) << "the car of the car select is not on the card";
  EXPECT_NE(first.firstCar, cCarSpec::kEmptyCarID);
  EXPECT_EQ(first.totalRace, made.totalRace + 1) << "the race is not counted";
  // The story begun against its first rival: the new card's story keeps its final rival veiled,
  // and its first race (lost at the time-up) is not the final one: the round stays the first
  // (0), the rival raced has the lost battle in its cell, every other cell is as the card was
  // made, and its first rival challenge is counted.
  EXPECT_FALSE(veiledRivalCells(made).empty()) << "a new card's story veils no rival";
  EXPECT_EQ(veiledRivalCells(first), veiledRivalCells(made)) << "the first race opened a veiled rival";
  EXPECT_EQ(first.storyRounds, 0u) << "the new card's first race ended the story's first round";
  const std::vector<std::pair<int, int>> battled = changedRivalCells(made, first);
  ASSERT_EQ(battled.size(), 1u) << "the first race's battle result is not in one rival cell";
  EXPECT_EQ((first.rivalCells[static_cast<size_t>(battled[0].first)] >> (4 * battled[0].second)) & 0x3u, 1u)
      << "the rival's cell does not hold the lost battle";
  EXPECT_GT(first.challenges, made.challenges) << "the story's step did not go on";
  EXPECT_GT(first.points, made.points) << "the race's points are not on the card";
  EXPECT_TRUE(fs::exists(cardUnitFolder() + "/prints/" + uid + ".print")) << "the card was not printed";
  expectAttractDrawn();

  // The second session: the same card inserted at the insert screen (the unit takes it: the slot
  // is empty, the card came out after the first session). A known card: the start menu, then
  // the mode select without a car select.
  const size_t secondFrom = from_;
  payAPlay();
  if (HasFatalFailure()) return;
  ASSERT_EQ(cardUnit("insert " + uid), 0);
  ASSERT_TRUE(cardUnitSaid("insert " + uid + ": card inserted", 20))
      << "the unit did not take the card (still in the slot?):\n" << fileText(run_ + "/cardunit.txt");
  ASSERT_TRUE(await({"regist StartMenu", "end UserEntry 4"}, 60));
  // The start menu's player panel (after its notice): the name row, then points, area and plays.
  gametest::expectGoldenFrame(display, window, "second-session-start-menu", countdown,
                              {{680, 112, 1080, 160}, {680, 160, 1080, 288}}, true,
                              [&] { return logged("end StartMenu 0"); }, 30 * kSlowBuild);
  ASSERT_TRUE(await({"end StartMenu 0", "regist GameModeSelect", "end GameEntry 0"}, 90, [&] { tap(XK_Return); }));
  {
    const std::vector<std::string> lines = log();
    for (size_t i = secondFrom; i < lines.size(); ++i) {
      EXPECT_NE(lines[i], "regist CarSelect") << "the second session asks for a car the card holds";
      EXPECT_NE(lines[i], "regist CreateCard") << "the second session offers a new card";
    }
  }
  storyRaceToTheAttractLoop(false);
  if (HasFatalFailure()) return;
  const CardProgress second = readCard(cardFile);
  ASSERT_TRUE(second.read) << second.error;
  std::printf("after the second session: %s; changed: %s\n", describe(second).c_str(),
              changedFields(first, second).c_str());
  EXPECT_EQ(second.crc, 0);
  EXPECT_EQ(second.name, kSixA);
  EXPECT_EQ(second.cars, first.cars);
  EXPECT_EQ(second.firstCar, first.firstCar) << "the second session raced another car";
  EXPECT_EQ(second.totalRace, first.totalRace + 1);
  // The story goes on from the first session's step: its round kept, one challenge more, the
  // story's flags and conquered courses kept, and the battle results as the first session left
  // them (the second session's race, against the same first rival and lost again, keeps the
  // rival's lost battle: a loss after a loss stays 1), the final rival still veiled. The points
  // add up.
  EXPECT_EQ(second.storyRounds, first.storyRounds) << "the story's round was not kept";
  EXPECT_EQ(second.challenges, first.challenges + 1) << "the story began again instead of going on";
  EXPECT_EQ(second.storyFlag, first.storyFlag);
  EXPECT_EQ(second.conqueredCourses, first.conqueredCourses) << "the conquered courses changed without a win";
  EXPECT_TRUE(changedRivalCells(first, second).empty()) << "the story's battle results did not carry over";
  EXPECT_EQ(veiledRivalCells(second), veiledRivalCells(made)) << "a lost race opened a veiled rival";
  EXPECT_GT(second.points, first.points) << "the first session's points were lost";
  // A story race writes no time records to the card (its times are the cabinet's, and a race to
  // the time-up has none): the time-attack records and their section times stay as they were.
  EXPECT_EQ(fieldBytes(second, kCF_PROGR_ATTACK_TIME_PACK), fieldBytes(first, kCF_PROGR_ATTACK_TIME_PACK))
      << "a story session changed the time-attack records";
  EXPECT_EQ(fieldBytes(second, kCF_PROGR_ATTACK_CAR_ID), fieldBytes(first, kCF_PROGR_ATTACK_CAR_ID));
  EXPECT_EQ(fieldBytes(second, kCF_EXTRA_TA_SECT_BLOB), fieldBytes(first, kCF_EXTRA_TA_SECT_BLOB));
  expectAttractDrawn();
}

namespace {

bool fullSoak() {
  const char* full = std::getenv("VANTOR_SOAK_FULL");
  return full != nullptr && std::strcmp(full, "1") == 0;
}

// The soak's fixture: story races of 8 s. The full soak (VANTOR_SOAK_FULL=1) runs on the frame
// clock (every frame 1/60 s of game time, as at the cabinet's 60 Hz) with the frame wait off
// (SYNCMODE 0 in the run folder's vantor.ini): the frames come as fast as the machine draws
// them, so game time runs ahead of the wall clock wherever the frames take less than 1/60 s
// (the attract loop's screens) while every frame steps the game as it always does. The short
// soak runs on the quick frame clock (kQuickFrameRate: a tenth of a second a frame, at most 30
// frames a second), the timed steps of its rounds in a third of the wall time; at 1/60 s a
// frame a loaded machine, which draws a race's frames far slower than 60 a second, would
// stretch its race to minutes. The samples are taken where the flow log and the screen say the
// round has ended, never after a span of time.
class GameFlowSoak : public GameFlowEndToEnd {
protected:
  void SetUp() override {
    setenv("VANTOR_GAME_CLOCK_FPS", fullSoak() ? "60" : kQuickFrameRate, 1);
    GameFlowEndToEnd::SetUp();
  }
  void TearDown() override {
    GameFlowEndToEnd::TearDown();
    unsetenv("VANTOR_GAME_CLOCK_FPS");
  }
  void prepareRun() override {
    shortenStoryRaces(run_, 8);
    if (HasFatalFailure()) return;
    // No golden frame here: the scene is drawn at a quarter of the pixels.
    drawTheSceneSmaller(run_);
    if (HasFatalFailure()) return;
    if (!fullSoak()) {
      ASSERT_TRUE(setFrameInterval(run_, kQuickFrameInterval)) << run_ << "/vantor.ini";
      return;
    }
    const std::string path = run_ + "/vantor.ini";
    cSettingFile file;
    ASSERT_TRUE(file.load(path.c_str())) << path;
    file.setValue("DebugSetting", "SYNCMODE", "0");
    ASSERT_TRUE(file.save(path.c_str())) << path;
  }

  // One guest play from the attract loop: two coins, no card, the new card declined, the car
  // and the mode shown first (the story), its race to the time-up and the after-game steps,
  // back to the attract loop. Every screen's countdown runs on game time, so a key the program
  // misses only makes a screen wait for its time-up.
  void guestStoryRace() {
    // The full soak's race on the frame clock lasts as many frames as 8 s at 60 Hz, however
    // slowly a loaded machine draws them: its deadlines are longer.
    const int k = fullSoak() ? 4 : 1;
    payAPlay();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(await({"regist CreateCard", "end UserEntry 2"}, 60, [&] { tap(XK_Return); }));
    ASSERT_TRUE(await({"regist CarSelect", "end CreateCard 1"}, 60, [&] { tap(XK_Return); }));
    ASSERT_TRUE(await({"end CarSelect 0", "regist GameModeSelect", "end GameEntry 0"}, 90, [&] { tap(XK_Return); }));
    ASSERT_TRUE(await({"regist StoryMode", "regist RivalSelect"}, 90, [&] { tap(XK_Return); }));
    ASSERT_TRUE(await({"regist StoryRace"}, 240 * k, [&] { tap(XK_Return); }, std::chrono::milliseconds(500)));
    ASSERT_TRUE(await({"regist GameAfter", "regist Advertise", "end Game 1"}, 180 * k, [&] { tap(XK_Return); }));
  }
};

}  // namespace

// The attract loop and a guest story race, again and again (the full soak at the accelerated
// clock). After the first round (the warm-up: every screen and the race have loaded what they keep), resident
// memory stays within a bound of the warm figure, open files do not grow and the GL objects the
// program counts (the flow log's "gl ..." line) stay within a few of the warm counts, kind by
// kind. By default three
// rounds on the quick frame clock, the attract loop a few seconds each (a minute or two of wall
// time); VANTOR_SOAK_FULL=1
// plays some two hours of game time: 40 rounds, each with the attract loop's whole cycle
// (about two minutes of game time) and a play (about one and a half).
TEST_F(GameFlowSoak, TheAttractLoopAndARaceRepeatedKeepMemoryAndOpenFilesFlat) {
  // A sanitizer's allocator keeps what a race frees resident in its quarantine: the bound is the
  // release build's, and the races' memory faults are the other legs' to find there.
  if (kSlowBuild > 1) GTEST_SKIP() << "resident memory under a sanitizer is not the program's";
  const bool whole = fullSoak();
  const int rounds = whole ? 40 : 3;
  bootToAttract();
  if (HasFatalFailure()) return;
  const pid_t pid = program_;
  struct Sample {
    long rss;
    long fds;
    GlObjects gl;  // as the attract pass after the round's play began
  };
  std::vector<Sample> samples;
  const auto started = Clock::now();
  for (int round = 0; round < rounds; ++round) {
    // The attract loop: its whole cycle in the full soak (to the ranking board and the next
    // pass), otherwise the coin comes on the screen it shows.
    if (whole) {
      ASSERT_TRUE(await({"regist Ranking", "end Ranking 0", "regist TorvLogo"}, 600)) << "round " << round;
    }
    guestStoryRace();
    if (HasFatalFailure()) {
      ADD_FAILURE() << "round " << round;
      return;
    }
    // Back in the attract loop (its credit line and coin prompt drawn): the race and its
    // screens are gone.
    expectAttractDrawn();
    // A file the attract loop opens for a moment (a card unit poll, a backup write) is not
    // kept: the count is the least of a few looks over a second; a kept file shows in all.
    long files = openFiles(pid);
    for (int look = 0; look < 5; ++look) {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      files = std::min(files, openFiles(pid));
    }
    samples.push_back({residentKiB(pid), files, lastGlObjects(log())});
    std::printf("round %d: resident %ld KiB, %ld open files, gl %s, %.0f s\n", round, samples.back().rss,
                samples.back().fds, glObjectsText(samples.back().gl).c_str(),
                std::chrono::duration<double>(Clock::now() - started).count());
  }
  ASSERT_TRUE(running()) << "the program ended during the soak; output:\n" << output();
  ASSERT_EQ(samples.size(), static_cast<size_t>(rounds));
  // The bound: after the warm-up round, no round ends more than 24 MiB above it (a leak of a
  // race's course, cars or screens is tens of MiB a round), and in the full soak the last third
  // of the rounds no higher than the first third by more than 16 MiB. Open files: none more.
  constexpr long kGrowthKiB = 24 * 1024, kDriftKiB = 16 * 1024;
  const Sample warm = samples.front();
  ASSERT_GT(warm.rss, 0);
  ASSERT_GT(warm.fds, 0);
  long highest = warm.rss;
  long mostFiles = warm.fds;
  for (const Sample& s : samples) {
    highest = std::max(highest, s.rss);
    mostFiles = std::max(mostFiles, s.fds);
  }
  EXPECT_LE(highest, warm.rss + kGrowthKiB) << "warm " << warm.rss << " KiB";
  EXPECT_LE(mostFiles, warm.fds) << "open files grew from " << warm.fds;
  // GL objects: every round's counts (as the attract pass after its play begins: the race and
  // its screens gone) within kGlSlack of the warm round's, kind by kind (they come back the
  // same round after round; a leak of a race's course textures or buffers is hundreds a round).
  constexpr long kGlSlack = 2;
  ASSERT_FALSE(warm.gl.empty()) << "no \"gl ...\" line in the flow log";
  for (size_t i = 1; i < samples.size(); ++i) {
    EXPECT_EQ(glObjectsGrown(warm.gl, samples[i].gl, kGlSlack), "")
        << "GL objects grew by round " << i << ": warm " << glObjectsText(warm.gl) << ", now "
        << glObjectsText(samples[i].gl);
  }
  if (samples.size() >= 6) {
    const size_t third = samples.size() / 3;
    long firstMax = 0, lastMax = 0;
    for (size_t i = 1; i <= third; ++i) firstMax = std::max(firstMax, samples[i].rss);
    for (size_t i = samples.size() - third; i < samples.size(); ++i) lastMax = std::max(lastMax, samples[i].rss);
    EXPECT_LE(lastMax, firstMax + kDriftKiB) << "first third " << firstMax << " KiB, last third " << lastMax << " KiB";
  }
  std::printf(
      "soak %d rounds in %.0f s: resident %ld KiB warm, %ld KiB at most (bound +%ld); files %ld..%ld; gl %s (bound +%ld "
      "each)\n",
      rounds, std::chrono::duration<double>(Clock::now() - started).count(), warm.rss, highest, kGrowthKiB, warm.fds,
      mostFiles, glObjectsText(warm.gl).c_str(), kGlSlack);
}
