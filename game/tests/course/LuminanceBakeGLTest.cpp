// The road luminance bake on the tests' Mesa: over a ground slab of one vertex colour (drawn at
// night as the plain reflection shader, which shows the vertex colour), every road vertex bakes
// to that colour within 1 and the file is written; a fake clock shows the 14 ms budget of each
// updateBake, and a storage without the model's database starts no bake. By day only the
// road's shadow shapes are drawn, so a plain slab bakes to the clear colour; the bake's target
// is listed on the renderer debugger while it runs; the debug drawing queues the triangles near
// the camera in their baked colours, lifted by the offset. The data tree's written files of its
// circuit agree with the bake of its own scenery and road.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/system/System.h"
#include "engine/scene/zirn_scene_manager.h"
#include "files/FileManager.h"
#include "game/course/LuminanceMesh.h"
#include "game/course/RoadCollision.h"
#include "game/playerdata/CourseDB.h"
#include "game/renderer/FrameBuffer.h"
#include "game/renderer/ResourceStorage.h"
#include "game/tests/fakes/DebuggerFakes.h"
#include "game/util/Primitive.h"
#include "game/tests/renderer/LoadingServices.h"
#include "game/tests/renderer/RendererFixture.h"
#include "tools/coursewriter/RoadWriter.h"
#include "tools/mkscenedb/CourseModelDatabases.h"
#include "tools/mkscenedb/CourseDatabase.h"

namespace {

constexpr uint32_t kGround = 0xFF4080C0u;

// Each read of the clock moves it on by 5 ms.
uint32_t g_now = 0;
uint32_t steppingTime() { return g_now += 5; }
uint32_t steppingTimeHighPrec() { return g_now * 1000u; }
const _sSystem::Clock kSteppingClock = {&steppingTime, &steppingTimeHighPrec};

class LuminanceMeshOnMesa : public renderer_test::RendererFixture {
protected:
  void SetUp() override {
    RendererFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_TRUE(services_.start());
    services_.startJobs(1);
    model_ = temp_.file("data/ground.zfo");
    ASSERT_TRUE(mkscenedb::writeColourSlab(model_, "ground", kGround, 40.0f, "bgV"));
    std::strcpy(record_.szIdentifier, "Ringwood");
    for (auto& env : record_.szEnvironment) std::snprintf(env[0], cCourseData::kPathSize, "%s", model_.c_str());
    record_.slCourseType = 3;
    // A 3 x 3 grid of 5 m squares at height 0: 16 vertices.
    coursewriter::RoadMesh m;
    for (int r = 0; r <= 3; ++r) {
      for (int c = 0; c <= 3; ++c) m.vertices.push_back({5.0f * float(c), 0.0f, 5.0f * float(r), 0.0f, 1.0f, 0.0f});
    }
    for (int r = 0; r < 3; ++r) {
      for (int c = 0; c < 3; ++c) {
        const int32_t a = r * 4 + c;
        coursewriter::addTriangle(m, a, a + 1, a + 5, 1);
        coursewriter::addTriangle(m, a, a + 5, a + 4, 1);
      }
    }
    coursewriter::linkNeighbours(m);
    m.areas.push_back(coursewriter::flatArea(-5.0f, -100.0f, -100.0f, 2000.0f, -100.0f, -100.0f, 2000.0f, 0));
    road_ = coursewriter::roadFile(m);
    ASSERT_EQ(cSetCurrentRoad(road_.data(), road_.size()), 1);
    cResourceList list;
    list.addFile(model_.c_str(), cResourceList::kTYPE_SCENE_DATA_BASE);
    storage_.initialize(&list);
    storage_.load(true);
    renderer_test::pollUntil([&] { return storage_.isCompletedLoad(); }, [&] { storage_.updateLoadingState(10); });
    ASSERT_TRUE(storage_.isCompletedLoad());
    ASSERT_NE(storage_.getSceneDatabase(model_.c_str()), nullptr);
  }
  void TearDown() override {
    _sSystem::setClock(nullptr);
    mesh_.destroy();
    storage_.destroy();
    cClearCurrentRoad();
    services_.stop();
    RendererFixture::TearDown();
  }

  // Bakes to the end, one engine frame per update; false when it never ends.
  bool bakeAll() {
    for (int frame = 0; frame < 1000; ++frame) {
      if (frameOfBake()) return true;
    }
    return false;
  }

  // One engine frame: the packet pool starts afresh, as the main loop starts it.
  bool frameOfBake() {
    _sScene::initializePacket();
    ++_sSystem::ulCount;
    return mesh_.updateBake();
  }

  renderer_test::LoadingServices services_;
  std::string model_;
  cCourseData record_;
  coursewriter::Bytes road_;
  cResourceStorage storage_;
  cLuminanceMesh mesh_;
};

TEST_F(LuminanceMeshOnMesa, BakeOverAUniformPlaneGivesItsColourAndWritesTheFile) {
  mesh_.initialize(kCOURSE_TIME_NIGHT, kCOURSE_WEATHER_DRY, &record_, cGetCurrentRoad());
  ASSERT_FALSE(mesh_.deserialize(nullptr)) << "no file yet";
  ASSERT_TRUE(mesh_.beginBake(&storage_));
  ASSERT_TRUE(mesh_.isBaking());
  EXPECT_EQ(mesh_.getBaker()->getPixelNumber(), 256u);
  bool done = false;
  for (int frame = 0; frame < 1000 && !done; ++frame) done = frameOfBake();
  ASSERT_TRUE(done);
  EXPECT_FALSE(mesh_.isBaking());
  ASSERT_EQ(mesh_.getColorNumber(), 16u);
  for (uint32_t i = 0; i < 16; ++i) {
    const uint32_t c = mesh_.getColors()[i];
    for (int shift = 0; shift < 32; shift += 8) {
      const int got = int((c >> shift) & 0xFF), want = int((kGround >> shift) & 0xFF);
      EXPECT_LE(std::abs(got - want), 1) << "vertex " << i << " channel " << shift << " colour " << std::hex << c;
    }
  }
  // The file was written: a second mesh takes it without baking.
  cLuminanceMesh again;
  again.initialize(kCOURSE_TIME_NIGHT, kCOURSE_WEATHER_DRY, &record_, cGetCurrentRoad());
  EXPECT_TRUE(again.deserialize(nullptr));
  EXPECT_EQ(std::memcmp(again.getColors(), mesh_.getColors(), 16 * 4), 0);
}

TEST_F(LuminanceMeshOnMesa, EachUpdateBakesWithinTheBudget) {
  mesh_.initialize(kCOURSE_TIME_NIGHT, kCOURSE_WEATHER_DRY, &record_, cGetCurrentRoad());
  ASSERT_TRUE(mesh_.beginBake(&storage_));
  // Reads at 5, 10, 15 ms after the start: three vertices per call, the sixth call completes.
  g_now = 0xFFFFFFF0u;  // the budget holds across the clock's wrap
  _sSystem::setClock(&kSteppingClock);
  for (int call = 1; call <= 5; ++call) {
    EXPECT_FALSE(frameOfBake()) << call;
    EXPECT_EQ(mesh_.getBaker()->getVertexArray().size(), size_t(3 * call)) << call;
  }
  EXPECT_TRUE(frameOfBake());
  EXPECT_FALSE(mesh_.isBaking());
  EXPECT_EQ(mesh_.getColorNumber(), 16u);
  EXPECT_TRUE(mesh_.updateBake()) << "nothing left to bake";
}

TEST_F(LuminanceMeshOnMesa, NoBakeWithoutTheModelsDatabase) {
  std::snprintf(record_.szEnvironment[2][0], cCourseData::kPathSize, "%s", temp_.file("other.zfo").c_str());
  mesh_.initialize(kCOURSE_TIME_NIGHT, kCOURSE_WEATHER_DRY, &record_, cGetCurrentRoad());
  EXPECT_FALSE(mesh_.beginBake(&storage_));
  EXPECT_FALSE(mesh_.isBaking());
  EXPECT_TRUE(mesh_.updateBake());
}

// A queued vertex of the debug drawing: position and colour.
struct ColourVertex {
  float x, y, z;
  uint32_t colour;
};

// A debugger that records the textures put on and taken off its list.
class TextureListDebugger : public debugger_fake::UiDebugger {
public:
  void addTexture(_sSerial::_sTexture* texture) override {
    added.push_back(texture);
    addedNames.emplace_back(texture != nullptr ? texture->getName() : "");
  }
  void removeTexture(_sSerial::_sTexture* texture) override { removed.push_back(texture); }
  std::vector<_sSerial::_sTexture*> added;
  std::vector<std::string> addedNames;
  std::vector<_sSerial::_sTexture*> removed;
};

TEST_F(LuminanceMeshOnMesa, TheBakesTargetIsListedOnTheDebuggerWhileItRuns) {
  TextureListDebugger debugger;
  renderer_->pRendererDebugger = &debugger;
  mesh_.initialize(kCOURSE_TIME_NIGHT, kCOURSE_WEATHER_DRY, &record_, cGetCurrentRoad());
  ASSERT_TRUE(mesh_.beginBake(&storage_));
  ASSERT_EQ(debugger.added.size(), 1u);
  _sSerial::_sTexture* target = mesh_.getBaker()->getFrameBuffer()->getColorTexture();
  EXPECT_EQ(debugger.added[0], target);
  EXPECT_EQ(debugger.addedNames[0], "baking result");
  EXPECT_TRUE(debugger.removed.empty());
  ASSERT_TRUE(bakeAll());
  // The finished bake takes its target off the list again, once.
  ASSERT_EQ(debugger.removed.size(), 1u);
  EXPECT_EQ(debugger.removed[0], target);
  // A bake dropped half-way does the same.
  ASSERT_TRUE(mesh_.beginBake(&storage_));
  ASSERT_EQ(debugger.added.size(), 2u);
  mesh_.destroy();
  ASSERT_EQ(debugger.removed.size(), 2u);
  EXPECT_EQ(debugger.removed[1], debugger.added[1]);
  renderer_->pRendererDebugger = nullptr;
}

TEST_F(LuminanceMeshOnMesa, ByDayAPlainSlabCastsNoShadowAndBakesToTheClearColour) {
  mesh_.initialize(kCOURSE_TIME_DAY, kCOURSE_WEATHER_DRY, &record_, cGetCurrentRoad());
  ASSERT_TRUE(mesh_.beginBake(&storage_));
  ASSERT_TRUE(bakeAll());
  ASSERT_EQ(mesh_.getColorNumber(), 16u);
  for (uint32_t i = 0; i < 16; ++i) EXPECT_EQ(mesh_.getColors()[i], 0xFF000000u) << "vertex " << i;
}

TEST_F(LuminanceMeshOnMesa, DebugDrawingShowsTheTrianglesNearTheCamera) {
  mesh_.initialize(kCOURSE_TIME_NIGHT, kCOURSE_WEATHER_DRY, &record_, cGetCurrentRoad());
  ASSERT_TRUE(mesh_.beginBake(&storage_));
  ASSERT_TRUE(bakeAll());
  // Vertex i gets a colour of its own, so the queued vertices show where each came from.
  const std::string file = temp_.file("colours.lm");
  {
    std::vector<uint8_t> image(4 + 16 * 4);
    image[0] = 16;
    for (uint32_t i = 0; i < 16; ++i) {
      const uint32_t c = 0xFF000000u | (i * 16u) << 8 | 0xC0u;
      for (int b = 0; b < 4; ++b) image[4 + i * 4 + b] = uint8_t(c >> (8 * b));
    }
    std::FILE* f = std::fopen(file.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(std::fwrite(image.data(), 1, image.size(), f), image.size());
    std::fclose(f);
  }
  ASSERT_TRUE(mesh_.deserialize(file.c_str()));
  _sPrimitive::initializeWorkBuffer(1 << 16, 64);
  cPrimitive::initialize();
  _sSceneManager* main = _sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_MAIN);
  ASSERT_NE(main, nullptr);
  _sCamera* camera = main->getAttachedCamera();
  ASSERT_NE(camera, nullptr);
  const _sSerial::_sVector3d up = {0.0f, 0.1f, 0.0f};
  auto queued = [&] {
    std::vector<const scenePacket*> list;
    _sScene::initializePacket();
    _sPrimitive::reset();
    main->beginPacketList();
    mesh_.draw(main, up);
    for (uint32_t i = 0; i < main->getPacketNumber(); ++i) {
      if (main->getPacketList()[i]->ulType == scenePacket::kTYPE_PRIMITIVE) list.push_back(main->getPacketList()[i]);
    }
    return list;
  };
  // 25 before the grid's first row: only the triangles of that row start within 30.
  camera->vPosition = {0.0f, 0.0f, -25.0f};
  std::vector<const scenePacket*> list = queued();
  ASSERT_EQ(list.size(), 6u);
  for (const scenePacket* p : list) {
    ASSERT_EQ(p->usVertexNumber, 3u);
    const auto* v = static_cast<const ColourVertex*>(p->pVertexList);
    for (int k = 0; k < 3; ++k) {
      EXPECT_FLOAT_EQ(v[k].y, 0.1f) << "lifted by the offset";
      // The vertex's grid place gives its index, whose colour it carries.
      const uint32_t index = uint32_t(v[k].z / 5.0f + 0.5f) * 4u + uint32_t(v[k].x / 5.0f + 0.5f);
      // Queued as the colour word itself.
      EXPECT_EQ(v[k].colour, mesh_.getColors()[index]);
    }
  }
  // Far away: nothing.
  camera->vPosition = {500.0f, 0.0f, 500.0f};
  EXPECT_TRUE(queued().empty());
  // Without colours: nothing either.
  cLuminanceMesh empty;
  empty.initialize(kCOURSE_TIME_NIGHT, kCOURSE_WEATHER_DRY, &record_, cGetCurrentRoad());
  _sScene::initializePacket();
  main->beginPacketList();
  empty.draw(main, up);
  EXPECT_EQ(main->getPacketNumber(), 0u);

  cPrimitive::terminate();
  _sPrimitive::terminateWorkBuffer();
}

}  // namespace

// A 5 x 5 road whose every third vertex lies 3 m under the slab (its camera sees nothing: the
// clear colour) baked with the vertices drawn ahead in slots over two runs ahead: each vertex
// gets its own view's colour, and the colours are those of a bake that reads every vertex back
// before it draws the next.
TEST_F(LuminanceMeshOnMesa, DrawingAheadBakesEveryVertexAsOneAtATime) {
  coursewriter::RoadMesh m;
  std::vector<bool> under;
  for (int r = 0; r <= 4; ++r) {
    for (int c = 0; c <= 4; ++c) {
      under.push_back((r * 5 + c) % 3 == 0);
      m.vertices.push_back({4.0f * float(c), under.back() ? -3.0f : 0.0f, 4.0f * float(r), 0.0f, 1.0f, 0.0f});
    }
  }
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) {
      const int32_t a = r * 5 + c;
      coursewriter::addTriangle(m, a, a + 1, a + 6, 1);
      coursewriter::addTriangle(m, a, a + 6, a + 5, 1);
    }
  }
  coursewriter::linkNeighbours(m);
  m.areas.push_back(coursewriter::flatArea(-5.0f, -100.0f, -100.0f, 2000.0f, -100.0f, -100.0f, 2000.0f, 0));
  road_ = coursewriter::roadFile(m);
  ASSERT_EQ(cSetCurrentRoad(road_.data(), road_.size()), 1);
  ASSERT_GT(under.size(), size_t{cLuminanceMesh::cBaker::kAHEAD});

  std::vector<uint32_t> baked[2];
  for (const bool serial : {false, true}) {
    SCOPED_TRACE(serial ? "one at a time" : "drawn ahead");
    cLuminanceMesh::cBaker::sbSerialReadback = serial;
    cLuminanceMesh mesh;
    mesh.initialize(kCOURSE_TIME_NIGHT, kCOURSE_WEATHER_DRY, &record_, cGetCurrentRoad());
    const bool began = mesh.beginBake(&storage_);
    bool done = false;
    for (int frame = 0; began && frame < 1000 && !done; ++frame) {
      _sScene::initializePacket();
      ++_sSystem::ulCount;
      done = mesh.updateBake();
    }
    cLuminanceMesh::cBaker::sbSerialReadback = false;
    std::remove(mesh.getFileName().c_str());
    ASSERT_TRUE(began);
    ASSERT_TRUE(done);
    ASSERT_EQ(mesh.getColorNumber(), under.size());
    baked[serial].assign(mesh.getColors(), mesh.getColors() + under.size());
    for (size_t i = 0; i < under.size(); ++i) {
      const uint32_t c = baked[serial][i];
      if (under[i]) {
        EXPECT_EQ(c & 0x00FFFFFFu, 0u) << "vertex " << i << " colour " << std::hex << c;
      } else {
        EXPECT_LE(std::abs(int((c >> 16) & 0xFF) - int((kGround >> 16) & 0xFF)), 1) << "vertex " << i;
        EXPECT_LE(std::abs(int(c & 0xFF) - int(kGround & 0xFF)), 1) << "vertex " << i;
      }
    }
  }
  EXPECT_EQ(baked[0], baked[1]);
}

namespace {

// The data tree's circuit: its scenery (mkscenedb's slot 0 model) and its road, with the ".lm"
// files mkdata writes for it. The game's own bake of every road vertex, by day and by night, must
// agree with the written files within kTolerance per channel: a pixel of the 256 is one step
// of a channel, so two steps leave room for a driver that rasterises an edge through a pixel
// centre the other way; on this Mesa they agree exactly.
class DataTreeLuminanceOnMesa : public renderer_test::RendererFixture {
protected:
  static constexpr int kTolerance = 2;

  void SetUp() override {
    RendererFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_TRUE(services_.start());
    services_.startJobs(1);
    model_ = temp_.file("data/COURSE/Ringwood/Day_Dry/model.zfo");
    std::filesystem::create_directories(std::filesystem::path(model_).parent_path());
    ASSERT_TRUE(mkscenedb::writeCoursePieces(0, model_));
    std::strcpy(record_.szIdentifier, "Ringwood");
    for (auto& env : record_.szEnvironment) std::snprintf(env[0], cCourseData::kPathSize, "%s", model_.c_str());
    record_.slCourseType = 3;
    road_ = coursewriter::roadFile(coursewriter::makeCircuit().mesh);
    ASSERT_EQ(cSetCurrentRoad(road_.data(), road_.size()), 1);
    cResourceList list;
    list.addFile(model_.c_str(), cResourceList::kTYPE_SCENE_DATA_BASE);
    storage_.initialize(&list);
    storage_.load(true);
    renderer_test::pollUntil([&] { return storage_.isCompletedLoad(); }, [&] { storage_.updateLoadingState(10); });
    ASSERT_TRUE(storage_.isCompletedLoad());
  }
  void TearDown() override {
    storage_.destroy();
    cClearCurrentRoad();
    services_.stop();
    RendererFixture::TearDown();
  }

  // The game's bake of every road vertex for that time.
  std::vector<uint32_t> bake(COURSE_TIME time) {
    cLuminanceMesh mesh;
    mesh.initialize(time, kCOURSE_WEATHER_DRY, &record_, cGetCurrentRoad());
    std::vector<uint32_t> colours;
    if (!mesh.beginBake(&storage_)) return colours;
    while (!mesh.getBaker()->isCompleted()) {
      _sScene::initializePacket();
      mesh.getBaker()->update();
    }
    for (const cLuminanceMesh::sVertex& v : mesh.getBaker()->getVertexArray()) colours.push_back(v.ulColor);
    return colours;
  }

  renderer_test::LoadingServices services_;
  std::string model_;
  cCourseData record_;
  coursewriter::Bytes road_;
  cResourceStorage storage_;
};

TEST_F(DataTreeLuminanceOnMesa, TheWrittenFilesAgreeWithTheGamesBake) {
  const uint32_t vertices = cGetCurrentRoad()->count(_cRoadCollision::kTABLE_VERTEX);
  ASSERT_GT(vertices, 1000u);
  for (COURSE_TIME time : {kCOURSE_TIME_DAY, kCOURSE_TIME_NIGHT}) {
    const bool night = time != kCOURSE_TIME_DAY;
    const std::vector<uint32_t> baked = bake(time);
    ASSERT_EQ(baked.size(), vertices) << "time " << night;
    // By night the road is white, its wall tops and the ground beyond it black, and the
    // vertices at their borders between: a file of one colour would not pass for it.
    std::set<uint32_t> shades(baked.begin(), baked.end());
    if (night) {
      EXPECT_GE(shades.size(), 3u);
    }
    for (COURSE_WEATHER weather : {kCOURSE_WEATHER_DRY, kCOURSE_WEATHER_RAIN}) {
      cLuminanceMesh mesh;
      mesh.initialize(time, weather, &record_, cGetCurrentRoad());
      ASSERT_TRUE(mkscenedb::writeCourseLuminance(night, mesh.getFileName()));
      // The course model takes the file and starts no bake.
      ASSERT_TRUE(mesh.deserialize(static_cast<const char*>(nullptr))) << mesh.getFileName();
      ASSERT_EQ(mesh.getColorNumber(), vertices);
      int worst = 0;
      uint32_t at = 0;
      for (uint32_t i = 0; i < vertices; ++i) {
        for (int shift = 0; shift < 32; shift += 8) {
          const int d = std::abs(int((mesh.getColors()[i] >> shift) & 0xFFu) - int((baked[i] >> shift) & 0xFFu));
          if (d > worst) {
            worst = d;
            at = i;
          }
        }
      }
      EXPECT_LE(worst, kTolerance) << "time " << night << " weather " << int(weather) << ": vertex " << at << " file "
                                   << std::hex << mesh.getColors()[at] << " bake " << baked[at];
    }
  }
}

}  // namespace
