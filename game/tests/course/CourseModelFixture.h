// The course model on the tests' Mesa: the loading services running, a small circuit (its road
// current, its centre, tree, cull-tree and gallery paths, its model index) and a hand-made
// course record whose four condition records name the databases written for the case: the
// circuit's two course pieces, slabs for the sky, reflection and mountain models, the trees and
// the spectators. Every condition's ModelData is its own file, so which record a model read
// shows in its names.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/zirn_primitive.h"
#include "engine/system/System.h"
#include "files/FileManager.h"
#include "game/course/CourseCollision.h"
#include "game/course/CourseModel.h"
#include "game/course/RoadCollision.h"
#include "game/playerdata/CourseDB.h"
#include "game/tests/renderer/LoadingServices.h"
#include "game/tests/renderer/RendererFixture.h"
#include "game/util/PathUtil.h"
#include "tools/coursewriter/CourseWriter.h"
#include "tools/coursewriter/RoadWriter.h"
#include "tools/coursewriter/SceneryPaths.h"
#include "tools/mkgameshaders/OcclusionPrograms.h"
#include "tools/mkscenedb/CourseDatabase.h"
#include "tools/mkscenedb/CubeDatabase.h"
#include "tools/mkscenedb/CourseModelDatabases.h"
#include "tools/mkscenedb/SceneryDatabases.h"

namespace coursemodel_test {

// The course words of the four condition records.
constexpr uint32_t kRain = 1u << 24;
constexpr uint32_t kNight = 1u << 20;
constexpr uint32_t kReverse = 1u << 28;
constexpr const char* kConditionName[4] = {"day_dry", "day_rain", "night_dry", "night_rain"};

// A clock the test sets by hand; each read may move it on by a step.
struct TestClock {
  static inline uint32_t now = 0;
  static inline uint32_t step = 0;
  static uint32_t time() {
    const uint32_t t = now;
    now += step;
    return t;
  }
  static uint32_t timeHighPrec() { return now * 1000u; }
  static inline const _sSystem::Clock clock = {&TestClock::time, &TestClock::timeHighPrec};
  static void install(uint32_t start, uint32_t perRead) {
    now = start;
    step = perRead;
    _sSystem::setClock(&clock);
  }
};

class CourseModelFixture : public renderer_test::RendererFixture {
protected:
  void SetUp() override {
    RendererFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_TRUE(services_.start());
    services_.startJobs(1);
    _sPrimitive::initializeWorkBuffer(1 << 16, 64);
    root_ = temp_.file("data/COURSE/T");
    ASSERT_EQ(::mkdir(temp_.file("data/COURSE").c_str(), 0700), 0);
    ASSERT_EQ(::mkdir(root_.c_str(), 0700), 0);
    ASSERT_EQ(::mkdir(temp_.file("data/CAR").c_str(), 0700), 0);
    ASSERT_TRUE(mkscenedb::writeNaviIcon(temp_.file("data/CAR/NaviIcon.zfo")));

    coursewriter::CircuitSpec small;
    small.points = 40;
    small.radius = 8.0f;
    circuit_ = coursewriter::makeCircuit(small);
    bytes("collision.bin", coursewriter::roadFile(circuit_.mesh));
    bytes("side_l.path", coursewriter::pointPath(circuit_.sideL));
    bytes("side_r.path", coursewriter::pointPath(circuit_.sideR));
    collision_ = std::make_unique<cCourseCollision>();
    collision_->load(file("collision.bin").c_str(), file("side_l.path").c_str(), file("side_r.path").c_str());
    ASSERT_GT(cGetCurrentRoad()->count(_cRoadCollision::kTABLE_VERTEX), 0u);
    bytes("center.path", coursewriter::pointPath(circuit_.center));
    bytes("tree0.path", coursewriter::vertexPath(coursewriter::treePath(circuit_.center, 0)));
    bytes("tree1.path", coursewriter::vertexPath(coursewriter::treePath(circuit_.center, 1)));
    bytes("cull_tree.path", coursewriter::vertexPath(coursewriter::cullTreePath(circuit_.center)));
    bytes("gallery0.path", coursewriter::vertexPath(coursewriter::galleryPath(circuit_.center, 0)));
    text("model_index.txt", coursewriter::modelIndexText(circuit_.center.size(), false));
    ASSERT_TRUE(center_.load(file("center.path").c_str()));

    // The visibility builds' programs and cube, so that their queries measure.
    std::string error;
    ASSERT_TRUE(mkgameshaders::writeOcclusionCullerPrograms(temp_.file("data/V5SHADER"), &error)) << error;
    ASSERT_TRUE(mkscenedb::writeCube(temp_.file("data/RENDERER/cube.zfo")));
    ASSERT_TRUE(mkscenedb::writeCoursePieces(1, file("lowest.zfo")));
    ASSERT_TRUE(mkscenedb::writeTreeDatabase(file("tree.zfo")));
    ASSERT_TRUE(mkscenedb::writeGalleryDatabase(file("gallery.zfo")));
    ASSERT_TRUE(mkscenedb::writeColourSlab(file("navi.zfo"), "navi", mkscenedb::kNaviMapColour, 150.0f, "bgV"));
    for (const char* slab : {"sky", "specular", "specular_sky", "mirrored", "mirrored_sky", "mountain"}) {
      ASSERT_TRUE(mkscenedb::writeColourSlab(file(std::string(slab) + ".zfo"), slab, 0xFF808080u, 20.0f, "bgV"));
    }

    std::snprintf(record_.szIdentifier, sizeof record_.szIdentifier, "%s", "Test");
    record_.slCourseType = cCourseModel::kCircuitCourseType;
    path(record_.szCenterPath, "center.path");
    path(record_.szTreePath[0], "tree0.path");
    path(record_.szTreePath[1], "tree1.path");
    path(record_.szModelIndexData, "model_index.txt");
    path(record_.szNavimap, "navi.zfo");
    record_.strCullTreePath = file("cull_tree.path");
    record_.galleryPaths = {file("gallery0.path")};
    record_.fNaviLength = 120.0f;
    record_.fTreeLODBias[0] = 11.0f;
    record_.fTreeLODBias[1] = 22.0f;
    record_.fTreeLODBias[2] = 33.0f;
    for (int e = 0; e < cCourseData::kEnvironmentMax; ++e) {
      const std::string model = std::string("model_") + kConditionName[e] + ".zfo";
      ASSERT_TRUE(mkscenedb::writeCoursePieces(0, file(model)));
      env(e, cCourseModel::kFILE_MODEL, model);
      env(e, cCourseModel::kFILE_LOWEST_MODEL, "lowest.zfo");
      env(e, cCourseModel::kFILE_DETAILED_SKY_MODEL, "sky.zfo");
      env(e, cCourseModel::kFILE_SPECULAR_MODEL, "specular.zfo");
      env(e, cCourseModel::kFILE_SPECULAR_SKY_MODEL, "specular_sky.zfo");
      env(e, cCourseModel::kFILE_MIRRORED_MODEL, "mirrored.zfo");
      env(e, cCourseModel::kFILE_MIRRORED_SKY_MODEL, "mirrored_sky.zfo");
      env(e, cCourseModel::kFILE_MOUNTAIN_MODEL, "mountain.zfo");
      env(e, cCourseModel::kFILE_TREE_MODEL, "tree.zfo");
      env(e, cCourseModel::kFILE_GALLERY_MODEL, "gallery.zfo");
      env(e, cCourseModel::kFILE_TONE, std::string("tone_") + kConditionName[e] + ".peo");
      env(e, cCourseModel::kFILE_SHADER_CONFIG, std::string("shader_") + kConditionName[e] + ".kbo");
    }
  }
  void TearDown() override {
    model_.reset();
    _sSystem::setClock(nullptr);
    collision_.reset();
    cClearCurrentRoad();
    if (started_) {
      _sPrimitive::terminateWorkBuffer();
      services_.stop();
    }
    RendererFixture::TearDown();
  }

  std::string file(const std::string& name) const { return root_ + "/" + name; }
  void bytes(const std::string& name, const coursewriter::Bytes& b) { text(name, std::string(b.begin(), b.end())); }
  void text(const std::string& name, const std::string& content) {
    FILE* f = std::fopen(file(name).c_str(), "wb");
    ASSERT_NE(f, nullptr) << name;
    ASSERT_EQ(std::fwrite(content.data(), 1, content.size(), f), content.size()) << name;
    std::fclose(f);
  }
  void path(char* field, const std::string& name) const {
    std::snprintf(field, cCourseData::kPathSize, "%s", file(name).c_str());
  }
  // A file of condition record e (an empty name for none).
  void env(int e, cCourseModel::FILE_SLOT slot, const std::string& name) {
    std::snprintf(record_.szEnvironment[e][slot], cCourseData::kPathSize, "%s", name.empty() ? "" : file(name).c_str());
  }

  // A model initialised as the course makes one (centre path, start 3, mini-map, collision), or
  // as a backdrop makes one (none of them).
  cCourseModel& make(uint32_t word, bool withPath = true) {
    model_ = std::make_unique<cCourseModel>();
    model_->initialize(&record_, withPath ? &center_ : nullptr, word, withPath ? 3 : 0, withPath,
                       withPath ? collision_.get() : nullptr);
    return *model_;
  }
  // One engine frame of the build: the file library's pass and a poll.
  bool frame(cCourseModel& model) {
    _sScene::initializePacket();
    ++_sSystem::ulCount;
    return model.createPolling();
  }
  // Polls until the sub-models exist (the databases loaded, onEndLoad run).
  bool untilCreated(cCourseModel& model) {
    return renderer_test::pollUntil([&] { return model._bCreatedObject; },
                                    [&] { model.createPollingSub(cCourseModel::kStepBudgetMs); });
  }
  // Polls until the build reports completion (the call after the completing one).
  bool untilBuilt(cCourseModel& model) {
    bool built = false;
    return renderer_test::pollUntil([&] { return built; }, [&] { built = frame(model); });
  }

  renderer_test::LoadingServices services_;
  std::string root_;
  coursewriter::Circuit circuit_;
  std::unique_ptr<cCourseCollision> collision_;
  cPathUtil center_;
  cCourseData record_;
  std::unique_ptr<cCourseModel> model_;
};

}  // namespace coursemodel_test
