// Immediate primitives against their peer in one run: a frame of 4,000 primitives of six
// position-colour-UV vertices (format 0x29) queued with _sPrimitive::drawPrimitive on a 2D
// manager and drawn by _sScene::execute (packets, attributes, drawVerticesUP) and glFinish,
// against a raw loop making the same GL calls with the same program: the program bound once,
// per primitive the vertex program's registers uploaded as a bind uploads them, then the six
// vertices as generic attributes between glBegin and glEnd. Needs DISPLAY (./bench.sh starts a
// private Xvfb). The counter ratio is engine over raw.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/scene/GL/zirn_opengl_helper.h"
#include "engine/scene/opengl/zirn_render_gl.h"
#include "engine/scene/zirn_primitive.h"
#include "engine/scene/zirn_scene.h"
#include "engine/scene/zirn_scene_manager.h"
#include "engine/shader/opengl/zirn_pixel_shader_gl.h"
#include "engine/shader/opengl/zirn_shader_constant_table_gl.h"
#include "engine/shader/opengl/zirn_shader_manager_gl.h"
#include "engine/shader/opengl/zirn_vertex_shader_gl.h"
#include "engine/shader/zirn_shader.h"
#include "engine/system/System.h"
#include "engine/window/FramePacer.h"
#include "engine/window/WinProc.h"
#include "bench/BenchShaderTree.h"

namespace {

constexpr int kPrimitives = 4000;
constexpr int kVertices = 6;

void BM_PrimitivesAgainstRawGL(benchmark::State& state) {
  if (!benchGraphicsUp(state, "primitive bench", false)) return;
  auto* shaders = static_cast<_sShaderManager*>(_sScene::pShaderManager);
  _sShader* shader = shaders != nullptr ? shaders->getShaderByDesc(0x10402) : nullptr;
  if (shader == nullptr) {
    state.SkipWithError("no default shader for 0x29");
    return;
  }
  _sPrimitive::initializeWorkBuffer(4u << 20, 4096);
  _sSceneManager manager;
  manager.initialize(5);
  manager.createPacketList(4096);  // the whole pool: 4,000 primitives and the markers

  // 4,000 small triangle pairs across the window, in screen pixels.
  std::vector<_sPolyVertexPCT> vertices(static_cast<size_t>(kPrimitives) * kVertices);
  for (int i = 0; i < kPrimitives; ++i) {
    const float x = static_cast<float>(i % 80) * 8.0f;
    const float y = static_cast<float>(i / 80) * 9.0f;
    const float corners[kVertices][2] = {{0, 0}, {6, 0}, {6, 6}, {6, 6}, {0, 6}, {0, 0}};
    for (int k = 0; k < kVertices; ++k) {
      _sPolyVertexPCT& v = vertices[static_cast<size_t>(i * kVertices + k)];
      const uint32_t colour = _sSerial::_sColor8::fromARGB(255, 200, static_cast<uint8_t>(i), 100).ulColor;
      v = {x + corners[k][0], y + corners[k][1], 0.5f, colour, corners[k][0] / 6.0f, corners[k][1] / 6.0f};
    }
  }

  auto ours = [&] {
    const int64_t start = sFramePacer::monotonicNow();
    manager.beginPacketList();
    _sPrimitive::pSceneManagerCurrent = &manager;
    for (int i = 0; i < kPrimitives; ++i) {
      _sPrimitive::drawPrimitive(&vertices[static_cast<size_t>(i * kVertices)], kVertices, 1,
                                 _sScene::kPRIMITIVETYPE_TRIANGLES, 0x29);
    }
    _sPrimitive::pSceneManagerCurrent = nullptr;
    _sScene::execute();
    glFinish();
    return sFramePacer::monotonicNow() - start;
  };

  // The peer: the same program bound once; per primitive the registers a bind uploads, then
  // the vertices.
  const zirn::glh_helper& h = zirn::g_glh_helper;
  const _sShaderConstantTable* table = shader->getVertexShader()->getShaderConstTable();
  struct Register {
    int32_t index;
    uint32_t n;
  };
  std::vector<Register> registers;
  for (const auto& [name, p] : table->getParameters()) {
    if (p.kind == _sShaderConstantTable::kConstant && p.index >= 0) registers.push_back({p.index, p.elements * p.count});
  }
  std::vector<float> values(4 * 512, 0.25f);
  const _sVertexAttribute* attributes = shader->getVertexShader()->getVertexAttr();
  const GLuint colour = static_cast<GLuint>(attributes->entry[_sVertexAttribute::kColor].index);
  const GLuint uv = static_cast<GLuint>(attributes->entry[_sVertexAttribute::kTexCoord0].index);
  auto attrib4Nub = reinterpret_cast<PFNGLVERTEXATTRIB4NUBPROC>(h.glVertexAttrib4NubARB);
  auto attrib2f = reinterpret_cast<PFNGLVERTEXATTRIB2FPROC>(h.glVertexAttrib2f);
  auto attrib3f = reinterpret_cast<PFNGLVERTEXATTRIB3FPROC>(h.glVertexAttrib3f);
  auto raw = [&] {
    const int64_t start = sFramePacer::monotonicNow();
    glViewport(0, 0, 640, 480);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    h.glBindProgram(GL_VERTEX_PROGRAM_ARB, shader->getVertexShader()->getProgramID());
    h.glBindProgram(GL_FRAGMENT_PROGRAM_ARB, shader->getPixelShader()->getProgramID(0));
    glEnable(GL_VERTEX_PROGRAM_ARB);
    glEnable(GL_FRAGMENT_PROGRAM_ARB);
    for (int i = 0; i < kPrimitives; ++i) {
      for (const Register& r : registers) {
        if (r.n == 1) {
          h.glProgramLocalParameter4fv(GL_VERTEX_PROGRAM_ARB, static_cast<GLuint>(r.index), values.data());
        } else {
          h.glProgramLocalParameters4fv(GL_VERTEX_PROGRAM_ARB, static_cast<GLuint>(r.index),
                                        static_cast<GLsizei>(r.n), values.data());
        }
      }
      glBegin(GL_TRIANGLES);
      for (int k = 0; k < kVertices; ++k) {
        const _sPolyVertexPCT& v = vertices[static_cast<size_t>(i * kVertices + k)];
        attrib4Nub(colour, static_cast<uint8_t>(v.color >> 16), static_cast<uint8_t>(v.color >> 8),
                   static_cast<uint8_t>(v.color), static_cast<uint8_t>(v.color >> 24));
        attrib2f(uv, v.u, v.v);
        attrib3f(0, v.x, v.y, v.z);
      }
      glEnd();
    }
    glFinish();
    const int64_t elapsed = sFramePacer::monotonicNow() - start;
    // The engine's shadows know nothing of this loop.
    _sRender::initializeRenderStatus();
    _sShaderManager::clearShadowingShader();
    return elapsed;
  };

  for (auto _ : state) {
    // Alternating rounds, the fastest of each: the machine is shared.
    int64_t e = INT64_MAX;
    int64_t d = INT64_MAX;
    for (int round = 0; round < 5; ++round) {
      e = std::min(e, ours());
      d = std::min(d, raw());
    }
    state.counters["frame_us"] = static_cast<double>(e) / 1000.0;
    state.counters["raw_us"] = static_cast<double>(d) / 1000.0;
    state.counters["ratio"] = static_cast<double>(e) / static_cast<double>(d);
    state.counters["packet_overflow"] = _sScene::bPacketOverflow ? 1 : 0;
  }
  manager.terminate();
  _sPrimitive::terminateWorkBuffer();
  benchGraphicsDown(false);
}
BENCHMARK(BM_PrimitivesAgainstRawGL)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
