// The course model at race time, on the course model tests' circuit (its course pieces in two
// levels of detail, sky, reflections, mountain, trees, galleries, mini-map) built with the real
// renderer, drivers and loading services:
// - a frame of the built model, update then draw, seen from behind the start place along the
//   road, its packets recorded into the scene managers and not executed, beside the peer: the
//   course pieces' own object set drawn alone (_pNormal's draw into the main view), the part of
//   the frame every other part is added to, with culling on (argument 0) and off (1). Goal: at
//   most 2.5 times the peer. Counters: both
//   times per frame in microseconds, their ratio, and the packets each queues into the main view.
// - a whole build on the real clock, every createPolling call timed: the longest call against
//   the 15 ms budget of a frame's build step, with the number of calls, which call it was and
//   what it worked on (see stepOf).
// Needs DISPLAY (run on Xvfb: tools/xvfb-fixture.sh start <dir>).
// GoogleTest first: the engine's headers bring in X11, whose None clashes with its own.
#include <gtest/gtest.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/BenchClock.h"
#include "bench/BenchCompare.h"
#include "engine/scene/zirn_camera.h"
#include "engine/scene/zirn_scene_manager.h"
#include "game/course/CourseObjectEx.h"
#include "game/tests/course/CourseModelFixture.h"

namespace {

constexpr int kFrames = 200;
constexpr double kGoalRatio = 2.5;
constexpr double kBuildBudgetMs = 15.0;

// The course model tests' set-up, run outside a test: the fixture reads the display number
// from the file the tests' Xvfb fixture writes, so one is written from DISPLAY.
class CourseModelBench : public coursemodel_test::CourseModelFixture {
public:
  using CourseModelFixture::make;
  void TestBody() override {}
  bool up(benchmark::State& state) {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || display[0] != ':') {
      state.SkipWithError("no DISPLAY (run on Xvfb: tools/xvfb-fixture.sh start <dir>)");
      return false;
    }
    displayFile_ = temp_.file("display");
    if (FILE* f = std::fopen(displayFile_.c_str(), "w")) {
      std::fprintf(f, "%d\n", std::atoi(display + 1));
      std::fclose(f);
    }
    setenv("VANTOR_XVFB_DISPLAY_FILE", displayFile_.c_str(), 1);
    SetUp();
    if (IsSkipped() || HasFailure() || renderer_ == nullptr) {
      state.SkipWithError("the course model's set-up failed (see the messages above)");
      return false;
    }
    return true;
  }
  void down() { TearDown(); }

  // A whole build on the real clock; the longest createPolling call in nanoseconds, or -1 when
  // the build did not finish within a minute.
  // Which part a build poll works on: 0 loading and creating, then the object sets in their
  // order (1 mountain, 2 course pieces, 3 back mirror pieces), 4 what follows them (the trees'
  // builders and the luminance bake).
  static int stepOf(const cCourseModel& model) {
    if (!model._bCreatedObject) return 0;
    if (model._pMountain != nullptr && !model._pMountain->bCreated) return 1;
    if (model._pNormal != nullptr && !model._pNormal->bCreated) return 2;
    if (model._pNormalBM != nullptr && !model._pNormalBM->bCreated) return 3;
    return 4;
  }
  // The calls are counted from 1; longestCall is the longest one's, createdCall the one that
  // created the sub-models (onEndLoad).
  int64_t build(cCourseModel& model, int* calls, int* longestCall, int* createdCall, int* longestStep) {
    int64_t longest = 0;
    bool built = false;
    *calls = 0;
    *createdCall = 0;
    const bool done = renderer_test::pollUntil([&] { return built; },
                                               [&] {
                                                 _sScene::initializePacket();
                                                 ++_sSystem::ulCount;
                                                 const auto start = Clock::now();
                                                 const bool created = model._bCreatedObject;
                                                 const int step = stepOf(model);
                                                 built = model.createPolling();
                                                 const int64_t took = nanosecondsSince(start);
                                                 ++*calls;
                                                 if (!created && model._bCreatedObject) *createdCall = *calls;
                                                 if (took > longest) {
                                                   *longestCall = *calls;
                                                   *longestStep = step;
                                                 }
                                                 longest = std::max(longest, took);
                                               });
    return done ? longest : -1;
  }

  // The main view from behind and above the start place (point 3), along the road to point 6.
  void chaseCamera() {
    _sCamera* camera = _sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_MAIN)->getAttachedCamera();
    const _sSerial::_sVector3d start = center_.getPoint(3), ahead = center_.getPoint(6);
    const float dx = ahead.x - start.x, dz = ahead.z - start.z;
    const float n = std::sqrt(dx * dx + dz * dz);
    camera->vPosition = {start.x - 6.0f * dx / n, start.y + 2.5f, start.z - 6.0f * dz / n};
    camera->vInterest = {ahead.x, start.y + 2.5f, ahead.z};
    camera->vUp = {0.0f, 1.0f, 0.0f};
    const float ex = camera->vInterest.x - camera->vPosition.x, ez = camera->vInterest.z - camera->vPosition.z;
    const float e = std::sqrt(ex * ex + ez * ez);
    camera->vDirection = {ex / e, 0.0f, ez / e};
    camera->setLookAt();
    camera->setPerspective(1.0f, float(windowWidth()) / float(windowHeight()), 0.5f, 3000.0f);
  }

  // kFrames frames: the renderer's frame opened, then work timed; the packets are dropped at
  // the next frame's start, never executed. The main view's packets of the last frame.
  template <class Work>
  int64_t frames(Work&& work, uint32_t* packets) {
    _sSceneManager* main = _sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_MAIN);
    int64_t total = 0;
    for (int f = 0; f < kFrames; ++f) {
      _sScene::initializePacket();
      ++_sSystem::ulCount;
      renderer_->beginUpdate(true);
      renderer_->endUpdate();
      renderer_->beginDraw();
      const auto start = Clock::now();
      work();
      total += nanosecondsSince(start);
      *packets = main->getPacketNumber();
    }
    return total;
  }

private:
  std::string displayFile_;
};

void BM_CourseModelFrameAgainstCoursePieces(benchmark::State& state) {
  CourseModelBench bench;
  if (!bench.up(state)) {
    bench.down();
    return;
  }
  {
    cCourseModel& model = bench.make(0);
    int calls = 0, longestCall = 0, createdCall = 0, longestStep = 0;
    const int64_t longest = bench.build(model, &calls, &longestCall, &createdCall, &longestStep);
    if (longest < 0 || model._pNormal == nullptr) {
      state.SkipWithError("the course model did not build");
    } else {
      bench.chaseCamera();
      // Argument 1: culling off, every piece of the set drawn by both (the visibility tables,
      // built from occlusion queries, may keep few pieces of the small circuit).
      if (state.range(0) == 1) model.setEnableCulling(false);
      _sSceneManager* main = _sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_MAIN);
      uint32_t oursPackets = 0, peerPackets = 0;
      // One untimed frame of each: the warm-up models and the first draw mode are applied.
      bench.frames([&] { model.update(); model.draw(); }, &oursPackets);
      bench.frames([&] { model._pNormal->draw(main, true); }, &peerPackets);
      for (auto _ : state) {
        benchCompare(
            state, "model_us", [&] { return bench.frames([&] { model.update(); model.draw(); }, &oursPackets); },
            "pieces_us", [&] { return bench.frames([&] { model._pNormal->draw(main, true); }, &peerPackets); },
            kFrames);
      }
      state.counters["goal_ratio"] = kGoalRatio;
      state.counters["model_main_packets"] = oursPackets;
      state.counters["pieces_main_packets"] = peerPackets;
      state.counters["build_longest_poll_ms"] = static_cast<double>(longest) / 1e6;
      state.counters["build_budget_ms"] = kBuildBudgetMs;
      state.counters["build_budget_share"] = static_cast<double>(longest) / 1e6 / kBuildBudgetMs;
      state.counters["build_polls"] = calls;
      state.counters["build_longest_poll"] = longestCall;
      state.counters["build_created_poll"] = createdCall;
      state.counters["build_longest_step"] = longestStep;
      if (peerPackets == 0) state.SkipWithError("the course pieces queued nothing: the comparison is empty");
    }
  }
  bench.down();
}
BENCHMARK(BM_CourseModelFrameAgainstCoursePieces)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
