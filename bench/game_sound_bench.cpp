// Two measurements:
// - one race frame of engine sound: the player's car (accel_player, turbo, both squeals, road
//   noise, send levels) and seven other cars (cEngineSoundOtherCar::execute over a straight
//   course), on the silent sound kit with its call log off, beside the 16.67 ms frame (the
//   budget is 50 us);
// - CAudio::CACueSheet::getCueID on 1,000 cues, for names not in the sheet, beside a scan that
//   compares every name with strcmp, in the same run; the counter "ratio" is peer / ours.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/zirn_random_core.h"
#include "game/sound/CueSheet.h"
#include "game/sound/EngineSound.h"
#include "game/sound/EngineSoundOtherCar.h"
#include "game/sound/inc/cuesheet.h"
#include "game/sound/seam/RaceView.h"
#include "game/util/PathUtil.h"
#include "kormelin/System.h"
#include "platform/tests/TempDir.h"
#include "tools/mksound/SoundDataMaker.h"

namespace {

using Clock = std::chrono::steady_clock;

// Fractions of a microsecond are kept, because many short intervals are summed before the average
// is taken.
double microsecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

// A car state written directly by the benchmark and read by the sound code through the interface.
class CarState : public iSoundCarState {
public:
  float speed = 0.0f;
  _sSerial::_sVector3d position{0, 0, 0};
  float getSpeed() const override { return speed; }
  _sSerial::_sVector3d getPosition() const override { return position; }
};

// One car as the sound code sees it: the current state, a ring of past states and the place on the
// path. The getters hand out pointers into the object itself, so an Actor must stay at its address
// while its sounds use it.
class Actor : public iSoundActor {
public:
  float pathIndex = 0.0f;
  CarState current;
  CarState ring[kRingSize];
  int32_t ringIndex = 0;
  float getPathIndex() const override { return pathIndex; }
  const iSoundCarState* getCurrentState() const override { return &current; }
  // The index is not checked; it has to lie between 0 and kRingSize - 1.
  const iSoundCarState* getRingState(int32_t i) const override { return &ring[i]; }
  int32_t getRingIndex() const override { return ringIndex; }
};

class Race : public iSoundRace {
public:
  const cPathUtil* path = nullptr;
  // Slot 0 holds the player and slot 1 the car being heard, so each of the seven other cars needs
  // a Race of its own. The pointers are not owned, and getActor does not check its index.
  const Actor* actors[2] = {nullptr, nullptr};
  uint32_t getCourseId() const override { return 0; }
  const cPathUtil* getCenterPath() const override { return path; }
  const iSoundActor* getActor(int32_t index) const override { return actors[index]; }
};

// Builds a path file in memory: an 8-byte tag, the size of the point data, the point count, zeros
// up to byte 32, then 16 bytes for each point. For 400 points the size field is 6400 and the whole
// file 6432 bytes.
std::vector<uint8_t> straightPath(int points) {
  std::vector<uint8_t> bytes = {'P', 'a', 't', 'h', 'P', 0, 0, 0};
  const auto put32 = [&](uint32_t v) {
    // Lowest byte first: 6400 (0x1900) is written as 00 19 00 00.
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  put32(static_cast<uint32_t>(points * 16));
  put32(static_cast<uint32_t>(points));
  bytes.resize(32, 0);
  for (int i = 0; i < points; ++i) {
    // The points lie 10 units apart along z with x and y at zero, so 400 points end at z = 3990.
    // The bits of each float are copied unchanged.
    for (float f : {0.0f, 0.0f, 10.0f * static_cast<float>(i), 0.0f}) {
      uint32_t w;
      std::memcpy(&w, &f, 4);
      put32(w);
    }
  }
  return bytes;
}

void BM_RaceFrameEngineSound(benchmark::State& state) {
  vantortest::TempDir dir("vantor-sound-bench-");
  kormelin::System::initializeSystem(0, nullptr);
  std::filesystem::create_directory(dir.file("data"));
  if (!mksound::writeSoundTree(dir.file("data"))) {
    state.SkipWithError("cannot write the sound banks");
    return;
  }
  char cwd[4096];
  if (getcwd(cwd, sizeof cwd) == nullptr || chdir(dir.path().c_str()) != 0) {
    state.SkipWithError("cannot enter the data folder");
    return;
  }
  media::setCallLogEnabled(false);
  // A fixed seed gives each run the same random sequence.
  _sRandom::initRandMT(7);
  {
    // The manager is declared before the sounds that are built on it, so it is destroyed after
    // them. The inner scope ends all of them before the system is terminated.
    caManager manager(52, 37748736, 35651584, 3, 2, nullptr, true);
    cPathUtil path;
    const std::vector<uint8_t> file = straightPath(400);
    path.loadFromMemory(file.data(), file.size());
    EngineSound player(manager, 4, false, false, false, 1, false);
    player.start();
    Actor playerActor;
    // Each Actor is allocated separately, so the pointers kept in the races stay valid while this
    // vector grows.
    std::vector<std::unique_ptr<Actor>> actors;
    std::vector<Race> races(7);
    std::vector<std::unique_ptr<cEngineSoundOtherCar>> others;
    for (int i = 0; i < 7; ++i) {
      actors.push_back(std::make_unique<Actor>());
      races[static_cast<size_t>(i)].path = &path;
      races[static_cast<size_t>(i)].actors[0] = &playerActor;
      races[static_cast<size_t>(i)].actors[1] = actors.back().get();
      others.push_back(std::make_unique<cEngineSoundOtherCar>(manager, i, i % 2 == 0));
      others.back()->start();
    }
    // Runs once after all sounds have started and outside the timed loop, so its cost is not part
    // of a frame.
    criAu_ExecuteMain();
    double total = 0;
    int64_t frames = 0;
    for (auto _ : state) {
      // All motion follows from the frame number, so frame k has the same input in each run. After
      // 2000 frames the player is at z = 1099.5, well within the path.
      const float t = static_cast<float>(frames);
      playerActor.current.position = {0.0f, 0.0f, 100.0f + 0.5f * t};
      for (int i = 0; i < 7; ++i) {
        Actor& a = *actors[static_cast<size_t>(i)];
        // The old state is saved before it is overwritten, and ringIndex then names the slot to be
        // written next, which holds the oldest state once the ring is full. The wrap at 8 must not
        // exceed kRingSize, or the write would pass the ring's end.
        a.ring[a.ringIndex] = a.current;
        a.ringIndex = (a.ringIndex + 1) % 8;
        // The speeds centre on 60 for car 0 up to 180 for car 6, each swinging by 10 either way.
        a.current.speed = 60.0f + 20.0f * static_cast<float>(i) + 10.0f * std::sin(t * 0.01f);
        // The cars sway up to 2 units sideways and are spaced 8 apart along z, from 24 behind the
        // player to 24 ahead; car 3 is level with the player.
        a.current.position = {2.0f * std::sin(t * 0.02f + static_cast<float>(i)), 0.0f,
                              100.0f + 0.5f * t + 8.0f * static_cast<float>(i - 3)};
        // Points are 10 units apart, so z / 10 is the fractional point index: car 0 starts at z =
        // 76, index 7.6.
        a.pathIndex = a.current.position.z / 10.0f;
      }
      // The clock starts after the cars have moved, so the frame's time holds the sound calls and
      // not the simulated motion.
      const auto start = Clock::now();
      // Swings between 100 and 900, starting at 500, so the calls below do not get the same value
      // every frame.
      const int rpm = static_cast<int>(500 + 400 * std::sin(t * 0.03f));
      player.accel_player(frames % 7 == 0 ? 1 : 0, rpm, 0.8f, 0.7f, 0.6f);
      player.turbo(rpm);
      player.skid_l(rpm / 2, 200, 100, 1.0f);
      player.skid_r(rpm / 3, 200, 100, -1.0f);
      player.roadnoise(rpm, 180);
      player.setWetDryLevel(0.2f, 0.5f);
      for (int i = 0; i < 7; ++i) others[static_cast<size_t>(i)]->execute(&races[static_cast<size_t>(i)], &actors[static_cast<size_t>(i)]->current);
      total += microsecondsSince(start);
      ++frames;
    }
    const double frameUs = total / static_cast<double>(frames);
    state.counters["frame_us"] = frameUs;
    state.counters["budget_us"] = 50.0;
    // A fraction, not a percentage: 50 us gives about 0.003.
    state.counters["share_of_16.67ms"] = frameUs / 16670.0;
    others.clear();
  }
  // The log switch outlives this function, so it is turned on again for whatever runs next.
  media::setCallLogEnabled(true);
  kormelin::System::terminateSystem();
  if (chdir(cwd) != 0) state.SkipWithError("cannot leave the data folder");
}
BENCHMARK(BM_RaceFrameEngineSound)->Iterations(2000)->Unit(benchmark::kMicrosecond);

// The peer: every record's name compared, as a lookup without the hash would do.
int strcmpScan(const CAudio::CACueSheet& sheet, const char* name) {
  // The first equal name wins. A miss costs a comparison with every record, 1000 in this
  // benchmark, and returns -1.
  for (int32_t i = 0; i < sheet._cuelist.getSize(); ++i) {
    if (std::strcmp(sheet._cuelist[i].name.getText(), name) == 0) return static_cast<int>(sheet._cuelist[i].id);
  }
  return -1;
}

void BM_CueLookupMisses(benchmark::State& state) {
  kormelin::System::initializeSystem(0, nullptr);
  {
    auto* sheet = static_cast<CAudio::CACueSheet*>(CAudio::CACueSheet::getClassObject()->_create());
    sheet->_cuelist.setArraySize(1000);
    char text[64];
    for (int32_t i = 0; i < 1000; ++i) {
      std::snprintf(text, sizeof text, "se_voice_rival_%04d", i);
      sheet->_cuelist[i].id = static_cast<uint32_t>(i);
      sheet->_cuelist[i].name.set(text);
      // The sheet is filled by hand here, so the hash must be made from the same text as the name
      // for a lookup by hash to agree with it.
      sheet->_cuelist[i].hash = CAudio::CACueSheet::hashName(text);
    }
    std::vector<std::string> misses;
    for (int i = 0; i < 64; ++i) {
      // Each missing name is a real cue's name with an x added: se_voice_rival_0819x differs from
      // cue 819 only after 19 characters. The scan therefore cannot reject the closest names
      // early.
      std::snprintf(text, sizeof text, "se_voice_rival_%04dx", i * 13);
      misses.emplace_back(text);
    }
    double ours = 0;
    double peer = 0;
    int64_t found = 0;
    for (auto _ : state) {
      auto start = Clock::now();
      // Both sides add their results to found, which is used after the loop, so the compiler
      // cannot drop the lookups. The two sides search for the same 64 names in the same order.
      for (const std::string& m : misses) found += sheet->getCueID(m.c_str());
      ours += microsecondsSince(start);
      start = Clock::now();
      for (const std::string& m : misses) found += strcmpScan(*sheet, m.c_str());
      peer += microsecondsSince(start);
    }
    benchmark::DoNotOptimize(found);
    // Lookups of one side only: 500 iterations of 64 names make 32,000.
    const double lookups = static_cast<double>(state.iterations()) * static_cast<double>(misses.size());
    state.counters["ours_us_per_lookup"] = ours / lookups;
    state.counters["peer_us_per_lookup"] = peer / lookups;
    state.counters["ratio"] = ours > 0 ? peer / ours : 0;
    // The sheet is given up while the system is still running, before terminateSystem.
    sheet->unlink();
  }
  kormelin::System::terminateSystem();
}
BENCHMARK(BM_CueLookupMisses)->Iterations(500)->Unit(benchmark::kMicrosecond);

}  // namespace
