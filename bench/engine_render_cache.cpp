// The GL state cache against GL itself: 10^6 redundant requests of the same blend mode and
// depth mode, once through _sRender's cached setters (which compare with their shadows and
// call nothing), once as the direct GL calls those setters would make, on the same context in
// the same run. Needs DISPLAY (./bench.sh starts a private Xvfb).
#include <GL/gl.h>
#include <GL/glext.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>

#include "engine/scene/GL/zirn_opengl_helper.h"
#include "engine/scene/opengl/zirn_render_gl.h"
#include "engine/scene/zirn_scene.h"
#include "engine/system/System.h"
#include "engine/window/FramePacer.h"
#include "engine/window/WinProc.h"

namespace {

constexpr int kRequests = 1000000;

using S = _sScene;

int64_t cached() {
  const int64_t start = sFramePacer::monotonicNow();
  for (int i = 0; i < kRequests; ++i) {
    _sRender::setBlendMode(S::kBLENDMODE_ADD, S::kBLENDFACTOR_SRCALPHA, S::kBLENDFACTOR_INVSRCALPHA);
    _sRender::setDepthMode(static_cast<S::DEPTHBUFFER_KIND>(1), S::kCMPKIND_LESSEQUAL, true);
    benchmark::ClobberMemory();
  }
  return sFramePacer::monotonicNow() - start;
}

int64_t direct() {
  const zirn::glh_helper& gl = zirn::g_glh_helper;
  const int64_t start = sFramePacer::monotonicNow();
  for (int i = 0; i < kRequests; ++i) {
    gl.glBlendEquation(GL_FUNC_ADD);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    benchmark::ClobberMemory();
  }
  return sFramePacer::monotonicNow() - start;
}

void BM_StateCacheAgainstDirectGL(benchmark::State& state) {
  if (std::getenv("DISPLAY") == nullptr) {
    state.SkipWithError("no DISPLAY (run on Xvfb: tools/xvfb-fixture.sh start <dir>)");
    return;
  }
  _sSystem::resetForTest();
  _sSystem::ulWindowSizeX = 64;
  _sSystem::ulWindowSizeY = 64;
  std::strcpy(_sSystem::strTitleName, "state cache");
  _sScene::initializeGraph(nullptr);
  if ((_sSystem::ulFlags & _sSystem::kFLAG_GRAPHICS_UP) == 0 || zirn::g_glh_helper.glBlendEquation == nullptr) {
    state.SkipWithError("no GL context");
    sWinProc_DestroyWindow();
    return;
  }
  // The state both loops ask for, set once.
  _sRender::setBlendMode(S::kBLENDMODE_ADD, S::kBLENDFACTOR_SRCALPHA, S::kBLENDFACTOR_INVSRCALPHA);
  _sRender::setDepthMode(static_cast<S::DEPTHBUFFER_KIND>(1), S::kCMPKIND_LESSEQUAL, true);
  int64_t ours = 0;
  int64_t peer = 0;
  for (auto _ : state) {
    ours += cached();
    peer += direct();
    glFinish();
  }
  const double n = static_cast<double>(state.iterations()) * kRequests;
  state.counters["cached_ns_per_request"] = static_cast<double>(ours) / n;
  state.counters["direct_ns_per_request"] = static_cast<double>(peer) / n;
  state.counters["direct_over_cached"] = static_cast<double>(peer) / static_cast<double>(ours);
  _sScene::terminateGraph();
  sWinProc_DestroyWindow();
  _sSystem::resetForTest();
}
BENCHMARK(BM_StateCacheAgainstDirectGL)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
