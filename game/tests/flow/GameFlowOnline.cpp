// The game's flow online: the cabinet under tools/cabinets.sh --online, in the launcher's private
// user and network namespace, with vantor-servers (the online service's host, the player
// database, the event and screenshot servers, the server box) on its addresses. Seat 1 runs the
// program on the tests' private Xvfb, driven by key events as the other flow tests do; seat 2's
// place stays empty (it waits for seat 1's program to end). The players of the data tree's online
// sample cards are put on record first (vantor-servers --enrol), as the database that issued the
// cards holds them, as members of the game's web service (race photos are offered to them). What
// the stand-ins answered is read from their own side: the record folder, the picture folder and
// what vantor-servers prints when it stops (its counts, the rank checks it answered, the
// nationwide times it holds, the pictures it kept with their digests).
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "game/tests/flow/GameFlowDriver.h"
#include "game/util/MD5.h"

using namespace gameflowtest;

namespace {

class GameFlowOnline : public GameFlowEndToEnd {
protected:
  void SetUp() override {
    REQUIRE_TEST_DISPLAY();
    ASSERT_TRUE(temp_.made());
    std::string reason;
    if (!namespacesAllowed(&reason)) GTEST_SKIP() << "no private user and network namespace: " << reason;
    // The launcher's source run folder: the data tree as tools/mkdata.sh leaves it (the
    // launcher's copies for the seats keep its links).
    source_ = temp_.path() + "/source";
    packsPrint_ = linkedPacksPrint();
    const std::string made = makeRunFolder(source_);
    ASSERT_TRUE(made.empty()) << made;
    // The story races end at their time-up after 8 s (the play reaches its user exit soon).
    shortenStoryRaces(source_, 8);
    if (HasFatalFailure()) return;
    // No golden frame here: the seats draw the scene at a quarter of the pixels.
    drawTheSceneSmaller(source_);
    if (HasFatalFailure()) return;
    // Seat 1's run folder is the driver's run folder: its flow log, output and card unit.
    work_ = temp_.path() + "/work";
    run_ = work_ + "/cabinet1";
    fs::create_directories(run_);
    log_ = run_ + "/flow.log";
    // Seat 1's card unit key and the one above it for seat 2: a pair of this run's own.
    keyBase_ = 60000 + (getpid() % 2500) * 2;
    cardKey_ = std::to_string(keyBase_);
    display_ = std::make_unique<gametest::PrivateDisplay>(temp_.path() + "/xvfb");
    ASSERT_TRUE(display_->up()) << "no private X server";
    writeSeatProgram();
    enrolTheSampleCards();
  }
  // The launcher started with the cabinets and the servers (each case first sets what the
  // servers start with).
  void launch() {
    program_ = spawnLauncher();
    ASSERT_GT(program_, 0);
    display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    XSetErrorHandler(ignoreErrors);
  }
  void TearDown() override {
    stopLauncher();
    unsetenv("VANTOR_RACE_TRACE");
    unsetenv("VANTOR_GAME_CLOCK_FPS");
    unsetenv("VANTOR_GAME_CLOCK_FROM");
    GameFlowEndToEnd::TearDown();
  }

  // The online sample cards were issued by the player database: their players are put on
  // record in the stand-in's record folder before it starts (as the launcher leaves it).
  void enrolTheSampleCards() {
    records_ = work_ + "/servers/records";
    fs::create_directories(work_ + "/servers");
    fs::permissions(work_ + "/servers", fs::perms::owner_all);
    const std::string out = temp_.path() + "/enrol.txt";
    const std::string command = std::string("'") + VANTOR_BUILD_DIR + "/tools/servers/vantor-servers' --records '" +
                                records_ + "' --enrol '" + source_ + "/cabinet-state/cardunit/cards' --members >'" +
                                out + "' 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream in(out);
    std::stringstream text;
    text << in.rdbuf();
    ASSERT_EQ(status, 0) << text.str();
    for (const std::string& name : folder(records_)) enrolled_[name] = fileBytes(records_ + "/" + name);
    ASSERT_FALSE(enrolled_.empty()) << text.str();
  }

  // The program each seat runs in its namespace (the launcher's --program): seat 1 the game,
  // its output beside its flow log; seat 2 waits while seat 1's program runs, so that the
  // launcher ends with it.
  void writeSeatProgram() {
    seatProgram_ = temp_.path() + "/seat-program.sh";
    std::ofstream out(seatProgram_);
    out << "#!/bin/sh\n"
        << "pidfile='" << work_ << "/seat1.pid'\n"
        << "if [ \"$ZUVO_DIR\" = '" << run_ << "' ]; then\n"
        << "  echo $$ >\"$pidfile\"\n"
        << "  exec '" << VANTOR_PROGRAM << "' >vantor.txt 2>&1\n"
        << "fi\n"
        << "while [ ! -s \"$pidfile\" ]; do sleep 0.2; done\n"
        << "while kill -0 \"$(cat \"$pidfile\")\" 2>/dev/null; do sleep 0.5; done\n";
    out.close();
    fs::permissions(seatProgram_, fs::perms::owner_all);
  }
  // The launcher in a process group of its own (its namespaces' processes with it), its
  // output in the work folder.
  pid_t spawnLauncher() {
    std::vector<std::string> args{VANTOR_CABINETS_LAUNCHER,
                                        "--online",
                                        "--no-mkdata",
                                        "--build",
                                        VANTOR_BUILD_DIR,
                                        "--source",
                                        source_,
                                        "--work",
                                        work_,
                                        "--key-base",
                                        std::to_string(keyBase_)};
    if (!ranked_.empty()) {
      args.push_back("--ranked");
      args.push_back(ranked_);
    }
    if (!event_.empty()) {
      args.push_back("--event");
      args.push_back(event_);
    }
    // Last: the launcher takes every word after --program as the program's own.
    args.push_back("--program");
    args.push_back(seatProgram_);
    const pid_t pid = spawnChild(args, temp_.path() + "/launcher.txt",
                                 {.folder = temp_.path(), .deathSignal = SIGTERM, .ownGroup = true});
    launcherGroup_ = pid;
    return pid;
  }
  // SIGTERM to the launcher, which ends both cabinets and then the servers (their counts go to
  // their log); whatever is left of its group after a generous wait is killed.
  void stopLauncher() {
    stopProcessGroup(launcherGroup_, program_, GroupStop::kLeader, std::chrono::seconds(60));
    program_ = -1;
    launcherGroup_ = -1;
  }
  std::string launcherOutput() const {
    std::ifstream in(temp_.path() + "/launcher.txt");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  std::string serversLog() const {
    std::ifstream in(work_ + "/servers/servers.log");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // The attract loop, a play paid, the sample card inserted and its record fetched: the start
  // menu.
  void enterWithTheSampleCard() {
    bootToAttract();
    if (HasFatalFailure()) return;
    payAPlay();
    if (HasFatalFailure()) return;
    ASSERT_EQ(cardUnit(std::string("insert ") + kSampleCard), 0);
    ASSERT_TRUE(await({"regist StartMenu", "end UserEntry 4"}, 90)) << launcherOutput();
  }
  // The sample card's play online up to its time attack's race: the card's record fetched at the
  // user entry, the game started at the start menu, the time attack taken at the mode select
  // once it takes buttons (Down once from the story, START), the circuit by the name its course
  // menu shows and the conditions shown first (START at each) and the race loaded.
  void playToTheTimeAttackRace() {
    enterWithTheSampleCard();
    if (HasFatalFailure()) return;
    // (No START once the mode select is in: it would take the story.)
    ASSERT_TRUE(await({"end StartMenu 0", "regist GameModeSelect", "end GameEntry 0", "input GameModeSelect"}, 120, [&] {
      if (!logged("regist GameModeSelect")) tap(XK_Return);
    }));
    tap(XK_Down);
    ASSERT_TRUE(await({"regist TimeAttackMode", "end GameModeSelect 2", "regist TACondSelect"}, 60,
                      [&] { tap(XK_Return); }))
        << "the mode select did not take the time attack";
    // The circuit by the name the course menu shows under its cursor, then START at each choice.
    ASSERT_TRUE(cursorTo("TACondSelect", "Course", kTimeAttackCourse, XK_Down, 16));
    // The race's load follows the last START: on a loaded machine it takes minutes (the course's
    // visibility tables). (No START once the race is in: it switches the head lights.)
    ASSERT_TRUE(await({"regist TARace", "end TACondSelect 0"}, 360, [&] {
      if (!logged("regist TARace")) tap(XK_Return);
    }));
  }
  // From the time attack's result to the attract loop: the result goes on by itself (VIEW CHANGE
  // while it shows asks for the race's photo when `photo`), the continue is declined (its cursor
  // moved to the end, which its count-down takes), the chosen photo is uploaded in the after-game
  // steps (START takes the photo under the cursor and ends the message), and the user exit
  // writes the card and updates the record.
  void declineTheContinueAndExit(bool photo) {
    ASSERT_TRUE(await({"regist TAContinue", "end TAResult 0"}, 180, [&] {
      if (photo) tap(XK_Shift_L);
    }));
    ASSERT_TRUE(await({"end TAContinue 0", "regist GameAfter"}, 120, [&] { tap(XK_Right); }));
    // (The user exit is registered before the photo select ends.)
    if (photo) {
      ASSERT_TRUE(await({"regist ScreenShot"}, 60)) << "no photo select after the photo was asked for";
      ASSERT_TRUE(await({"end ScreenShot 0"}, 300, [&] { tap(XK_Return); }));
    } else {
      ASSERT_TRUE(await({"regist UserExit"}, 120, [&] { tap(XK_Return); })) << "flow log:\n" << logText();
    }
    ASSERT_TRUE(await({"end UserExit 0", "end GameAfter 0", "end Game 1"}, 120, [&] { tap(XK_Return); }))
        << "flow log:\n" << logText();
  }
  // The sample card in the source run folder without time-attack times (before the launch: the
  // launcher copies it to seat 1): a run to the goal is the player's new best whatever its time.
  void clearTheSampleCardsTimes() { clearTimeAttackTimes(source_ + sampleCardName()); }
  // The card's bytes in the source run folder (the launcher copies them to seat 1) and in seat
  // 1's run folder.
  static std::string sampleCardName() {
    return std::string("/cabinet-state/cardunit/cards/card-") + kSampleCard + ".vcard";
  }

  std::vector<std::string> folder(const std::string& path) const {
    std::vector<std::string> names;
    std::error_code error;
    for (const fs::directory_entry& e : fs::directory_iterator(path, error)) names.push_back(e.path().filename());
    return names;
  }

  // The race trace seat 1 writes (the launcher passes the settings on to the cabinets; seat 2
  // runs no game here), and the frame clock from the race's start on: a loaded machine's fewer
  // frames then slow the race's time as much as its pictures, so the driver looks as often per
  // metre of the road and the race's time limit holds whatever the machine's speed.
  void traceToFollow() {
    trace_ = temp_.path() + "/race-trace.txt";
    setenv("VANTOR_RACE_TRACE", trace_.c_str(), 1);
    setenv("VANTOR_GAME_CLOCK_FPS", kRaceFrameRate.c_str(), 1);
    setenv("VANTOR_GAME_CLOCK_FROM", "race", 1);
    // The cabinet's frame rate, as for every race on the frame clock (makeRunFolder).
    ASSERT_TRUE(setFrameInterval(source_, 1)) << source_;
  }

  // The frame clock's rate of a race the car stands through to its time-up.
  static constexpr const char* kStandingRaceFrameRate = "10";

  std::string source_;
  std::string work_;
  std::string trace_;
  std::string records_;
  std::map<std::string, std::string> enrolled_;  // record file name -> its bytes when enrolled
  std::string seatProgram_;
  std::string ranked_;  // the launcher's --ranked: other players' nationwide times, or none
  std::string event_;   // the launcher's --event: the event server's event file, or none
  int keyBase_ = 0;
  pid_t launcherGroup_ = -1;
};

}  // namespace

// A card play online: the cabinet boots through the store's DHCP lease, its routers, the shop's
// LAN and the online service's authentication; the card inserted at the user entry has its
// record fetched from the stand-in's player database and goes to the start menu; after a story
// race the user exit updates the server's record and writes the card.
TEST_F(GameFlowOnline, ACardPlayOnlineFetchesItsRecordFromTheStandIn) {
  // Seat 1's card as the launcher copies it from the source.
  const std::string cardName = std::string("/cabinet-state/cardunit/cards/card-") + kSampleCard + ".vcard";
  const std::string original = fileBytes(source_ + cardName);
  ASSERT_FALSE(original.empty()) << source_ + cardName;
  const std::string cardFile = run_ + cardName;
  launch();
  if (HasFatalFailure()) return;
  enterWithTheSampleCard();
  if (HasFatalFailure()) return;
  ASSERT_TRUE(await({"end StartMenu 0", "regist GameModeSelect", "end GameEntry 0"}, 90, [&] { tap(XK_Return); }));
  // The mode select's first choice (the story), the rival select and the talk go on at START.
  // The story's first load builds the course's visibility tables: on a machine loaded far
  // beyond its cores that alone has taken over 180 s.
  ASSERT_TRUE(await(
      {"regist StoryRace"}, 360, [&] { tap(XK_Return); }, std::chrono::milliseconds(500)));
  ASSERT_TRUE(await({"regist GameAfter", "regist UserExit"}, 120, [&] { tap(XK_Return); }));
  ASSERT_TRUE(await({"end UserExit 0", "end GameAfter 0", "end Game 1"}, 120, [&] { tap(XK_Return); }));
  EXPECT_NE(fileBytes(cardFile), original) << "the card was not written";
  // The servers print what they answered when they stop.
  stopLauncher();
  const std::string log = serversLog();
  std::smatch counts;
  ASSERT_TRUE(std::regex_search(log, counts, std::regex("([0-9]+) records fetched, ([0-9]+) updated"))) << log;
  EXPECT_GE(std::stoi(counts[1]), 1) << "the card's record was not fetched from the stand-in:\n" << log;
  EXPECT_GE(std::stoi(counts[2]), 1) << "the user exit did not update the record:\n" << log;
  int changed = 0;
  for (const auto& [name, bytes] : enrolled_) changed += fileBytes(records_ + "/" + name) != bytes ? 1 : 0;
  EXPECT_EQ(changed, 1) << "the played card's record file is not the one updated";
}

// An online time attack that ends at its time-up, the goal not reached: no time is recorded and
// none is ranked (the player database gets no rank check), the race takes no photo and the
// play's after-game steps have no photo select; the continue declined, the user exit updates the
// record and writes the card.
TEST_F(GameFlowOnline, AnOnlineTimeAttackAtItsTimeUpIsNotRanked) {
  // The sanitizer build plays the online boot and the card's record in the card play above, and
  // the time attack's screens in the guest legs; this whole race to its time-up would add some
  // fifteen minutes there.
  if (kSlowBuild > 1) GTEST_SKIP() << "the online time attack to its time-up runs in the release build";
  const std::string original = fileBytes(source_ + sampleCardName());
  ASSERT_FALSE(original.empty());
  // The race on a frame clock of 10 frames a second (drawn at the menus' 30): nothing drives, so
  // the race needs no frame rate the road driver steers by, and its time limit passes in a third
  // of the frames llvmpipe would draw for it on the wall clock.
  setenv("VANTOR_GAME_CLOCK_FPS", kStandingRaceFrameRate, 1);
  setenv("VANTOR_GAME_CLOCK_FROM", "race", 1);
  launch();
  if (HasFatalFailure()) return;
  playToTheTimeAttackRace();
  if (HasFatalFailure()) return;
  // No key: the car stands at the start until the time is up.
  ASSERT_TRUE(await({"regist TAResult", "end TARace 0"}, 600));
  declineTheContinueAndExit(false);
  if (HasFatalFailure()) return;
  EXPECT_NE(fileBytes(run_ + sampleCardName()), original) << "the card was not written";
  const std::vector<std::string> lines = log();
  EXPECT_EQ(std::find(lines.begin(), lines.end(), "regist ScreenShot"), lines.end()) << "a photo select without a photo";
  stopLauncher();
  const std::string servers = serversLog();
  std::smatch counts;
  ASSERT_TRUE(std::regex_search(servers, counts, std::regex("([0-9]+) records fetched, ([0-9]+) updated, [0-9]+ created, ([0-9]+) rank checks")))
      << servers;
  EXPECT_GE(std::stoi(counts[1]), 1) << servers;
  EXPECT_GE(std::stoi(counts[2]), 1) << "the user exit did not update the record:\n" << servers;
  EXPECT_EQ(std::stoi(counts[3]), 0) << "a time-up was ranked:\n" << servers;
  EXPECT_NE(servers.find("0 pictures kept, 0 uploads refused"), std::string::npos) << servers;
}

// An online time attack driven to the goal: the nationwide rankings of the player-database
// stand-in hold three other players' times far better than any run (10, 20 and 30 s on every
// course), and the sample card holds no time-attack time (so the run is a new personal best
// whatever its time). The run's time goes to the stand-in's rank check; the rank it answers (the
// fourth place, counted from 0) is the race's result and the one the result screen shows, and
// its nationwide list of the course holds the time for the card's player. The race's photo is
// asked for at the result (VIEW CHANGE), chosen at the photo select and uploaded: the stand-in's
// picture folder holds it as the compressed picture (upright, 240 x 320) whose digest the cabinet
// sent. The continue declined, the user exit updates the record and writes the card.
TEST_F(GameFlowOnline, AnOnlineTimeAttackDrivenToTheGoalIsRankedAndItsPhotoUploaded) {
  if (kSlowBuild > 1) GTEST_SKIP() << "the road driver steers by the frames it reads: a sanitizer build draws too few";
  clearTheSampleCardsTimes();
  if (HasFatalFailure()) return;
  ranked_ = "*:10000,20000,30000";
  const std::string original = fileBytes(source_ + sampleCardName());
  traceToFollow();
  launch();
  if (HasFatalFailure()) return;
  playToTheTimeAttackRace();
  if (HasFatalFailure()) return;
  driveToTheGoal(trace_);
  if (HasFatalFailure()) return;
  // The goal, the report of the time (the rank checks) and the race's photos.
  ASSERT_TRUE(await({"regist TAResult"}, 300));
  std::smatch raceEnd;
  std::string lines;
  for (const std::string& l : log()) lines += l + "\n";
  ASSERT_TRUE(std::regex_search(lines, raceEnd, std::regex("\nend TARace (-?[0-9]+)\n"))) << logText();
  const int shownRank = std::stoi(raceEnd[1]);
  ASSERT_NE(shownRank, 0) << "the race ended without a rank: at its time-up (the car did not reach the goal) or with "
                             "its rank check failed; "
                          << roaddrive::traceSummary(trace_) << "\n"
                          << driveReport(trace_) << "servers:\n"
                          << (stopLauncher(), serversLog()) << "flow log:\n"
                          << logText();
  declineTheContinueAndExit(true);
  if (HasFatalFailure()) return;
  EXPECT_NE(fileBytes(run_ + sampleCardName()), original) << "the card was not written";
  stopLauncher();
  const std::string servers = serversLog();
  // One rank check, answered with the rank the race ended with: behind the three better times.
  std::smatch check;
  ASSERT_TRUE(std::regex_search(servers, check,
                                std::regex("rank check of course ([0-9]+): player ([0-9]+), ([0-9]+) ms, rank (-?[0-9]+)")))
      << servers;
  EXPECT_EQ(std::stoi(check[4]), shownRank) << servers;
  EXPECT_EQ(shownRank, 3) << "not ranked behind the three better times:\n" << servers;
  const std::string course = check[1];
  const std::string player = check[2];
  const std::string time = check[3];
  EXPECT_GT(std::stol(time), 30000) << servers;
  std::smatch held;
  ASSERT_TRUE(std::regex_search(servers, held, std::regex("nationwide times of course " + course + ":([^\n]*)")))
      << servers;
  EXPECT_NE(std::string(held[1]).find(" player " + player + " " + time + " ms;"), std::string::npos)
      << "the stand-in's rankings do not hold the run's time:\n" << servers;
  // The picture: kept whole, its digest the one the cabinet sent, a GIF of the upright photo.
  EXPECT_NE(servers.find("1 pictures kept, 0 uploads refused"), std::string::npos) << servers;
  std::smatch kept;
  ASSERT_TRUE(std::regex_search(servers, kept, std::regex("picture ([0-9]+-[0-9]+[.]img), ([0-9]+) bytes, digest ([0-9a-f]{32})")))
      << servers;
  const std::string picture = fileBytes(work_ + "/servers/pictures/" + std::string(kept[1]));
  ASSERT_EQ(picture.size(), std::stoul(kept[2]));
  uint8_t digest[16];
  MD5Digest(picture.data(), picture.size(), digest);
  char hex[33] = {};
  for (int i = 0; i < 16; ++i) std::snprintf(hex + 2 * i, 3, "%02x", digest[i]);
  EXPECT_EQ(std::string(hex), std::string(kept[3])) << "the picture kept is not the one whose digest came with it";
  ASSERT_GT(picture.size(), 10u);
  EXPECT_EQ(picture.substr(0, 6), "GIF89a");
  const auto u16 = [&](size_t at) { return static_cast<uint8_t>(picture[at]) | static_cast<uint8_t>(picture[at + 1]) << 8; };
  EXPECT_EQ(u16(6), 240) << "the picture's width";
  EXPECT_EQ(u16(8), 320) << "the picture's height";
  EXPECT_EQ(kept[1].str().rfind(player + "-", 0), 0u) << "the picture is not the player's";
}

namespace {

// The mode select's button lamps on the data tree's screen: three squares of 32 x 32 window
// pixels at the left end of each button (x 48, 88 and 128 at their middles), the buttons 80
// pixels apart down from the story's (y 164): the in-store battle's at y 404, the event's at
// 484. The lamps of a mode that cannot be taken are drawn greyed (their colour at 0.35); without
// a current event the event's last two show another pattern.
constexpr int kLampX[3] = {48, 88, 128};
constexpr int kStoryLampY = 164;
constexpr int kStoreBattleLampY = 404;
constexpr int kEventLampY = 484;

// A lamp's colour over its inner 24 x 24 pixels (clear of llvmpipe's edges), per channel: the
// median, so that the tile's own colour counts and the letters of its words do not.
struct LampColour {
  double channel[3] = {0, 0, 0};
  double brightest() const { return std::max({channel[0], channel[1], channel[2]}); }
};

LampColour lampColour(Display* display, Window window, int x, int y) {
  LampColour c;
  std::vector<int> values[3];
  gametest::eachPixel(display, window, x - 12, y - 12, x + 12, y + 12, [&](int, int, uint32_t p) {
    values[0].push_back(static_cast<int>((p >> 16) & 0xFF));
    values[1].push_back(static_cast<int>((p >> 8) & 0xFF));
    values[2].push_back(static_cast<int>(p & 0xFF));
  });
  for (int i = 0; i < 3 && !values[i].empty(); ++i) {
    std::vector<int>& v = values[i];
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    c.channel[i] = v[v.size() / 2];
  }
  return c;
}

}  // namespace

// An online play with an event: the event server stand-in reads the current event from an event
// file (a time attack on the ring circuit at the cabinet's own scale, open all day, without entry
// points or a car regulation) and the cabinet fetches it. At the mode select of the sample
// card's play the event mode is playable: its lamps lit as the story's, where the in-store
// battle's (no second cabinet plays) are greyed. Up from the story (the cursor wraps round to
// the last mode) and START take it; the event mode runs its time attack, whose race is built on
// the event's course. The stand-in says it answered the cabinet's request for the current event.
// (Nothing is stored by then: the play ends at the race.)
TEST_F(GameFlowOnline, AnEventFromTheEventFileIsPlayableAtTheModeSelect) {
  // The sanitizer build plays the online boot and the card's record in the card play above.
  if (kSlowBuild > 1) GTEST_SKIP() << "the online event's play runs in the release build";
  event_ = temp_.path() + "/event.txt";
  {
    // The entry window: from the base time's minute of the day (midnight) for 1440 minutes. The
    // course code: the ring circuit (course 6, type 3), uphill, dry, by day.
    std::ofstream out(event_);
    out << "# A time attack on the ring circuit, open all day\n"
           "number 4661\n"
           "flags 1\n"
           "scale single\n"
           "graph-base 196614\n"
           "first-day 2026-01-01\n"
           "last-day 2031-12-31\n"
           "hours 10 22\n"
           "base-time 0\n"
           "close-minutes 1440\n"
           "entry-points 0\n"
           "cars 0 255 255\n"
           "region 0 90000 95000 100000\n";
  }
  launch();
  if (HasFatalFailure()) return;
  enterWithTheSampleCard();
  if (HasFatalFailure()) return;
  // (No START once the mode select is in: it would take the story.)
  ASSERT_TRUE(await({"end StartMenu 0", "regist GameModeSelect", "end GameEntry 0", "input GameModeSelect"}, 120, [&] {
    if (!logged("regist GameModeSelect")) tap(XK_Return);
  }));
  // The lamps, read until the story's show (the screen's first frames may still be coming).
  LampColour story[3], storeBattle[3], event[3];
  const auto until = Clock::now() + std::chrono::seconds(20);
  for (;;) {
    XSync(display, False);
    for (int k = 0; k < 3; ++k) {
      story[k] = lampColour(display, window, kLampX[k], kStoryLampY);
      storeBattle[k] = lampColour(display, window, kLampX[k], kStoreBattleLampY);
      event[k] = lampColour(display, window, kLampX[k], kEventLampY);
    }
    const bool shown = std::all_of(std::begin(story), std::end(story), [](const LampColour& c) { return c.brightest() >= 60; });
    if (shown || Clock::now() >= until) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE("lamp " + std::to_string(k));
    // A greyed lamp lies at 0.35 of the story's: 39 levels and more below it.
    ASSERT_GE(story[k].brightest(), 60) << "the story's lamp is not drawn";
    EXPECT_LT(storeBattle[k].brightest(), 0.6 * story[k].brightest()) << "the in-store battle's lamp is not greyed";
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(event[k].channel[i], story[k].channel[i], 12)
          << "the event's lamp is not lit as the story's (channel " << i << ")";
    }
  }
  // Up from the story wraps round to the event; START takes it.
  tap(XK_Up);
  ASSERT_TRUE(await({"regist EventMode", "end GameModeSelect 6", "regist TimeAttackMode", "regist TAEventPrepare"}, 60,
                    [&] { tap(XK_Return); }))
      << "the mode select did not take the event mode";
  // The event's race on its course: its load takes minutes on a loaded machine. (No START once
  // the race is in: it switches the head lights.)
  ASSERT_TRUE(await({"regist TARace", "end TAEventPrepare 0"}, 360));
  stopLauncher();
  const std::string servers = serversLog();
  EXPECT_NE(servers.find("event server on 10.0.0.4:22929 (" + fs::canonical(event_).string() + ")"), std::string::npos)
      << servers;
  std::smatch counts;
  ASSERT_TRUE(std::regex_search(servers, counts, std::regex("([0-9]+) current-event requests,"))) << servers;
  EXPECT_GE(std::stoi(counts[1]), 1) << "the cabinet did not ask the stand-in for the current event:\n" << servers;
}
