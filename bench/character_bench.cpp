// cRivalObject::setExpression on the data tree's character, read from the files the data
// tree's writer makes: for every blend target the mix of two expression targets over the
// vertex range its display list uses, written into the model's own vertex buffer and uploaded
// (without a display the upload is skipped), then the outline refresh of the blended face. The
// peer is the plain form of the same work: one loop interpolating the same targets' positions
// and normals into a flat buffer of six floats a vertex, and one writing, for every outline
// quad, the same positions and normals from that buffer into the first of its four vertices of
// a flat outline buffer and copying them to the other three. Both run the same sequence of expression pairs and weights; the model's face must
// end equal to the flat buffer. Counters: both times per expression change in microseconds and
// their ratio (goal: at most 1.5).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/BenchClock.h"
#include "bench/BenchCompare.h"
#include "engine/database/opengl/zirn_geometry_gl.h"
#include "engine/scene/zirn_scene.h"
#include "files/FileManager.h"
#include "game/character/GeometryBlender.h"
#include "game/character/RivalObject.h"
#include "game/character/RivalObjectResource.h"
#include "game/character/VertexEdge.h"
#include "kormelin/System.h"
#include "platform/ThreadPool.h"
#include "platform/tests/TempDir.h"
#include "tools/mkcharacter/CharacterMaker.h"

namespace {

constexpr int kChanges = 2000;

struct Change {
  uint32_t a, b;
  float weight;
};

std::vector<Change> changes() {
  std::vector<Change> out;
  for (int i = 0; i < kChanges; ++i) {
    out.push_back({static_cast<uint32_t>(i % 7), static_cast<uint32_t>((i * 3 + 1) % 7),
                   static_cast<float>(i % 11) / 10.0f});
  }
  return out;
}

void BM_SetExpression(benchmark::State& state) {
  kormelin::System::initializeSystem(0, nullptr);
  _sScene::initialize();
  tavlo::ThreadPool pool;
  pool.initialize(1, 0);
  gorlan::FileManager::create(&pool, 0, nullptr);
  {
    vantortest::TempDir dir("character-bench-");
    const std::vector<mkcharacter::CharacterDesc> characters = {mkcharacter::dataTreeCharacters().front()};
    if (!mkcharacter::writeCharacterTree(dir.file("data"), characters)) {
      state.SkipWithError("the characters could not be written");
      return;
    }
    const std::string base = dir.file("data/CHARACTER/") + characters[0].name + "/" + characters[0].name;
    cRivalObject::cResource resource;
    resource.initialize((base + ".zfo").c_str(), (base + ".edg").c_str());
    cRivalObject model;
    model.initialize(characters[0].name.c_str(), &resource, nullptr);
    if (model.getBlendTargets().empty() || model.getBlendEdges().size() != 1) {
      state.SkipWithError("the character has no blended face with an outline");
      return;
    }
    const cRivalObject::sBlendTarget target = model.getBlendTargets()[0];
    const cRivalObject::sBlendEdge& edge = model.getBlendEdges()[0];
    const cEdgeResource::sVertexIndexTable& table = *edge.table;
    const std::vector<Change> sequence = changes();

    // The plain form's own copies: each target as six floats a vertex.
    const cRivalObject::cGeometryBlender& blender = *target.blender;
    const uint32_t n = blender.getVertexNumber();
    std::vector<std::vector<float>> targets(blender.getGeometryNumber(), std::vector<float>(6 * n));
    for (uint32_t k = 0; k < blender.getGeometryNumber(); ++k) {
      for (uint32_t v = 0; v < n; ++v) {
        const cRivalObject::cGeometryBlender::sVertex& t = blender.getTarget(k)[v];
        const float f[6] = {t.position.x, t.position.y, t.position.z, t.normal.x, t.normal.y, t.normal.z};
        std::memcpy(&targets[k][6 * v], f, sizeof f);
      }
    }
    std::vector<float> flat(6 * n);
    std::vector<float> outline(static_cast<size_t>(table.getGroupNumber()) * 4 * 22);

    auto ours = [&] {
      const Clock::time_point start = Clock::now();
      for (const Change& c : sequence) model.setExpression(c.a, c.b, c.weight);
      return nanosecondsSince(start);
    };
    auto peer = [&] {
      const Clock::time_point start = Clock::now();
      const uint32_t count = static_cast<uint32_t>(targets.size());
      for (const Change& c : sequence) {
        const float* A = targets[c.a % count].data();
        const float* B = targets[c.b % count].data();
        const float w = c.weight, u = 1.0f - c.weight;
        for (uint32_t i = 6 * target.first; i < 6 * (target.first + target.count); ++i) flat[i] = w * A[i] + u * B[i];
        size_t at = 0;
        for (uint32_t q = 0; q < table.getGroupNumber(); ++q) {
          const uint32_t k = table.groupSizes[q];
          float* first = &outline[4 * q * 22];
          for (uint32_t i = 0; i < k; ++i) std::memcpy(first + 3 * i, &flat[6 * table.indices[at + i]], 12);
          for (uint32_t i = 0; i < 2; ++i) std::memcpy(first + 3 * (k + i), &flat[6 * table.indices[at + i] + 3], 12);
          for (uint32_t corner = 1; corner < 4; ++corner) std::memcpy(first + 22 * corner, first, 12 * (k + 2));
          at += k;
        }
        benchmark::DoNotOptimize(outline.data());
      }
      return nanosecondsSince(start);
    };
    for (auto _ : state) benchCompare(state, "ours_us", ours, "plain_us", peer, kChanges);
    // The two forms agree on the face.
    const auto* bytes = static_cast<const uint8_t*>(target.geometry->vertexArray->getBuffer());
    for (uint32_t v = target.first; v < target.first + target.count; ++v) {
      if (std::memcmp(bytes + static_cast<size_t>(v) * target.geometry->strideSize, &flat[6 * v], 24) != 0) {
        state.SkipWithError("the plain loop blends another face");
        break;
      }
    }
    state.counters["vertices"] = target.count;
    state.counters["outline_quads"] = table.getGroupNumber();
    model.destroy();
    resource.destroy();
  }
  gorlan::FileManager::destroy();
  pool.terminate();
  _sScene::terminate();
  kormelin::System::terminateSystem();
}
BENCHMARK(BM_SetExpression)->Iterations(1)->Unit(benchmark::kMicrosecond);

}  // namespace
