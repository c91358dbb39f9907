// The loading service against the plain synchronous loop: 64 scene databases of about 128 KiB
// each (one texture image apiece, written for another platform so that no GL object is made)
// read through a storage stepped by 10 ms a frame with the file manager's pass each frame,
// against cFileUtil::createSceneDatabaseFromFile over the same files. Counters: both totals,
// their ratio (goal: at most 1.5) and the longest main-thread step beside its 10 ms budget.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchCompare.h"
#include "engine/database/common/zirn_Scene_database.h"
#include "engine/scene/zirn_scene.h"
#include "files/FileManager.h"
#include "game/renderer/ResourceStorage.h"
#include "game/util/FileUtil.h"
#include "game/util/JobThread.h"
#include "kormelin/System.h"
#include "platform/ThreadPool.h"
#include "platform/tests/TempDir.h"
#include "tools/mkscenedb/SceneDatabaseMaker.h"

namespace {

using Clock = std::chrono::steady_clock;

// Whole nanoseconds are used for both sides' totals and for the longest step, which is divided by
// 1e6 at the end: 12,500,000 is reported as 12.5 ms.
int64_t nanosSince(Clock::time_point t0) {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - t0).count();
}

void BM_StorageAgainstSynchronousLoads(benchmark::State& state) {
  kormelin::System::initializeSystem(0, nullptr);
  _sScene::initialize();
  tavlo::ThreadPool pool;
  pool.initialize(1, 0);
  gorlan::FileManager::create(&pool, 0, nullptr);
  cResourceStorageManager::initialize();
  cJobThread jobs;
  jobs.initialize(2);
  cJobThread::_pInstance = &jobs;

  const vantortest::TempDir dir("resource-bench-");
  std::vector<std::string> paths;
  for (int i = 0; i < 64; ++i) {
    const std::string name = "db" + std::to_string(i);
    _sSerial::_sSceneDatabase* db = mkscenedb::makeDatabase(name.c_str());
    db->setPlatform(2);
    mkscenedb::Bytes image(128 * 1024);
    // The sum is cut to its low 8 bits, so the pattern repeats after 256 bytes, and i shifts it so
    // that no two of the 64 images are alike. For b = 10 and i = 5 it is 315, stored as 59.
    for (size_t b = 0; b < image.size(); ++b) image[b] = static_cast<unsigned char>(b * 31 + i);
    mkscenedb::addTextureImage(db, (name + ".dds").c_str(), &image);
    paths.push_back(dir.file(name + ".zfo"));
    mkscenedb::writeDatabase(db, paths.back());
  }

  int64_t longestStep = 0;
  for (auto _ : state) {
    // Both lambdas return their own elapsed nanoseconds, read before their databases are
    // destroyed, so clean-up counts for neither side.
    benchCompare(
        state, "storage_us",
        [&] {
          cResourceList list;
          // The list is filled before the clock starts; the storage's construction and initialize
          // are inside the measured time.
          for (const std::string& p : paths) list.addFile(p.c_str(), cResourceList::kTYPE_SCENE_DATA_BASE);
          const auto t0 = Clock::now();
          cResourceStorage storage;
          storage.initialize(&list);
          // Each turn stands for one frame but does not wait for a frame's time, so the total is
          // loading work and not idle time. The file manager's pass comes first, then the storage
          // gets its step of at most 10 ms.
          while (!storage.isCompletedLoad()) {
            gorlan::FileManager::_pInstance->execute();
            // Only updateLoadingState is timed as a step. The file manager's pass counts towards
            // the total but not towards longest_step_ms.
            const auto s0 = Clock::now();
            storage.updateLoadingState(10);
            longestStep = std::max(longestStep, nanosSince(s0));
          }
          const int64_t total = nanosSince(t0);
          // Index 63 is the last one for 64 files. It is read after the total is taken and before
          // destroy, while the storage still holds its databases.
          benchmark::DoNotOptimize(storage.getSceneDatabaseByIndex(63));
          storage.destroy();
          _sSerial::_sSceneDatabase::checkKill();
          return total;
        },
        "sync_us",
        [&] {
          const auto t0 = Clock::now();
          // The databases are all held until the clock has been read, so destroying them does not
          // slow the synchronous loop.
          std::vector<_sSerial::_sSceneDatabase*> made;
          for (const std::string& p : paths) made.push_back(cFileUtil::createSceneDatabaseFromFile(p.c_str()));
          const int64_t total = nanosSince(t0);
          for (_sSerial::_sSceneDatabase* db : made) {
            // A null entry has nothing to destroy, though the time spent on that file is already
            // in the total.
            if (db != nullptr) db->destroy();
          }
          _sSerial::_sSceneDatabase::checkKill();
          return total;
        });
  }
  state.counters["longest_step_ms"] = static_cast<double>(longestStep) / 1e6;
  state.counters["budget_ms"] = 10.0;

  // The shared pointer refers to a local of this function and would dangle after the return. The
  // file manager was given the pool, so it is destroyed before the pool is terminated.
  cJobThread::_pInstance = nullptr;
  cResourceStorageManager::terminate();
  gorlan::FileManager::destroy();
  pool.terminate();
  _sScene::terminate();
  while (kormelin::System::isRunning()) kormelin::System::terminateSystem();
}
BENCHMARK(BM_StorageAgainstSynchronousLoads)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
