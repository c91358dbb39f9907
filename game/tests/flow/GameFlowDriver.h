// The end-to-end driver of the game's flow: a fixture that runs the program `vantor` and the
// card unit's service `viderozeruz` in a run folder of their own (a copy of the data tree
// tools/mkdata.sh writes) on a private Xvfb, sends key events to the program's window as the
// cabinet's buttons (F12 coin, Return START, Shift VIEW CHANGE, F9 the test switch) and reads the
// progress from the flow log the sequence manager writes (VANTOR_FLOW_LOG: "regist <name>",
// "end <name> <result>"). The flow tests' files share it: one fixture class for all of them, so
// their cases are one suite.
#pragma once

// gtest before Xlib, whose macros collide with its names.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "cabinet/cardunit/CardFile.h"
#include "engine/tests/TestDisplay.h"
#include "game/playerdata/CardRecord.h"
#include "game/playerdata/Garage.h"
#include "game/tests/app/PrivateDisplay.h"
#include "game/tests/app/WindowPixels.h"
#include "game/tests/flow/RoadDriver.h"
#include "game/util/SettingFile.h"
#include "platform/FatalSignal.h"
#include "platform/tests/TempDir.h"

namespace gameflowtest {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// How many times longer than the release build's the waits are in a sanitizer build, whose
// program runs its own code 3-5 times slower (the GL driver's drawing, most of a frame, is not
// instrumented: a play takes up to twice as long).
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr int kSlowBuild = 2;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
inline constexpr int kSlowBuild = 2;
#else
inline constexpr int kSlowBuild = 1;
#endif
#else
inline constexpr int kSlowBuild = 1;
#endif

// The frame clock's rate in the races the plays run on it (VANTOR_GAME_CLOCK_FPS): half the
// cabinet's 60, so a race of the same game time draws half the frames, and drawing them on
// llvmpipe is most of a driven play's time. The race is as repeatable at any fixed rate, and
// the road driver still looks several times a metre (at 30 km/h a frame moves the car some
// 28 cm).
// The road driver reckons with the same rate (roaddrive::kDriveFrameRate).
inline const std::string kRaceFrameRate = std::to_string(static_cast<int>(roaddrive::kDriveFrameRate));
// The frame clock of a play that waits only on the program's flow and files, never on a span
// of game time (a boot to the attract loop, a write killed where it lands): each of the 30
// frames a second the frame interval 2 paces is a tenth of a second of game time, so the
// program's timed steps (the wheel board's kickback schedule alone is 22 s of every start-up)
// pass in a third of the wall time and of the frames. The clock never runs ahead faster than
// that, and a loaded machine's slower frames slow it as much. (VANTOR_GAME_CLOCK_FPS is set
// before the fixture's SetUp, the interval in its prepareRun: makeRunFolder gives a run on the
// frame clock the interval 1.)
inline constexpr const char* kQuickFrameRate = "10";
inline constexpr int kQuickFrameInterval = 2;
// The card the card play inserts: a current card with its data (the data tree's first sample).
inline constexpr const char* kSampleCard = "5a000001";
// VANTOR_FAULT_FULL=1: the kill legs run all their points, not only CI's few.
inline bool faultFull() {
  const char* full = std::getenv("VANTOR_FAULT_FULL");
  return full != nullptr && std::strcmp(full, "1") == 0;
}
// The program's status when its sequence tree ended by itself (the test switch's hand-over).
inline constexpr int kHandOverStatus = 3;

// The card file at `path` without time-attack times, so that a run to the goal is the player's
// new best whatever its time.
inline void clearTimeAttackTimes(const std::string& path) {
  arcade::cardunit::CardFile card;
  std::string error;
  ASSERT_TRUE(card.load(path, &error)) << path << ": " << error;
  ASSERT_GE(card.data.size(), static_cast<size_t>(cCardRecord::kSize)) << path;
  cCardRecord record(card.data.data(), static_cast<uint32_t>(card.data.size()));
  for (int32_t slot = 0; slot < cCardRecord::kRecordSlots; ++slot) record.setTimeAttack(slot, sTimeAttackRecord());
  ASSERT_TRUE(card.save(path)) << path;
}

inline std::string fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline std::vector<std::string> readLines(const std::string& path) {
  std::vector<std::string> lines;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The lines of `expected` appear in `lines` in this order (others may come between them),
// from index `from` on; the index after the last one found, or -1 with the first one missing.
inline long findInOrder(const std::vector<std::string>& lines, const std::vector<std::string>& expected, size_t from,
                        std::string* missing) {
  size_t at = from;
  for (const std::string& want : expected) {
    while (at < lines.size() && lines[at] != want) ++at;
    if (at == lines.size()) {
      if (missing != nullptr) *missing = want;
      return -1;
    }
    ++at;
  }
  return static_cast<long>(at);
}

// A list's row under the cursor as a screen logs it while the list is active, "row <list>:
// <item> <sequence>" (the item as the screen shows it): the lists the plays choose from by name.
struct ListRow {
  std::string list;
  std::string item;
};
// The rows `sequence` logged, in their order; lines of other sequences and other steps are not
// rows.
inline std::vector<ListRow> listRows(const std::vector<std::string>& lines, const std::string& sequence) {
  std::vector<ListRow> rows;
  const std::string tail = " " + sequence;
  for (const std::string& line : lines) {
    if (line.rfind("row ", 0) != 0 || line.size() < 4 + tail.size() ||
        line.compare(line.size() - tail.size(), tail.size(), tail) != 0)
      continue;
    const std::string body = line.substr(4, line.size() - 4 - tail.size());
    const size_t colon = body.find(": ");
    if (colon == std::string::npos || colon == 0) continue;
    rows.push_back({body.substr(0, colon), body.substr(colon + 2)});
  }
  return rows;
}
// The last time in ms a race step logged ("time <ms> <sequence>", the time its screen shows at
// the goal) by `sequence`, or by any sequence with `sequence` empty; -1 without one.
inline long loggedTime(const std::vector<std::string>& lines, const std::string& sequence) {
  long shown = -1;
  for (const std::string& line : lines) {
    if (line.rfind("time ", 0) != 0) continue;
    char* end = nullptr;
    const long ms = std::strtol(line.c_str() + 5, &end, 10);
    if (end == line.c_str() + 5 || *end != ' ' || ms < 0) continue;
    if (!sequence.empty() && std::string(end + 1) != sequence) continue;
    shown = ms;
  }
  return shown;
}

// The time attack plays' course, chosen by its name on the condition select's course menu: the
// circuit, whose three laps the road driver drives.
inline constexpr const char* kTimeAttackCourse = "Ringwood Circuit";

inline int ignoreErrors(Display*, XErrorEvent*) { return 0; }

// The end of a child's output for a failure's message: its last 1500 bytes, so that the message
// stays within the tail of a CI log, marked "..." when cut. A child that crashed wrote its fatal
// signal report (the signal and its backtrace) last: then the tail begins 500 bytes before the
// report, and holds it whole however long it is.
inline std::string outputTail(const std::string& all) {
  size_t from = all.size() > 1500 ? all.size() - 1500 : 0;
  const size_t report = all.rfind(zuvo::kFatalSignalMark);
  if (report != std::string::npos) from = std::min(from, report > 500 ? report - 500 : 0);
  return from > 0 ? "..." + all.substr(from) : all;
}

// How a child of the test starts: its working folder (empty: the test's), the signal it gets
// when the test process ends, a process group of its own (which stopProcessGroup ends as a
// whole: the launcher's cabinets and namespaces with it), and the variables set for it.
struct ChildSetup {
  std::string folder{};
  int deathSignal = SIGKILL;
  bool ownGroup = false;
  std::vector<std::pair<std::string, std::string>> env{};
};

// A child running `args` (the program's path first) as `setup` says, its output (stdout and
// stderr) in `out`; its pid, or -1 when no child could be made.
inline pid_t spawnChild(const std::vector<std::string>& args, const std::string& out, const ChildSetup& setup) {
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid == 0) {
    if (setup.ownGroup) setpgid(0, 0);
    prctl(PR_SET_PDEATHSIG, setup.deathSignal);
    if (getppid() != parent || (!setup.folder.empty() && chdir(setup.folder.c_str()) != 0)) _exit(127);
    // The plays never look at a car's first frame, so the start-up's car-model warm-up (most of
    // the start-up's time on a software renderer) is skipped unless a test asks for it.
    setenv("VANTOR_MODEL_CACHE", "0", 0);
    // The wheel board is the simulated one, never the machine's own serial port (the program's
    // default, /dev/ttyS0, a cabinet's line and a build machine's console or nothing at all),
    // whose bytes the force feedback's start-up would write to and read as the board's answers.
    setenv("VANTOR_WHEEL_SERIAL", "sim", 0);
    for (const auto& [name, value] : setup.env) setenv(name.c_str(), value.c_str(), 1);
    // Both streams on one open file, so one offset: opened apart, the standard output would
    // write from the file's start over what the error stream had put there.
    if (std::freopen(out.c_str(), "w", stdout) == nullptr || dup2(fileno(stdout), STDERR_FILENO) < 0) _exit(127);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  // Set on both sides: whichever runs first, the group stands before anything is sent to it.
  if (pid > 0 && setup.ownGroup) setpgid(pid, pid);
  return pid;
}

// How a process group of the test's own is asked to stop: a SIGTERM to its leader alone, which
// passes the stop on in its own order, or to every process of the group at once.
enum class GroupStop { kLeader, kWholeGroup };

// Ends the process group `group` (a child spawned with ownGroup) whose leader is `leader`
// (-1 when the leader was reaped already: then the group's rest is only killed): the SIGTERM
// as `how` says, up to `grace` for the leader to end, then a SIGKILL to whatever is left of
// the group, and the leader reaped.
inline void stopProcessGroup(pid_t group, pid_t leader, GroupStop how, std::chrono::seconds grace) {
  if (group <= 0) return;
  bool ended = leader <= 0;
  if (!ended) {
    kill(how == GroupStop::kLeader ? leader : -group, SIGTERM);
    const auto until = Clock::now() + grace;
    while (!(ended = waitpid(leader, nullptr, WNOHANG) != 0) && Clock::now() < until) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }
  kill(-group, SIGKILL);
  if (!ended) waitpid(leader, nullptr, 0);
}

// glibc's heap checks for a program of a play, in a build without a sanitizer (whose allocator
// is its own): the checking allocator preloaded, which ends the program at the first damaged
// chunk it meets with a line naming it (MALLOC_CHECK_=3), freed and new blocks filled with a
// pattern (MALLOC_PERTURB_), and LP_NUM_THREADS empty, so that the driver's threads are the
// program's own choice, as in a player's start. Empty when the checking allocator is missing.
inline std::vector<std::pair<std::string, std::string>> heapCheckedProgramEnv() {
  if (kSlowBuild > 1) return {};
  const char* const kCheckingAllocator = "/lib/x86_64-linux-gnu/libc_malloc_debug.so.0";
  std::error_code error;
  if (!fs::exists(kCheckingAllocator, error)) return {};
  return {{"LD_PRELOAD", kCheckingAllocator}, {"MALLOC_CHECK_", "3"}, {"MALLOC_PERTURB_", "165"},
          {"LP_NUM_THREADS", ""}};
}

// A private user and network namespace can be made here (the cabinets' launcher needs one);
// otherwise the reason.
inline bool namespacesAllowed(std::string* reason) {
  const std::string out = fs::temp_directory_path() / ("vantor-unshare-" + std::to_string(getpid()) + ".txt");
  const std::string command = "unshare --user --map-root-user --net true >'" + out + "' 2>&1";
  const bool allowed = std::system(command.c_str()) == 0;
  if (!allowed) {
    std::ifstream in(out);
    std::getline(in, *reason);
    if (reason->empty()) *reason = "unshare refused";
  }
  std::error_code error;
  fs::remove(out, error);
  return allowed;
}

// The story races of the run folder's rival table last `seconds` (all four entries of each
// rival's time table), written through the game's own settings writer: the after-game steps
// come without the data tree's 95 s of the circuit. ./run.sh keeps the real table.
inline void shortenStoryRaces(const std::string& run, int seconds) {
  const std::string path = run + "/data/GAME/RIVAL_DATA.ini";
  cSettingFile file;
  ASSERT_TRUE(file.load(path.c_str())) << path;
  const std::string s = std::to_string(seconds);
  const std::string table = s + "," + s + "," + s + "," + s;
  int rivals = 0;
  for (int n = 1; n < 100; ++n) {
    const char* name = file.getValue("RivalOrder", std::to_string(n).c_str());
    if (name == nullptr) break;
    const std::string rival = name;  // the value goes when the file changes
    ASSERT_NE(file.getValue(rival.c_str(), "TimeTable"), nullptr) << rival;
    file.setValue(rival.c_str(), "TimeTable", table.c_str());
    ++rivals;
  }
  ASSERT_GT(rivals, 0) << "no [ RivalOrder ] in " << path;
  ASSERT_TRUE(file.save(path.c_str())) << path;
}

// The renderer's main picture (the 3D scene) at half the cabinet's size each way, a quarter of
// the pixels that llvmpipe draws a frame, for the plays that check the flow and not the
// picture: the renderer stretches a smaller main buffer over the window as it would any, and
// the window and its 2D layer stay at the cabinet's size, so the screens' ink and the road the
// driver follows stay where the plays read them. A golden frame that shows the scene holds
// the picture of the size it was made at (the card time attack's rank-in banner over the
// result's scene keeps the cabinet's); the menus' golden frames, drawn in the 2D layer, are
// the same at either.
inline void drawTheSceneSmaller(const std::string& run) {
  const std::string path = run + "/renderer.ini";
  cSettingFile file;
  ASSERT_TRUE(file.load(path.c_str())) << path;
  // The reduced buffer is a quarter of the main one each way, as the renderer's own default.
  struct Buffer {
    const char* category;
    const char* width;
    const char* height;
  };
  for (const Buffer& b : {Buffer{"FRAME_BUFFER_MAIN", "680", "384"}, Buffer{"FRAME_BUFFER_REDUCED", "170", "96"}}) {
    ASSERT_NE(file.getValue(b.category, "Width"), nullptr) << "no [ " << b.category << " ] in " << path;
    ASSERT_TRUE(file.setValue(b.category, "Width", b.width) && file.setValue(b.category, "Height", b.height)) << path;
  }
  ASSERT_TRUE(file.save(path.c_str())) << path;
}

// The frame interval (vantor.ini's SYNCMODE: 1 the cabinet's 60 frames a second, 2 half that)
// of the run folder `run`.
inline bool setFrameInterval(const std::string& run, int interval) {
  cSettingFile settings;
  const std::string ini = run + "/vantor.ini";
  return settings.load(ini.c_str()) && settings.setValue("DebugSetting", "SYNCMODE", std::to_string(interval).c_str()) &&
         settings.save(ini.c_str());
}

// The run folder as tools/mkdata.sh leaves it (the data tree, the shader sources, the two
// settings files and the cabinet's state: the card unit's stocker and sample cards), made in `to`
// from the made tree. The kit packs, most of the tree's bytes and read only by the program, are
// links to the made tree's files rather than copies: the flow runs go side by side, and a copy
// each would put gigabytes into the temporary folder at once. A case that changes a linked file
// replaces it (removes the link first), never writes through it; a copy of a run folder keeps
// the links (fs::copy_options::copy_symlinks). Empty on success, else what failed.
inline const char* const kLinkedPacks[] = {"VELOSTRA", "VELOSTRA.xaf"};
inline std::string makeRunFolder(const fs::path& to) {
  const fs::path made = fs::absolute(VANTOR_DATATREE_MADE_DIR);
  if (!fs::is_directory(made / "data")) return "no data tree in " + made.string() + " (the fixture vantor_datatree_make)";
  std::error_code error;
  fs::create_directories(to / "data", error);
  if (error) return "making " + (to / "data").string() + ": " + error.message();
  for (const char* entry : {"shader", "vantor.ini", "renderer.ini", "cabinet-state"}) {
    fs::copy(made / entry, to / entry, fs::copy_options::recursive, error);
    if (error) return std::string("copying ") + entry + ": " + error.message();
  }
  for (const fs::directory_entry& entry : fs::directory_iterator(made / "data")) {
    const std::string name = entry.path().filename().string();
    const fs::path target = to / "data" / name;
    const bool linked = std::find_if(std::begin(kLinkedPacks), std::end(kLinkedPacks),
                                     [&](const char* pack) { return name == pack; }) != std::end(kLinkedPacks);
    if (!linked) {
      fs::copy(entry.path(), target, fs::copy_options::recursive, error);
    } else if (!entry.is_directory()) {
      fs::create_symlink(entry.path(), target, error);
    } else {
      // A folder of links: a case may still replace one file of the pack without touching the rest.
      fs::create_directory(target, error);
      for (auto it = fs::recursive_directory_iterator(entry.path()); !error && it != fs::recursive_directory_iterator();
           ++it) {
        const fs::path inside = target / fs::relative(it->path(), entry.path());
        if (it->is_directory()) {
          fs::create_directory(inside, error);
        } else {
          fs::create_symlink(it->path(), inside, error);
        }
      }
    }
    if (error) return "copying data/" + name + ": " + error.message();
  }
  // The frames at half the cabinet's rate (the frame interval of 2 the rival talk also uses):
  // every screen, countdown and race steps by game time, so a play goes the same way and
  // shows the same pictures, while llvmpipe draws half the frames. That halves what a play
  // costs the machine, which runs several at once and on a small machine draws for each. A
  // race on the frame clock keeps the cabinet's rate: there every frame is 1/30 s of game
  // time, and the race runs ahead of the wall clock wherever the machine draws faster.
  const bool frameClock = std::getenv("VANTOR_GAME_CLOCK_FPS") != nullptr;
  if (!setFrameInterval(to.string(), frameClock ? 1 : 2)) return "setting the frame interval in " + (to / "vantor.ini").string();
  return "";
}

// The size and time of each made-tree file that run folders link to, a line each: unchanged
// after a run, or a run wrote through a link into every other run's data.
// The made tree's first line: its data folder's inode and change time, which a new tree (the
// fixture removes the folder and writes it anew) changes.
inline constexpr const char kMadeTreeLine[] = "made tree ";
inline std::string linkedPacksPrint() {
  const fs::path data = fs::path(VANTOR_DATATREE_MADE_DIR) / "data";
  std::string print;
  struct stat folder {};
  if (::stat(data.c_str(), &folder) == 0) {
    print += std::string(kMadeTreeLine) + data.string() + " inode " + std::to_string(folder.st_ino) + " changed " +
             std::to_string(folder.st_ctim.tv_sec) + "." + std::to_string(folder.st_ctim.tv_nsec) + "\n";
  }
  const auto add = [&](const fs::path& file) {
    std::error_code error;
    const auto size = fs::file_size(file, error);
    const auto time = fs::last_write_time(file, error).time_since_epoch().count();
    print += file.string() + " " + std::to_string(size) + " " + std::to_string(time) + "\n";
  };
  for (const char* pack : kLinkedPacks) {
    const fs::path path = data / pack;
    if (!fs::is_directory(path)) {
      add(path);
      continue;
    }
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(path)) {
      if (!entry.is_directory()) files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) add(file);
  }
  return print;
}
// The first line of `after` that differs from `before`, empty when none does.
inline std::string firstChangedLine(const std::string& before, const std::string& after) {
  std::istringstream a(before), b(after);
  std::string x, y;
  while (true) {
    const bool gotX = static_cast<bool>(std::getline(a, x));
    const bool gotY = static_cast<bool>(std::getline(b, y));
    if (!gotX && !gotY) return "";
    if (x != y || gotX != gotY) return gotY ? y : "(" + x + " is gone)";
  }
}
// What changed in the made tree's linked packs since `before` (linkedPacksPrint) for a
// failure's message, `who` having run on them meanwhile; empty when nothing did. A tree made
// anew meanwhile is not the run's doing: a second ctest run in the same build tree makes it
// again (its vantor_datatree_make) under the plays of the first, which read through their
// links whatever stands there then.
inline std::string linkedPacksChange(const std::string& before, const std::string& who) {
  const std::string changed = firstChangedLine(before, linkedPacksPrint());
  if (changed.empty()) return "";
  if (changed.rfind(kMadeTreeLine, 0) == 0) {
    return "the made tree was made anew while " + who + " ran (a second ctest run's vantor_datatree_make in this build " +
           "tree?), under its links: " + changed;
  }
  return who + " wrote into the made tree's kit packs through the links: " + changed;
}

// A process's resident memory (KiB) and its open files, from /proc; -1 when it cannot be read.
inline long residentKiB(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  }
  return -1;
}
inline long openFiles(pid_t pid) {
  std::error_code error;
  long n = 0;
  for (fs::directory_iterator it("/proc/" + std::to_string(pid) + "/fd", error), end; !error && it != end;
       it.increment(error)) {
    ++n;
  }
  return error ? -1 : n;
}

// The GL objects the program holds, by kind in its order ("textures", "buffers", ...), from the
// last "gl <kind> <n> ..." line of its flow log (written as each attract pass begins); empty
// when there is none.
using GlObjects = std::vector<std::pair<std::string, long>>;
inline GlObjects lastGlObjects(const std::vector<std::string>& lines) {
  for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
    if (line->rfind("gl ", 0) != 0) continue;
    GlObjects counts;
    std::istringstream words(line->substr(3));
    std::string kind;
    long n = 0;
    while (words >> kind >> n) counts.emplace_back(kind, n);  // stops at the sequence's name
    return counts;
  }
  return {};
}
// The kinds of which `now` holds more than `slack` over `warm` ("textures 40 -> 52, ..."), or
// of which either has no count; empty when none grew.
inline std::string glObjectsGrown(const GlObjects& warm, const GlObjects& now, long slack) {
  std::string grown;
  if (warm.size() != now.size() || warm.empty()) return "the kinds differ or are missing";
  for (size_t i = 0; i < warm.size(); ++i) {
    if (warm[i].first != now[i].first) return "the kinds differ: " + warm[i].first + ", " + now[i].first;
    if (now[i].second <= warm[i].second + slack) continue;
    if (!grown.empty()) grown += ", ";
    grown += now[i].first + " " + std::to_string(warm[i].second) + " -> " + std::to_string(now[i].second);
  }
  return grown;
}
inline std::string glObjectsText(const GlObjects& counts) {
  std::string text;
  for (const auto& [kind, n] : counts) text += (text.empty() ? "" : " ") + kind + " " + std::to_string(n);
  return text;
}

class GameFlowEndToEnd : public ::testing::Test {
protected:
  void SetUp() override {
    REQUIRE_TEST_DISPLAY();
    ASSERT_TRUE(temp_.made()) << temp_.why();
    run_ = temp_.path() + "/run";
    packsPrint_ = linkedPacksPrint();
    const std::string made = makeRunFolder(run_);
    ASSERT_TRUE(made.empty()) << made;
    prepareRun();
    if (HasFatalFailure() || IsSkipped()) return;
    display_ = std::make_unique<gametest::PrivateDisplay>(temp_.path() + "/xvfb");
    ASSERT_TRUE(display_->up()) << "no private X server";
    // A card unit mailbox of this run's own: parallel runs must not share one. The key comes
    // from the test's process number, which another run on the machine may match: a service
    // that finds its key held by a live service ends at once, and the next key is tried.
    log_ = run_ + "/flow.log";
    bool served = false;
    for (int attempt = 0; attempt < 8 && !served; ++attempt) {
      cardKey_ = std::to_string(20000 + (getpid() + attempt * 2503) % 20000);
      startCardUnit();
      served = waitForCardUnit();
    }
    ASSERT_TRUE(served) << "the card unit's service did not open its mailbox: " << tailOf(run_ + "/cardunit.txt");
    startProgram();
    display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    // The window goes when the program ends (the test switch's hand-over may end it while the
    // key is still held): an X error is not fatal to the test.
    XSetErrorHandler(ignoreErrors);
  }
  void TearDown() override {
    if (display != nullptr) XCloseDisplay(display);
    for (pid_t* pid : {&program_, &cardUnit_}) {
      if (*pid <= 0) continue;
      kill(*pid, SIGKILL);
      waitpid(*pid, nullptr, 0);
      *pid = -1;
    }
    display_.reset();
    if (!packsPrint_.empty()) {
      const std::string changed = linkedPacksChange(packsPrint_, "the run");
      EXPECT_TRUE(changed.empty()) << changed;
    }
  }

  // What a case changes in the run folder before anything starts (a damaged file).
  virtual void prepareRun() {}

  // A child in the run folder with the run's settings; its output goes to `out`.
  // The game's temporary files (the ghosts of races driven to the goal) stay in the run folder,
  // unless the case names a folder of its own.
  // `extra` are set after the run's settings.
  pid_t spawn(const std::vector<std::string>& args, const std::string& out,
              const std::vector<std::pair<std::string, std::string>>& extra = {}) {
    ChildSetup setup{.folder = run_,
                     .env = {{"ZUVO_DIR", run_},
                             {"VANTOR_CARDUNIT_KEY", cardKey_},
                             {"VANTOR_CABINET_DIR", run_ + "/cabinet-state"},
                             {"VANTOR_TESTMODE_ROOT", run_ + "/boot"},
                             {"VANTOR_FLOW_LOG", log_}}};
    if (std::getenv("VANTOR_TEMP_DIR") == nullptr) {
      fs::create_directories(run_ + "/tmp");
      setup.env.emplace_back("VANTOR_TEMP_DIR", run_ + "/tmp");
    }
    setup.env.insert(setup.env.end(), extra.begin(), extra.end());
    return spawnChild(args, out, setup);
  }
  void startCardUnit() { cardUnit_ = spawn({VIDEROZERUZ_PROGRAM}, run_ + "/cardunit.txt"); }
  // Whether the service opened its mailbox: it makes its control FIFO once the mailbox is
  // open, or ends when it cannot open it. Waits on the service, however long a loaded machine
  // keeps it from starting (10 minutes at most, a service that hangs).
  bool waitForCardUnit() {
    const std::string control = run_ + "/cabinet-state/cardunit/control";
    for (int i = 0; i < 6000 * kSlowBuild; ++i) {
      if (fs::exists(control)) return true;
      if (cardUnit_ <= 0 || waitpid(cardUnit_, nullptr, WNOHANG) == cardUnit_) {
        cardUnit_ = -1;
        return false;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
  }
  void startProgram() {
    fs::create_directories(run_ + "/boot");
    program_ = spawn({VANTOR_PROGRAM}, run_ + "/vantor.txt", programEnv_);
  }
  // A command to the running card unit service (insert, eject), as an operator types it.
  int cardUnit(const std::string& command) const {
    const std::string line = std::string("cd '") + run_ + "' && VANTOR_CARDUNIT_KEY=" + cardKey_ +
                             " VANTOR_CABINET_DIR='" + run_ + "/cabinet-state' '" + VIDEROZERUZ_PROGRAM + "' " + command +
                             " >/dev/null 2>&1";
    return std::system(line.c_str());
  }

  // The road driver's looks in the last drive, a line each (driveReport).
  std::vector<std::string> driveLog_;
  int turnArounds_ = 0;
  // The end of the program's output (outputTail).
  std::string output() const { return tailOf(run_ + "/vantor.txt"); }
  static std::string tailOf(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return outputTail(text.str());
  }
  // The program's output lines that hold `text`, all of them.
  std::string outputLines(const std::string& text) const {
    std::string lines;
    for (const std::string& line : readLines(run_ + "/vantor.txt")) {
      if (line.find(text) != std::string::npos) lines += line + "\n";
    }
    return lines;
  }
  std::vector<std::string> log() const { return readLines(log_); }
  // The flow log's last 16 lines (with how many came before them).
  std::string logText() const {
    const std::vector<std::string> lines = log();
    constexpr size_t kLast = 16;
    std::string text;
    if (lines.size() > kLast) text = "(" + std::to_string(lines.size() - kLast) + " lines before)\n";
    for (size_t i = lines.size() > kLast ? lines.size() - kLast : 0; i < lines.size(); ++i) text += lines[i] + "\n";
    return text;
  }
  // Whether the flow log holds `line` after the lines the awaits have passed.
  bool logged(const std::string& line) const { return findInOrder(log(), {line}, from_, nullptr) >= 0; }

  // Waits until the flow log holds `expected` in order after line `from_`; `step` runs every
  // `every` meanwhile (the keys the waiting screens want). False on the deadline or when the
  // program ended; the log's end and the program's output go into the failure.
  // (The deadline is kSlowBuild times longer in a sanitizer build.)
  bool await(const std::vector<std::string>& expected, int seconds, const std::function<void()>& step = {},
             std::chrono::milliseconds every = std::chrono::milliseconds(1500)) {
    const auto until = Clock::now() + std::chrono::seconds(seconds * kSlowBuild);
    auto next = Clock::now() + every;
    std::string missing;
    while (Clock::now() < until) {
      const long at = findInOrder(log(), expected, from_, &missing);
      if (at >= 0) {
        from_ = static_cast<size_t>(at);
        return true;
      }
      if (!running()) {
        ADD_FAILURE() << "the program ended (status " << status_ << ") waiting for \"" << missing << "\"; flow log:\n"
                      << logText() << "output:\n" << output();
        return false;
      }
      if (window == 0) window = gametest::findWindow(display, DefaultRootWindow(display), "Vantor");
      if (step && window != 0 && Clock::now() >= next) {
        step();
        next = Clock::now() + every;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ADD_FAILURE() << "no \"" << missing << "\" in " << seconds * kSlowBuild << " s; flow log:\n"
                  << logText() << "output:\n" << output();
    return false;
  }
  bool running() {
    if (program_ <= 0) return false;
    int status = 0;
    if (waitpid(program_, &status, WNOHANG) == 0) return true;
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    program_ = -1;
    return false;
  }
  // The program's exit status once it ended within `seconds`; -1 when it still runs.
  int exitStatus(int seconds) {
    const auto until = Clock::now() + std::chrono::seconds(seconds * kSlowBuild);
    while (Clock::now() < until) {
      if (!running()) return status_;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return -1;
  }

  // The race driven by the road driver until it ends (the goal, or the time-up when the driver
  // does not get there; the flow log says which by what follows). The driver reads the car's
  // speed from the race trace at `trace`, which the case has the program write. It drives at a
  // player's race pace (as the course plays to the finish do), not the cruise: the laps take
  // half the race time, so half the frames llvmpipe draws, and most of a driven play's cost is
  // those frames. On the frame clock a machine drawing 8 frames a second stretches the race's
  // minute to some 8.
  void driveToTheGoal(const std::string& trace) {
    ASSERT_NE(window, 0u);
    roaddrive::RoadDriver driver(
        display, window, [&](KeySym key, bool down) { press(key, down); }, roaddrive::traceSpeed(trace));
    driver.setPace(roaddrive::kRacePace);
    driveLog_.clear();
    driver.setLog([&](const std::string& line) { driveLog_.push_back(line); });
    const bool ended = driver.driveUntil(
        [&] {
          if (!running()) return true;
          for (const std::string& l : log())
            if (l.rfind("end TARace ", 0) == 0) return true;
          return false;
        },
        std::chrono::seconds(1500 * kSlowBuild));
    turnArounds_ = driver.turnArounds();
    ASSERT_TRUE(ended) << "the race did not end in " << 1500 * kSlowBuild << " s of driving (" << driver.looks()
                       << " looks, " << roaddrive::traceSummary(trace) << ")\n"
                       << driveReport(trace) << "flow log:\n"
                       << logText();
    ASSERT_TRUE(running()) << "the program ended in the race (status " << status_ << "); flow log:\n" << logText()
                           << "output:\n" << output();
  }

  // What the last drive did, for a failure's message: the race trace's player lines (a second
  // each: course position and speed) and the driver's looks (its aim, the road's far row, the
  // speed it thought the car had and the keys it held), the first and the last of each in full
  // and every tenth between, where a stuck car or a lost road shows.
  std::string driveReport(const std::string& trace) const {
    auto sampled = [](const std::vector<std::string>& lines, size_t ends) {
      std::string text;
      for (size_t i = 0; i < lines.size(); ++i)
        if (i < ends || i + ends >= lines.size() || i % 10 == 0) text += "  " + lines[i] + "\n";
      return text;
    };
    std::vector<std::string> seconds;
    roaddrive::TraceReading reading;
    for (const std::string& line : readLines(trace)) {
      if (!roaddrive::playerLine(line, reading)) continue;
      char text[96];
      std::snprintf(text, sizeof text, "%4d s: at %7.1f m, %5.1f km/h", reading.second,
                    static_cast<double>(reading.position), static_cast<double>(reading.speed));
      seconds.push_back(text);
    }
    return "the race, a line a second:\n" + sampled(seconds, 15) + "the driver's looks (" +
           std::to_string(driveLog_.size()) + ", turned round " + std::to_string(turnArounds_) +
           " times):\n" + sampled(driveLog_, 30);
  }

  // A card play from the boot: the attract loop, a play paid, the sample card inserted at the
  // insert screen and read; its start menu comes.
  void playWithTheSampleCard() {
    bootToAttract();
    if (HasFatalFailure()) return;
    payAPlay();
    if (HasFatalFailure()) return;
    ASSERT_EQ(cardUnit(std::string("insert ") + kSampleCard), 0);
    ASSERT_TRUE(await({"regist StartMenu", "end UserEntry 4"}, 60));
  }

  // The cursor of `sequence`'s list `list` moved with `step` until the row under it shows
  // `wanted` (the rows it logs, listRows): once the list is in (the first row logged), a tap at a
  // time, each waiting for the row it moves to; a tap the screen did not see (no new row in 3 s)
  // is tapped again. At most `taps` taps; false (with a failure) when the name never came.
  bool cursorTo(const std::string& sequence, const std::string& list, const std::string& wanted, KeySym step,
                int taps) {
    const auto until = Clock::now() + std::chrono::seconds(120 * kSlowBuild);
    std::vector<ListRow> rows;
    const auto current = [&] {
      rows = listRows(log(), sequence);
      return !rows.empty() && rows.back().list == list;
    };
    while (!current() && running() && Clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (!current()) {
      ADD_FAILURE() << "no row of the list \"" << list << "\" of " << sequence << "; flow log:\n" << logText();
      return false;
    }
    for (int tapped = 0; rows.back().item != wanted; ++tapped) {
      if (tapped >= taps || !running()) {
        std::string shown;
        for (const ListRow& row : rows) shown += (shown.empty() ? "" : ", ") + row.item;
        ADD_FAILURE() << "\"" << wanted << "\" never under the cursor of \"" << list << "\" in " << taps
                      << " taps (the rows: " << shown << ")";
        return false;
      }
      const size_t before = rows.size();
      tap(step);
      const auto retap = Clock::now() + std::chrono::seconds(3 * kSlowBuild);
      while ((!current() || rows.size() == before) && running() && Clock::now() < retap)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
      if (!current()) {
        ADD_FAILURE() << "the list \"" << list << "\" went; flow log:\n" << logText();
        return false;
      }
    }
    return true;
  }

  void tap(KeySym key) { gametest::tapKey(display, window, key); }
  void hold(KeySym key, int ms) { gametest::holdKey(display, window, key, ms); }
  // The key pressed (or released) and left so: the gas held through a race, the driver's keys.
  void press(KeySym key, bool down) { gametest::sendKey(display, window, key, down); }

  // Boot to the attract loop: the start-up chain, whose operator prompts of a fresh cabinet
  // (the card unit's cleaning reminders) are answered as an operator would, START and VIEW
  // CHANGE in turn; then the attract loop draws the credit line and the coin prompt.
  void bootToAttract() {
    int answers = 0;
    ASSERT_TRUE(await({"regist Startup", "regist Initialize", "regist Advertise", "end Initialize 1"}, 180,
                      [&] { tap((answers++ % 2) == 0 ? XK_Return : XK_Shift_L); }));
    expectAttractDrawn();
  }
  // The attract loop's credit line (144 x 24 at 48, 708) and coin prompt (336 x 24 centred on
  // x 680 at y 652) show within a few seconds; the prompt blinks, so frames are read until both
  // have shown.
  void expectAttractDrawn() {
    bool credit = false;
    bool prompt = false;
    const auto until = Clock::now() + std::chrono::seconds(20 * kSlowBuild);
    while (!(credit && prompt) && Clock::now() < until) {
      XSync(display, False);
      credit = credit || gametest::inkIn(display, window, 48, 708, 192, 732) >= 40;
      prompt = prompt || gametest::inkIn(display, window, 512, 652, 848, 676) >= 40;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_TRUE(credit) << "the attract loop's credit line never showed";
    EXPECT_TRUE(prompt) << "the attract loop's coin prompt never showed";
  }
  // Two coins pay the play (the default cost of a game start): the attract loop ends with a
  // game start and the play's root begins with its entry.
  // On a loaded machine a tap can fall between two frames and go unseen: while the play has not
  // begun, one more coin every 3 s (a coin too many stays as credit).
  void payAPlay() {
    tap(XK_F12);
    tap(XK_F12);
    ASSERT_TRUE(await({"regist Game", "end Advertise 1", "regist GameEntry", "regist UserEntry"}, 40,
                      [&] {
                        if (findInOrder(log(), {"regist Game"}, from_, nullptr) < 0) tap(XK_F12);
                      },
                      std::chrono::milliseconds(3000)));
  }

  const vantortest::TempDir temp_{"game-flow-"};
  std::unique_ptr<gametest::PrivateDisplay> display_;
  std::string run_;
  // The linked kit packs' sizes and times when the run folder was made (linkedPacksPrint).
  std::string packsPrint_;
  std::string log_;
  std::string cardKey_;
  pid_t program_ = -1;
  pid_t cardUnit_ = -1;
  // Variables the program alone gets, after the run's settings (a case's heap checks).
  std::vector<std::pair<std::string, std::string>> programEnv_;
  int status_ = -1;
  size_t from_ = 0;
  Display* display = nullptr;
  Window window = 0;

  // The program started again once it ended, as the boot program does after a hand-over, with
  // `args` (the test mode's "-t"); its new window is looked for again.
  void restartProgram(const std::vector<std::string>& args) {
    ASSERT_FALSE(running()) << "the program still runs";
    std::vector<std::string> all{VANTOR_PROGRAM};
    all.insert(all.end(), args.begin(), args.end());
    program_ = spawn(all, run_ + "/vantor.txt", programEnv_);
    status_ = -1;
    window = 0;
  }
  // The test switch held down until the program ends, for at most 60 s: the program takes the
  // hand-over once two of its frames more than 60 ms apart saw the switch, which a hold of fixed
  // length can miss when a loaded machine draws a frame a second. It ends with the hand-over
  // status.
  void handOverToTestMode() {
    if (window == 0) window = gametest::findWindow(display, DefaultRootWindow(display), "Vantor");
    ASSERT_NE(window, 0u) << "no window of the program to hold the test switch on";
    const auto until = Clock::now() + std::chrono::seconds(60 * kSlowBuild);
    XEvent event{};
    event.xkey.display = display;
    event.xkey.window = window;
    event.xkey.root = DefaultRootWindow(display);
    event.xkey.keycode = XKeysymToKeycode(display, XK_F9);
    event.xkey.same_screen = True;
    event.xkey.type = KeyPress;
    XSendEvent(display, window, True, KeyPressMask, &event);
    XFlush(display);
    while (running() && Clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const bool ended = !running();
    event.xkey.type = KeyRelease;
    XSendEvent(display, window, True, KeyReleaseMask, &event);
    XFlush(display);
    ASSERT_TRUE(ended) << "the test switch held " << 60 * kSlowBuild << " s did not end the program; flow log:\n"
                       << logText() << "output:\n" << output();
    ASSERT_EQ(status_, kHandOverStatus) << "the program ended otherwise than by the hand-over; flow log:\n"
                                        << logText() << "output:\n" << output();
  }
  // The program's window, once it shows (within 30 s; longer in a sanitizer build).
  bool findProgramWindow() {
    const auto until = Clock::now() + std::chrono::seconds(30 * kSlowBuild);
    while (window == 0 && Clock::now() < until) {
      window = gametest::findWindow(display, DefaultRootWindow(display), "Vantor");
      if (window == 0) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_NE(window, 0u) << "no window of the program";
    return window != 0;
  }
};

}  // namespace gameflowtest
