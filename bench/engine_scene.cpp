// The scene managers against their peers in one run each:
// - a frame of 1,000 packets of "quad_lit" (small on screen) through _sScene::execute and
//   glFinish, against a raw GL loop making the same 1,000 draws with the same programs,
//   texture and parameter uploads (the world-view matrices recomputed per draw);
// - QuickSort of 1,024 random keys against std::sort of the same pointers by key.
// The first needs DISPLAY (./bench.sh starts a private Xvfb).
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

#include "engine/database/common/zirn_Scene_database.h"
#include "engine/scene/GL/zirn_opengl_helper.h"
#include "engine/scene/opengl/zirn_render_gl.h"
#include "engine/scene/zirn_camera.h"
#include "engine/scene/zirn_light.h"
#include "engine/scene/zirn_model.h"
#include "engine/scene/zirn_scene.h"
#include "engine/scene/zirn_scene_manager.h"
#include "engine/shader/opengl/zirn_pixel_shader_gl.h"
#include "engine/shader/opengl/zirn_shader_constant_gl.h"
#include "engine/shader/opengl/zirn_shader_constant_table_gl.h"
#include "engine/shader/opengl/zirn_shader_manager_gl.h"
#include "engine/shader/opengl/zirn_vertex_shader_gl.h"
#include "engine/shader/zirn_shader.h"
#include "engine/system/System.h"
#include "engine/window/FramePacer.h"
#include "engine/window/WinProc.h"
#include "kormelin/MemoryStream.h"
#include "kormelin/Serializer.h"
#include "kormelin/System.h"
#include "tools/mkscenedb/SceneDatabaseMaker.h"
#include "bench/BenchCompare.h"
#include "bench/BenchLitQuad.h"
#include "bench/BenchShaderTree.h"

namespace {

// Measures engine code and a hand-written equivalent as two lambdas that each return elapsed clock
// time, and hands the pair to benchCompare. The frame benchmark brings up graphics, loads the quad
// database, places the models and builds the engine's frame; the raw loop then reads its programs,
// buffers and register layout from that same database, so both sides draw the same data. Both
// lambdas share one GL context, so the raw one must leave the engine's cached state reset when it
// ends. The sort benchmark needs no graphics and works on pointers to random packets.
constexpr int kModels = 1000;
constexpr int kKeys = 1024;

void BM_SceneFrameAgainstRawGL(benchmark::State& state) {
  if (!benchGraphicsUp(state, "scene bench", true)) return;
  // Declared in this scope so that the buffer given to the loader outlives db->destroy() at the
  // end.
  std::vector<uint8_t> image;
  _sSerial::_sSceneDatabase* db = benchLoadLitQuad(image);
  if (db == nullptr) {
    state.SkipWithError("quad_lit did not load with its shader");
    return;
  }

  _sCamera camera;
  _sLight light;
  benchLitQuadView(camera, light);
  _sSceneManager manager;
  manager.initialize(5);
  manager.attachCamera(&camera);
  // A 40 x 25 grid of squares a twentieth of the unit in size.
  std::vector<_sSerial::_sMatrix34> worlds(kModels, _sSerial::_sMatrix34::unit);
  std::vector<_sStandardModel> models(kModels);
  for (int i = 0; i < kModels; ++i) {
    _sSerial::_sMatrix34& w = worlds[static_cast<size_t>(i)];
    w.m[0][0] = w.m[1][1] = w.m[2][2] = 0.05f;
    // Column is i % 40 and row is i / 40: model 0 sits at (-1.3, -0.9), model 41 at (-1.235,
    // -0.825) and model 999 at (1.235, 0.9).
    w.m[0][3] = -1.3f + 0.065f * static_cast<float>(i % 40);
    w.m[1][3] = -0.9f + 0.075f * static_cast<float>(i / 40);
    models[static_cast<size_t>(i)].initialize(db, 0);
    // The model is given the address of an element, so worlds must not be resized while the models
    // are in use.
    models[static_cast<size_t>(i)].entryWorldMatrix(&w);
  }

  auto ours = [&] {
    const int64_t start = sFramePacer::monotonicNow();
    // The packet list is started afresh each frame, before any model is added.
    manager.beginPacketList();
    for (_sStandardModel& m : models) manager.addModel(&m);
    _sScene::execute();
    // Waits until GL has finished drawing, so the time covers the execution of the commands and
    // not just their submission. The raw loop ends the same way.
    glFinish();
    return sFramePacer::monotonicNow() - start;
  };

  // The peer: the same programs, texture, buffers and registers, bound once; per draw the
  // two matrices the programs read and every register of the vertex program uploaded.
  _sShader* shader = db->getState(0)->shader;
  const _sShaderConstantTable* table = shader->getVertexShader()->getShaderConstTable();
  const zirn::glh_helper& h = zirn::g_glh_helper;
  const _sSerial::_sDisplayList* list = db->getShapeHeader(0)->getShape(0)->getDisplayList();
  const _sSerial::_sGeometry* geometry = list->geometry;
  const _sSerial::_sTexture* texture = db->getState(0)->getTexture(0);
  const _sSerial::_sPrimitiveList* strip = list->primitiveList[0];
  const _sVertexAttribute* attributes = shader->getVertexShader()->getVertexAttr();
  struct Register {
    int32_t index;
    uint32_t n;
  };
  std::vector<Register> registers;
  for (const auto& [name, p] : table->getParameters()) {
    // Keeps only constants that have a register. The length is elements times count: 4 elements
    // with a count of 3 make 12 registers.
    if (p.kind == _sShaderConstantTable::kConstant && p.index >= 0) registers.push_back({p.index, p.elements * p.count});
  }
  // Either slot may be null; the upload loop tests for that, and no register is then treated as
  // that matrix.
  const _sShaderConstantTable::ShaderParam* wvp = table->getSlot(_sShaderConstant::kWorldViewProj);
  const _sShaderConstantTable::ShaderParam* wv = table->getSlot(_sShaderConstant::kWorldView);
  // Filler for the registers that are not matrices: room for 512 registers of four floats, so no
  // entry in the list may be longer than that.
  std::vector<float> values(4 * 512, 0.25f);
  auto raw = [&] {
    const int64_t start = sFramePacer::monotonicNow();
    glViewport(0, 0, 640, 480);
    glClearColor(0.125f, 0.25f, 0.5f, 1.0f);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    h.glBindProgram(GL_VERTEX_PROGRAM_ARB, shader->getVertexShader()->getProgramID());
    h.glBindProgram(GL_FRAGMENT_PROGRAM_ARB, shader->getPixelShader()->getProgramID(0));
    glEnable(GL_VERTEX_PROGRAM_ARB);
    glEnable(GL_FRAGMENT_PROGRAM_ARB);
    h.glActiveTexture(GL_TEXTURE0);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture->glTexture);
    h.glBindBuffer(GL_ARRAY_BUFFER, geometry->vertexBufferObjectID);
    h.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, list->indexBufferObjectID);
    const int32_t position = attributes->entry[_sVertexAttribute::kPosition].index;
    const int32_t normal = attributes->entry[_sVertexAttribute::kNormal].index;
    const int32_t uv = attributes->entry[_sVertexAttribute::kTexCoord0].index;
    const GLsizei stride = static_cast<GLsizei>(geometry->strideSize);
    h.glEnableVertexAttribArray(static_cast<GLuint>(position));
    // With a buffer bound to GL_ARRAY_BUFFER the last argument is a byte offset. The vertex is
    // interleaved: position at 0, normal at 12 after three floats, texture coordinates at 24.
    h.glVertexAttribPointer(static_cast<GLuint>(position), 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    h.glEnableVertexAttribArray(static_cast<GLuint>(normal));
    h.glVertexAttribPointer(static_cast<GLuint>(normal), 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(12));
    h.glEnableVertexAttribArray(static_cast<GLuint>(uv));
    h.glVertexAttribPointer(static_cast<GLuint>(uv), 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(24));
    for (const _sSerial::_sMatrix34& w : worlds) {
      _sSerial::_sMatrix44 mv;
      // World first, then view, then projection. Both products are made inside the timed loop, so
      // the raw side pays for the matrix work too.
      mv.setMul(camera.mtxView, w);
      _sSerial::_sMatrix44 pmv;
      pmv.setMul(camera.mtxProjection, mv);
      float cols[2][16];
      for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
          // Transposes, so that each register receives one matrix column: for r = 3 the four
          // floats are m[0][3] to m[3][3], which hold the translation.
          cols[0][4 * r + c] = pmv.m[c][r];
          cols[1][4 * r + c] = mv.m[c][r];
        }
      for (const Register& r : registers) {
        // A matrix is recognised by its first register, and four registers are sent for it.
        if (wvp != nullptr && r.index == wvp->index) {
          h.glProgramLocalParameters4fv(GL_VERTEX_PROGRAM_ARB, static_cast<GLuint>(r.index), 4, cols[0]);
        } else if (wv != nullptr && r.index == wv->index) {
          h.glProgramLocalParameters4fv(GL_VERTEX_PROGRAM_ARB, static_cast<GLuint>(r.index), 4, cols[1]);
        } else if (r.n == 1) {
          h.glProgramLocalParameter4fv(GL_VERTEX_PROGRAM_ARB, static_cast<GLuint>(r.index), values.data());
        } else {
          h.glProgramLocalParameters4fv(GL_VERTEX_PROGRAM_ARB, static_cast<GLuint>(r.index),
                                        static_cast<GLsizei>(r.n), values.data());
        }
      }
      // The null pointer means offset 0 in the bound index buffer, and endNumber is the highest
      // index the strip may use.
      h.glDrawRangeElements(GL_TRIANGLE_STRIP, 0, static_cast<GLuint>(strip->endNumber),
                            static_cast<GLsizei>(strip->indexNumber), GL_UNSIGNED_SHORT, nullptr);
    }
    // Enabled arrays are context state and would otherwise carry over into the engine's next
    // frame.
    h.glDisableVertexAttribArray(static_cast<GLuint>(position));
    h.glDisableVertexAttribArray(static_cast<GLuint>(normal));
    h.glDisableVertexAttribArray(static_cast<GLuint>(uv));
    glFinish();
    // Read before the shadows are reset, so that this housekeeping is not charged to the raw loop.
    // Without the reset, the next engine frame could skip a call because its shadow still matches,
    // although this loop has changed the GL state.
    const int64_t elapsed = sFramePacer::monotonicNow() - start;
    // The engine's shadows know nothing of this loop.
    _sRender::initializeRenderStatus();
    _sShaderManager::clearShadowingShader();
    return elapsed;
  };

  for (auto _ : state) benchCompare(state, "frame_us", ours, "raw_us", raw);
  manager.terminate();
  light.terminate();
  // The models were initialised from the database, so they go before it, and the graphics go down
  // last.
  models.clear();
  db->destroy();
  benchGraphicsDown(true);
}
BENCHMARK(BM_SceneFrameAgainstRawGL)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_QuickSortAgainstStdSort(benchmark::State& state) {
  std::vector<scenePacket> store = benchRandomPackets(kKeys);
  std::vector<scenePacket*> original;
  // These pointers lead into store, which must not grow from here on.
  for (scenePacket& p : store) original.push_back(&p);
  std::vector<scenePacket*> work(original.size());
  constexpr int kRounds = 2000;
  auto quick = [&] {
    const int64_t start = sFramePacer::monotonicNow();
    for (int i = 0; i < kRounds; ++i) {
      // Restores the unsorted order; otherwise each round after the first would sort sorted input.
      // Both sides pay for this copy, and work already has its full size, so nothing is allocated
      // in the timed loop.
      work = original;
      // The upper bound is the last index, 1023, and not the count.
      QuickSort(work.data(), 0, kKeys - 1);
      benchmark::DoNotOptimize(work.data());
    }
    return sFramePacer::monotonicNow() - start;
  };
  auto standard = [&] {
    const int64_t start = sFramePacer::monotonicNow();
    for (int i = 0; i < kRounds; ++i) {
      work = original;
      // Compares the keys and not the addresses. Packets with equal keys may end in either order,
      // which does not matter here as the results are not compared.
      std::sort(work.begin(), work.end(), [](const scenePacket* a, const scenePacket* b) { return a->ullKey < b->ullKey; });
      benchmark::DoNotOptimize(work.data());
    }
    return sFramePacer::monotonicNow() - start;
  };
  for (auto _ : state) benchCompare(state, "quicksort_us", quick, "std_sort_us", standard, kRounds);
}
BENCHMARK(BM_QuickSortAgainstStdSort)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
