// The game's flow online: the cabinet under tools/cabinets.sh --online, in the launcher's private
// user and network namespace, with vantor-servers (the online service's host, the player
// database, the event and screenshot servers, the server box) on its addresses. Seat 1 runs the
// program on the tests' private Xvfb, driven by key events as the other flow tests do; seat 2's
// place stays empty (it waits for seat 1's program to end). The players of the data tree's online
// sample cards are put on record first (vantor-servers --enrol), as the database that issued the
// cards holds them. What the stand-ins answered is read from their own side: the record folder
// and the counts vantor-servers prints when it stops.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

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

using namespace gameflowtest;

namespace {

class GameFlowOnline : public GameFlowEndToEnd {
protected:
  void SetUp() override {
    REQUIRE_TEST_DISPLAY();
    ASSERT_TRUE(temp_.made());
    std::string reason;
    if (!namespacesAllowed(&reason)) GTEST_SKIP() << "no private user and network namespace: " << reason;
    const fs::path made = VANTOR_DATATREE_MADE_DIR;
    ASSERT_TRUE(fs::is_directory(made / "data")) << "no data tree in " << made << " (the fixture vantor_datatree_make)";
    // The launcher's source run folder: the data tree as tools/mkdata.sh leaves it.
    source_ = temp_.path() + "/source";
    fs::create_directories(source_);
    for (const char* entry : {"data", "shader", "vantor.ini", "renderer.ini", "cabinet-state"}) {
      std::error_code error;
      fs::copy(made / entry, fs::path(source_) / entry, fs::copy_options::recursive, error);
      ASSERT_FALSE(error) << "copying " << entry << ": " << error.message();
    }
    // The story races end at their time-up after 8 s (the play reaches its user exit soon).
    shortenStoryRaces(source_, 8);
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
    if (HasFatalFailure()) return;
    program_ = spawnLauncher();
    ASSERT_GT(program_, 0);
    display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    XSetErrorHandler(ignoreErrors);
  }
  void TearDown() override {
    stopLauncher();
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
                                records_ + "' --enrol '" + source_ + "/cabinet-state/cardunit/cards' >'" + out +
                                "' 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream in(out);
    std::stringstream text;
    text << in.rdbuf();
    ASSERT_EQ(status, 0) << text.str();
    for (const std::string& name : folder(records_)) enrolled_[name] = fileBytes(records_ + "/" + name);
    ASSERT_FALSE(enrolled_.empty()) << text.str();
  }
  static std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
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
    const std::vector<std::string> args{VANTOR_CABINETS_LAUNCHER,
                                        "--online",
                                        "--no-mkdata",
                                        "--build",
                                        VANTOR_BUILD_DIR,
                                        "--source",
                                        source_,
                                        "--work",
                                        work_,
                                        "--key-base",
                                        std::to_string(keyBase_),
                                        "--program",
                                        seatProgram_};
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
  std::vector<std::string> folder(const std::string& path) const {
    std::vector<std::string> names;
    std::error_code error;
    for (const fs::directory_entry& e : fs::directory_iterator(path, error)) names.push_back(e.path().filename());
    return names;
  }

  std::string source_;
  std::string work_;
  std::string records_;
  std::map<std::string, std::string> enrolled_;  // record file name -> its bytes when enrolled
  std::string seatProgram_;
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
  bootToAttract();
  if (HasFatalFailure()) return;
  payAPlay();
  if (HasFatalFailure()) return;
  ASSERT_EQ(cardUnit(std::string("insert ") + kSampleCard), 0);
  ASSERT_TRUE(await({"regist StartMenu", "end UserEntry 4"}, 90)) << launcherOutput();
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
