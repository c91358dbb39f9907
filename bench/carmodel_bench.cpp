// The car parts against their plain forms, in one run each:
// - the texture combiner's atlas layout at race set-up: 120 pieces of mixed sizes sorted and
//   placed into 960 x 728. Ours jumps past each overlapping piece; the peer is the plain scan
//   that tries every column of every row, which finds the same positions. Counters: both times
//   in microseconds, their ratio, and the share of the 20 ms goal ours takes.
// - an in-bench car of 48 part objects (six materials, three shader names) drawn part by part
//   against its combined object, small on screen, frames through _sScene::execute and glFinish
//   (goal: the combined object at least 2x faster). Counters: both times, their ratio, the
//   draws and shader switches of each. Needs DISPLAY. On Mesa's llvmpipe a frame that draws
//   anything at all costs a fixed flush (the rasteriser threads binning and storing the whole
//   target), about what the combined car's six draws cost together: "one_draw_us" is a frame of
//   one part alone, and "draw_ratio" compares what the car adds to it, combined against parts.
// - the car model's frame on the data tree's reference car, built from a warm storage and
//   combined, with its plate, shadow, reflection and specular model: update (tree, lamps,
//   reflection, shadow, tyres) and draw with the packets
//   recorded into the main scene manager but not executed, against the plain loop of the same
//   work: one matrix product per node of the car's tree and per wheel, and the same addModel
//   calls (goal: within 2x). Counters: both times per frame, their ratio, the packets per
//   frame and the frames the build takes from the warm storage. Needs DISPLAY.
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchCompare.h"
#include "bench/BenchShaderTree.h"
#include "engine/database/common/zirn_Scene_database.h"
#include "engine/database/zirn_shapde_header.h"
#include "engine/database/zirn_shape.h"
#include "engine/database/zirn_state.h"
#include "engine/scene/zirn_camera.h"
#include "engine/scene/zirn_model.h"
#include "engine/scene/zirn_scene.h"
#include "engine/scene/zirn_scene_manager.h"
#include "files/FileManager.h"
#include "game/app/Timer.h"
#include "game/carmodel/AtlasLayout.h"
#include "game/carmodel/CarModel.h"
#include "game/carmodel/CarObjectCombiner.h"
#include "game/carmodel/CarState.h"
#include "game/carmodel/TextureCombiner.h"
#include "game/renderer/RenderNode.h"
#include "game/renderer/ResourceStorage.h"
#include "game/util/JobThread.h"
#include "platform/ThreadPool.h"
#include "platform/tests/TempDir.h"
#include "tools/mkscenedb/CarDatabase.h"
#include "tools/mkscenedb/CarExtrasDatabase.h"
#include "tools/mkscenedb/PlateDatabase.h"
#include "tools/mkscenedb/PlateTexts.h"
#include "game/renderer/CarObject.h"
#include "game/renderer/Renderer.h"
#include "tools/mkscenedb/SceneDatabaseMaker.h"
#include "game/tests/carmodel/AtlasPieces.h"
#include "game/tests/carmodel/ReferenceCar.h"

namespace {

constexpr int32_t kW = 960;
constexpr int32_t kH = 728;
constexpr double kGoalUs = 20000.0;

// The plain form: every column tried, the same two passes.
void plainPlace(std::vector<atlaslayout::sPiece>& pieces) {
  for (int pass = 0; pass < 2; ++pass) {
    for (size_t i = 0; i < pieces.size(); ++i) {
      atlaslayout::sPiece& p = pieces[i];
      if (pass == 0) p.placed = false;
      if (p.hasBase != (pass == 0)) continue;
      if (!p.sized || p.width >= kW || p.height >= kH) continue;
      for (int32_t y = 0; y < kH - p.height && !p.placed; ++y) {
        for (int32_t x = 0; x < kW - p.width; ++x) {
          const size_t last = pass == 1 ? pieces.size() : i;
          if (atlaslayout::getOverlapped(pieces, x, y, p.width, p.height, 0, last, pass == 1) != nullptr) continue;
          p.x = x;
          p.y = y;
          p.placed = true;
          break;
        }
      }
    }
  }
}

template <class F>
int64_t timed(F&& f) {
  const auto start = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start).count();
}

void BM_AtlasLayoutRaceSet(benchmark::State& state) {
  std::vector<atlaslayout::sPiece> ours;
  std::vector<atlaslayout::sPiece> plain;
  for (auto _ : state) {
    benchCompare(
        state, "ours_us",
        [&] {
          return timed([&] {
            ours = atlas_test::raceSetPieces();
            atlaslayout::sortPieces(ours);
            atlaslayout::placePieces(ours, kW, kH);
          });
        },
        "plain_us",
        [&] {
          return timed([&] {
            plain = atlas_test::raceSetPieces();
            atlaslayout::sortPieces(plain);
            plainPlace(plain);
          });
        });
  }
  if (atlas_test::layoutHash(ours) != atlas_test::layoutHash(plain)) {
    state.SkipWithError("the two scans placed the pieces differently");
    return;
  }
  state.counters["goal_share"] = state.counters["ours_us"] / kGoalUs;
  int placed = 0;
  for (const atlaslayout::sPiece& p : ours) placed += p.placed ? 1 : 0;
  state.counters["placed"] = placed;
}
BENCHMARK(BM_AtlasLayoutRaceSet)->Iterations(1)->Unit(benchmark::kMillisecond);

constexpr int kParts = 48;
constexpr int kFrames = 100;
const char* const kShaders[] = {"carDF", "carDSC1GF", "glass"};

void BM_CombinedCarAgainstParts(benchmark::State& state) {
  if (!benchGraphicsUp(state, "car combiner bench", true)) return;
  {
    _sCamera camera;
    camera.vPosition = {0, 0, 2};
    camera.vInterest = {0, 0, 0};
    camera.vUp = {0, 1, 0};
    camera.vDirection = {0, 0, -1};
    camera.setLookAt();
    camera.setPerspective(1.0f, 640.0f / 480.0f, 0.5f, 100.0f);
    _sSceneManager manager;
    manager.createPacketList(256);
    manager.initialize(cRenderer::kSCENE_MANAGER_ID_MAIN);
    manager.attachCamera(&camera);
    manager.setViewportClearMode(true, true, _sSerial::_sColor8::fromARGB(255, 32, 64, 128));

    // The car: small quads in a 8 x 6 grid of about 100 x 75 pixels, each its own part.
    std::vector<_sSerial::_sSceneDatabase*> databases;
    std::vector<_sSerial::_sMatrix34> worlds(kParts, _sSerial::_sMatrix34::unit);
    std::vector<std::unique_ptr<cCarObject>> parts;
    for (int i = 0; i < kParts; ++i) {
      _sSerial::_sSceneDatabase* db = mkscenedb::makeQuad(false);
      const std::string material = "paint" + std::to_string(i % 6);
      db->getState(0)->setName(material.c_str());
      db->getState(0)->shaderName.set(kShaders[i % 3]);
      db->getShapeHeader(0)->BBoxSize = {1, 1, 0};
      db->updateDatabase(0, 0);  // its vertices and indices into GL buffers, as a loaded file's are
      databases.push_back(db);
      _sSerial::_sMatrix34& w = worlds[static_cast<size_t>(i)];
      w.m[0][0] = w.m[1][1] = w.m[2][2] = 0.035f;
      w.m[0][3] = -0.14f + 0.04f * static_cast<float>(i % 8);
      w.m[1][3] = -0.1f + 0.04f * static_cast<float>(i / 8);
      parts.push_back(std::make_unique<cCarObject>());
      parts.back()->load(db, nullptr);
      parts.back()->entryWorldMatrix(&w);
    }
    cCarObjectCombiner combiner;
    std::vector<_sSerial::_sShape*> partShapes;
    for (auto& part : parts) {
      for (_sModel* model : part->getModels()) {
        iCarObjectCombiner::sSource source;
        source.pShapeHeader = model->getShapeHeader();
        source.ulCount = static_cast<uint32_t>(source.pShapeHeader->getShapeNumber());
        source.pOwnerMatrix = part->getWorldMatrixPtr();
        combiner.sources.push_back(source);
        for (int32_t k = 0; k < source.pShapeHeader->getShapeNumber(); ++k) partShapes.push_back(source.pShapeHeader->getShape(k));
      }
    }
    if (!combiner.combine(nullptr, nullptr)) {
      state.SkipWithError("the car did not combine");
    } else {
      enum Mode { kCombined, kParts, kOnePart };
      auto frames = [&](Mode mode, uint32_t* draws) {
        const auto start = std::chrono::steady_clock::now();
        for (int f = 0; f < kFrames; ++f) {
          manager.beginPacketList();
          if (mode == kCombined) {
            combiner.pCombinedObject->draw();
          } else if (mode == kParts) {
            for (auto& part : parts) part->draw();
          } else {
            parts.front()->draw();
          }
          if (draws != nullptr) *draws = manager.getPacketNumber();
          _sScene::execute();
        }
        glFinish();
        return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start).count();
      };
      // The timed frames draw without clearing: what is measured is the car's draws.
      manager.setViewportClearMode(false, false, _sSerial::_sColor8::fromARGB(255, 32, 64, 128));
      uint32_t combinedDraws = 0, partDraws = 0;
      for (auto _ : state) {
        benchCompare(
            state, "combined_us", [&] { return frames(kCombined, &combinedDraws); }, "parts_us",
            [&] { return frames(kParts, &partDraws); }, kFrames);
      }
      // The floor every frame that draws pays, the fastest of five rounds as the others.
      int64_t floor = INT64_MAX;
      for (int round = 0; round < 5; ++round) floor = std::min<int64_t>(floor, frames(kOnePart, nullptr));
      const double oneDraw = static_cast<double>(floor) / kFrames / 1000.0;
      state.counters["one_draw_us"] = oneDraw;
      const double partsAdd = state.counters["parts_us"] - oneDraw;
      const double combinedAdd = std::max(0.0, static_cast<double>(state.counters["combined_us"]) - oneDraw);
      state.counters["draw_ratio"] = partsAdd > 0 ? combinedAdd / partsAdd : 0.0;
      // Both pictures must show the car: the pixels off the clear colour, of each.
      manager.setViewportClearMode(true, true, _sSerial::_sColor8::fromARGB(255, 32, 64, 128));
      auto covered = [&](bool combined) {
        frames(combined ? kCombined : kParts, nullptr);
        std::vector<uint8_t> rgba(640u * 480u * 4u);
        glReadPixels(0, 0, 640, 480, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        double n = 0;
        for (size_t i = 0; i < rgba.size(); i += 4) n += (rgba[i] != 32 || rgba[i + 1] != 64 || rgba[i + 2] != 128) ? 1 : 0;
        return n;
      };
      state.counters["combined_pixels"] = covered(true);
      state.counters["parts_pixels"] = covered(false);
      state.counters["goal_ratio"] = 0.5;
      std::vector<_sSerial::_sShape*> combinedShapes;
      const _sSerial::_sShapeHeader* header = combiner.getCombinedDatabase()->getShapeHeader(0);
      for (int32_t k = 0; k < header->getShapeNumber(); ++k) combinedShapes.push_back(header->getShape(k));
      // Draws: one per shape of every queued model (the packets are models).
      state.counters["combined_models"] = combinedDraws;
      state.counters["parts_models"] = partDraws;
      state.counters["combined_draws"] = static_cast<double>(combinedShapes.size());
      state.counters["parts_draws"] = static_cast<double>(partShapes.size());
      state.counters["combined_shader_switches"] = combiner.getShaderSwitchNumber(combinedShapes);
      state.counters["parts_shader_switches"] = combiner.getShaderSwitchNumber(partShapes);
    }
    combiner.destroy();
    for (auto& part : parts) part->destroy();
    parts.clear();
    for (_sSerial::_sSceneDatabase* db : databases) db->unlink();
    manager.terminate();
  }
  benchGraphicsDown(true);
}
BENCHMARK(BM_CombinedCarAgainstParts)->Unit(benchmark::kMillisecond)->Iterations(1);

constexpr int kCarFrames = 5000;  // frames per measured round: long enough that a round is not noise

void BM_CarModelFrameAgainstPlainLoop(benchmark::State& state) {
  if (!benchGraphicsUp(state, "car model bench", true)) return;
  {
    tavlo::ThreadPool pool;
    pool.initialize(1, 0);
    gorlan::FileManager::create(&pool, 0, nullptr);
    cResourceStorageManager::initialize();
    cJobThread jobs;
    jobs.initialize(1);
    cJobThread::_pInstance = &jobs;
    const vantortest::TempDir dir("carmodel-bench-");
    const std::string carRoot = dir.file("data/CAR");
    std::unique_ptr<carmodel_test::TreeCarDB> db;
    if (!mkscenedb::writeCarTree(carRoot, "ARV_KITE", "BRN_HOUND") || !mkscenedb::writePlateFiles(carRoot, mkscenedb::plateTexts()) ||
        !mkscenedb::writeCarExtras(carRoot, {}, {})) {
      state.SkipWithError("no data tree");
    } else {
      db = carmodel_test::makeReferenceCarDB();
      db->strRoot = carRoot;
    }

    _sCamera camera;
    camera.vPosition = {6, 1.5f, 6};
    camera.vInterest = {0, 0.5f, 0};
    camera.vUp = {0, 1, 0};
    camera.vDirection = {-0.7f, -0.1f, -0.7f};
    camera.setPerspective(0.8f, 640.0f / 480.0f, 0.5f, 100.0f);
    camera.setLookAt();
    _sSceneManager manager;
    manager.createPacketList(1024);
    manager.initialize(cRenderer::kSCENE_MANAGER_ID_MAIN);
    manager.attachCamera(&camera);

    // The warm storage: every file of the car's list that the tree holds, loaded once.
    const cCarSpec spec = carmodel_test::referenceCarSpec();
    cResourceList wanted, present;
    cResourceStorage storage;
    if (db != nullptr) {
      cCarModel::createResourceList(&spec, true, false, true, true, false, &wanted);
      for (unsigned long i = 0; i < wanted.getResourceNumber(); ++i) {
        if (std::filesystem::exists(wanted.getResourceName(i))) present.addFile(wanted.getResourceName(i), wanted.getResourceType(i));
      }
      storage.initialize(&present);
      storage.load(true);
      for (int i = 0; i < 100000 && !storage.isCompletedLoad(); ++i) {
        gorlan::FileManager::_pInstance->execute();
        storage.updateLoadingState(10);
      }
      if (!storage.isCompletedLoad()) state.SkipWithError("the storage did not load");
    }

    if (db != nullptr && storage.isCompletedLoad()) {
      // The frames a build takes from the warm storage (one command a frame).
      double buildFrames = 0;
      {
        cCarModel built(&spec);
        built.create(0, 0, true, false, false, &storage, nullptr, 0, false);
        while (!built.isCompletedLoading() && buildFrames < 10000) {
          built.update(nullptr, false);
          ++buildFrames;
        }
        built.destroy();
      }

      cCarModel model(&spec);
      model.create(0, 0, true, false, true, &storage, nullptr, 0, false);
      cTextureCombiner textures;
      const bool combined = model.combineCarObject(&textures);
      model.setEnableCombinedObject(combined);
      cCarState pose = carmodel_test::referenceCarPose(0.1f);
      pose.flags = cCarState::kFLAG_HEADLIGHT;
      model.courseTime = 1;

      // The plain loop's work: one product per null node of the tree (local by parent) and per
      // wheel (hub and spin), and the models the model's draw queued in a frame.
      std::vector<_sSerial::_sMatrix34> locals;
      for (iRenderNode* n = model.root.get(); n != nullptr; n = n->getNext()) {
        if (n->getType() == iRenderNode::kTYPE_ID_RENDER_NULL) locals.push_back(static_cast<cRenderNullNode*>(n)->getLocalMatrix());
      }
      locals.resize(locals.size() + 2 * cCarState::kWheels, _sSerial::_sMatrix34::unit);
      std::vector<_sSerial::_sMatrix34> worlds(locals.size());
      manager.beginPacketList();
      model.update(&pose, true);
      model.draw();
      std::vector<_sModel*> queued;
      for (uint32_t i = 0; i < manager.getPacketNumber(); ++i) {
        _sModel* m = manager.getPacketList()[i]->pModel;
        if (queued.empty() || queued.back() != m) queued.push_back(m);
      }
      const double packets = manager.getPacketNumber();

      auto ours = [&] {
        const auto start = std::chrono::steady_clock::now();
        for (int f = 0; f < kCarFrames; ++f) {
          cTimer::_nPrev = cTimer::_nFrameTime;
          cTimer::_nFrameTime += 16;
          pose.matrix.m[2][3] = 0.01f * static_cast<float>(f);
          pose.brake = (f & 8) != 0 ? 1.0f : 0.0f;
          manager.beginPacketList();
          model.update(&pose, false);
          model.draw();
        }
        return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start).count();
      };
      auto plain = [&] {
        const auto start = std::chrono::steady_clock::now();
        for (int f = 0; f < kCarFrames; ++f) {
          pose.matrix.m[2][3] = 0.01f * static_cast<float>(f);
          manager.beginPacketList();
          for (size_t i = 0; i < locals.size(); ++i) worlds[i].setMul(pose.matrix, locals[i]);
          for (_sModel* m : queued) manager.addModel(m);
          benchmark::DoNotOptimize(worlds.data());
        }
        return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start).count();
      };
      for (auto _ : state) benchCompare(state, "model_frame_us", ours, "plain_frame_us", plain, kCarFrames);
      state.counters["goal_ratio"] = 2.0;
      state.counters["combined"] = combined ? 1 : 0;
      state.counters["packets"] = packets;
      state.counters["models"] = static_cast<double>(queued.size());
      state.counters["build_frames"] = buildFrames;
      model.destroy();
    }
    storage.destroy();
    manager.terminate();
    if (db != nullptr) db->unpublish();
    cJobThread::_pInstance = nullptr;
    cResourceStorageManager::terminate();
    gorlan::FileManager::destroy();
    pool.terminate();
  }
  benchGraphicsDown(true);
}
BENCHMARK(BM_CarModelFrameAgainstPlainLoop)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
