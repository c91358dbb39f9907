// The test menus against their peer in one run: a frame of the 30-row page of every entry kind
// (game/tests/testmode/ThirtyRowPage.h), one root tick and the drawing through TclStandardDraw
// into the debug-text overlay's queue, against a plain loop that formats the same lines with
// snprintf and queues them with _sFix::putPlain. The queue is emptied after every frame, as the
// game does. The counter ratio is the menus over the plain loop.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>

#include "bench/BenchClock.h"
#include "bench/BenchCompare.h"
#include "engine/system/Fix.h"
#include "game/testmode/TclStandardDraw.h"
#include "game/testmode/TclSystem.h"
#include "game/testmode/tcl/TclTest.h"
#include "game/tests/testmode/ThirtyRowPage.h"

namespace {

constexpr int kFrames = 2000;

void BM_MenuFrameAgainstPlainLines(benchmark::State& state) {
  _sFix::setEnable(true);
  _sFix::clear();
  TclStandardDraw draw;
  TCL_TEST root;
  testmode_test::ThirtyRowPage page;
  g_pTclTest = &root;
  root.AddMenu(&page);
  TclSystem::userTickIn(0);
  _sFix::clear();
  int64_t queued = 0;
  const auto ours = [&]() -> int64_t {
    const Clock::time_point start = Clock::now();
    for (int f = 0; f < kFrames; ++f) {
      TclSystem::userTickIn(0);
      TclSystem::OnDisplay();
      queued += _sFix::getLineCount();
      _sFix::clear();
    }
    return nanosecondsSince(start);
  };
  const auto peer = [&]() -> int64_t {
    const Clock::time_point start = Clock::now();
    for (int f = 0; f < kFrames; ++f) {
      page.lines([](int row, const char* text) { _sFix::putPlain(74, 3 + row, _sFix::kFIX_COLOR_WHITE, text); });
      queued -= _sFix::getLineCount();
      _sFix::clear();
    }
    return nanosecondsSince(start);
  };
  for (auto _ : state) benchCompare(state, "menus_us", ours, "plain_loop_us", peer, kFrames);
  if (queued != 0) state.SkipWithError("the menus and the plain loop queued different line counts");
  g_pTclTest = nullptr;
  _sFix::setEnable(false);
}
BENCHMARK(BM_MenuFrameAgainstPlainLines)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
