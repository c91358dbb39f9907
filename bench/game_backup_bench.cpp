// cBackup::update on the base-board stand-in (a temporary cabinet-state folder), as the main
// thread calls it after counting: the lock, the power-on time, then the platform's write-back
// of the ranking region (126976 bytes), the bookkeeping region's two copies (2 x 2048) and the
// card-copy region (33024), each copy with its CRC, flushed and read back. Beside it, in the
// same iterations: the same four copies written to a plain file of the same folder with pwrite
// and fdatasync after each (no CRC, no read-back), as the stand-in flushes its writes. Counters: mean and 99th percentile of both in milliseconds,
// the share of write-backs longer than one 60 Hz frame (16.67 ms) and the ratio ours / peer.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "cabinet/ArcadeManager.h"
#include "game/app/seam/CarTable.h"
#include "game/app/seam/CourseTable.h"
#include "game/util/Backup_eeprom.h"
#include "game/util/System.h"
#include "platform/tests/TempDir.h"

namespace {

using Clock = std::chrono::steady_clock;

class Courses : public iCourseTable {
public:
  int32_t getCourseCount() const override { return 8; }
  const char* getCourseName(int32_t) const override { return "course"; }
  int32_t getCourseType(int32_t) const override { return 1; }
  int32_t getCheckpointCount(int32_t) const override { return 5; }
  int32_t getLapCount(int32_t) const override { return 0; }
};

class Cars : public iCarTable {
public:
  int32_t getMakerCount() const override { return 8; }
  int32_t getModelCount(int32_t maker) const override {
    static const int32_t models[8] = {7, 6, 4, 6, 2, 4, 1, 1};
    return maker >= 0 && maker < 8 ? models[maker] : 0;
  }
  int32_t getCarCount() const override { return 31; }
};

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  const size_t i = std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())));
  return v[i];
}

void BM_BackupUpdate(benchmark::State& state) {
  const vantortest::TempDir dir("game-backup-bench-");
  arcade::CabinetSettings settings;
  settings.stateDir = dir.file("state");
  settings.testModeRoot = dir.file("root");
  settings.swapLibrary = dir.file("none.so");
  settings.hwmonRoot = dir.file("hwmon");
  arcade::_sArcadeManager::setSettings(settings);
  orvo::cBackup_eeprom::setSleepFunction([](uint32_t) {});
  Courses courses;
  Cars cars;
  iCourseTable::install(&courses);
  iCarTable::install(&cars);
  {
    cSystem system;
    cSystem::_pInstance = &system;
    system.initialize();
    system.Backup.create();

    const cBackup::sRegion& r1 = system.Backup.getRegion(cBackup::kREGION_RANKING);
    const cBackup::sRegion& r2 = system.Backup.getRegion(cBackup::kREGION_BOOKKEEPING);
    const cBackup::sRegion& r3 = system.Backup.getRegion(cBackup::kREGION_CARD);
    const int fd = ::open(dir.file("peer.bin").c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644);
    struct Piece {
      const uint8_t* data;
      uint32_t size;
    };
    const Piece pieces[4] = {{r1.pImage, cBackup::kRegionSize[0]},
                             {r2.pImage, cBackup::kRegionSize[1]},
                             {r2.pImage, cBackup::kRegionSize[1]},
                             {r3.pImage, cBackup::kRegionSize[2]}};

    std::vector<double> ours;
    std::vector<double> peer;
    system.Backup.update();
    for (auto _ : state) {
      system.Backup.getBookKeeping().incCardPlayed();
      const auto a = Clock::now();
      system.Backup.update();
      const auto b = Clock::now();
      off_t offset = 0;
      for (const Piece& p : pieces) {
        const uint32_t length = p.size - 4;  // the image, without the header
        if (::pwrite(fd, p.data, length, offset) != static_cast<ssize_t>(length)) state.SkipWithError("write");
        ::fdatasync(fd);
        offset += p.size;
      }
      const auto c = Clock::now();
      ours.push_back(ms(b - a));
      peer.push_back(ms(c - b));
    }
    double oursSum = 0;
    double peerSum = 0;
    int over = 0;
    for (size_t i = 0; i < ours.size(); ++i) {
      oursSum += ours[i];
      peerSum += peer[i];
      over += ours[i] > 16.67 ? 1 : 0;
    }
    const double n = static_cast<double>(ours.size());
    state.counters["ours_mean_ms"] = oursSum / n;
    state.counters["ours_p99_ms"] = percentile(ours, 0.99);
    state.counters["peer_mean_ms"] = peerSum / n;
    state.counters["peer_p99_ms"] = percentile(peer, 0.99);
    state.counters["frame_ms"] = 16.67;
    state.counters["over_frame_share"] = over / n;
    state.counters["ratio"] = peerSum > 0 ? oursSum / peerSum : 0;
    ::close(fd);
    cSystem::_pInstance = nullptr;
  }
  arcade::_sArcadeManager::terminate();
  iCourseTable::install(nullptr);
  iCarTable::install(nullptr);
  orvo::cBackup_eeprom::setSleepFunction(nullptr);
}
BENCHMARK(BM_BackupUpdate)->Iterations(200)->Unit(benchmark::kMillisecond);

}  // namespace
