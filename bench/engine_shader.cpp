// The shader manager's costs, on one GL context (needs DISPLAY; ./bench.sh starts a private
// Xvfb):
//   - _sShaderConstant::load for "s_L_T" against the same parameter uploads made directly
//     (the registers and values taken from the same table, the GL calls in a plain loop);
//   - the start that compiles the 25 default programs and writes their caches, against the
//     start that reads the caches.
// Each prints its ratio.
#include <GL/gl.h>
#include <GL/glext.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/scene/GL/zirn_opengl_helper.h"
#include "engine/scene/zirn_scene.h"
#include "engine/shader/opengl/zirn_shader_constant_gl.h"
#include "engine/shader/opengl/zirn_shader_constant_table_gl.h"
#include "engine/shader/opengl/zirn_shader_manager_gl.h"
#include "engine/shader/opengl/zirn_vertex_shader_gl.h"
#include "engine/shader/zirn_shader.h"
#include "engine/system/System.h"
#include "engine/window/FramePacer.h"
#include "engine/window/WinProc.h"
#include "bench/BenchShaderTree.h"

namespace {

// Loads per timed round. Both sides run this many between two clock readings, so the clock's own
// cost vanishes in the per-load figure.
constexpr int kLoads = 100000;

// Brings up a small window with its GL context. On false the skip reason is already set on the
// state, so the caller just returns; on true the caller owes a down().
bool up(benchmark::State& state) {
  if (std::getenv("DISPLAY") == nullptr) {
    state.SkipWithError("no DISPLAY (run on Xvfb: tools/xvfb-fixture.sh start <dir>)");
    return false;
  }
  if (benchShaderTree().empty()) {
    state.SkipWithError("no shader tree");
    return false;
  }
  _sSystem::resetForTest();
  _sSystem::ulWindowSizeX = 64;
  _sSystem::ulWindowSizeY = 64;
  std::strcpy(_sSystem::strTitleName, "shader bench");
  _sScene::initializeGraph(nullptr);
  // Success is read from this flag after initializeGraph, and it is the last check before any GL
  // call is made.
  if ((_sSystem::ulFlags & _sSystem::kFLAG_GRAPHICS_UP) == 0) {
    state.SkipWithError("no GL context");
    return false;
  }
  return true;
}

void down() {
  _sScene::terminateGraph();
  sWinProc_DestroyWindow();
}

// One shader constant as a run of consecutive vec4 registers: n counts registers, not floats, so v
// holds 4 * n values.
struct Reg {
  uint32_t id;
  uint32_t index;
  uint32_t n;
  std::vector<float> v;
};

void BM_ShaderConstantLoadAgainstDirectUploads(benchmark::State& state) {
  if (!up(state)) return;
  _sShaderManager manager;
  if (!manager.initialize()) {
    state.SkipWithError("no default shaders");
    manager.terminate();
    down();
    return;
  }
  _sShaderConstant& k = *manager.getShaderConstant();
  // Two lights are on although all four slots are filled, so the peer takes both its lit path
  // (lights 0 and 1) and its zero path (2 and 3).
  k.sLightNumber = 2;
  for (int i = 0; i < 4; ++i) {
    k.aLightDirection[i] = {0.0f, 0.6f, 0.8f, 1.0f};
    k.aLightDiffuse[i] = {0.8f, 0.7f, 0.6f, 1.0f};
    k.aLightSpecular[i] = {1.0f, 1.0f, 1.0f, 1.0f};
  }
  k.vCameraDirection = {0.0f, 0.0f, -1.0f, 0.0f};
  _sShader* shader = manager.getShaderByName("s_L_T");
  // Program local parameters go to whichever program is bound to GL_VERTEX_PROGRAM_ARB, so the
  // shader has to be loaded before the direct loop sends anything.
  manager.loadShader(shader);
  const _sShaderConstantTable* v = shader->getVertexShader()->getShaderConstTable();

  // What load sends, register by register, recorded once: the direct loop sends the same.
  std::vector<Reg> regs;
  for (uint32_t id = 0; id < _sShaderConstant::kConstantCount; ++id) {
    const auto* p = v->getSlot(id);
    // An index of -1 means this shader has no register for the constant, so there is nothing to
    // send.
    if (p->index == -1) continue;
    // The two matrices count as four registers whatever the table says; the other constants use
    // their element count.
    const uint32_t n = id == _sShaderConstant::kWorldViewProj || id == _sShaderConstant::kWorldView ? 4 : p->elements;
    // Values start at 0.5. Whatever the peer does not compute, such as the fourth component of
    // each colour, is still sent with that filler, so the upload size stays the same.
    regs.push_back({id, static_cast<uint32_t>(p->index), n, std::vector<float>(4 * n, 0.5f)});
  }
  const zirn::glh_helper& h = zirn::g_glh_helper;
  // The hand-written peer computes the same values from the same block (the two matrix
  // products, the light colours and half vectors, the ambient colour) and sends them to
  // the registers it knows, without any table.
  auto find = [&](uint32_t id) -> Reg* {
    for (Reg& r : regs)
      if (r.id == id) return &r;
    return nullptr;
  };
  // These pointers refer to elements of regs, so regs must not grow or be reordered from here on.
  Reg* wvpReg = find(_sShaderConstant::kWorldViewProj);
  Reg* wvReg = find(_sShaderConstant::kWorldView);
  Reg* half = find(_sShaderConstant::kHalfVector);
  Reg* diffuse = find(_sShaderConstant::kDiffuseColor);
  Reg* specular = find(_sShaderConstant::kSpecularColor);
  Reg* ambient = find(_sShaderConstant::kAmbientColor);
  if (wvpReg == nullptr || wvReg == nullptr || half == nullptr || diffuse == nullptr || specular == nullptr ||
      ambient == nullptr) {
    state.SkipWithError("s_L_T lacks a constant the peer sends");
    return;
  }
  const uint32_t wvp = wvpReg->index, wv = wvReg->index;
  auto direct = [&] {
    const int64_t start = sFramePacer::monotonicNow();
    for (int i = 0; i < kLoads; ++i) {
      _sSerial::_sMatrix44 mv, pmv;
      mv.setMul(k.mtxView, k.mtxWorld);
      pmv.setMul(k.mtxProjection, mv);
      float cols[2][16];
      for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
          // Register r receives column r of the matrix: m[0][3], for instance, lands in
          // cols[0][12], the first component of the fourth register.
          cols[0][4 * r + c] = pmv.m[c][r];
          cols[1][4 * r + c] = mv.m[c][r];
        }
      h.glProgramLocalParameters4fv(GL_VERTEX_PROGRAM_ARB, wvp, 4, cols[0]);
      h.glProgramLocalParameters4fv(GL_VERTEX_PROGRAM_ARB, wv, 4, cols[1]);
      for (int l = 0; l < 4; ++l) {
        const bool on = l < k.sLightNumber;
        const _sSerial::_sVector4d& d = k.vMaterialDiffuse;
        const _sSerial::_sVector4d& ld = k.aLightDiffuse[l];
        const float x = k.vCameraDirection.x + k.aLightDirection[l].x, y = k.vCameraDirection.y + k.aLightDirection[l].y,
                    z = k.vCameraDirection.z + k.aLightDirection[l].z;
        // Lights that are off get a factor of 0, which zeroes the half vector and skips the square
        // root. For light 0, (0, 0, -1) + (0, 0.6, 0.8) = (0, 0.6, -0.2), whose squared length is
        // 0.4, so the factor is about 1.58 and the result about (0, 0.95, -0.32).
        const float inv = on ? 1.0f / std::sqrt(x * x + y * y + z * z) : 0.0f;
        // Each light owns four floats, so light 3 writes up to index 14; this relies on the
        // constant having at least four registers.
        diffuse->v[4 * l] = on ? d.x * ld.x : 0.0f;
        diffuse->v[4 * l + 1] = on ? d.y * ld.y : 0.0f;
        diffuse->v[4 * l + 2] = on ? d.z * ld.z : 0.0f;
        const _sSerial::_sVector4d& sp = k.vMaterialSpecular;
        const _sSerial::_sVector4d& ls = k.aLightSpecular[l];
        specular->v[4 * l] = on ? sp.x * ls.x : 0.0f;
        specular->v[4 * l + 1] = on ? sp.y * ls.y : 0.0f;
        specular->v[4 * l + 2] = on ? sp.z * ls.z : 0.0f;
        half->v[4 * l] = x * inv;
        half->v[4 * l + 1] = y * inv;
        half->v[4 * l + 2] = z * inv;
      }
      ambient->v[0] = k.vMaterialAmbient.x * k.vAmbientLight.x;
      ambient->v[1] = k.vMaterialAmbient.y * k.vAmbientLight.y;
      ambient->v[2] = k.vMaterialAmbient.z * k.vAmbientLight.z;
      for (const Reg& r : regs) {
        // The matrices already went out from cols; comparing addresses works because r is a
        // reference into regs.
        if (&r == wvpReg || &r == wvReg) continue;
        if (r.n == 1) {
          h.glProgramLocalParameter4fv(GL_VERTEX_PROGRAM_ARB, r.index, r.v.data());
        } else {
          h.glProgramLocalParameters4fv(GL_VERTEX_PROGRAM_ARB, r.index, static_cast<GLsizei>(r.n), r.v.data());
        }
      }
      // Makes the compiler assume memory is read here, so the stores of one pass are not dropped
      // or merged with the next.
      benchmark::ClobberMemory();
    }
    return sFramePacer::monotonicNow() - start;
  };
  auto engine = [&] {
    const int64_t start = sFramePacer::monotonicNow();
    for (int i = 0; i < kLoads; ++i) {
      k.load(shader);
      benchmark::ClobberMemory();
    }
    return sFramePacer::monotonicNow() - start;
  };
  for (auto _ : state) {
    // Alternating rounds, the fastest of each: the machine is shared, and a round that another
    // process interrupted says nothing about either path.
    int64_t d = INT64_MAX, e = INT64_MAX;
    // Each side runs seven rounds, 700,000 loads, and only its smallest round time is kept.
    for (int round = 0; round < 7; ++round) {
      d = std::min(d, direct());
      e = std::min(e, engine());
    }
    state.counters["load_ns"] = static_cast<double>(e) / kLoads;
    state.counters["direct_ns"] = static_cast<double>(d) / kLoads;
    // Above 1, load is slower than the direct uploads.
    state.counters["ratio"] = static_cast<double>(e) / static_cast<double>(d);
  }
  // The manager is terminated while the context still exists; down() takes that away next.
  manager.terminate();
  down();
}
// One iteration is enough because the rounds inside repeat the work; read the counters, since the
// reported time covers all 14 rounds.
BENCHMARK(BM_ShaderConstantLoadAgainstDirectUploads)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_CachedStartAgainstCompilingStart(benchmark::State& state) {
  if (!up(state)) return;
  const std::string vs = benchShaderTree() + "/shader/Cg";
  // Each call uses a fresh manager, so nothing held in memory carries over from one start to the
  // next. The time includes terminate, and -1 marks a failed initialize.
  auto startOnce = [] {
    const int64_t start = sFramePacer::monotonicNow();
    _sShaderManager manager;
    const bool ok = manager.initialize();
    manager.terminate();
    return ok ? sFramePacer::monotonicNow() - start : -1;
  };
  for (auto _ : state) {
    // Deleting the cached programs forces the next start to compile.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(vs))
      if (entry.path().extension() == ".asm_gl") std::filesystem::remove(entry.path());
    // The order matters: this start writes the caches that the following one reads.
    const int64_t compiling = startOnce();
    const int64_t cached = startOnce();
    if (compiling < 0 || cached < 0) {
      // Leaves the loop rather than the function, so down() still runs.
      state.SkipWithError("a start failed");
      break;
    }
    state.counters["compiling_ms"] = static_cast<double>(compiling) / 1e6;
    state.counters["cached_ms"] = static_cast<double>(cached) / 1e6;
    // Cached over compiling: 20 ms against 200 ms would give 0.1, and smaller means the caches
    // save more.
    state.counters["ratio"] = static_cast<double>(cached) / static_cast<double>(compiling);
  }
  down();
}
BENCHMARK(BM_CachedStartAgainstCompilingStart)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
