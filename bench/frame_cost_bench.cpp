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
// read of the bytes it read, its frames, and then the story result screen on its own.
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <GL/gl.h>
#include <X11/keysym.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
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
#include "game/renderer/Renderer.h"
#include "game/sequence/boot/SeqStartup.h"
#include "kormelin/System.h"
#include "platform/tests/TempDir.h"

namespace fs = std::filesystem;

// ---- the bytes a load reads ------------------------------------------------------------------
// The program's own opens and reads reach these definitions first. Every file opened for reading
// is known by its descriptor (and its stream); while a load is watched, each read through one of
// them notes the byte range it took, so that the plain peer reads exactly those bytes: every
// file once, each distinct byte once. The loader's own totals (opens, reads, bytes with repeats)
// are kept beside them. Reads through a stream are noted as the stream's position moved (its
// buffer's own reads below stdio do not pass through here); reads by descriptor as asked.
namespace {
struct WatchedFile {
  std::vector<std::pair<int64_t, int64_t>> ranges;  // [begin, end) as read, merged at the end
  int opens = 0;
  int64_t readCalls = 0;
  int64_t readBytes = 0;  // with repeats
};
std::mutex g_watchMutex;
std::atomic<bool> g_watchOpens{false};
std::map<int, std::string>& descriptorPaths() {
  static auto* paths = new std::map<int, std::string>;  // left to the process's end
  return *paths;
}
std::map<const FILE*, std::string>& streamPaths() {
  static auto* paths = new std::map<const FILE*, std::string>;
  return *paths;
}
std::map<std::string, WatchedFile>& watchedFiles() {
  static auto* files = new std::map<std::string, WatchedFile>;
  return *files;
}
bool isRegular(const char* path) {
  struct stat info;
  return ::stat(path, &info) == 0 && S_ISREG(info.st_mode);
}
void noteOpen(int fd, const FILE* stream, const char* path, bool reading) {
  if (path == nullptr || (fd < 0 && stream == nullptr)) return;
  if (!reading) {
    std::lock_guard<std::mutex> lock(g_watchMutex);
    if (fd >= 0) descriptorPaths().erase(fd);
    if (stream != nullptr) streamPaths().erase(stream);
    return;
  }
  const bool watching = g_watchOpens.load(std::memory_order_relaxed);
  if (watching && !isRegular(path)) return;
  std::lock_guard<std::mutex> lock(g_watchMutex);
  if (fd >= 0) descriptorPaths()[fd] = path;
  if (stream != nullptr) streamPaths()[stream] = path;
  if (watching) ++watchedFiles()[path].opens;
}
void noteRange(const std::string* path, int64_t at, int64_t bytes) {
  if (path == nullptr || bytes <= 0 || at < 0) return;
  WatchedFile& f = watchedFiles()[*path];
  f.ranges.emplace_back(at, at + bytes);
  ++f.readCalls;
  f.readBytes += bytes;
}
void noteDescriptorRead(int fd, int64_t at, int64_t bytes) {
  if (!g_watchOpens.load(std::memory_order_relaxed) || bytes <= 0) return;
  std::lock_guard<std::mutex> lock(g_watchMutex);
  const auto it = descriptorPaths().find(fd);
  if (it != descriptorPaths().end()) noteRange(&it->second, at, bytes);
}
void noteStreamRead(const FILE* stream, int64_t before, int64_t after) {
  if (!g_watchOpens.load(std::memory_order_relaxed) || after <= before) return;
  std::lock_guard<std::mutex> lock(g_watchMutex);
  const auto it = streamPaths().find(stream);
  if (it != streamPaths().end()) noteRange(&it->second, before, after - before);
}
void forgetDescriptor(int fd) {
  std::lock_guard<std::mutex> lock(g_watchMutex);
  descriptorPaths().erase(fd);
}
void forgetStream(const FILE* stream) {
  std::lock_guard<std::mutex> lock(g_watchMutex);
  streamPaths().erase(stream);
}
bool watching() { return g_watchOpens.load(std::memory_order_relaxed); }
bool knownDescriptor(int fd) {
  std::lock_guard<std::mutex> lock(g_watchMutex);
  return descriptorPaths().count(fd) != 0;
}
// The stream's position, or -1 when it has none (a pipe) or nothing is watched.
int64_t streamAt(FILE* stream) {
  if (!watching() || stream == nullptr) return -1;
  const int kept = errno;
  const int64_t at = static_cast<int64_t>(ftello(stream));
  errno = kept;
  return at;
}
template <class F>
F next(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}
mode_t modeOf(int flags, va_list args) {
  return (flags & (O_CREAT | O_TMPFILE)) != 0 ? static_cast<mode_t>(va_arg(args, int)) : 0;
}
bool readsOnly(const char* how) { return how != nullptr && how[0] == 'r' && std::strchr(how, '+') == nullptr; }

// The watchers' shapes: what a call of each kind notes around the C library's own (`real`).
// A call and its 64-bit twin, and the two one-character reads, share one.
FILE* watchedFopen(FILE* (*real)(const char*, const char*), const char* path, const char* how) {
  FILE* f = real(path, how);
  if (f != nullptr) noteOpen(-1, f, path, readsOnly(how));
  return f;
}
ssize_t watchedPread(ssize_t (*real)(int, void*, size_t, off_t), int fd, void* buffer, size_t bytes, off_t at) {
  const ssize_t got = real(fd, buffer, bytes, at);
  noteDescriptorRead(fd, at, got);
  return got;
}
int watchedGetc(int (*real)(FILE*), FILE* stream) {
  const int64_t before = streamAt(stream);
  const int got = real(stream);
  if (before >= 0 && got != EOF) noteStreamRead(stream, before, before + 1);
  return got;
}
}  // namespace

// A watcher: the definition of the C library's function `name` (the program's calls reach it
// first), which finds the library's own once and passes it to its shape with the arguments.
#define VANTOR_WATCHER(type, name, params, shape, ...)    \
  type name params {                                      \
    static const auto real = next<type(*) params>(#name); \
    return shape(real, __VA_ARGS__);                      \
  }
// The opens by path (their mode is there only with O_CREAT or O_TMPFILE).
#define VANTOR_OPEN_WATCHER(name)                                                      \
  int name(const char* path, int flags, ...) {                                         \
    static const auto real = next<int (*)(const char*, int, ...)>(#name);              \
    va_list args;                                                                      \
    va_start(args, flags);                                                             \
    const mode_t mode = modeOf(flags, args);                                           \
    va_end(args);                                                                      \
    const int fd = real(path, flags, mode);                                            \
    if (fd >= 0) noteOpen(fd, nullptr, path, (flags & O_ACCMODE) == O_RDONLY);         \
    return fd;                                                                         \
  }

extern "C" {
VANTOR_OPEN_WATCHER(open)
VANTOR_OPEN_WATCHER(open64)
int openat(int dir, const char* path, int flags, ...) {
  static auto real = next<int (*)(int, const char*, int, ...)>("openat");
  va_list args;
  va_start(args, flags);
  const mode_t mode = modeOf(flags, args);
  va_end(args);
  const int fd = real(dir, path, flags, mode);
  // Relative to another folder than the working one, the path alone does not name the file.
  if (fd >= 0) noteOpen(fd, nullptr, path, (flags & O_ACCMODE) == O_RDONLY && (dir == AT_FDCWD || path[0] == '/'));
  return fd;
}
int close(int fd) {
  static auto real = next<int (*)(int)>("close");
  forgetDescriptor(fd);
  return real(fd);
}
VANTOR_WATCHER(FILE*, fopen, (const char* path, const char* how), watchedFopen, path, how)
VANTOR_WATCHER(FILE*, fopen64, (const char* path, const char* how), watchedFopen, path, how)
int fclose(FILE* stream) {
  static auto real = next<int (*)(FILE*)>("fclose");
  forgetStream(stream);
  return real(stream);
}
ssize_t read(int fd, void* buffer, size_t bytes) {
  static auto real = next<ssize_t (*)(int, void*, size_t)>("read");
  int64_t at = -1;
  if (watching() && knownDescriptor(fd)) {
    const int kept = errno;
    at = static_cast<int64_t>(::lseek(fd, 0, SEEK_CUR));
    errno = kept;
  }
  const ssize_t got = real(fd, buffer, bytes);
  if (at >= 0) noteDescriptorRead(fd, at, got);
  return got;
}
VANTOR_WATCHER(ssize_t, pread, (int fd, void* buffer, size_t bytes, off_t at), watchedPread, fd, buffer, bytes, at)
VANTOR_WATCHER(ssize_t, pread64, (int fd, void* buffer, size_t bytes, off_t at), watchedPread, fd, buffer, bytes, at)
size_t fread(void* buffer, size_t size, size_t count, FILE* stream) {
  static auto real = next<size_t (*)(void*, size_t, size_t, FILE*)>("fread");
  const int64_t before = streamAt(stream);
  const size_t got = real(buffer, size, count, stream);
  if (before >= 0) noteStreamRead(stream, before, before + static_cast<int64_t>(got * size));
  return got;
}
char* fgets(char* line, int bytes, FILE* stream) {
  static auto real = next<char* (*)(char*, int, FILE*)>("fgets");
  const int64_t before = streamAt(stream);
  char* got = real(line, bytes, stream);
  if (before >= 0) noteStreamRead(stream, before, streamAt(stream));
  return got;
}
VANTOR_WATCHER(int, fgetc, (FILE* stream), watchedGetc, stream)
VANTOR_WATCHER(int, getc, (FILE* stream), watchedGetc, stream)
#undef VANTOR_WATCHER
#undef VANTOR_OPEN_WATCHER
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

  const std::string& folder() const { return dir_.path(); }

private:
  vantortest::TempDir dir_{"framecostbench"};
  std::string run_;
  std::string ini_;
  std::string error_;
  bool up_ = false;
};

Program& program() {
  // Left running to the process's end (its threads and GL context are not taken down), so its
  // temporary tree, a data tree of some 360 MB, goes when the process exits.
  static Program* p = [] {
    auto* made = new Program;
    static const std::string tree = made->folder();
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(tree, ignored);
    });
    return made;
  }();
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
// reads the bytes the load read (each file once, each byte once) into memory.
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

// What one load cost and read.
struct LoadRound {
  int64_t wall = -1;       // hand-over to the first running frame
  int64_t mainCpu = 0;     // the main thread's processor time in it
  int64_t slowestFrame = 0;
  int frames = 0;
  uint64_t uploadWaits = 0;  // waits for the graphics card after texture uploads
  std::map<std::string, WatchedFile> files;  // what it read, ranges merged
};

// Sorts and joins the ranges of every file, cut to the file's size (a descriptor reused by
// something else than a file cannot reach past it).
void mergeRanges(std::map<std::string, WatchedFile>& files) {
  for (auto& [path, f] : files) {
    std::error_code e;
    const auto size = static_cast<int64_t>(fs::file_size(path, e));
    std::vector<std::pair<int64_t, int64_t>> merged;
    std::sort(f.ranges.begin(), f.ranges.end());
    for (auto [begin, end] : f.ranges) {
      end = e ? end : std::min(end, size);
      if (end <= begin) continue;
      if (!merged.empty() && begin <= merged.back().second) {
        merged.back().second = std::max(merged.back().second, end);
      } else {
        merged.emplace_back(begin, end);
      }
    }
    f.ranges = std::move(merged);
  }
}

int64_t distinctBytes(const std::map<std::string, WatchedFile>& files) {
  int64_t total = 0;
  for (const auto& entry : files) {
    for (const auto& [begin, end] : entry.second.ranges) total += end - begin;
  }
  return total;
}

LoadRound loadRace() {
  LoadRound round;
  Program& p = program();
  const int64_t code = firstCourseCode();
  if (code < 0) return round;
  p.press(XK_Shift_L);
  p.press(XK_Control_L);
  p.frame();
  {
    std::lock_guard<std::mutex> lock(g_watchMutex);
    watchedFiles().clear();
  }
  g_watchOpens = true;
  const uint64_t waits = cRenderer::getUploadWaits();
  const Clock::time_point start = Clock::now();
  const int64_t cpu = threadNanoseconds();
  p.race->childTerminationHandler(-1, static_cast<long>(code));
  int frames = 0;
  for (; frames < 3000 && p.race->slPhase != seqRaceTest::kPHASE_RUN; ++frames) {
    const Clock::time_point frameStart = Clock::now();
    p.frame();
    round.slowestFrame = std::max(round.slowestFrame, nanosecondsSince(frameStart));
  }
  const int64_t took = nanosecondsSince(start);
  round.mainCpu = threadNanoseconds() - cpu;
  round.frames = frames;
  round.uploadWaits = cRenderer::getUploadWaits() - waits;
  g_watchOpens = false;
  {
    std::lock_guard<std::mutex> lock(g_watchMutex);
    round.files = std::move(watchedFiles());
    watchedFiles().clear();
  }
  mergeRanges(round.files);
  p.release(XK_Control_L);
  p.release(XK_Shift_L);
  // The picker has had its say: it goes (the tool no longer listens to it).
  for (int32_t h = 0; h < cSequenceManager::kSlotCount; ++h) {
    cSequence* s = p.manager()->getSequence(h);
    if (s != nullptr && s->slParent == p.raceHandle) s->kill();
  }
  p.frames(2);
  if (p.race->slPhase == seqRaceTest::kPHASE_RUN) round.wall = took;
  return round;
}

// The peer: each file the load read opened once and the byte ranges it read taken with one read
// each, into one buffer; files it opened without reading are opened and closed.
int64_t readPlainly(const std::map<std::string, WatchedFile>& files) {
  int64_t largest = 0;
  for (const auto& entry : files) {
    for (const auto& [begin, end] : entry.second.ranges) largest = std::max(largest, end - begin);
  }
  std::vector<char> buffer(static_cast<size_t>(largest));
  const Clock::time_point start = Clock::now();
  int64_t total = 0;
  // Past the watch above: the C library's own calls.
  static auto realOpen = next<int (*)(const char*, int, ...)>("open");
  static auto realPread = next<ssize_t (*)(int, void*, size_t, off_t)>("pread");
  static auto realClose = next<int (*)(int)>("close");
  for (const auto& [path, f] : files) {
    const int fd = realOpen(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) continue;
    for (const auto& [begin, end] : f.ranges) {
      total += realPread(fd, buffer.data(), static_cast<size_t>(end - begin), static_cast<off_t>(begin));
    }
    realClose(fd);
  }
  benchmark::DoNotOptimize(total);
  return nanosecondsSince(start);
}

void BM_RaceLoad(benchmark::State& state) {
  if (!ready(state)) return;
  for (auto _ : state) {
    // The first load of the run builds what the data tree keeps for later starts (the course's
    // visibility tables) and the shaders; the rounds after it are a race load as the game makes
    // every one after its first. Each round's load is set beside the plain read of its own bytes,
    // and the fastest load counts.
    constexpr int kRounds = 3;
    LoadRound best;
    int64_t bestRead = 0;
    int64_t firstLoad = 0;
    for (int round = 0; round < kRounds; ++round) {
      if (!startRace()) {
        state.SkipWithError("the race test did not reach its course picker");
        return;
      }
      LoadRound r = loadRace();
      if (r.wall < 0) {
        state.SkipWithError("the race did not start");
        return;
      }
      if (round == 0) firstLoad = r.wall;
      const int64_t read = readPlainly(r.files);
      if (best.wall < 0 || r.wall < best.wall) {
        best = std::move(r);
        bestRead = read;
      }
    }
    int64_t opens = 0, readCalls = 0, readBytes = 0;
    for (const auto& entry : best.files) {
      opens += entry.second.opens;
      readCalls += entry.second.readCalls;
      readBytes += entry.second.readBytes;
    }
    state.counters["load_ms"] = static_cast<double>(best.wall) / 1e6;
    state.counters["plain_read_ms"] = static_cast<double>(bestRead) / 1e6;
    state.counters["ratio"] = static_cast<double>(best.wall) / static_cast<double>(std::max<int64_t>(bestRead, 1));
    state.counters["first_load_ms"] = static_cast<double>(firstLoad) / 1e6;
    state.counters["load_main_cpu_ms"] = static_cast<double>(best.mainCpu) / 1e6;
    state.counters["load_frames"] = best.frames;
    state.counters["load_frame_wall_ms"] = static_cast<double>(best.wall) / std::max(best.frames, 1) / 1e6;
    state.counters["load_slowest_frame_ms"] = static_cast<double>(best.slowestFrame) / 1e6;
    state.counters["load_upload_waits"] = static_cast<double>(best.uploadWaits);
    state.counters["files"] = static_cast<double>(best.files.size());
    state.counters["file_MB"] = static_cast<double>(distinctBytes(best.files)) / 1048576.0;
    state.counters["loader_opens"] = static_cast<double>(opens);
    state.counters["loader_reads"] = static_cast<double>(readCalls);
    state.counters["loader_read_MB"] = static_cast<double>(readBytes) / 1048576.0;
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
