// Two measurements, each ours and its peer in the same run with the ratio ours / peer:
// - cSequenceManager::routine with 256 running sequences whose handlers do nothing (no module
//   entries), beside the same 256 sequences called through three plain loops of virtual calls
//   (tick, update, draw); the budget is 50 us a frame.
// - cPrimitive appending 100,000 position vertices into the work buffer beside one memcpy of
//   the same 1.2 MB: in one call of the bulk appender (setVertices; the budget is 3 times the
//   copy), and one setVertex call per vertex (reported beside it: each call checks the open
//   primitive still ends the used buffer and moves the shared used size).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "engine/scene/zirn_primitive.h"
#include "game/app/AppModules.h"
#include "game/app/Sequence.h"
#include "game/util/Primitive.h"

namespace {

using Clock = std::chrono::steady_clock;

double microsecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

class Empty : public cSequence {};

void BM_SequenceFrame(benchmark::State& state) {
  cAppModules modules;
  modules.clear();
  cSequenceManager manager(&modules);
  std::vector<cSequence*> plain;
  for (int i = 0; i < cSequenceManager::kSlotCount; ++i) {
    auto* s = new Empty;
    s->slPriority = (i * 37) % 100;
    manager.regist(s, -1, false);
    plain.push_back(s);
  }
  manager.routine(false);  // every sequence created and running
  double ours = 0;
  double peer = 0;
  int64_t frames = 0;
  for (auto _ : state) {
    Clock::time_point start = Clock::now();
    manager.routine(false);
    ours += microsecondsSince(start);
    start = Clock::now();
    for (cSequence* s : plain) s->onTick(nullptr);
    for (cSequence* s : plain) s->onUpdate(nullptr);
    for (cSequence* s : plain) s->onDraw(nullptr);
    benchmark::ClobberMemory();
    peer += microsecondsSince(start);
    ++frames;
  }
  const double n = static_cast<double>(frames);
  state.counters["ours_us"] = ours / n;
  state.counters["peer_us"] = peer / n;
  state.counters["ratio"] = peer > 0 ? ours / peer : 0;
  state.counters["budget_us"] = 50;
}
BENCHMARK(BM_SequenceFrame)->Iterations(2000)->Unit(benchmark::kMicrosecond);

// The 100,000 vertices appended by one bulk call (bulk true) or one call per vertex.
void primitiveAppend(benchmark::State& state, bool bulk) {
  constexpr int kVertices = 100000;
  constexpr size_t kBytes = static_cast<size_t>(kVertices) * 12;
  _sPrimitive::initializeWorkBuffer(0x400000, 64);
  cPrimitive::initialize();
  std::vector<float> source(static_cast<size_t>(kVertices) * 3);
  for (size_t i = 0; i < source.size(); ++i) source[i] = static_cast<float>(i);
  std::vector<uint8_t> target(kBytes);
  double ours = 0;
  double peer = 0;
  int64_t rounds = 0;
  bool whole = true;
  for (auto _ : state) {
    _sPrimitive::reset();
    Clock::time_point start = Clock::now();
    cPrimitive::begin(cPrimitive::kPRIM_POLY_3D);
    if (bulk) {
      cPrimitive::setVertices(source.data(), kVertices);
    } else {
      for (int i = 0; i < kVertices; ++i) cPrimitive::setVertex(source[i * 3], source[i * 3 + 1], source[i * 3 + 2]);
    }
    benchmark::DoNotOptimize(cPrimitive::pInstance->getVertexNumber());
    ours += microsecondsSince(start);
    whole = whole && cPrimitive::pInstance->getVertexNumber() == kVertices;
    start = Clock::now();
    std::memcpy(target.data(), source.data(), kBytes);
    benchmark::ClobberMemory();
    peer += microsecondsSince(start);
    ++rounds;
  }
  cPrimitive::terminate();
  _sPrimitive::terminateWorkBuffer();
  if (!whole) state.SkipWithError("the primitive did not take every vertex");
  const double n = static_cast<double>(rounds);
  state.counters["ours_us"] = ours / n;
  state.counters["peer_us"] = peer / n;
  state.counters["ratio"] = peer > 0 ? ours / peer : 0;
  if (bulk) state.counters["budget_ratio"] = 3;
}

void BM_PrimitiveAppendBulk(benchmark::State& state) { primitiveAppend(state, true); }
BENCHMARK(BM_PrimitiveAppendBulk)->Iterations(200)->Unit(benchmark::kMicrosecond);

void BM_PrimitiveAppendPerVertex(benchmark::State& state) { primitiveAppend(state, false); }
BENCHMARK(BM_PrimitiveAppendPerVertex)->Iterations(200)->Unit(benchmark::kMicrosecond);

}  // namespace
