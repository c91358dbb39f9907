// The cost of a frame of the whole program (see frame_cost.cmake). The program runs in this
// process as `vantor` assembles it, in a run folder copied from the data tree, on the display
// of DISPLAY (llvmpipe under Xvfb); the start-up chain (wheel, card unit, network) ends at once,
// so the attract loop follows. Each frame comparison records one frame's GL calls (the
// recorder of GlFrameRecorder.h) and then times, on the main thread's CPU clock, frames of the
// program beside replays of that recording alone.
//
// The order matters and is the order of the benchmarks: an attract screen, then the race test
// tool's race with the full field (two cars: the own car following the centre path, a second
// one on the path beside it), its effects and the race display, its load timed beside a plain
// read of the files it opened, its frames, and then the story result screen on its own.
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <GL/gl.h>
#include <X11/keysym.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "bench/BenchClock.h"
#include "bench/BenchCompare.h"
#include "bench/GlFrameRecorder.h"
#include "engine/system/Interface.h"
#include "engine/system/System.h"
#include "game/app/Sequence.h"
#include "game/devtests/DevToolTable.h"
#include "game/devtests/SeqRaceTest.h"
#include "game/devtools/SimpleCourseSelect.h"
#include "game/playerdata/CourseDB.h"
#include "game/race_screens/VostResult.h"
#include "game/sequence/boot/SeqStartup.h"
#include "kormelin/System.h"
#include "platform/tests/TempDir.h"

namespace fs = std::filesystem;

// ---- the files a load opens ----------------------------------------------------------------
// The program's own opens reach these definitions first; while a load is watched, the paths of
// the regular files opened for reading are kept.
namespace {
bool g_watchOpens = false;
std::set<std::string>& openedFiles() {
  static std::set<std::string> files;
  return files;
}
void noteOpen(const char* path, bool reading) {
  if (!g_watchOpens || path == nullptr || !reading) return;
  struct stat info;
  if (::stat(path, &info) == 0 && S_ISREG(info.st_mode)) openedFiles().insert(path);
}
template <class F>
F next(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}
}  // namespace

extern "C" {
int open(const char* path, int flags, ...) {
  static auto real = next<int (*)(const char*, int, ...)>("open");
  mode_t mode = 0;
  if ((flags & O_CREAT) != 0) {
    va_list args;
    va_start(args, flags);
    mode = static_cast<mode_t>(va_arg(args, int));
    va_end(args);
  }
  noteOpen(path, (flags & O_ACCMODE) == O_RDONLY);
  return real(path, flags, mode);
}
FILE* fopen(const char* path, const char* how) {
  static auto real = next<FILE* (*)(const char*, const char*)>("fopen");
  noteOpen(path, how != nullptr && how[0] == 'r' && std::strchr(how, '+') == nullptr);
  return real(path, how);
}
}

namespace {

// The start-up chain's stand-in: ends at its first tick.
class seqBenchInitialize : public cSequence {
public:
  seqBenchInitialize() { setName("Initialize"); }
  void onTick(void*) override {
    slResult = 1;
    kill();
  }
};

// A root that does nothing: the program ends by itself once its sequence tree is empty, so one
// stays while the others are cleared away.
class seqBenchHold : public cSequence {
public:
  seqBenchHold() { setName("BenchHold"); }
};

// The program, started once for the whole run and left to the process's end.
class Program {
public:
  Program() {
    const char* made = std::getenv("VANTOR_DATATREE_MADE");
#ifdef VANTOR_DATATREE_MADE_DIR
    if (made == nullptr) made = VANTOR_DATATREE_MADE_DIR;
#endif
    if (made == nullptr || !fs::is_directory(fs::path(made) / "data")) {
      error_ = std::string("no data tree: write one with tools/mkdata.sh <build dir> <folder>/data and name the folder "
                           "in VANTOR_DATATREE_MADE (looked in ") +
               (made != nullptr ? made : "nowhere") + ")";
      return;
    }
    if (std::getenv("DISPLAY") == nullptr) {
      error_ = "no DISPLAY";
      return;
    }
    run_ = dir_.path() + "/run";
    fs::create_directories(run_);
    for (const char* entry : {"data", "shader", "vantor.ini", "renderer.ini", "cabinet-state"}) {
      std::error_code e;
      fs::copy(fs::path(made) / entry, fs::path(run_) / entry, fs::copy_options::recursive, e);
    }
    if (chdir(run_.c_str()) != 0) {
      error_ = "cannot enter the run folder";
      return;
    }
    // The cabinet's state beside the run folder, as mkdata.sh leaves it.
    setenv("VANTOR_CABINET_DIR", (run_ + "/cabinet-state").c_str(), 1);
    // The engine finds its shader sources (run/shader/Cg) below ZUVO_DIR, as ./run.sh sets it.
    setenv("ZUVO_DIR", run_.c_str(), 1);
    kormelin::System::initializeSystem(0, nullptr);
    ini_ = run_ + "/vantor.ini";
    const char* argv[] = {"vantor", "-i", ini_.c_str()};
    seqStartup::_pMakeInitialize = [] { return static_cast<cSequence*>(new seqBenchInitialize); };
    _sSystem::startUp(3, argv);
    _sSystem::userInitialize();
    if ((_sSystem::ulFlags & _sSystem::kFLAG_GRAPHICS_UP) == 0) {
      error_ = "the program's graphics did not start (engine flags " + std::to_string(_sSystem::ulFlags) + ")";
      return;
    }
    // Frames as fast as they go: no software frame wait (the CPU clocks do not count a wait).
    _sSystem::ulFlags |= _sSystem::kFLAG_NO_FRAME_WAIT;
    // The application builds its objects (the sequence tree among them) in its first frames.
    for (int i = 0; i < 600 && cSequenceManager::_pInstance == nullptr; ++i) frame();
    if (cSequenceManager::_pInstance == nullptr) {
      error_ = "the application made no sequence tree";
      return;
    }
    up_ = true;
  }
  bool up() const { return up_; }
  const std::string& error() const { return error_; }
  void frame() { _sSystem::execute(); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  cSequenceManager* manager() const { return cSequenceManager::_pInstance; }
  // Every root sequence but keep is asked to end, as a sequence ends itself, and the frames run
  // until they have gone (with their children); a tree must not empty.
  void clearTree(int32_t keep) {
    cSequenceManager* m = manager();
    auto others = [&] {
      int n = 0;
      for (int32_t h = 0; h < cSequenceManager::kSlotCount; ++h) {
        cSequence* s = m->getSequence(h);
        if (h == keep || s == nullptr || s->slParent >= 0) continue;
        s->kill();
        ++n;
      }
      return n;
    };
    for (int i = 0; i < 600 && others() > 0; ++i) frame();
    frames(2);
  }
  std::string rootNames() const {
    std::string out;
    for (int32_t h = 0; h < cSequenceManager::kSlotCount; ++h) {
      const cSequence* s = manager()->getSequence(h);
      if (s != nullptr && s->strName != nullptr) out += (out.empty() ? "" : ",") + std::string(s->strName);
    }
    return out;
  }
  // A key of port 1 down for one frame.
  void tap(unsigned long keysym) {
    press(keysym);
    frame();
    release(keysym);
    frame();
  }
  static void press(unsigned long keysym) { _sInterface::onKeyPress(static_cast<unsigned>(keysym & 0xff) + 8, keysym); }
  static void release(unsigned long keysym) {
    _sInterface::onKeyRelease(static_cast<unsigned>(keysym & 0xff) + 8, keysym);
  }

  seqRaceTest* race = nullptr;
  int32_t raceHandle = -1;

private:
  vantortest::TempDir dir_{"framecostbench"};
  std::string run_;
  std::string ini_;
  std::string error_;
  bool up_ = false;
};

Program& program() {
  static Program* p = new Program;  // left running to the process's end
  return *p;
}

bool ready(benchmark::State& state) {
  if (program().up()) return true;
  state.SkipWithError(program().error().c_str());
  return false;
}

double peakResidentMB() {
  rusage r{};
  getrusage(RUSAGE_SELF, &r);
  return static_cast<double>(r.ru_maxrss) / 1024.0;
}

// The window's shown image (the front buffer) after a glFinish.
std::vector<uint8_t> shownImage() {
  const int w = static_cast<int>(_sSystem::ulWindowSizeX);
  const int h = static_cast<int>(_sSystem::ulWindowSizeY);
  std::vector<uint8_t> pixels(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  glFinish();
  GLint before = GL_BACK;
  glGetIntegerv(GL_READ_BUFFER, &before);
  glReadBuffer(GL_FRONT);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  glReadBuffer(static_cast<GLenum>(before));
  return pixels;
}

// The share of pixels of two images within 24 of each other in every channel.
double samePixels(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  if (a.size() != b.size() || a.empty()) return 0.0;
  size_t same = 0;
  for (size_t i = 0; i + 3 < a.size(); i += 4) {
    bool close = true;
    for (size_t c = 0; c < 3; ++c) close = close && std::abs(int{a[i + c]} - int{b[i + c]}) <= 24;
    same += close ? 1 : 0;
  }
  return static_cast<double>(same) / static_cast<double>(a.size() / 4);
}

// One frame recorded, then frames of the program beside replays of the recording (10 each per
// round), on the main thread's CPU clock; and the wall time of the program's frame.
void compareFrames(benchmark::State& state) {
  Program& p = program();
  glrec::start();
  p.frame();
  glrec::stop();
  const std::string missing = glrec::unsupported();
  if (!missing.empty()) {
    state.SkipWithError(("the frame made calls the recorder cannot keep: " + missing).c_str());
    return;
  }
  // The replay draws what the program drew: its image beside the recorded frame's.
  const std::vector<uint8_t> drawn = shownImage();
  glrec::replay();
  state.counters["replay_same_pixels"] = samePixels(drawn, shownImage());
  constexpr int kFrames = 10;
  int64_t wall = INT64_MAX;
  for (auto _ : state) {
    benchCompare(
        state, "frame_cpu_us",
        [&] {
          const Clock::time_point w = Clock::now();
          const int64_t t = threadNanoseconds();
          p.frames(kFrames);
          const int64_t cpu = threadNanoseconds() - t;
          wall = std::min(wall, nanosecondsSince(w));
          return cpu;
        },
        "replay_cpu_us",
        [&] {
          const int64_t t = threadNanoseconds();
          for (int i = 0; i < kFrames; ++i) glrec::replay();
          return threadNanoseconds() - t;
        },
        kFrames);
  }
  state.counters["frame_wall_ms"] = static_cast<double>(wall) / kFrames / 1e6;
  state.counters["gl_calls"] = static_cast<double>(glrec::calls());
  state.counters["gl_bytes"] = static_cast<double>(glrec::bytes());
  state.counters["peak_rss_MB"] = peakResidentMB();
}

// ---- the benchmarks, in their order ----------------------------------------------------------

// The attract loop a while after the start: the screen it shows then (its sequence in the label).
void BM_AttractScreen(benchmark::State& state) {
  if (!ready(state)) return;
  program().frames(120);
  state.SetLabel(program().rootNames());
  compareFrames(state);
}
BENCHMARK(BM_AttractScreen)->Iterations(1)->Unit(benchmark::kMillisecond);

// The race test tool started on an empty tree; its course is the first one its picker offers
// (the first course of the course table with scenery, forward, day, fine), handed to the tool as
// the picker hands it over, with the view and Ctrl keys held: the own car follows the centre
// path, a second car is placed beside it. The load is the time from that hand-over (the tool
// builds the course, the cars and the display) to the race's first running frame; its peer
// reads every file the load opened into memory.
bool startRace() {
  Program& p = program();
  const sDevTool* tool = devtool::byName("seqRaceTest");
  if (tool == nullptr) return false;
  p.race = static_cast<seqRaceTest*>(tool->pfnCreate());
  p.raceHandle = p.manager()->regist(p.race, -1, false);
  p.clearTree(p.raceHandle);
  p.frames(3);
  return p.race->slPhase == seqRaceTest::kPHASE_COURSE_SELECT;
}

int64_t firstCourseCode() {
  const cCourseDB* db = cCourseDB::getInstance();
  if (db == nullptr) return -1;
  for (int32_t position = 0; position < db->slCourseCount; ++position) {
    const int32_t index = db->getDisplayOrder(position);
    const cCourseData* record = db->getCourse(index);
    if (index < 0 || record == nullptr || record->slCourseType == -1) continue;
    if (record->szEnvironment[cCourseData::kDAY_DRY][0][0] == '\0') continue;
    return seqSimpleCourseSelect::courseCode(index, *record, 0, 0, 0);
  }
  return -1;
}

// The main thread's CPU time and the frames of the last load.
int64_t loadCpu = 0;
int loadFrames = 0;

int64_t loadRace() {
  Program& p = program();
  const int64_t code = firstCourseCode();
  if (code < 0) return -1;
  p.press(XK_Shift_L);
  p.press(XK_Control_L);
  p.frame();
  openedFiles().clear();
  g_watchOpens = true;
  const Clock::time_point start = Clock::now();
  const int64_t cpu = threadNanoseconds();
  p.race->childTerminationHandler(-1, static_cast<long>(code));
  int frames = 0;
  for (; frames < 3000 && p.race->slPhase != seqRaceTest::kPHASE_RUN; ++frames) p.frame();
  const int64_t took = nanosecondsSince(start);
  loadCpu = threadNanoseconds() - cpu;
  loadFrames = frames;
  g_watchOpens = false;
  p.release(XK_Control_L);
  p.release(XK_Shift_L);
  // The picker has had its say: it goes (the tool no longer listens to it).
  for (int32_t h = 0; h < cSequenceManager::kSlotCount; ++h) {
    cSequence* s = p.manager()->getSequence(h);
    if (s != nullptr && s->slParent == p.raceHandle) s->kill();
  }
  p.frames(2);
  return p.race->slPhase == seqRaceTest::kPHASE_RUN ? took : -1;
}

int64_t readPlainly() {
  const Clock::time_point start = Clock::now();
  std::vector<char> buffer;
  size_t total = 0;
  for (const std::string& path : openedFiles()) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) continue;
    std::fseek(f, 0, SEEK_END);
    const long size = std::ftell(f);
    std::fseek(f, 0, SEEK_SET);
    buffer.resize(static_cast<size_t>(size > 0 ? size : 0));
    total += std::fread(buffer.data(), 1, buffer.size(), f);
    std::fclose(f);
  }
  benchmark::DoNotOptimize(total);
  return nanosecondsSince(start);
}

void BM_RaceLoad(benchmark::State& state) {
  if (!ready(state)) return;
  for (auto _ : state) {
    int64_t load = INT64_MAX;
    int64_t read = INT64_MAX;
    size_t files = 0;
    uintmax_t bytes = 0;
    constexpr int kRounds = 3;
    for (int round = 0; round < kRounds; ++round) {
      if (!startRace()) {
        state.SkipWithError("the race test did not reach its course picker");
        return;
      }
      const int64_t took = loadRace();
      if (took < 0) {
        state.SkipWithError("the race did not start");
        return;
      }
      if (took < load) {
        state.counters["load_main_cpu_ms"] = static_cast<double>(loadCpu) / 1e6;
        state.counters["load_frames"] = loadFrames;
      }
      load = std::min(load, took);
      read = std::min(read, readPlainly());
      files = openedFiles().size();
      bytes = 0;
      for (const std::string& f : openedFiles()) {
        std::error_code e;
        bytes += fs::file_size(f, e);
      }
    }
    state.counters["load_ms"] = static_cast<double>(load) / 1e6;
    state.counters["plain_read_ms"] = static_cast<double>(read) / 1e6;
    state.counters["ratio"] = static_cast<double>(load) / static_cast<double>(read);
    state.counters["files"] = static_cast<double>(files);
    state.counters["file_MB"] = static_cast<double>(bytes) / 1048576.0;
  }
}
BENCHMARK(BM_RaceLoad)->Iterations(1)->Unit(benchmark::kMillisecond);

// The race of the last load, two seconds on: both cars moving, their effects and the display.
void BM_RaceFrame(benchmark::State& state) {
  if (!ready(state)) return;
  Program& p = program();
  if (p.race == nullptr || p.race->slPhase != seqRaceTest::kPHASE_RUN) {
    state.SkipWithError("no race running (the load benchmark starts it)");
    return;
  }
  p.frames(120);
  compareFrames(state);
}
BENCHMARK(BM_RaceFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

// The story result screen (won, three section times, the points) on an otherwise empty tree.
void BM_ResultScreen(benchmark::State& state) {
  if (!ready(state)) return;
  Program& p = program();
  p.clearTree(p.manager()->regist(new seqBenchHold, -1, false));
  p.race = nullptr;
  static cVostResult* result = nullptr;
  if (result == nullptr) {
    result = new cVostResult();
    result->initialize(cVostResult::kTYPE_VODI);
    result->setResult(1);
    result->setTimeMode(0);
    result->setTime(0, "0'31\"250");
    result->setTime(1, "0'29\"875");
    result->setTime(2, "0'33\"010");
    result->setBlank4Section();
    result->setTotalTime("1'34\"135");
    result->setAdvantage(1.5f);
    result->setBattlePoint(120);
    result->setWinPoint(50);
    result->setAdvantageBonus(15);
    result->setTotalPoint(185);
  }
  p.frames(120);
  compareFrames(state);
}
BENCHMARK(BM_ResultScreen)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
