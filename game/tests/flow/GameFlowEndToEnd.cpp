// The game's flow end to end: the program `vantor` and the card unit's service `viderozeruz` in
// a run folder of their own (a copy of the data tree tools/mkdata.sh writes) on a private Xvfb,
// driven by key events sent to the program's window as the cabinet's buttons (F12 coin, Return
// START, Shift VIEW CHANGE, F9 the test switch), with the progress read from the flow log the
// sequence manager writes (VANTOR_FLOW_LOG: "regist <name>", "end <name> <result>"). Every key
// is sent only once the log shows the step that waits for it, so each run takes the same path.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "cabinet/cardunit/CardFile.h"
#include "game/playerdata/CardRecord.h"
#include "game/tests/flow/GameFlowDriver.h"
#include "game/tests/flow/GoldenFrame.h"
#include "game/util/Backup.h"
#include "game/util/Ranker.h"
#include "game/util/SettingFile.h"
#include "tools/xafwriter/XafWriter.h"

using namespace gameflowtest;

namespace {

using gametest::Rect;

// The attract loop's credit line (it stays) and coin prompt (it blinks).
constexpr Rect kCreditLine{48, 708, 192, 732};
constexpr Rect kCoinPrompt{512, 652, 848, 676};
// The mode select's count-down on its top bar (two digits at its right end): it counts
// from 20 a second after the screen is in, so a frame read later than that differs there.
const std::vector<Rect> kModeSelectMasks{{1232, 30, 1328, 78}};
// The mode select's button labels, down the button column.
constexpr Rect kModeLabels{168, 130, 560, 522};
// The top bar's count-down of the other menus (the car select's, the start menu's, the rival
// select's), in the same place.
const std::vector<Rect> kCountdownMasks{{1232, 30, 1328, 78}};
// The time attack's course choice: the count-down, and the music panel's note, which bounces;
// the music's name in the panel's lower half (the refresh of the ranking tables before it has
// none).
const std::vector<Rect> kCourseChoiceMasks{{1232, 30, 1328, 78}, {956, 578, 1006, 642}};
constexpr Rect kMusicName{896, 644, 1064, 680};
// The course menu's first row: the circuit's name under the cursor bar.
constexpr Rect kFirstCourseName{160, 164, 420, 206};
// The car select's maker row (its cells' names), the rival select's title line (the chosen
// course's name), and the start menu's player panel: the name row, then the points, area and
// plays.
constexpr Rect kMakerRow{348, 184, 796, 232};
constexpr Rect kTitleLine{112, 86, 624, 142};
const std::vector<Rect> kStartMenuTexts{{680, 112, 1080, 160}, {680, 160, 1080, 288}};

// A golden frame at a named point of a leg (gametest::expectGoldenFrame), read again for at
// most 30 s (longer in a sanitizer build).
void expectGoldenFrame(Display* display, Window window, const std::string& point, const std::vector<Rect>& masks,
                       const std::vector<Rect>& texts = {}, bool whole = true,
                       const std::function<bool()>& left = {}) {
  gametest::expectGoldenFrame(display, window, point, masks, texts, whole, left, 30 * kSlowBuild);
}

// The garage (with the cursor on the sample card's first car): its menu row with the cursor's
// mark, and the details panel's tuning steps and battle wins. Its shop question: the question's
// lines in the dialog over the dimmed garage.
constexpr Rect kGarageMenu{200, 150, 590, 240};
constexpr Rect kGaragePanel{830, 164, 1230, 516};
constexpr Rect kShopQuestion{150, 240, 1210, 350};
// The garage's floor with its cars, which load after the screen is in. The sanitizer build
// loads them so much slower that the garage's own count-down (31 s) may take the car first:
// there the frames are compared around the floor. The shop question is about its box: the
// floor around the box is masked in every build (the car on it, dimmed by the gray-out, may
// still be loading when the question comes).
const std::vector<Rect> kGarageMasks =
    kSlowBuild > 1 ? std::vector<Rect>{{1232, 30, 1328, 78}, {0, 240, 830, 710}, {530, 150, 830, 240}}
                   : std::vector<Rect>{{1232, 30, 1328, 78}};
const std::vector<Rect> kShopQuestionMasks{{1232, 30, 1328, 78}, {0, 544, 830, 710}, {0, 150, 230, 544}, {530, 150, 830, 224}};

// The current car (its index in the garage) of the record on a card file; -1 when the file
// holds no record.
int32_t currentCarOnCard(const std::string& path) {
  arcade::cardunit::CardFile file;
  if (!file.load(path) || file.data.size() < cCardRecord::kSize) return -1;
  const cCardRecord record(file.data.data(), cCardRecord::kSize);
  return static_cast<int32_t>(record.get(kCF_BASIC_CURRENT_CAR));
}

// The mode select ended (by a choice or its count-down's end): its screen is gone.
bool modeSelectLeft(const std::vector<std::string>& log) {
  return std::any_of(log.begin(), log.end(), [](const std::string& l) { return l.rfind("end GameModeSelect ", 0) == 0; });
}

// The card play's fixture: story races of 8 s.
class GameFlowShortRace : public GameFlowEndToEnd {
protected:
  void prepareRun() override { shortenStoryRaces(run_, 8); }
};

// The time attack's fixture: the frame clock from the race's start on (every frame 1/30 s of
// game time, so that the same inputs on the same frames play the same race however loaded the
// machine is; the boot and the menus before it on the wall clock, which a slow machine would
// otherwise stretch) and the race trace in the test's folder.
class GameFlowTimeAttack : public GameFlowEndToEnd {
protected:
  static constexpr int kTraceSeconds = 20;

  void SetUp() override {
    trace_ = temp_.path() + "/race-trace.txt";
    setenv("VANTOR_GAME_CLOCK_FPS", kRaceFrameRate.c_str(), 1);
    setenv("VANTOR_GAME_CLOCK_FROM", "race", 1);
    setenv("VANTOR_RACE_TRACE", trace_.c_str(), 1);
    GameFlowEndToEnd::SetUp();
  }
  void TearDown() override {
    GameFlowEndToEnd::TearDown();
    unsetenv("VANTOR_GAME_CLOCK_FPS");
    unsetenv("VANTOR_GAME_CLOCK_FROM");
    unsetenv("VANTOR_RACE_TRACE");
  }


  // A guest time attack from the boot: the card declined, the car shown first, the time attack
  // (Down from the story, START), the circuit by the name the course menu shows, the direction,
  // weather and time shown first (START at each), and the race with the gas held from the condition select on (the pedal at full
  // travel on every frame of the race); the trace of its first kTraceSeconds of race time.
  // Every key that chooses is sent once the flow log shows the screen taking buttons: a key
  // pressed before that is lost, and the play would take another path.
  std::vector<std::string> timeAttackTrace() {
    bootToAttract();
    if (HasFatalFailure()) return {};
    payAPlay();
    if (HasFatalFailure()) return {};
    if (!await({"regist CreateCard", "end UserEntry 2"}, 60, [&] { tap(XK_Return); })) return {};
    if (!await({"regist CarSelect", "end CreateCard 1"}, 60, [&] { tap(XK_Return); })) return {};
    // (No START once the mode select is in: it would take the story.)
    if (!await({"end CarSelect 0", "regist GameModeSelect", "end GameEntry 0"}, 60, [&] {
          if (!logged("regist GameModeSelect")) tap(XK_Return);
        })) {
      return {};
    }
    // The mode select takes its buttons half a second after its screen is in, and says so in
    // the flow log (its 20 s count-down, on the wall clock, takes the story). The cursor starts
    // on the story: Down once (its move shows nothing on the data tree's plain screens), then
    // START, seen on the Down's frame or a later one. The flow log tells which mode was taken.
    if (!await({"input GameModeSelect"}, 120)) return {};
    tap(XK_Down);
    if (!await({"regist TimeAttackMode", "end GameModeSelect 2", "regist TACondSelect"}, 60,
               [&] { tap(XK_Return); })) {
      ADD_FAILURE() << "the mode select did not take the time attack";
      return {};
    }
    // The condition select's course choice once the ranking tables' refresh is done, before any
    // START: the circuit's name on the course menu's first row, under the cursor, and the music's
    // name (the count-down and the music's bouncing note masked).
    expectGoldenFrame(display, window, "ta-cond-select", kCourseChoiceMasks, {kMusicName, kFirstCourseName}, true,
                      [&] { return logged("end TACondSelect 0"); });
    // The course by the name the menu shows under its cursor (the circuit: no move).
    if (!cursorTo("TACondSelect", "Course", kTimeAttackCourse, XK_Down, 16)) return {};
    // The gas goes down now and stays down: the car is made with the pedal at full travel, so
    // every frame of the race from its first sees the same pedal (its intro and count-down
    // included). The press counts as one START of the condition select; START does the rest.
    press(XK_a, true);
    // The race's load follows the last START: on a loaded machine it takes minutes. (No START
    // once the race is in: it switches the head lights.)
    if (!await({"regist TARace", "end TACondSelect 0"}, 240, [&] {
          if (!logged("regist TARace")) tap(XK_Return);
        })) {
      press(XK_a, false);
      return {};
    }
    const std::string last = std::to_string(kTraceSeconds) + " ";
    std::vector<std::string> lines;
    // The race runs on the frame clock: on a loaded machine its seconds take several each.
    const auto until = Clock::now() + std::chrono::seconds(300 * kSlowBuild);
    while (Clock::now() < until && running()) {
      lines = readLines(trace_);
      if (std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(last, 0) == 0; })) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    press(XK_a, false);
    EXPECT_TRUE(running()) << "the program ended in the race; flow log:\n" << logText() << "output:\n" << output();
    // The lines up to the last second (the second's line of each car).
    std::vector<std::string> kept;
    for (const std::string& line : lines) {
      if (std::atoi(line.c_str()) <= kTraceSeconds) kept.push_back(line);
    }
    return kept;
  }

  // The run folder as the first play finds it, kept for the second to start from the same
  // stored state (the first play's bookkeeping and backup memory would otherwise change what
  // the second one meets): the program's files and the cabinet's state but the card unit's
  // (its service runs on through both plays, and no card is used). The race's scene is drawn
  // at a quarter of the pixels: the plays compare traces, and their golden frames are of the
  // menus and the result's banner, drawn in the 2D layer at the cabinet's size.
  void prepareRun() override {
    drawTheSceneSmaller(run_);
    if (HasFatalFailure()) return;
    std::error_code error;
    fs::copy(run_, run_ + ".start", fs::copy_options::recursive | fs::copy_options::copy_symlinks, error);
    ASSERT_FALSE(error) << "copying the run folder: " << error.message();
  }
  // The program ended, the run folder put back as prepareRun kept it (the card unit's state
  // aside), and the program started again on the same display with a fresh flow log and trace.
  void restartFromTheKeptRunFolder() {
    if (program_ > 0) {
      kill(program_, SIGKILL);
      waitpid(program_, nullptr, 0);
      program_ = -1;
    }
    const fs::path kept = run_ + ".start";
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(kept)) {
      const std::string name = entry.path().filename().string();
      if (name == "cabinet-state") continue;
      fs::remove_all(fs::path(run_) / name, error);
      fs::copy(entry.path(), fs::path(run_) / name, fs::copy_options::recursive | fs::copy_options::copy_symlinks,
               error);
      ASSERT_FALSE(error) << "restoring " << name << ": " << error.message();
    }
    for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(run_) / "cabinet-state")) {
      if (entry.path().filename() != "cardunit") fs::remove_all(entry.path(), error);
    }
    for (const fs::directory_entry& entry : fs::directory_iterator(kept / "cabinet-state")) {
      if (entry.path().filename() == "cardunit") continue;
      fs::copy(entry.path(), fs::path(run_) / "cabinet-state" / entry.path().filename(), fs::copy_options::recursive,
               error);
      ASSERT_FALSE(error) << "restoring " << entry.path() << ": " << error.message();
    }
    fs::remove_all(fs::path(run_) / "boot", error);
    fs::remove(log_, error);
    fs::remove(trace_, error);
    from_ = 0;
    window = 0;
    startProgram();
  }

  std::string trace_;
};

}  // namespace

// A guest play: the card declined, the car select, the mode select and the story into its race;
// then the test switch held hands over to the test mode. At the screens that hold still once
// drawn, their golden frames.
TEST_F(GameFlowEndToEnd, AGuestPlayReachesTheStoryRaceAndTheTestSwitchHandsOver) {
  bootToAttract();
  if (HasFatalFailure()) return;
  // The attract loop cycles its screens: its credit line is the point.
  expectGoldenFrame(display, window, "attract", {kCoinPrompt}, {kCreditLine}, false);
  payAPlay();
  if (HasFatalFailure()) return;
  // The insert screen: START plays without a card; the new card's offer: START declines it.
  ASSERT_TRUE(await({"regist CreateCard", "end UserEntry 2"}, 60, [&] { tap(XK_Return); }));
  ASSERT_TRUE(await({"regist CarSelect", "end CreateCard 1"}, 60, [&] { tap(XK_Return); }));
  // The car select's first choice, the maker: its row of makers (the count-down masked).
  expectGoldenFrame(display, window, "car-select", kCountdownMasks, {kMakerRow}, true,
                    [&] { return logged("end CarSelect 0"); });
  // The car select: START takes the maker, the car and the colour shown first. (No START once
  // the mode select is in: one seen there would take the story before its frame is read.)
  ASSERT_TRUE(await({"end CarSelect 0", "regist GameModeSelect", "end GameEntry 0"}, 60, [&] {
    if (!logged("regist GameModeSelect")) tap(XK_Return);
  }));
  // The mode select's screen is drawn (it loads first): its top bar stands over the background.
  {
    int lit = 0;
    const auto until = Clock::now() + std::chrono::seconds(20 * kSlowBuild);
    for (;;) {
      XSync(display, False);
      lit = 0;
      gametest::eachPixel(display, window, 0, 0, 1360, 80, [&](int, int, uint32_t p) {
        if (((p >> 16) & 0xFF) >= 60 || ((p >> 8) & 0xFF) >= 60 || (p & 0xFF) >= 60) ++lit;
      });
      if (lit > 20000 || Clock::now() >= until || modeSelectLeft(log())) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_GT(lit, 20000) << "the mode select's screen shows nothing at its top (" << lit << " of 108800 lit)";
  }
  expectGoldenFrame(display, window, "mode-select", kModeSelectMasks, {kModeLabels}, true, [&] { return modeSelectLeft(log()); });
  // The mode select: START takes the mode the cursor starts on, the story; its rival select,
  // loading and talk lead into the race. (The race lasts to its time-up; the card play below
  // waits for it and the after-game steps.)
  ASSERT_TRUE(await({"regist StoryMode", "end GameModeSelect 3", "regist RivalSelect"}, 60, [&] { tap(XK_Return); }));
  // The rival select's course list and rival marks (the count-down masked) before the first
  // START; the story's load follows the choice.
  expectGoldenFrame(display, window, "rival-select", kCountdownMasks, {kTitleLine}, true,
                    [&] { return logged("regist StoryLoadResource"); });
  // (The story's load is the longest step: some 35 s on a loaded machine, minutes on a crowded one.)
  ASSERT_TRUE(await({"regist StoryLoadResource", "regist RivalTalk", "regist StoryRace"}, 180, [&] { tap(XK_Return); }));
  // The test switch held longer than 60 ms, in the middle of the race: the tree ends with the
  // hand-over status. (Held again when a loaded machine let a hold fall between frames.)
  handOverToTestMode();
}

// A card play: the sample card inserted at the insert screen is read, the start menu takes the
// garage, where the card's first car becomes the current one (the shop's question declined),
// then the data update, the mode and the after-game steps; the card is written with that car
// and printed. The story race's time-up comes after 8 s (GameFlowShortRace).
TEST_F(GameFlowShortRace, ACardPlayWritesAndPrintsTheCard) {
  const std::string cardFile = run_ + "/cabinet-state/cardunit/cards/card-" + kSampleCard + ".vcard";
  std::ifstream before(cardFile, std::ios::binary);
  ASSERT_TRUE(before.good());
  const std::string original((std::istreambuf_iterator<char>(before)), std::istreambuf_iterator<char>());
  ASSERT_EQ(currentCarOnCard(cardFile), 1) << "the sample card races its second car";
  const std::string print = run_ + "/cabinet-state/cardunit/prints/" + kSampleCard + ".print";
  ASSERT_FALSE(fs::exists(print));
  playWithTheSampleCard();
  if (HasFatalFailure()) return;
  const auto ended = [&](const char* name) {
    const std::vector<std::string> lines = log();
    const std::string end = std::string("end ") + name + " ";
    return std::any_of(lines.begin() + static_cast<long>(std::min(from_, lines.size())), lines.end(),
                       [&](const std::string& l) { return l.rfind(end, 0) == 0; });
  };
  // The known card's start menu: its notice first, then the player panel (the count-down masked).
  expectGoldenFrame(display, window, "start-menu", kCountdownMasks, kStartMenuTexts, true,
                    [&] { return ended("StartMenu"); });
  // The garage, by keys only: Down, held from the frame the menu takes buttons on (a key of an
  // earlier frame is lost; held, it moves the cursor once however slowly the frames come), puts
  // the cursor on the garage, and START takes it. No START once the menu has ended: the
  // garage's car select would take it.
  ASSERT_TRUE(await({"input StartMenu"}, 60));
  press(XK_Down, true);
  const bool garage = await({"regist Garage", "end StartMenu 1", "input Garage"}, 90, [&] {
    if (!ended("StartMenu")) tap(XK_Return);
  });
  press(XK_Down, false);
  ASSERT_TRUE(garage) << "the start menu did not take the garage";
  // The car select of the garage: Up, held, puts the cursor from the card's current car (its
  // second) on its first. The garage's screen with the cars on its floor (they load after it
  // is in) and the first car's details (the count-down masked, and in a sanitizer build the
  // floor).
  press(XK_Up, true);
  expectGoldenFrame(display, window, "garage", kGarageMasks, {kGarageMenu, kGaragePanel}, true,
                    [&] { return ended("Garage"); });
  // START, held, takes the car; the tune shop is open on the sample card, so the garage asks
  // whether to go there, the cursor on no (the held START is no answer); START again declines.
  // The question's frame is looked at (and stored by a refresh) only once the garage logs that
  // the question takes its answer: on a loaded machine the car select before it also holds
  // still, and a frame stored from it would let the play pass without the question.
  press(XK_Return, true);
  const bool asked = await({"shop-question Garage"}, 60);
  if (!asked) {
    press(XK_Return, false);
    press(XK_Up, false);
  }
  ASSERT_TRUE(asked) << "the garage did not ask whether to go to the tune shop";
  expectGoldenFrame(display, window, "garage-shop-question", kShopQuestionMasks, {kShopQuestion}, true,
                    [&] { return ended("Garage"); });
  press(XK_Return, false);
  const bool left = await({"end Garage 0"}, 60, [&] { tap(XK_Return); });
  press(XK_Up, false);
  ASSERT_TRUE(left) << "the garage did not end with a car chosen";
  // The data update, the mode select, the mode (the story: its race runs to its time-up) and
  // the after-game queue follow.
  ASSERT_TRUE(await({"regist GameModeSelect", "end GameEntry 0"}, 90, [&] { tap(XK_Return); }));
  // The rival select and the talk's lines go on at each START: a tap every half second. (The
  // after-game steps keep the slower taps: the golden frame of the card's notice comes first.)
  ASSERT_TRUE(await(
      {"regist StoryRace"}, 180, [&] { tap(XK_Return); }, std::chrono::milliseconds(500)));
  ASSERT_TRUE(await({"regist GameAfter", "regist UserExit"}, 120, [&] { tap(XK_Return); }));
  // The card's notice (its first line) under the player's name.
  expectGoldenFrame(display, window, "card-after-game", {}, {{420, 246, 940, 286}, {976, 28, 1104, 92}}, true,
                    [&] { return logged("end UserExit 0"); });
  ASSERT_TRUE(
      await({"end UserExit 0", "end GameAfter 0", "regist Advertise", "end Game 1"}, 120, [&] { tap(XK_Return); }));
  std::ifstream after(cardFile, std::ios::binary);
  const std::string written((std::istreambuf_iterator<char>(after)), std::istreambuf_iterator<char>());
  EXPECT_EQ(written.size(), original.size());
  EXPECT_NE(written, original) << "the card was not written";
  EXPECT_EQ(currentCarOnCard(cardFile), 0) << "the car taken in the garage is not the card's current car";
  EXPECT_TRUE(fs::exists(print)) << "the card was not printed";
  // Without VANTOR_TRACE the console holds no developer's trace: not the record's bytes as
  // they went to the unit, the unit's answer words, the library's opening, the sound
  // streams' ids or the blend geometries' set-up.
  {
    std::istringstream console(fileBytes(run_ + "/vantor.txt"));
    const std::regex trace("([0-9a-f]{3}:( [0-9a-f]{2})+|RPS1=.*|SJO=.*|initialization complete[.]|.*Field::setByIndex.*)");
    std::string line;
    int traces = 0;
    while (std::getline(console, line)) {
      if (std::regex_match(line, trace) && ++traces <= 3) ADD_FAILURE() << "a trace on the console: " << line;
    }
    EXPECT_EQ(traces, 0);
  }
  expectAttractDrawn();
}

// Two guest time attacks from the boot, the same inputs on the same frames: the positions of
// every car at every second of the race agree bit for bit (the race's frames step the same
// whichever frame of the clock's 16, 17, 17 ms cycle the race began on, and the start
// camera's intro lasts the same frames however long the wall clock took into the race's
// first frame: the start of the count-down, and with it every car's steps, falls on the same
// frame of that cycle). The keys that choose go in as the flow log shows each screen taking
// buttons, so however loaded the machine both plays take the same path.
TEST_F(GameFlowTimeAttack, TwoRunsOfAGuestTimeAttackGiveTheSameRaceTrace) {
  // Two whole plays: some 20 minutes in a sanitizer build, where the other legs already play
  // every screen of this one; the traces are the release build's to compare.
  if (kSlowBuild > 1) GTEST_SKIP() << "two plays of the race trace run in the release build";
  const std::vector<std::string> first = timeAttackTrace();
  if (HasFatalFailure() || first.empty()) {
    ADD_FAILURE() << "the first run gave no trace";
    return;
  }
  // Every car's line at every whole second from the start up to kTraceSeconds.
  ASSERT_GE(first.size(), static_cast<size_t>(kTraceSeconds));
  EXPECT_NE(first.front(), first.back()) << "the car never moved";
  restartFromTheKeptRunFolder();
  if (HasFatalFailure()) return;
  const std::vector<std::string> second = timeAttackTrace();
  ASSERT_FALSE(second.empty()) << "the second run gave no trace";
  EXPECT_EQ(second, first);
  for (size_t i = 0; i < std::min(first.size(), second.size()); ++i) {
    if (first[i] != second[i]) {
      ADD_FAILURE() << "the runs part at line " << i << ":\n  " << first[i] << "\n  " << second[i];
      break;
    }
  }
  std::printf("race trace: %zu and %zu lines, %s; the last: %s\n", first.size(), second.size(),
              first == second ? "the same" : "different", first.back().c_str());
}

namespace {

// The coin dialog in the middle of the window (its box 480 x 200 in the panel sheet's cell 16,
// its words, "コインを入れてください", over its upper part), read again for up to 20 s (longer
// in a sanitizer build) while it comes in.
void expectCoinDialogIn(Display* display, Window window) {
  int box = 0, words = 0;
  for (const auto until = Clock::now() + std::chrono::seconds(20 * kSlowBuild); Clock::now() < until;) {
    XSync(display, False);
    box = 0;
    words = 0;
    gametest::eachPixel(display, window, 440, 284, 920, 484, [&](int, int y, uint32_t p) {
      const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
      if (std::abs(r - 90) < 12 && std::abs(g - 190) < 12 && std::abs(b - 72) < 12) ++box;
      if (y >= 306 && y < 342 && std::min({r, g, b}) >= 200) ++words;
    });
    if (box >= 480 * 200 / 2 && words >= 300) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  ADD_FAILURE() << "no coin dialog on the screen (" << box << " pixels of its box, " << words << " of its words)";
}

}  // namespace

// A guest time attack to its time-up, then the continue's new course without the credits for
// it: the coin dialog asks for the coins, two coins pay, and the new condition select's course
// step shows the course under the cursor alone: the title line names the course only (not the
// route, weather and time of the race before) and the preview names it on its plate.
TEST_F(GameFlowTimeAttack, ANewCourseAfterTheContinueAsksForCoinsAndStartsItsChoiceAfresh) {
  if (kSlowBuild > 1) GTEST_SKIP() << "a race to its time-up on the frame clock: the release build's";
  const std::vector<std::string> trace = timeAttackTrace();
  if (HasFatalFailure() || trace.empty()) {
    ADD_FAILURE() << "no race";
    return;
  }
  ASSERT_TRUE(await({"regist TAResult", "end TARace 0", "regist TAContinue", "end TAResult 0", "input TAContinue"}, 600));
  tap(XK_Right);  // "コース選択"
  tap(XK_Return);
  expectCoinDialogIn(display, window);
  if (HasFatalFailure()) return;
  tap(XK_F12);
  tap(XK_F12);
  ASSERT_TRUE(await({"regist TACondSelect", "end TAContinue 2", "row Course: Ringwood Circuit TACondSelect"}, 120));
  // The title line's words along y 98 to 130, white dots on black cells: the course's from x
  // 80, then the route's, the weather's and the time's from x 352 to 768. The preview's navy
  // plate right of the menus, x 770 to 1250, y 288 to 360.
  int course = 0, others = 0, plate = 0;
  for (const auto until = Clock::now() + std::chrono::seconds(20); Clock::now() < until;) {
    XSync(display, False);
    course = others = plate = 0;
    gametest::eachPixel(display, window, 80, 98, 768, 130, [&](int x, int, uint32_t p) {
      const int low = std::min({int(p >> 16 & 0xFF), int(p >> 8 & 0xFF), int(p & 0xFF)});
      const int high = std::max({int(p >> 16 & 0xFF), int(p >> 8 & 0xFF), int(p & 0xFF)});
      if (low < 200 && high > 40) return;  // neither a word's dot nor its cell
      (x < 336 ? course : others) += 1;
    });
    gametest::eachPixel(display, window, 770, 288, 1250, 360, [&](int, int, uint32_t p) {
      if (std::abs(int(p >> 16 & 0xFF) - 0x20) < 6 && std::abs(int(p >> 8 & 0xFF) - 0x28) < 6 &&
          std::abs(int(p & 0xFF) - 0x4A) < 6)
        ++plate;
    });
    if (course > 200 && others == 0 && plate > 15000) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_GT(course, 200) << "the title line names no course";
  EXPECT_EQ(others, 0) << "the title line names a route, weather or time before they are chosen (" << others
                       << " pixels of words)";
  EXPECT_GT(plate, 15000) << "the course's preview is not shown (" << plate << " pixels of its plate)";
}

namespace {

// The sample card's time attack: its times cleared first, so that a run to the goal is the
// player's new best (the rank-in is shown only for one).
class GameFlowTimeAttackCard : public GameFlowTimeAttack {
protected:
  // (The scene at the cabinet's size: the rank-in banner's golden frame is of the banner over
  // the result's scene.)
  void prepareRun() override { clearTimeAttackTimes(cardFile()); }
  std::string cardFile() const { return run_ + "/cabinet-state/cardunit/cards/card-" + kSampleCard + ".vcard"; }
};

// The rank-in banner of the time attack's result (640 x 116 in the window's lower left, where
// the rival's balloons stood, inside the result's frame), and its texts (the run's time and
// ranks, which differ from run to run; its title and the nationwide rank's name left of them are
// compared).
constexpr Rect kRankInBanner{90, 564, 730, 680};
constexpr Rect kRankInTexts{190, 572, 726, 676};
// The records of the store's ranking tables (the ten best and the car bests) in the image of
// the battery-backed memory whose total time is `total` ms and whose name is a terminated one:
// wherever such a record stands (the tables' places follow the car and course tables).
std::vector<cRanker> rankingRecordsWithTime(const std::string& image, uint32_t total) {
  std::vector<cRanker> found;
  for (size_t at = 0; at + cRanker::kRecordSize <= image.size(); ++at) {
    cRanker r;
    std::memcpy(&r, image.data() + at, cRanker::kRecordSize);
    if (r.ulTotal != total || !r.isValid() || std::memchr(r.strName, '\0', cRanker::kNameSize) == nullptr) continue;
    found.push_back(r);
  }
  return found;
}

}  // namespace

// A card time attack driven round the circuit to the goal by the road driver: the result shows
// the rank-in banner of the new best, and the user exit writes the time to the card.
TEST_F(GameFlowTimeAttackCard, ACardTimeAttackDrivenToTheGoalShowsItsRankInAndWritesTheTime) {
  if (kSlowBuild > 1) GTEST_SKIP() << "the road driver steers by the frames it reads: a sanitizer build draws too few";
  const std::string original = fileBytes(cardFile());
  playWithTheSampleCard();
  if (HasFatalFailure()) return;
  // (No START once the mode select is in: it would take the story.)
  ASSERT_TRUE(await({"end StartMenu 0", "regist GameModeSelect", "end GameEntry 0", "input GameModeSelect"}, 120, [&] {
    if (!logged("regist GameModeSelect")) tap(XK_Return);
  }));
  tap(XK_Down);
  ASSERT_TRUE(await({"regist TimeAttackMode", "end GameModeSelect 2", "regist TACondSelect"}, 60, [&] { tap(XK_Return); }))
      << "the mode select did not take the time attack";
  // The circuit by the name the course menu shows under its cursor, then START at each choice.
  ASSERT_TRUE(cursorTo("TACondSelect", "Course", kTimeAttackCourse, XK_Down, 16));
  ASSERT_TRUE(await({"regist TARace", "end TACondSelect 0"}, 240, [&] {
    if (!logged("regist TARace")) tap(XK_Return);
  }));
  driveToTheGoal(trace_);
  if (HasFatalFailure()) return;
  const std::string race = roaddrive::traceSummary(trace_);
  EXPECT_NE(race.find(", 3 laps completed"), std::string::npos) << race << "\n" << driveReport(trace_);
  ASSERT_TRUE(await({"regist TAResult"}, 120)) << race;
  // The banner of the new best comes once the times are counted, and stands for seven seconds
  // of the result's time.
  ASSERT_TRUE(await({"rank-in TAResult"}, 120)) << "no rank-in banner; flow log:\n" << logText();
  expectGoldenFrame(display, window, "ta-rank-in", {kRankInTexts}, {kRankInBanner}, false,
                    [&] { return logged("end TAResult 0"); });
  // The continue: a retry without the credits for it waits for coins under the coin dialog
  // and a 10-second count-down, which ends the play (result 0); then the after-game steps and
  // the user exit writing the card.
  ASSERT_TRUE(await({"regist TAContinue", "end TAResult 0"}, 180));
  ASSERT_TRUE(await({"input TAContinue"}, 60));
  tap(XK_Return);
  expectCoinDialogIn(display, window);
  // The wait stands its whole count-down, each second of the game's time shown, before it ends.
  std::vector<std::string> countDown;
  for (int seconds = 10; seconds >= 1; --seconds) countDown.push_back("count " + std::to_string(seconds) + " TAContinue");
  countDown.insert(countDown.end(), {"end TAContinue 0", "regist GameAfter"});
  ASSERT_TRUE(await(countDown, 120)) << "the coin wait did not stand its count-down";
  ASSERT_TRUE(await({"regist UserExit"}, 120, [&] { tap(XK_Return); }));
  ASSERT_TRUE(await({"end UserExit 0", "end GameAfter 0", "end Game 1"}, 120, [&] { tap(XK_Return); }));
  const std::string written = fileBytes(cardFile());
  ASSERT_NE(written, original) << "the card was not written";
  // The run's time in one of the card's time-attack slots (all empty before the play).
  arcade::cardunit::CardFile card;
  std::string error;
  ASSERT_TRUE(card.load(cardFile(), &error)) << error;
  ASSERT_GE(card.data.size(), static_cast<size_t>(cCardRecord::kSize));
  const cCardRecord record(card.data.data(), static_cast<uint32_t>(card.data.size()));
  uint32_t best = 0;
  for (int32_t slot = 0; slot < cCardRecord::kRecordSlots; ++slot) {
    sTimeAttackRecord r;
    record.getTimeAttack(slot, r);
    if (r.time != 0) best = r.time;
  }
  // The card holds the time the result showed, and that is the race's: the third crossing of the
  // line lies in the trace's second between the two lines about it.
  const long shown = loggedTime(log(), "TAResult");
  ASSERT_GT(shown, 0) << "the result showed no time; flow log:\n" << logText();
  EXPECT_EQ(static_cast<long>(best), shown) << "the card's time is not the one the result showed";
  const auto [before, after] = roaddrive::lapCrossing(trace_, 3);
  ASSERT_GE(before, 0) << race;
  EXPECT_GT(shown, before * 1000L - 1000L) << "the third lap ended between seconds " << before << " and " << after;
  EXPECT_LE(shown, after * 1000L + 1000L) << "the third lap ended between seconds " << before << " and " << after;
  std::printf("%s; the card's time %u ms\n", race.c_str(), best);
  // The attract loop's ranking board after the play (the view change takes the pass from its
  // movie, replay or title straight to it; on the board it would turn the pages, so no more
  // once it is in) shows its pages and ends; the store's records it draws from, the cabinet's
  // battery-backed memory, hold the new time as a record of this run (its date today, not the
  // defaults').
  ASSERT_TRUE(await({"regist Ranking", "end Ranking 0"}, 300, [&] {
    if (!logged("regist Ranking")) tap(XK_Shift_L);
  })) << "no ranking board after the play";
  const std::vector<cRanker> stored = rankingRecordsWithTime(fileBytes(run_ + "/cabinet-state/bbsram.bin"), best);
  EXPECT_FALSE(stored.empty()) << "no record of " << best << " ms in the store's ranking tables";
  for (const cRanker& r : stored) EXPECT_NE(r.ulDate, cBackup::kDefaultDate) << r.strName;
}

// ---- faults at start and over time -----------------------------------------------------------

namespace {

// How a case damages its file.
enum class Damage {
  kCut,      // cut to half its length
  kFlip,     // one byte at a seeded offset inverted
  kMissing,  // removed
  kGarble,   // its bytes replaced by as many seeded random ones
  // A member of the 2D screens' archive garbled so: the folder's file, then the archive packed
  // again from the folder (as tools/mkdata.sh packs it), its table sound.
  kGarbleInArchive,
  kGarbleMiddle,           // 64 seeded random bytes in the middle of the file, its size kept
  kGarbleMiddleInArchive,  // so, then the archive packed again as for kGarbleInArchive
  kGarbleVertices,         // a road collision's 40 seeded vertices given random positions
};
// How far the program is played: to the attract loop; a guest time attack on `course` up to
// its race; a guest story up to its race; a guest play to the mode select and its choice; the
// sample card inserted at the card entry.
enum class Play { kBoot, kTimeAttack, kStory, kModeSelect, kCard };

// One file of the run folder (below it), how it is damaged and how far the program is played.
struct DamageCase {
  const char* file;  // null: the sample card's file in the card unit
  Damage damage;
  Play play;
  // The output names the file (its reader sees the damage) even when the program goes on; with
  // `line`, in exactly one line that begins so.
  bool named;
  const char* line = nullptr;
  const char* course = nullptr;  // the course refused (kTimeAttack, kStory), as its menu names it
};

const char* damageName(Damage d) {
  switch (d) {
    case Damage::kCut: return "cut";
    case Damage::kFlip: return "flipped";
    case Damage::kMissing: return "missing";
    case Damage::kGarble: return "garbled";
    case Damage::kGarbleInArchive: return "garbled_in_archive";
    case Damage::kGarbleMiddle: return "garbled_in_the_middle";
    case Damage::kGarbleMiddleInArchive: return "garbled_in_the_middle_in_archive";
    case Damage::kGarbleVertices: return "vertices_garbled";
  }
  return "";
}
const char* playName(Play p) {
  switch (p) {
    case Play::kBoot: return "";
    case Play::kTimeAttack: return "_time_attack";
    case Play::kStory: return "_story";
    case Play::kModeSelect: return "_mode_select";
    case Play::kCard: return "_card_entry";
  }
  return "";
}

// The sample card's file, below the run folder.
std::string sampleCardFile() {
  return std::string("cabinet-state/cardunit/cards/") +
         arcade::cardunit::CardFile::fileName(static_cast<uint32_t>(std::strtoul(kSampleCard, nullptr, 16)));
}
std::string fileOf(const DamageCase& c) { return c.file != nullptr ? c.file : sampleCardFile(); }

void PrintTo(const DamageCase& c, std::ostream* out) {
  *out << fileOf(c) << " " << damageName(c.damage) << playName(c.play);
}

const DamageCase kDamageCases[] = {
    {"data/VELOSTRA.xaf", Damage::kCut, Play::kBoot, true},
    {"vantor.ini", Damage::kCut, Play::kBoot, false},
    {"renderer.ini", Damage::kFlip, Play::kBoot, false},
    {"data/GAME/GAME_SETTING_EXP.ini", Damage::kCut, Play::kBoot, false},
    {"data/GAME/RIVAL_DATA.ini", Damage::kFlip, Play::kBoot, false},
    {"data/GAME/NGWORD_FULL.txt", Damage::kCut, Play::kBoot, false},
    {"data/GAME/EVENT_NAME_TABLE.ini", Damage::kFlip, Play::kBoot, false},
    {"data/FONT/TORVGOTHIC.22.FON", Damage::kCut, Play::kBoot, false},
    {"data/FONT/fix_pc_k.dfz", Damage::kFlip, Play::kBoot, true},
    {"data/RENDERER/cube.zfo", Damage::kCut, Play::kBoot, false},
    // The sound files as the data tree's list holds them, or named: the game plays on without
    // them.
    {"data/SOUND/vynt5.afs", Damage::kCut, Play::kBoot, true,
     "ERROR: sound bank ./data/SOUND/vynt5.kbo: its stream archive ./data/SOUND/vynt5.afs cannot be used: its size does "
     "not match the data tree's list"},
    {"data/SOUND/vynt5.kbo", Damage::kFlip, Play::kBoot, true,
     "ERROR: sound bank ./data/SOUND/vynt5.kbo cannot be used: its check value does not match the data tree's list"},
    // The data tree's list missing or garbled: said once, and the tree's files are taken as
    // they are.
    {"data/MANIFEST.txt", Damage::kMissing, Play::kBoot, true,
     "WARNING: data tree list ./data/MANIFEST.txt cannot be used: it cannot be opened (No such file or directory); "
     "the tree's files are taken without a check"},
    {"data/MANIFEST.txt", Damage::kGarble, Play::kBoot, true, "WARNING: data tree list ./data/MANIFEST.txt cannot be used: "},
    {"data/CAR.xaf", Damage::kFlip, Play::kBoot, false},
    {"data/COURSE.xaf", Damage::kCut, Play::kBoot, true},
    {"data/CHARACTER.xaf", Damage::kCut, Play::kBoot, true},
    // A course's road cut: the race is refused (the player is told which course), never run on
    // an empty road, and the game goes on.
    {"data/COURSE/Harrow/collision.bin", Damage::kCut, Play::kTimeAttack, true,
     "ERROR: course Harrow Pass: the road collision ./data/COURSE/Harrow/collision.bin cannot be used: ", "Harrow Pass"},
    // (A new player's rival select starts on the first rival's course, the pass.)
    {"data/COURSE/Harrow/collision.bin", Damage::kCut, Play::kStory, true,
     "ERROR: course Harrow Pass: the road collision ./data/COURSE/Harrow/collision.bin cannot be used: ", "Harrow Pass"},
    // A road garbled at its own size, which its reader could take for a road: refused as a cut
    // one, never raced (the car would circle on the shoulder of a road of no shape).
    {"data/COURSE/Harrow/collision.bin", Damage::kGarbleVertices, Play::kStory, true,
     "ERROR: course Harrow Pass: the road collision ./data/COURSE/Harrow/collision.bin cannot be used: its check "
     "value does not match the data tree's list",
     "Harrow Pass"},
    {"data/COURSE/Harrow/collision.bin", Damage::kGarbleMiddle, Play::kTimeAttack, true,
     "ERROR: course Harrow Pass: the road collision ./data/COURSE/Harrow/collision.bin cannot be used: its check value "
     "does not match the data tree's list",
     "Harrow Pass"},
    // The mode select's screen garbled inside its archive: named, the mode select still takes
    // its choice.
    {"data/VELOSTRA/JP/M010_mode_base_m_R8A.velx", Damage::kGarbleInArchive, Play::kModeSelect, true,
     "ERROR: 2D screen M010_mode_base_m_R8A: ./data/VELOSTRA.xaf:VELOSTRA/JP/M010_mode_base_m_R8A.velx cannot be used: "},
    // Its pictures garbled, the pack's own form whole: named by the data tree's list.
    {"data/VELOSTRA/JP/M010_mode_base_m_R8A.velx", Damage::kGarbleMiddleInArchive, Play::kModeSelect, true,
     "ERROR: 2D screen M010_mode_base_m_R8A: ./data/VELOSTRA.xaf:VELOSTRA/JP/M010_mode_base_m_R8A.velx cannot be used: "
     "its check value does not match the data tree's list"},
    // The effects' sound bank missing: named at the start, the game plays on without it.
    {"data/SOUND/kvz/se.kbo", Damage::kMissing, Play::kBoot, true,
     "ERROR: sound bank ./data/SOUND/kvz/se.kbo cannot be used: it cannot be opened (No such file or directory)"},
    // A player's card garbled: the card error names the card's file; the card is not read as
    // a player's and its file is left as it was.
    {nullptr, Damage::kGarble, Play::kCard, true},
};

// The course refusal's dialog (its heading and the three lines naming the course and what of it
// cannot be used) over the darkened screen.
constexpr Rect kCourseRefusedTexts{220, 224, 1140, 420};

class DamagedDataTree : public GameFlowEndToEnd, public ::testing::WithParamInterface<DamageCase> {
protected:
  // A case that only boots runs on the quick frame clock (kQuickFrameRate): what it checks (the
  // attract loop reached, or a stop naming the file) is read from the flow log and the output,
  // and the program reads its files as it always does, in the same order. The damaged
  // vantor.ini keeps the wall clock: the frame interval that bounds the clock's pace is its own
  // setting.
  bool bootOnTheFrameClock() const { return GetParam().play == Play::kBoot && fileOf(GetParam()) != "vantor.ini"; }
  void SetUp() override {
    if (bootOnTheFrameClock()) setenv("VANTOR_GAME_CLOCK_FPS", kQuickFrameRate, 1);
    GameFlowEndToEnd::SetUp();
  }
  void TearDown() override {
    GameFlowEndToEnd::TearDown();
    unsetenv("VANTOR_GAME_CLOCK_FPS");
  }

  void prepareRun() override {
    const DamageCase& c = GetParam();
    if (bootOnTheFrameClock()) {
      ASSERT_TRUE(setFrameInterval(run_, kQuickFrameInterval)) << run_ << "/vantor.ini";
    }
    const fs::path file = fs::path(run_) / fileOf(c);
    ASSERT_TRUE(fs::is_regular_file(file)) << file;
    std::string bytes = fileBytes(file.string());
    ASSERT_GT(bytes.size(), 1u);
    std::mt19937 random(static_cast<uint32_t>(std::hash<std::string>()(fileOf(c))));
    switch (c.damage) {
      case Damage::kCut: bytes.resize(bytes.size() / 2); break;
      case Damage::kFlip: bytes[random() % bytes.size()] ^= static_cast<char>(0xFF); break;
      case Damage::kMissing: break;
      case Damage::kGarble:
      case Damage::kGarbleInArchive:
        for (char& b : bytes) b = static_cast<char>(random());
        break;
      case Damage::kGarbleMiddle:
      case Damage::kGarbleMiddleInArchive:
        ASSERT_GT(bytes.size(), 128u);
        for (size_t i = bytes.size() / 2 - 32; i < bytes.size() / 2 + 32; ++i) bytes[i] = static_cast<char>(random());
        break;
      case Damage::kGarbleVertices: {
        // The vertex table (count and offset in the header's second pair): x, y, z of 40 of its
        // records anywhere within a kilometre.
        ASSERT_GT(bytes.size(), 64u);
        const auto word = [&](size_t at) {
          uint32_t v = 0;
          std::memcpy(&v, bytes.data() + at, 4);
          return v;
        };
        const uint32_t count = word(16), offset = word(20);
        ASSERT_GE(count, 40u);
        ASSERT_LE(uint64_t{offset} + uint64_t{count} * 32, bytes.size());
        std::uniform_real_distribution<float> anywhere(-500.0f, 500.0f);
        for (int n = 0; n < 40; ++n) {
          const size_t at = offset + size_t{random() % count} * 32;
          for (int k = 0; k < 3; ++k) {
            const float v = anywhere(random);
            std::memcpy(bytes.data() + at + 4 * k, &v, 4);
          }
        }
        break;
      }
    }
    // A new file in the link's place: writing through it would damage the made tree's pack.
    fs::remove(file);
    original_ = bytes;
    if (c.damage == Damage::kMissing) return;
    {
      std::ofstream out(file, std::ios::binary | std::ios::trunc);
      out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
      ASSERT_TRUE(out.good()) << file;
    }
    if (c.damage == Damage::kGarbleInArchive || c.damage == Damage::kGarbleMiddleInArchive) packVelostraAgain();
  }

  // data/VELOSTRA.xaf written anew from the run's data/VELOSTRA folder (its files links to the
  // made tree's, the damaged one a file of its own), as tools/mkxaf packs it: the folder as the
  // one top-level directory, the entries in name order.
  void packVelostraAgain() {
    const fs::path folder = fs::path(run_) / "data" / "VELOSTRA";
    xafwriter::XafWriter xaf;
    std::function<bool(int, const fs::path&)> add = [&](int parent, const fs::path& dir) {
      std::vector<fs::path> entries;
      for (const fs::directory_entry& e : fs::directory_iterator(dir)) entries.push_back(e.path());
      std::sort(entries.begin(), entries.end());
      for (const fs::path& p : entries) {
        const std::string name = p.filename().string();
        if (name.empty() || name[0] == '.') continue;
        if (fs::is_directory(p)) {
          if (!add(xaf.directory(parent, name), p)) return false;
          continue;
        }
        const std::string content = fileBytes(p.string());
        xaf.file(parent, name, xafwriter::Bytes(content.begin(), content.end()));
      }
      return true;
    };
    ASSERT_TRUE(add(xaf.directory(-1, "VELOSTRA"), folder));
    const fs::path archive = fs::path(run_) / "data" / "VELOSTRA.xaf";
    fs::remove(archive);  // the link to the made tree's archive
    ASSERT_TRUE(xaf.writeFile(archive.string())) << archive;
  }

  // The whole output (output() keeps only its end for failure messages).
  std::string wholeOutput() const { return fileBytes(run_ + "/vantor.txt"); }
  // The lines of the output that begin with `prefix`.
  std::vector<std::string> outputLines(const std::string& prefix) const {
    std::vector<std::string> found;
    std::istringstream in(wholeOutput());
    for (std::string line; std::getline(in, line);) {
      if (line.rfind(prefix, 0) == 0) found.push_back(line);
    }
    return found;
  }
  // Whether the output names the file: its name, and `line` when the case gives one.
  void expectNamed(const DamageCase& c, const std::string& text) {
    const std::string name = fs::path(fileOf(c)).filename().string();
    EXPECT_NE(text.find(name), std::string::npos) << "the damage is seen but " << name << " is not named:\n" << output();
    if (c.line == nullptr) return;
    EXPECT_EQ(outputLines(c.line).size(), 1u) << "not one line beginning \"" << c.line << "\":\n" << output();
  }

  // The boot to the attract loop, the operator prompts of a fresh cabinet answered as the boot
  // leg does; false when the program ended (or never got there in 180 s, twice that in a sanitizer build).
  bool bootWithDamage() {
    int answers = 0;
    auto next = Clock::now();
    const auto until = Clock::now() + std::chrono::seconds(180 * kSlowBuild);
    while (Clock::now() < until && running()) {
      if (const long at = findInOrder(log(), {"end Initialize 1"}, 0, nullptr); at >= 0) {
        from_ = static_cast<size_t>(at);
        return true;
      }
      if (window == 0) window = gametest::findWindow(display, DefaultRootWindow(display), "Vantor");
      if (window != 0 && Clock::now() >= next) {
        tap((answers++ % 2) == 0 ? XK_Return : XK_Shift_L);
        next = Clock::now() + std::chrono::milliseconds(1500);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }

  // A guest play from the attract loop to the mode select taking buttons: the card declined,
  // the car shown first.
  bool guestToTheModeSelect() {
    payAPlay();
    if (HasFatalFailure()) return false;
    if (!await({"regist CreateCard", "end UserEntry 2"}, 60, [&] { tap(XK_Return); })) return false;
    if (!await({"regist CarSelect", "end CreateCard 1"}, 60, [&] { tap(XK_Return); })) return false;
    if (!await({"end CarSelect 0", "regist GameModeSelect", "end GameEntry 0"}, 60, [&] {
          if (!logged("regist GameModeSelect")) tap(XK_Return);
        })) {
      return false;
    }
    return await({"input GameModeSelect"}, 120);
  }

  // The refused course: the load ends in the refusal's dialog naming the course (its golden
  // frame at `point`), the race never starts, and the play ends into the after-game steps and
  // the attract loop. `mode` is the mode's root, `select` the step whose load refused it.
  void expectTheCourseRefused(const DamageCase& c, const std::string& mode, const std::string& select,
                              const std::string& point) {
    const std::string refused = std::string("refused Course: ") + c.course + " " + select;
    ASSERT_TRUE(await({refused}, 240, [&] {
      if (!logged(refused)) tap(XK_Return);
    })) << "the course was not refused";
    expectGoldenFrame(display, window, point, {}, {kCourseRefusedTexts}, true,
                      [&] { return logged("end " + select + " -2"); });
    ASSERT_TRUE(await({"end " + select + " -2", "end " + mode + " -1", "end GameAfter 0", "end Game 1"}, 120))
        << "the play did not end after the refusal";
    for (const char* race : {"regist TARace", "regist StoryRace", "regist RivalTalk"}) {
      EXPECT_LT(findInOrder(log(), {race}, 0, nullptr), 0) << "a race on the refused course began (" << race
                                                           << "); flow log:\n" << logText();
    }
    ASSERT_TRUE(await({"regist TorvLogo"}, 120)) << "no attract loop after the play";
  }

  std::string original_;  // the damaged file's bytes as the run begins
};

}  // namespace

// The program either goes on (reaches the attract loop, and plays on to where the case takes
// it, its refusal or its error shown) or ends by itself with a status and a message that names
// the file; it never dies of a signal or a sanitizer's report, and never races on an empty road.
TEST_P(DamagedDataTree, TheProgramGoesOnOrStopsCleanlyNamingTheFile) {
  const DamageCase& c = GetParam();
  const std::string name = fs::path(fileOf(c)).filename().string();
  const bool attract = bootWithDamage();
  EXPECT_EQ(wholeOutput().find("Sanitizer"), std::string::npos) << output();
  if (!attract) {
    ASSERT_FALSE(running()) << "neither the attract loop nor an end in " << 180 * kSlowBuild << " s; flow log:\n" << logText();
    EXPECT_LT(status_, 128) << "the program died of signal " << status_ - 128 << "; output:\n" << output();
    EXPECT_NE(status_, 0) << "a stop with a damaged file must not look like success";
    EXPECT_NE(wholeOutput().find(name), std::string::npos) << "the message does not name " << name << ":\n" << output();
    EXPECT_EQ(c.play, Play::kBoot) << "the program stopped before the play the case needs";
    return;
  }
  switch (c.play) {
    case Play::kBoot: break;
    case Play::kTimeAttack:
      ASSERT_TRUE(guestToTheModeSelect()) << "no mode select; flow log:\n" << logText();
      // The cursor starts on the story: Down once, then START.
      tap(XK_Down);
      ASSERT_TRUE(await({"regist TimeAttackMode", "end GameModeSelect 2", "regist TACondSelect"}, 60,
                        [&] { tap(XK_Return); }));
      ASSERT_TRUE(cursorTo("TACondSelect", "Course", c.course, XK_Down, 16));
      expectTheCourseRefused(c, "TimeAttackMode", "TACondSelect", "course-refused");
      break;
    case Play::kStory:
      ASSERT_TRUE(guestToTheModeSelect()) << "no mode select; flow log:\n" << logText();
      // START takes the story, the rival select's first rival, whose course it loads.
      ASSERT_TRUE(await({"regist StoryMode", "end GameModeSelect 3", "regist RivalSelect"}, 60, [&] { tap(XK_Return); }));
      ASSERT_TRUE(await({"regist StoryLoadResource"}, 120, [&] { tap(XK_Return); }));
      expectTheCourseRefused(c, "StoryMode", "StoryLoadResource", "course-refused-story");
      break;
    case Play::kModeSelect:
      ASSERT_TRUE(guestToTheModeSelect()) << "no mode select; flow log:\n" << logText();
      // Its screen shows nothing, but the mode select still takes START (the story).
      ASSERT_TRUE(await({"regist StoryMode", "end GameModeSelect 3"}, 60, [&] { tap(XK_Return); }))
          << "the mode select took no choice; flow log:\n" << logText();
      break;
    case Play::kCard: {
      payAPlay();
      if (HasFatalFailure()) return;
      ASSERT_EQ(cardUnit(std::string("insert ") + kSampleCard), 0);
      // The card error names the card's file (below the run folder) in a line of its own: the
      // card unit's service, which keeps the cards, says it on its console.
      const std::string folder = "cabinet-state/cardunit/cards/";
      const auto namesTheCard = [&] {
        std::istringstream in(wholeOutput() + fileBytes(run_ + "/cardunit.txt"));
        for (std::string line; std::getline(in, line);) {
          if (line.find(folder) != std::string::npos && line.find(kSampleCard) != std::string::npos) return true;
        }
        return false;
      };
      const auto until = Clock::now() + std::chrono::seconds(120 * kSlowBuild);
      while (!namesTheCard() && running() && Clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(200));
      EXPECT_TRUE(namesTheCard()) << "no line names the card's file " << folder << "...; output:\n" << output();
      // The player is shown the read error, and the card comes out as it went in.
      EXPECT_TRUE(await({"card error 401 UserEntry"}, 120)) << "no card error shown; flow log:\n" << logText();
      const std::string ejected = std::string("card ") + kSampleCard + " ejected, its file left as it is";
      const auto out = [&] { return fileBytes(run_ + "/cardunit.txt").find(ejected) != std::string::npos; };
      const auto ejectBy = Clock::now() + std::chrono::seconds(120 * kSlowBuild);
      while (!out() && running() && Clock::now() < ejectBy) std::this_thread::sleep_for(std::chrono::milliseconds(200));
      EXPECT_TRUE(out()) << "the card was not ejected; the card unit's console:\n" << fileBytes(run_ + "/cardunit.txt");
      EXPECT_FALSE(logged("regist StartMenu")) << "the garbled card was read as a player's";
      EXPECT_EQ(fileBytes(run_ + "/" + fileOf(c)), original_) << "the card's file was changed";
      break;
    }
  }
  EXPECT_TRUE(running()) << "the program ended; flow log:\n" << logText() << "output:\n" << output();
  EXPECT_EQ(wholeOutput().find("Sanitizer"), std::string::npos) << output();
  // A card's file is the card unit's: its service names it.
  const std::string text = wholeOutput() + (c.play == Play::kCard ? fileBytes(run_ + "/cardunit.txt") : std::string());
  if (c.named) expectNamed(c, text);
  std::printf("%s %s%s: went on, %s\n", fileOf(c).c_str(), damageName(c.damage), playName(c.play),
              text.find(name) != std::string::npos ? "naming the file" : "without a message naming it");
  for (const std::string& line : outputLines("ERROR")) {
    if (line.find(name) != std::string::npos) std::printf("  %s\n", line.c_str());
  }
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedDataTree, ::testing::ValuesIn(kDamageCases),
                         [](const ::testing::TestParamInfo<DamageCase>& info) {
                           std::string name = fs::path(fileOf(info.param)).filename().string();
                           for (char& ch : name) {
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           }
                           return name + "_" + damageName(info.param.damage) + playName(info.param.play);
                         });

// The attract loop cycling its screens: after the first cycle its resident memory stays within
// a bound of where it began, its open files do not grow and, pass after pass, neither do its GL
// objects. 10 s here; VANTOR_SOAK_MINUTES runs it longer.
TEST_F(GameFlowEndToEnd, TheAttractLoopKeepsItsMemoryAndOpenFilesFlat) {
  bootToAttract();
  if (HasFatalFailure()) return;
  const char* minutes = std::getenv("VANTOR_SOAK_MINUTES");
  const long seconds = minutes != nullptr && std::atol(minutes) > 0 ? std::atol(minutes) * 60 : 10;
  // A warm-up: the attract loop's screens load what they keep. Its first whole cycle takes
  // about two minutes (resident memory rises by some 48 MiB over it, then stays within a few
  // hundred KiB), so a long soak waits that long before its first figure.
  std::this_thread::sleep_for(std::chrono::seconds(minutes != nullptr && std::atol(minutes) > 0 ? 150 : 3));
  const pid_t pid = program_;
  const long rss0 = residentKiB(pid);
  const long fds0 = openFiles(pid);
  ASSERT_GT(rss0, 0);
  ASSERT_GT(fds0, 0);
  std::vector<long> rss;
  long fdsMax = fds0;
  for (long s = 0; s < seconds && running(); ++s) {
    std::this_thread::sleep_for(std::chrono::seconds(1));
    rss.push_back(residentKiB(pid));
    fdsMax = std::max(fdsMax, openFiles(pid));
  }
  ASSERT_TRUE(running()) << "the program ended during the soak; output:\n" << output();
  ASSERT_GE(rss.size(), 6u);
  // The bound: 64 MiB over the warm figure at any time (a screen's textures come and go), and
  // the last third of the run no higher than the first third by more than 16 MiB (no leak).
  constexpr long kAnyTimeKiB = 64 * 1024, kDriftKiB = 16 * 1024;
  const size_t third = rss.size() / 3;
  const long firstMax = *std::max_element(rss.begin(), rss.begin() + static_cast<long>(third));
  const long lastMax = *std::max_element(rss.end() - static_cast<long>(third), rss.end());
  EXPECT_LE(*std::max_element(rss.begin(), rss.end()), rss0 + kAnyTimeKiB) << "warm " << rss0 << " KiB";
  EXPECT_LE(lastMax, firstMax + kDriftKiB) << "first third " << firstMax << " KiB, last third " << lastMax << " KiB";
  EXPECT_LE(fdsMax, fds0 + 4) << "open files grew from " << fds0;
  // GL objects, as each attract pass begins (the flow log's "gl ..." lines): the first pass
  // loads what the screens keep, so from the second on no kind more than 8 above the second's.
  std::vector<GlObjects> passes;
  for (const std::string& line : log()) {
    if (line.rfind("gl ", 0) == 0) passes.push_back(lastGlObjects({line}));
  }
  ASSERT_FALSE(passes.empty()) << "no \"gl ...\" line in the flow log";
  EXPECT_GT(passes.front().empty() ? 0 : passes.front().front().second, 0) << "no textures counted at the first pass";
  for (size_t i = 2; i < passes.size(); ++i) {
    EXPECT_EQ(glObjectsGrown(passes[1], passes[i], 8), "") << "GL objects grew by pass " << i;
  }
  std::printf("soak %ld s: resident %ld KiB warm, %ld KiB at most, first third %ld, last third %ld; files %ld..%ld; "
              "%zu passes, gl %s\n",
              seconds, rss0, *std::max_element(rss.begin(), rss.end()), firstMax, lastMax, fds0, fdsMax, passes.size(),
              glObjectsText(passes.back()).c_str());
  std::printf("resident KiB every 30 s:");
  for (size_t i = 0; i < rss.size(); i += 30) std::printf(" %ld", rss[i]);
  std::printf("\n");
}
