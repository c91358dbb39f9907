// The per-frame path of the course scenery with tracks of 1,000 events over a 10,000-point
// course, the camera moving 1.7 points a frame over two laps:
// - ours: cToneAdjuster::setPathIndex and updateByPathIndex on track 0, then the blender's
//   update along track 0 and load into the car, course and character drivers;
// - the peer: the same frame with the events found by a linear scan (the event last passed for
//   the tone, the two bracketing events for the blend), then the same tone update, two-set
//   blend and load;
// in one run, with the ratio peer / ours as a counter (goal: at least 10) and the frame's cost
// in nanoseconds.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>

#include "bench/BenchClock.h"
#include "game/renderer/CarShader.h"
#include "game/renderer/CourseShader.h"
#include "game/renderer/Renderer.h"
#include "game/renderer/ShaderDriverManager.h"
#include "game/renderer/ZorletaShader.h"
#include "game/scenery/SerialPathEvent.h"
#include "game/scenery/SerialShaderConfig.h"
#include "kormelin/System.h"
#include "tools/scenerywriter/SceneryWriter.h"

namespace {

using SerialPathEvent::cPathEvent;
using SerialPathEvent::cToneAdjuster;
using SerialPathEvent::sEvent;
using SerialShaderConfig::cShaderConfigBlender;

constexpr float kPoints = 10000.0f;
constexpr int kEvents = 1000;

void fillTrack(cPathEvent* track, uint32_t values) {
  for (int i = 0; i < kEvents; ++i) {
    track->addEvent(kPoints * (static_cast<float>(i) + 0.37f) / kEvents, static_cast<uint32_t>(i * 7) % values);
  }
}

// The peer's tone: the last event at or before x (the last event when x lies before the first).
uint32_t scanPassed(const cPathEvent& t, float x) {
  const uint32_t n = t.getEventNumber();
  uint32_t passed = n - 1;
  for (uint32_t i = 0; i < n; ++i) {
    if (t.getEvent(i)->fPathIndex <= x) passed = i;
  }
  return passed;
}

// The peer's blend: the events behind and ahead of x, over the end of the looping path.
void scanBlend(cShaderConfigBlender& blender, const cPathEvent& t, float x) {
  const uint32_t n = t.getEventNumber();
  const uint32_t behind = scanPassed(t, x);
  uint32_t ahead = 0;
  for (uint32_t i = n; i-- > 0;) {
    if (t.getEvent(i)->fPathIndex > x) ahead = i;
  }
  const sEvent& a = *t.getEvent(behind);
  const sEvent& b = *t.getEvent(ahead);
  float s = x - a.fPathIndex;
  if (s < 0.0f) s += t.getPathIndexMax();
  float d = b.fPathIndex - x;
  if (d < 0.0f) d += t.getPathIndexMax();
  blender.update(a.ulValue, b.ulValue, s + d > 0.0f ? 1.0f - s / (s + d) : 0.0f);
}

void BM_SceneryFrame(benchmark::State& state) {
  kormelin::System::initializeSystem(0, nullptr);
  cRenderer renderer;
  cRenderer::_pInstance = &renderer;
  auto* drivers = new cShaderDriverManager();
  drivers->addShaderDriver(new cCarShader());
  drivers->addShaderDriver(new cCourseShader());
  drivers->addShaderDriver(new cZorletaShader());
  renderer.pShaderDriverManager = drivers;

  cToneAdjuster* tone = scenerywriter::makeTone(kPoints, false);
  tone->getPathEvent(0)->destroy();
  fillTrack(tone->getPathEvent(0), 3);
  cShaderConfigBlender* blender = scenerywriter::makeShaderConfig(kPoints);
  blender->getPathEvent(0)->destroy();
  fillTrack(blender->getPathEvent(0), blender->getConfigNumber());
  const cPathEvent& toneTrack = *tone->getPathEvent(0);
  const cPathEvent& blendTrack = *blender->getPathEvent(0);

  const int frames = static_cast<int>(2.0f * kPoints / 1.7f);
  double oursNs = 0.0, peerNs = 0.0;
  for (auto _ : state) {
    Clock::time_point start = Clock::now();
    for (int f = 0; f < frames; ++f) {
      const float x = std::fmod(1.7f * static_cast<float>(f), kPoints);
      tone->setPathIndex(x);
      tone->updateByPathIndex(0, false);
      blender->update(0u, x);
      blender->load(true);
    }
    oursNs += nanosecondsSince(start);
    benchmark::DoNotOptimize(tone->_fBrightness);
    start = Clock::now();
    for (int f = 0; f < frames; ++f) {
      const float x = std::fmod(1.7f * static_cast<float>(f), kPoints);
      tone->setPathIndex(x);
      tone->updateByConfigID(static_cast<cToneAdjuster::TONE_CONFIG_ID>(toneTrack.getEvent(scanPassed(toneTrack, x))->ulValue),
                             false);
      scanBlend(*blender, blendTrack, x);
      blender->load(true);
    }
    peerNs += nanosecondsSince(start);
    benchmark::DoNotOptimize(tone->_fBrightness);
  }
  const double total = static_cast<double>(state.iterations()) * frames;
  state.counters["ours_frame_ns"] = oursNs / total;
  state.counters["scan_frame_ns"] = peerNs / total;
  state.counters["ratio_scan"] = oursNs > 0 ? peerNs / oursNs : 0;
  state.counters["goal_ratio"] = 10;
  tone->unlink();
  blender->unlink();
  renderer.pShaderDriverManager = nullptr;
  delete drivers;
  cRenderer::_pInstance = nullptr;
  kormelin::System::terminateSystem();
}

}  // namespace

BENCHMARK(BM_SceneryFrame)->Iterations(10)->Unit(benchmark::kMillisecond);
