// renderer_driver_bench: the car driver's shape callback, which uploads a model's matrices once
// per run of its shapes and a program's constants once per program change, against a callback
// that uploads every constant for every shape; and cShadowLight::update fitting a light around
// 512 box clippers.
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "BenchShaderTree.h"
#include "engine/database/zirn_state.h"
#include "engine/scene/opengl/zirn_render_gl.h"
#include "engine/scene/zirn_model.h"
#include "engine/shader/opengl/zirn_shader_manager_gl.h"
#include "game/renderer/CarShader.h"
#include "game/renderer/ProgramEnv.h"
#include "game/renderer/ShaderDriver_local.h"
#include "game/renderer/ShaderState.h"
#include "game/renderer/ShadowLight.h"
#include "platform/tests/TempDir.h"
#include "tools/mkgameshaders/GameShaders.h"

namespace {

// Times two shape callbacks over one shared scene, and separately the fitting of a shadow light,
// which starts no graphics. The callbacks take only a data pointer: runShapes publishes the state
// and each model through the statics of _sRender, and the callbacks read them back from there.
// Uploads are counted by reading the running counter of cProgramEnv before and after a run.
constexpr int kShapes = 10000;
constexpr int kRun = 10;
// kRun has to divide kShapes: 10000 / 10 gives 1000 models. With a run of 3 the division would
// give 3333 models and 9999 draws, while the per-shape figures still divide by kShapes.
constexpr int kModels = kShapes / kRun;

// The car callback's own steps without its caches: both programs bound, every vertex constant
// (the four matrices, fog, material colour, camera) and every pixel constant sent, for every
// shape, then the same state loads and the draw.
void uploadEverything(void* data) {
  using namespace shader_driver;
  auto* car = static_cast<cCarShader*>(data);
  _sSerial::_sState* state = _sRender::getCurrentState();
  _sModel* model = _sRender::getCurrentModel();
  const cShaderState* shaderState = cShaderState::getShaderState(state);
  if (state == nullptr || model == nullptr || shaderState == nullptr || state->shader == nullptr) return;
  const _sShader* shader = state->shader;
  const _sShaderConstantTable* vt = vertexTable(shader);
  const _sShaderConstantTable* pt = pixelTable(shader);
  const _sCamera* camera = passCamera();
  loadPixelProgram(shader);
  // The values are arbitrary; what counts is that six pixel constants are sent for each shape.
  for (uint32_t id = 0; id < 6; ++id) cProgramEnv::set(cProgramEnv::kPIXEL, slot(pt, id), 1.0f, 0.5f, 0.25f, 1.0f);
  loadCullMode(state);
  shaderState->loadTextureArray();
  iShaderDriver::loadDepthBias(state);
  loadVertexProgram(shader);
  const _sSerial::_sMatrix34& world = *model->getWorldMatrix();
  const _sSerial::_sMatrix34 wv = worldView(camera, world);
  _sSerial::_sMatrix44 wvp;
  // Without a camera the unit matrix stands in for the projection, so wvp is then just wv.
  wvp.setMul(camera != nullptr ? camera->mtxProjection : _sSerial::_sMatrix44::unit, wv);
  cProgramEnv::setRows(cProgramEnv::kVERTEX, slot(vt, 0), wvp);
  cProgramEnv::setRows(cProgramEnv::kVERTEX, slot(vt, 1), wv);
  cProgramEnv::setRows(cProgramEnv::kVERTEX, slot(vt, 2), world);
  _sSerial::_sMatrix44 local;
  // Multiplying by the unit matrix only widens world to 4x4, but the fourth matrix still costs a
  // real product per shape.
  local.setMul(_sSerial::_sMatrix44::unit, world);
  cProgramEnv::setRows(cProgramEnv::kVERTEX, slot(vt, 3), local);
  for (uint32_t id = 4; id < 7; ++id) cProgramEnv::set(cProgramEnv::kVERTEX, slot(vt, id), 1.0f, 1.0f, 1.0f, 1.0f);
  shaderState->loadVertexShaderConst();
  shaderState->loadPixelShaderConst();
  loadColorMask(car, shaderState);
  shaderState->loadAlphaBlendState(state, model, false);
  _sRender::loadDisplayList(_sRender::getCurrentDisplayList(), nullptr);
}

// worlds has its full size from the start, so the element addresses given to entryWorldMatrix stay
// valid as long as the scene. state is a plain pointer that the benchmark deletes by hand.
struct Scene {
  std::vector<std::unique_ptr<_sModel>> models;
  std::vector<_sSerial::_sMatrix34> worlds = std::vector<_sSerial::_sMatrix34>(kModels);
  _sSerial::_sState* state = nullptr;
};

// Returns the seconds for kShapes calls of the callback. The model changes only once in kRun
// calls, which gives a caching callback its runs of equal matrices.
double runShapes(Scene& scene, void (*callback)(void*), void* data) {
  const auto start = std::chrono::steady_clock::now();
  _sRender::setCurrentState(scene.state);
  for (int m = 0; m < kModels; ++m) {
    _sRender::setCurrentModel(scene.models[static_cast<size_t>(m)].get());
    for (int s = 0; s < kRun; ++s) callback(data);
  }
  // GL may queue the draws; waiting here charges them to this run instead of the next one.
  glFinish();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_CarShapeCallback(benchmark::State& st) {
  if (!benchGraphicsUp(st, "renderer_driver_bench", true)) return;
  {
    // The folder, the data root, the shader and the scene live in this inner block so that they
    // are gone before benchGraphicsDown.
    vantortest::TempDir temp("vantor-driver-bench-");
    std::string error;
    if (!mkgameshaders::writeDriverPrograms(temp.path(), &error)) {
      st.SkipWithError(error.c_str());
    } else {
      mkgameshaders::cDataRoot root(temp.path());
      cCarShader car;
      car.initialize();
      Scene scene;
      scene.state = new _sSerial::_sState;
      scene.state->shaderName = "carDSF";
      scene.state->shader = car.getShader("carDSF");
      auto* shaderState = new cShaderState;
      cShaderState::setShaderState(scene.state, shaderState);
      shaderState->initialize();
      car.updateMaterial(scene.state, nullptr);
      // Without textures the material falls back to "carError"; the timing wants the full
      // type's constants, which draw without textures just as well.
      scene.state->shader = car.getShader("carDSF");
      for (int m = 0; m < kModels; ++m) {
        scene.models.push_back(std::make_unique<_sModel>());
        _sSerial::_sMatrix34& world = scene.worlds[static_cast<size_t>(m)];
        world = {};
        world.m[0][0] = world.m[1][1] = world.m[2][2] = 1.0f;
        // Each model gets its own place, x = m, so no two models share a world matrix.
        world.m[0][3] = static_cast<float>(m);
        scene.models.back()->entryWorldMatrix(&world);
      }
      // One untimed pass of each: first-use costs of the driver and of GL stay out.
      runShapes(scene, &cCarShader::_onRenderShape, &car);
      runShapes(scene, &uploadEverything, &car);
      double ours = 0.0, every = 0.0;
      uint32_t oursUploads = 0, everyUploads = 0;
      for (auto _ : st) {
        // Both in turn, each run first every other time.
        const bool oursFirst = (st.iterations() & 1) == 0;
        for (int pass = 0; pass < 2; ++pass) {
          const uint32_t u0 = cProgramEnv::getUploadCount();
          if ((pass == 0) == oursFirst) {
            // uploadEverything binds programs and sends constants without going through this
            // shader's cached status, so the status is cleared before each timed run. The call
            // lies outside the time taken by runShapes but inside the upload count.
            car.clearStatus();
            ours += runShapes(scene, &cCarShader::_onRenderShape, &car);
            oursUploads += cProgramEnv::getUploadCount() - u0;
          } else {
            every += runShapes(scene, &uploadEverything, &car);
            everyUploads += cProgramEnv::getUploadCount() - u0;
          }
        }
      }
      // 200 iterations of 10000 shapes make n = 2000000 for each callback; 0.5 seconds in total
      // would be 250 ns a shape.
      const double n = static_cast<double>(st.iterations()) * kShapes;
      st.counters["ours_ns_per_shape"] = ours / n * 1e9;
      st.counters["every_ns_per_shape"] = every / n * 1e9;
      // An average per shape: one upload per run of ten shapes would show as 0.1.
      st.counters["uploads_ours"] = oursUploads / n;
      st.counters["uploads_every"] = everyUploads / n;
      st.counters["every_over_ours"] = ours > 0.0 ? every / ours : 0.0;
      std::printf("car shape callback (%s): %.1f ns a shape, every constant every shape %.1f ns: ratio %.2f\n",
                  scene.state->shader != nullptr ? scene.state->shader->getName() : "no shader", ours / n * 1e9,
                  every / n * 1e9, ours > 0.0 ? every / ours : 0.0);
      delete shaderState;
      cShaderState::setShaderState(scene.state, nullptr);
      // These statics would otherwise keep pointing at the state deleted below and at a model that
      // goes with the scene.
      _sRender::setCurrentState(nullptr);
      _sRender::setCurrentModel(nullptr);
      delete scene.state;
      car.destroy();
    }
  }
  // Also reached when writing the programs failed, since that branch does not return.
  benchGraphicsDown(true);
}
// The benchmark's own time covers both callbacks together, so compare them by the counters.
BENCHMARK(BM_CarShapeCallback)->Unit(benchmark::kMillisecond)->Iterations(200);

// 512 boxes ahead of a viewer under a slanted light: the caster test, the warp and the crop.
void BM_ShadowLightUpdate512(benchmark::State& st) {
  _sCamera view;
  view.vPosition = {0, 0, 0};
  view.vInterest = {0, 0, -1};
  view.vDirection = {0, 0, -1};
  view.vUp = {0, 1, 0};
  view.setLookAt();
  view.setPerspective(1.0f, 4.0f / 3.0f, 1.0f, 500.0f);
  cShadowLight light;
  light.initialize(512, 4096);
  std::vector<std::unique_ptr<cShadowClipper>> boxes;
  for (int i = 0; i < 512; ++i) {
    boxes.push_back(std::make_unique<cShadowClipper>());
    // A grid of 32 columns and 16 rows: x runs from -64 to 60, z from -5 to -305. Box 33 is column
    // 1, row 1, at x = -60, z = -25.
    boxes.back()->initialize(_sSerial::_sVector3d{static_cast<float>(i % 32) * 4.0f - 64.0f, 0.0f,
                                                  -5.0f - static_cast<float>(i / 32) * 20.0f},
                             {3, 2, 5}, nullptr);
  }
  for (auto _ : st) {
    // The light is set up afresh in each iteration, so that update starts from the same input;
    // this and adding the boxes are part of the measured time. The direction agrees with the two
    // points: (0, 0, -100) minus (-60, 80, -100) is (60, -80, 0), of length 100, hence (0.6, -0.8,
    // 0).
    light.vDirection = {0.6f, -0.8f, 0.0f};
    light.vPosition = {-60, 80, -100};
    light.vInterest = {0, 0, -100};
    light.vUp = {0, 1, 0};
    light.setLookAt();
    light.setOrtho(-300, 300, -300, 300, 1, 1000);
    for (auto& b : boxes) light.addClipper(b.get());
    light.update(&view, true, 0.0f);
    benchmark::DoNotOptimize(light.getWorld2ShadowMapMatrix(true));
  }
  st.counters["points"] = static_cast<double>(light.getPointNumber());
  for (auto& b : boxes) b->destroy();
}
BENCHMARK(BM_ShadowLightUpdate512)->Unit(benchmark::kMicrosecond);

}  // namespace
