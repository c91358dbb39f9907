// The in-store battle end to end: two cabinets under tools/cabinets.sh --store (each in a
// network namespace of its own, nested in a private user and network namespace), both windows
// on one private X server, keys sent to each window as its player's buttons, the progress read
// from each cabinet's flow log. Seat N's window opens on screen N - 1 of the server, so both can
// be read back whole and told apart.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "game/tests/flow/GameFlowDriver.h"
#include "game/tests/flow/GoldenFrame.h"
#include "game/util/SettingFile.h"

using namespace gameflowtest;

namespace {

constexpr int kSeats = 2;
// The menus' count-down on their top bar (two digits at its right end).
const std::vector<gametest::Rect> kCountdownMasks{{1232, 30, 1328, 78}};

std::string fileText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}
std::string tail(const std::string& text, size_t size) { return text.size() > size ? text.substr(text.size() - size) : text; }

// The battle races of the run folder last `seconds` to their time-up: the start time of every
// course's time table (the battle takes its time from the course's, as the time attack does),
// the extensions at the checkpoints none; written through the game's own settings writer.
void shortenBattleRaces(const std::string& run, int seconds) {
  const std::string path = run + "/data/GAME/GAME_SETTING_EXP.ini";
  cSettingFile file;
  ASSERT_TRUE(file.load(path.c_str())) << path;
  std::set<std::string> courses;
  for (const settingKeyData* e = file.begin(); e != file.end(); ++e) {
    if (std::string(e->key) == "TimeTable") courses.insert(e->category);
  }
  ASSERT_FALSE(courses.empty()) << "no course time table in " << path;
  const std::string table = std::to_string(seconds) + ",0,0,0";
  for (const std::string& course : courses) ASSERT_TRUE(file.setValue(course.c_str(), "TimeTable", table.c_str()));
  ASSERT_TRUE(file.save(path.c_str())) << path;
}

// An X server of the test's own with one screen per seat. It says its display number through
// -displayfd, so parallel tests never collide.
class TwoScreenServer {
public:
  explicit TwoScreenServer(const std::string& log) {
    int fds[2];
    if (pipe(fds) != 0) return;
    const pid_t parent = getpid();
    pid_ = fork();
    if (pid_ == 0) {
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      if (getppid() != parent) _exit(127);
      setsid();
      close(fds[0]);
      const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      if (out >= 0) {
        dup2(out, 1);
        dup2(out, 2);
      }
      const std::string fd = std::to_string(fds[1]);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1360x768x24", "-screen", "1", "1360x768x24",
             "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    if (pid_ < 0) {
      close(fds[0]);
      return;
    }
    // The number comes once the server accepts clients (a loaded machine: up to a minute).
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    const auto until = Clock::now() + std::chrono::seconds(60);
    while (Clock::now() < until && number.find('\n') == std::string::npos) {
      if (poll(&p, 1, 200) <= 0) continue;
      char c[16];
      const ssize_t n = read(fds[0], c, sizeof c);
      if (n <= 0) break;
      number.append(c, static_cast<size_t>(n));
    }
    close(fds[0]);
    while (!number.empty() && (number.back() == '\n' || number.back() == ' ')) number.pop_back();
    if (!number.empty()) display_ = ":" + number;
  }
  ~TwoScreenServer() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  TwoScreenServer(const TwoScreenServer&) = delete;
  TwoScreenServer& operator=(const TwoScreenServer&) = delete;
  const std::string& display() const { return display_; }

private:
  pid_t pid_ = -1;
  std::string display_;
};

// The two-cabinet driver: the launcher in a process group of its own (ended as a whole), each
// seat's run folder, flow log, program and window. What the single-cabinet driver does for one
// window (awaiting flow-log lines while tapping the keys a screen wants) is done here per seat.
class GameFlowBattle : public ::testing::Test {
protected:
  struct Seat {
    std::string dir;
    Window window = 0;
    size_t from = 0;
  };

  void SetUp() override {
    REQUIRE_TEST_DISPLAY();
    ASSERT_TRUE(temp_.made());
    // The launcher stops where user namespaces are refused: so does the test, with its reason.
    std::string reason;
    if (!namespacesAllowed(&reason)) {
      GTEST_SKIP() << "this machine refuses a private user and network namespace (unshare: " << reason
                   << "); the two cabinets need one each";
    }
    // The launcher's copies for the seats keep the source's links to the made tree's kit packs.
    source_ = temp_.path() + "/source";
    packsPrint_ = linkedPacksPrint();
    const std::string made = makeRunFolder(source_);
    ASSERT_TRUE(made.empty()) << made;
    shortenBattleRaces(source_, kRaceSeconds);
    if (HasFatalFailure()) return;
    // The race's scene at a quarter of the pixels on both seats: the golden frames are of the
    // menus, drawn in the 2D layer at the cabinet's size, and the results are compared seat
    // with seat.
    drawTheSceneSmaller(source_);
    if (HasFatalFailure()) return;
    server_ = std::make_unique<TwoScreenServer>(temp_.path() + "/xvfb.log");
    ASSERT_FALSE(server_->display().empty()) << "no private X server: " << fileText(temp_.path() + "/xvfb.log");
    display = XOpenDisplay(server_->display().c_str());
    ASSERT_NE(display, nullptr) << server_->display();
    ASSERT_EQ(ScreenCount(display), kSeats);
    XSetErrorHandler(ignoreErrors);
    const std::string work = temp_.path() + "/cabinets";
    for (int n = 0; n < kSeats; ++n) seats_[n].dir = work + "/cabinet" + std::to_string(n + 1);
    // Each seat's program: vantor itself on its seat's screen, its pid where the test finds it.
    const std::string program = temp_.path() + "/" + kSeatProgram;
    {
      std::ofstream out(program);
      out << "#!/bin/sh\n"
             "seat=${ZUVO_DIR##*cabinet}\n"
             "echo $$ >\"$ZUVO_DIR/vantor.pid\"\n"
             "DISPLAY=\"${DISPLAY%%.*}.$((seat - 1))\" exec '"
          << VANTOR_PROGRAM << "' >\"$ZUVO_DIR/vantor.txt\" 2>&1\n";
    }
    fs::permissions(program, fs::perms::owner_all);
    // The card units' mailboxes are the machine's (the namespaces do not part them): a pair of
    // keys of this run's own, apart from the single-cabinet tests' range.
    keyBase_ = 40000 + (getpid() % 10000) * 2;
    const std::string keyBase = std::to_string(keyBase_);
    const std::string display = server_->display();
    beforeLaunch(work);
    if (HasFatalFailure()) return;
    const std::vector<std::string> args{"/bin/bash", VANTOR_CABINETS_LAUNCHER, launcherMode(), "--build", VANTOR_BUILD_DIR,
                                        "--source", source_, "--work", work, "--no-mkdata", "--key-base", keyBase,
                                        "--program", program};
    // Its own process group: the cabinets, their card units and namespaces end with it.
    launcher_ = spawnChild(args, temp_.path() + "/launcher.txt",
                           {.deathSignal = SIGTERM, .ownGroup = true, .env = {{"DISPLAY", display}}});
    ASSERT_GT(launcher_, 0);
  }
  void TearDown() override {
    if (display != nullptr) XCloseDisplay(display);
    display = nullptr;
    // SIGTERM first: the launcher passes it on and each program ends like at its close button.
    stopProcessGroup(launcher_, launcher_, GroupStop::kWholeGroup, std::chrono::seconds(20));
    launcher_ = -1;
    server_.reset();
    if (!packsPrint_.empty()) {
      const std::string changed = linkedPacksChange(packsPrint_, "the cabinets");
      EXPECT_TRUE(changed.empty()) << changed;
    }
  }

  // The launcher's mode and what is set up in its work folder before it starts.
  virtual const char* launcherMode() const { return "--store"; }
  virtual void beforeLaunch(const std::string& /*work*/) {}

  static constexpr int kRaceSeconds = 12;
  // The seat's program script: its name is its process's until it execs vantor (at most 15
  // characters, all a process name holds).
  static constexpr const char* kSeatProgram = "seat-program.sh";

  std::string log(int n) const { return seats_[n].dir + "/flow.log"; }
  std::string logText(int n) const { return tail(fileText(log(n)), 3000); }
  std::string output(int n) const { return tail(fileText(seats_[n].dir + "/vantor.txt"), 2000); }
  std::string report() const {
    std::string text = "launcher:\n" + tail(fileText(temp_.path() + "/launcher.txt"), 2000);
    for (int n = 0; n < kSeats; ++n) {
      text += "\nseat " + std::to_string(n + 1) + " flow log:\n" + logText(n) + "seat " + std::to_string(n + 1) +
              " output:\n" + output(n);
    }
    return text;
  }
  // The seat's program runs: the pid its script wrote is a live vantor's, or still the script's
  // own before it becomes vantor (its exec may come long after the pid is written on a loaded
  // machine: a sanitizer build's run was once taken for two seats that had ended at once).
  bool running(int n) const {
    std::ifstream in(seats_[n].dir + "/vantor.pid");
    long pid = 0;
    if (!(in >> pid) || pid <= 0) return true;  // not started yet: the launcher's watch covers it
    const std::string proc = "/proc/" + std::to_string(pid);
    std::ifstream comm(proc + "/comm");
    std::string name;
    if (!(comm >> name) || (name != "vantor" && name != kSeatProgram)) return false;
    // A program that ended and was not yet reaped is no more running.
    std::ifstream stat(proc + "/stat");
    const std::string line((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const size_t close = line.rfind(')');
    return close != std::string::npos && close + 2 < line.size() && line[close + 2] != 'Z' && line[close + 2] != 'X';
  }
  bool launcherRunning() { return launcher_ > 0 && waitpid(launcher_, nullptr, WNOHANG) == 0; }

  // Waits until both seats' flow logs hold `expected` in order after each seat's last point;
  // `step(n)` runs every `every` for a seat still waiting (the keys its screen wants). The
  // deadline is kSlowBuild times longer in a sanitizer build.
  bool awaitBoth(const std::vector<std::string>& expected, int seconds, const std::function<void(int)>& step = {},
                 std::chrono::milliseconds every = std::chrono::milliseconds(1500)) {
    const auto until = Clock::now() + std::chrono::seconds(seconds * kSlowBuild);
    std::array<bool, kSeats> done{};
    std::array<Clock::time_point, kSeats> next{};
    next.fill(Clock::now() + every);
    std::array<std::string, kSeats> missing;
    while (Clock::now() < until) {
      bool all = true;
      for (int n = 0; n < kSeats; ++n) {
        if (done[n]) continue;
        const long at = findInOrder(readLines(log(n)), expected, seats_[n].from, &missing[n]);
        if (at >= 0) {
          seats_[n].from = static_cast<size_t>(at);
          done[n] = true;
          continue;
        }
        all = false;
        const bool program = running(n), launcher = launcherRunning();
        if (!program || !launcher) {
          ADD_FAILURE() << (program ? "the launcher" : "seat " + std::to_string(n + 1) + "'s program") << " ended waiting for \""
                        << missing[n] << "\" (seat " << n + 1 << ")\n"
                        << report();
          return false;
        }
        if (seats_[n].window == 0) {
          seats_[n].window = gametest::findWindow(display, RootWindow(display, n), "Vantor");
        }
        if (step && seats_[n].window != 0 && Clock::now() >= next[n]) {
          step(n);
          next[n] = Clock::now() + every;
        }
      }
      if (all) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    for (int n = 0; n < kSeats; ++n) {
      if (!done[n]) {
        ADD_FAILURE() << "seat " << n + 1 << ": no \"" << missing[n] << "\" in " << seconds * kSlowBuild << " s";
      }
    }
    ADD_FAILURE() << report();
    return false;
  }
  // Whether the seat's flow log holds `line` after its last point.
  bool has(int n, const std::string& line) const { return findInOrder(readLines(log(n)), {line}, seats_[n].from, nullptr) >= 0; }

  void tap(int n, KeySym key) { gametest::tapKey(display, seats_[n].window, key); }
  // A press held long enough that a frame of a loaded machine sees it.
  void press(int n, KeySym key) { gametest::holdKey(display, seats_[n].window, key, 400); }
  void bootBothAndPay();

  // The mode select takes its buttons half a second of game time after its countdown starts;
  // the countdown's digits (white, at the top bar's right end) tell when it has. Waits for them
  // on the seat and for them to change twice (a second of the game's time at least, however
  // slowly a loaded machine runs it; the digits blink between, which is no change).
  bool awaitModeSelectCountdown(int n) {
    const auto until = Clock::now() + std::chrono::seconds(120 * kSlowBuild);
    std::string last;
    int changes = 0;
    while (Clock::now() < until && running(n)) {
      XSync(display, False);
      std::string digits;
      int ink = 0;
      gametest::eachPixel(display, seats_[n].window, 1232, 30, 1328, 78, [&](int, int, uint32_t p) {
        const bool white = ((p >> 16) & 0xFF) >= 200 && ((p >> 8) & 0xFF) >= 200 && (p & 0xFF) >= 200;
        digits += white ? '#' : '.';
        ink += white ? 1 : 0;
      });
      if (ink >= 16) {
        if (!last.empty() && digits != last) ++changes;
        last = digits;
        if (changes >= 2) return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ADD_FAILURE() << "seat " << n + 1 << ": the mode select's countdown never ran (" << changes << " changes)\n"
                  << report();
    return false;
  }

  // The window's pixels as 0xRRGGBB, row by row; empty when it cannot be read.
  std::vector<uint32_t> frame(int n) {
    std::vector<uint32_t> pixels;
    XImage* image = XGetImage(display, seats_[n].window, 0, 0, kWidth, kHeight, AllPlanes, ZPixmap);
    if (image == nullptr) return pixels;
    pixels.reserve(static_cast<size_t>(kWidth) * kHeight);
    for (int y = 0; y < image->height; ++y) {
      for (int x = 0; x < image->width; ++x) pixels.push_back(static_cast<uint32_t>(XGetPixel(image, x, y) & 0xFFFFFF));
    }
    XDestroyImage(image);
    return pixels;
  }
  static int differingPixels(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    if (a.size() != b.size()) return -1;
    int differ = 0;
    for (size_t i = 0; i < a.size(); ++i) {
      for (int shift : {0, 8, 16}) {
        const int d = static_cast<int>((a[i] >> shift) & 0xFF) - static_cast<int>((b[i] >> shift) & 0xFF);
        if (d > kChannelTolerance || d < -kChannelTolerance) {
          ++differ;
          break;
        }
      }
    }
    return differ;
  }
  static int textPixels(const std::vector<uint32_t>& a) {
    int ink = 0;
    for (uint32_t p : a) {
      if (((p >> 16) & 0xFF) >= 200 && ((p >> 8) & 0xFF) >= 200 && (p & 0xFF) >= 200) ++ink;
    }
    return ink;
  }

  static constexpr int kWidth = 1360;
  static constexpr int kHeight = 768;
  // llvmpipe's rounding and the two programs' own animation phases: a channel may part by this
  // much, and this share of the pixels may part at all, for two frames to show the same.
  static constexpr int kChannelTolerance = 24;
  static constexpr int kDifferingShare = 50;  // one pixel in 50

  const vantortest::TempDir temp_{"game-flow-battle-"};
  std::unique_ptr<TwoScreenServer> server_;
  std::string source_;
  std::string packsPrint_;  // linkedPacksPrint when the source run folder was made
  std::array<Seat, kSeats> seats_;
  int keyBase_ = 0;  // seat N's card unit listens on keyBase_ + N - 1
  pid_t launcher_ = -1;
  Display* display = nullptr;
};

}  // namespace

// Both seats boot to the attract loop, their operator prompts answered, and two coins each pay
// a play (one more every 3 s while a coin went unseen), up to the user entry.
void GameFlowBattle::bootBothAndPay() {
  std::array<int, kSeats> answers{};
  ASSERT_TRUE(awaitBoth({"regist Startup", "regist Initialize", "regist Advertise", "end Initialize 1"}, 300,
                        [&](int n) { tap(n, (answers[n]++ % 2) == 0 ? XK_Return : XK_Shift_L); }));
  for (int n = 0; n < kSeats; ++n) {
    tap(n, XK_F12);
    tap(n, XK_F12);
  }
  ASSERT_TRUE(awaitBoth({"regist Game", "end Advertise 1", "regist GameEntry", "regist UserEntry"}, 60,
                        [&](int n) {
                          if (!has(n, "regist Game")) tap(n, XK_F12);
                        },
                        std::chrono::milliseconds(3000)));
}

TEST_F(GameFlowBattle, StoreBattleTwoCabinets) {
  // The in-store link gives up on 1-3 s of silence; two sanitizer-built cabinets beside every
  // other suite can be that slow, and the partner is then rightly taken as gone.
  if (kSlowBuild > 1) GTEST_SKIP() << "the in-store link's timing is kept in the release build";
  bootBothAndPay();
  if (HasFatalFailure()) return;
  // Guests: the insert screen and the new card's offer declined by START, the car shown first.
  ASSERT_TRUE(awaitBoth({"regist CreateCard", "end UserEntry 2"}, 60, [&](int n) { tap(n, XK_Return); }));
  ASSERT_TRUE(awaitBoth({"regist CarSelect", "end CreateCard 1"}, 60, [&](int n) { tap(n, XK_Return); }));
  ASSERT_TRUE(awaitBoth({"end CarSelect 0", "regist GameModeSelect", "end GameEntry 0"}, 90,
                        [&](int n) { tap(n, XK_Return); }));
  // The mode select: the cursor starts on the story; Up goes round to the last mode open, the
  // in-store battle (the event and the network battle are closed to guests; the in-store battle
  // opens once the seats have paired). Then START.
  for (int n = 0; n < kSeats; ++n) {
    ASSERT_TRUE(awaitModeSelectCountdown(n));
    // Held a second: a frame of a loaded machine sees it.
    gametest::holdKey(display, seats_[n].window, XK_Up, 1000);
  }
  ASSERT_TRUE(awaitBoth({"regist VSBattleMode", "end GameModeSelect 4", "regist VSMatchingSelect"}, 60,
                        [&](int n) { tap(n, XK_Return); }))
      << "the mode select did not take the in-store battle (was it closed, or Up unseen?)";
  // The matching pairs the seats; at the condition select the chooser takes the course,
  // direction, weather and time shown first by START, the boost selects run out, and both load.
  ASSERT_TRUE(awaitBoth({"regist VSCondSelect", "end VSMatchingSelect 0"}, 90));
  // Seat 1's condition select before any START: the notice that the rival's information is
  // being fetched, which stands until START (its first line and the start of the second; the
  // plain screen before it, while the screen loads, has no text).
  gametest::expectGoldenFrame(display, seats_[0].window, "store-battle-cond-select", {}, {{560, 240, 800, 344}}, true,
                              [&] { return has(0, "end VSCondSelect 0"); }, 30 * kSlowBuild);
  ASSERT_TRUE(awaitBoth({"regist VSRace", "end VSCondSelect 0"}, 300, [&](int n) { tap(n, XK_Return); }));
  // The synchronised start, the race to its time-up, the goal records exchanged, the result.
  ASSERT_TRUE(awaitBoth({"regist VsResult"}, 240));
  // Both result screens show the same: frames of the two windows alike (within the tolerance)
  // while both seats are at their result, with its texts on them.
  int best = -1;
  bool same = false;
  const auto until = Clock::now() + std::chrono::seconds(60 * kSlowBuild);
  while (!same && Clock::now() < until && !has(0, "end VsResult 0") && !has(1, "end VsResult 0")) {
    XSync(display, False);
    const std::vector<uint32_t> a = frame(0);
    const std::vector<uint32_t> b = frame(1);
    const int differ = differingPixels(a, b);
    if (differ >= 0 && textPixels(a) >= 200 && textPixels(b) >= 200) {
      if (best < 0 || differ < best) best = differ;
      same = differ <= kWidth * kHeight / kDifferingShare;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_TRUE(same) << "the two result screens never showed the same (fewest differing pixels " << best << ")";
  ASSERT_TRUE(awaitBoth({"end VSRace 0"}, 5)) << "the race ended early (a broken link or a sync error)";
  // Each seat's result and the session's result record: the same on both.
  ASSERT_TRUE(awaitBoth({"regist VSContinue"}, 120));
  for (const std::string& line : readLines(log(0))) {
    if (line.rfind("end VsResult ", 0) == 0 || line.rfind("end VSRace ", 0) == 0) {
      EXPECT_TRUE(findInOrder(readLines(log(1)), {line}, 0, nullptr) >= 0) << "seat 2 has no \"" << line << "\"";
    }
  }
  // The continue declined: LEFT/RIGHT stop at the ends, so RIGHT (again and again: a press may
  // come before the question listens) stands on "no", which the countdown takes.
  ASSERT_TRUE(awaitBoth({"end VSContinue 0", "regist GameAfter", "end VSBattleMode 0"}, 120,
                        [&](int n) { press(n, XK_Right); }));
  // The after-game on both: the user exit and back to the attract loop.
  ASSERT_TRUE(awaitBoth({"regist UserExit", "end UserExit 0", "end GameAfter 0", "regist Advertise", "end Game 1"},
                        120, [&](int n) { tap(n, XK_Return); }));
}

namespace {

// The network battle: the same two cabinets under tools/cabinets.sh --online, with
// vantor-servers (authentication host, player database, match, event and screenshot servers,
// server box) on the hub's addresses. Seat N plays the data tree's sample card 5a00000N: seat 1
// the current online card, whose player is put on record first as the database that issued it
// holds it (the launcher's own enrolment then leaves it as it is); seat 2 the card issued while
// the cabinet was not logged in, whose record the cabinet creates on the way in.
class GameFlowNetBattle : public GameFlowBattle {
protected:
  const char* launcherMode() const override { return "--online"; }
  void beforeLaunch(const std::string& work) override {
    records_ = work + "/servers/records";
    fs::create_directories(work + "/servers");
    fs::permissions(work + "/servers", fs::perms::owner_all);
    const std::string out = temp_.path() + "/enrol.txt";
    const std::string command = std::string("'") + VANTOR_BUILD_DIR + "/tools/servers/vantor-servers' --records '" +
                                records_ + "' --enrol '" + source_ + "/cabinet-state/cardunit/cards' >'" + out +
                                "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << fileText(out);
    for (const fs::directory_entry& e : fs::directory_iterator(records_)) {
      enrolled_[e.path().filename()] = fileText(e.path());
    }
    ASSERT_GE(enrolled_.size(), 2u) << fileText(out);
  }

  static std::string cardName(int n) { return "card-5a00000" + std::to_string(n + 1) + ".vcard"; }
  std::string cardFile(int n) const { return seats_[n].dir + "/cabinet-state/cardunit/cards/" + cardName(n); }
  // The seat's card unit service (in its namespace; its mailbox is the machine's) told `command`.
  int cardUnit(int n, const std::string& command) const {
    const std::string line = std::string("cd '") + seats_[n].dir + "' && VANTOR_CARDUNIT_KEY=" +
                             std::to_string(keyBase_ + n) + " VANTOR_CABINET_DIR='" + seats_[n].dir +
                             "/cabinet-state' '" + VIDEROZERUZ_PROGRAM + "' " + command + " >/dev/null 2>&1";
    return std::system(line.c_str());
  }
  // A key held down (sent as a press now, released by `release`).
  void keyEvent(int n, KeySym key, bool down) {
    XEvent event{};
    event.xkey.type = down ? KeyPress : KeyRelease;
    event.xkey.display = display;
    event.xkey.window = seats_[n].window;
    event.xkey.root = RootWindow(display, n);
    event.xkey.keycode = XKeysymToKeycode(display, key);
    event.xkey.same_screen = True;
    XSendEvent(display, seats_[n].window, True, down ? KeyPressMask : KeyReleaseMask, &event);
    XFlush(display);
  }
  // SIGTERM to the launcher, which ends both cabinets and then the servers (their counts go to
  // their log).
  void stopLauncher() {
    stopProcessGroup(launcher_, launcher_, GroupStop::kLeader, std::chrono::seconds(60));
    launcher_ = -1;
  }

  std::string records_;
  std::map<std::string, std::string> enrolled_;  // record file name -> its bytes when enrolled
};

}  // namespace

// Two online cabinets with a card each: both boot online, get their players' records from the
// stand-in (fetched, or created for the card issued offline), take the network battle (F2 held at the mode select), are paired by the match
// server, race to the time-up, see the driver-class result, decline the continue, and the user
// exit updates each player's record on the server and writes each card.
TEST_F(GameFlowNetBattle, NetBattleAgainstStandIns) {
  // Not yet tried in a sanitizer build: two such cabinets booted online side by side, beside
  // every other suite, may miss the race's synchronised start windows as the in-store link does.
  if (kSlowBuild > 1) GTEST_SKIP() << "the network battle's leg is kept in the release build for now";
  std::array<std::string, kSeats> original;
  for (int n = 0; n < kSeats; ++n) {
    original[n] = fileText(source_ + "/cabinet-state/cardunit/cards/" + cardName(n));
    ASSERT_FALSE(original[n].empty()) << cardName(n);
  }
  bootBothAndPay();
  if (HasFatalFailure()) return;
  // Each seat's card: its record from the stand-in, the start menu.
  for (int n = 0; n < kSeats; ++n) ASSERT_EQ(cardUnit(n, "insert 5a00000" + std::to_string(n + 1)), 0);
  ASSERT_TRUE(awaitBoth({"regist StartMenu", "end UserEntry 4"}, 90));
  // F2 held from the start menu's START to the mode select's first input frame opens the
  // network battle; from the story, Down twice goes past the time attack to it. (F2 goes down
  // before seat 1's golden frame is read: a seat whose start menu runs out meanwhile takes its
  // START with F2 held.)
  for (int n = 0; n < kSeats; ++n) keyEvent(n, XK_F2, true);
  // Seat 1's start menu with its online card's player panel: the name row, then the points,
  // area and plays (the count-down masked).
  gametest::expectGoldenFrame(display, seats_[0].window, "net-battle-start-menu", kCountdownMasks,
                              {{680, 112, 1080, 160}, {680, 160, 1080, 288}}, true,
                              [&] { return has(0, "end StartMenu 0"); }, 30 * kSlowBuild);
  ASSERT_TRUE(awaitBoth({"end StartMenu 0", "regist GameModeSelect", "end GameEntry 0", "input GameModeSelect"}, 90,
                        [&](int n) {
                          if (!has(n, "end StartMenu 0")) tap(n, XK_Return);
                        }));
  for (int n = 0; n < kSeats; ++n) keyEvent(n, XK_F2, false);
  // Each Down a press of its own: a release the game sees between them (a frame of a loaded
  // machine, or of a sanitizer build, may take long).
  for (int n = 0; n < kSeats; ++n) {
    for (int i = 0; i < 2; ++i) {
      press(n, XK_Down);
      std::this_thread::sleep_for(std::chrono::milliseconds(600 * kSlowBuild));
    }
  }
  ASSERT_TRUE(awaitBoth({"regist NetBattleMode", "end GameModeSelect 5", "regist NetMatchingSelect"}, 60,
                        [&](int n) { tap(n, XK_Return); }))
      << "the mode select did not take the network battle (was it closed, or a Down unseen?)";
  // The match server pairs the two; the condition select, the race to its time-up.
  ASSERT_TRUE(awaitBoth({"regist NetCondSelect", "end NetMatchingSelect 0"}, 180));
  ASSERT_TRUE(awaitBoth({"regist NetRace", "end NetCondSelect 0"}, 300, [&](int n) { tap(n, XK_Return); }));
  ASSERT_TRUE(awaitBoth({"regist NetDrvClassResult", "end NetRace 0"}, 300));
  ASSERT_TRUE(awaitBoth({"regist NetResult"}, 120, [&](int n) { tap(n, XK_Return); }));
  ASSERT_TRUE(awaitBoth({"regist NetContinue"}, 120, [&](int n) { tap(n, XK_Return); }));
  ASSERT_TRUE(awaitBoth({"end NetContinue 0", "regist GameAfter", "end NetBattleMode 0"}, 120,
                        [&](int n) { press(n, XK_Right); }));
  ASSERT_TRUE(awaitBoth({"regist UserExit", "end UserExit 0", "end GameAfter 0", "end Game 1"}, 120,
                        [&](int n) { tap(n, XK_Return); }));
  for (int n = 0; n < kSeats; ++n) EXPECT_NE(fileText(cardFile(n)), original[n]) << "seat " << n + 1 << "'s card was not written";
  // The servers print what they answered when they stop.
  stopLauncher();
  const std::string log = fileText(fs::path(records_).parent_path() / "servers.log");
  std::smatch counts;
  ASSERT_TRUE(std::regex_search(log, counts, std::regex("([0-9]+) records fetched, ([0-9]+) updated, ([0-9]+) created")))
      << log;
  // Seat 1's online card has its record fetched; seat 2's card, issued offline, has its record
  // created on the way in; both are updated at the user exit.
  EXPECT_GE(std::stoi(counts[1]), 1) << "seat 1's record was not fetched from the stand-in:\n" << log;
  EXPECT_GE(std::stoi(counts[3]), 1) << "seat 2's offline card was not put on record:\n" << log;
  EXPECT_GE(std::stoi(counts[2]), kSeats) << "the user exits did not update the records:\n" << log;
  EXPECT_TRUE(std::regex_search(log, std::regex("1 matches, 1 started, [1-9][0-9]* datagrams relayed"))) << log;
  // The records written: seat 1's changed, seat 2's new; the other enrolled ones as they were.
  int changed = 0;
  int made = 0;
  for (const fs::directory_entry& e : fs::directory_iterator(records_)) {
    const auto was = enrolled_.find(e.path().filename());
    if (was == enrolled_.end()) ++made;
    else if (fileText(e.path()) != was->second) ++changed;
  }
  EXPECT_EQ(changed, 1) << "seat 1's record file is not the one updated";
  EXPECT_EQ(made, 1) << "seat 2's record was not written";
}
