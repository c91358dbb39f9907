// The main thread's time of an asynchronous scene-database load (LoadObj::create, one poll of
// the finished flag per frame of 1 ms, the hand-over initialize(true)) beside the synchronous
// deserializeFromMemory of the same 8 MiB image (64 PNCT geometries), in one run on the same
// input. Only the main thread's calls are timed on the asynchronous side; the frames between
// its polls are not. The run reports both times per load and their ratio (asynchronous main
// thread over synchronous), which the worker pool exists to keep small, and the shares of
// create (most of it the pool's wake-up of its sleeping worker) and of the hand-over. No GL: the image's
// platform keeps the database's GL set-up away.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

#include "engine/database/common/zirn_Scene_database.h"
#include "engine/database/zirn_vertex_array.h"
#include "engine/scene/zirn_scene.h"
#include "engine/system/System.h"
#include "engine/system/WorkerPool.h"
#include "kormelin/MemoryStream.h"
#include "kormelin/Serializer.h"
#include "kormelin/System.h"
#include "platform/ThreadPool.h"

namespace {

using _sSerial::_sSceneDatabase;
using Clock = std::chrono::steady_clock;

constexpr uint32_t kGeometries = 64;
constexpr uint32_t kImageBytes = 8u << 20;
constexpr uint32_t kVerticesEach = kImageBytes / kGeometries / _sSerial::_sVertexPNCT::kSize;

struct Running {
  Running() {
    kormelin::System::initializeSystem(0, nullptr);
    _sScene::initialize();
    _sSystem::pThreadPool = sWorkerPool_create(1);
  }
  ~Running() {
    _sScene::terminate();
    sWorkerPool_destroy(_sSystem::pThreadPool);
    _sSystem::pThreadPool = nullptr;
    kormelin::System::terminateSystem();
  }
};

const std::vector<unsigned char>& image() {
  static Running running;
  static const std::vector<unsigned char> built = [] {
    auto* db = static_cast<_sSceneDatabase*>(_sSceneDatabase::getClassObject()->_create());
    db->setName("bench");
    db->setPlatform(2);
    db->createGeometry(kGeometries);
    for (uint32_t g = 0; g < kGeometries; ++g) {
      auto* array = static_cast<_sSerial::_sVertexArrayPNCT*>(_sSerial::_sVertexArrayPNCT::getClassObject()->_create());
      array->setVertexNumber(kVerticesEach);
      auto* v = static_cast<_sSerial::_sVertexPNCT*>(array->getBuffer());
      for (uint32_t i = 0; i < kVerticesEach; ++i) {
        const float f = static_cast<float>(i + g);
        v[i].position = {f, -f, 0.5f * f};
        v[i].normal = {0.0f, 1.0f, 0.0f};
        v[i].color = 0xFF000000u | i;
        v[i].uv0 = {f * 0.25f, f * 0.5f};
      }
      _sSerial::_sGeometry* geometry = db->getGeometry(static_cast<int32_t>(g));
      geometry->vertexArray = array;
      geometry->vertexDesc = 0x2B;
      geometry->vertexNumber = kVerticesEach;
      geometry->strideSize = _sSerial::_sVertexPNCT::kSize;
      geometry->vertexSize = kVerticesEach * _sSerial::_sVertexPNCT::kSize;
    }
    kormelin::MemoryStream sink;
    sink.initializeWriteBuffer(0);
    kormelin::Serializer writer;
    writer.serialize(db, "bench.zfo", "bench", &sink);
    db->unlink();
    return std::vector<unsigned char>(sink.getWriteData(), sink.getWriteData() + sink.getWriteSize());
  }();
  return built;
}

void BM_AsyncMainThreadVersusSynchronousLoad(benchmark::State& state) {
  std::vector<unsigned char> bytes = image();
  Clock::duration asyncTime{}, syncTime{}, createTime{}, handTime{};
  int64_t polls = 0;
  bool failed = false;
  for (auto _ : state) {
    // Ours: the main thread's calls only.
    _sSceneDatabase::LoadObj request(bytes.data(), bytes.size(), 0, 0);
    auto t0 = Clock::now();
    failed = failed || !request.create();
    createTime += Clock::now() - t0;
    asyncTime += Clock::now() - t0;
    for (;;) {
      t0 = Clock::now();
      const bool finished = request.isFinished();
      asyncTime += Clock::now() - t0;
      ++polls;
      if (finished) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));  // the rest of a frame
    }
    t0 = Clock::now();
    _sSceneDatabase* fromPool = request.initialize(true);
    handTime += Clock::now() - t0;
    asyncTime += Clock::now() - t0;
    failed = failed || fromPool == nullptr;
    if (fromPool != nullptr) fromPool->kill();

    // The peer: the same image read on the main thread.
    auto* serializer = new kormelin::Serializer;
    _sSceneDatabase* db = nullptr;
    t0 = Clock::now();
    const uint32_t code = _sSceneDatabase::deserializeFromMemory(&db, serializer, bytes.data(), bytes.size(), 0, 0);
    syncTime += Clock::now() - t0;
    failed = failed || code != 0;
    if (db != nullptr) {
      db->kill();
    } else {
      delete serializer;
    }
  }
  if (failed) state.SkipWithError("a load failed");
  const double n = static_cast<double>(state.iterations());
  const double asyncMs = std::chrono::duration<double, std::milli>(asyncTime).count() / n;
  const double syncMs = std::chrono::duration<double, std::milli>(syncTime).count() / n;
  state.counters["async_main_ms"] = asyncMs;
  state.counters["sync_ms"] = syncMs;
  state.counters["polls_per_load"] = static_cast<double>(polls) / n;
  state.counters["ratio"] = asyncMs / syncMs;
  state.counters["create_ms"] = std::chrono::duration<double, std::milli>(createTime).count() / n;
  state.counters["hand_ms"] = std::chrono::duration<double, std::milli>(handTime).count() / n;
}
BENCHMARK(BM_AsyncMainThreadVersusSynchronousLoad)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

}  // namespace
