// The visibility build on the tests' Mesa with the renderer set up on a scratch data tree (the
// occlusionCuller programs and the unit cube included): a wall occluder hides a model geometry
// and a box geometry in every view while their twins on the open side are found; a box around
// an eye, and one reaching into the first unit ahead of an eye behind a cage, is listed
// without a query; the sign and fill-type rules of the occluders; two builders
// share one occlusion map and the last frees it; the built table is written and loads back with
// equal lists, and a truncated copy is built again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/database/common/zirn_Scene_database.h"
#include "engine/database/zirn_vertex_array.h"
#include "engine/scene/zirn_model.h"
#include "engine/shader/opengl/zirn_vertex_shader_gl.h"
#include "game/course/OcclusionRender.h"
#include "game/course/PathWall.h"
#include "game/course/VisibleManager.h"
#include "game/tests/course/CourseObjectsSupport.h"
#include "game/tests/renderer/RendererFixture.h"
#include "game/util/PathUtil.h"
#include "tools/coursewriter/CourseWriter.h"
#include "tools/mkgameshaders/OcclusionPrograms.h"
#include "tools/mkscenedb/CubeDatabase.h"
#include "tools/mkscenedb/SceneDatabaseMaker.h"

namespace {

using namespace _sSerial;

// A closed box from lo to hi as one shape of twelve triangles, its state named and filled as
// given, shown by one bone of the database's first skeleton.
void addBox(_sSceneDatabase* db, const char* name, const _sVector3d& lo, const _sVector3d& hi, const char* stateName,
            unsigned char fillType) {
  _sState* state = courseobjects_test::addState(db, stateName, "bgV", fillType);
  _sShapeHeader* header = courseobjects_test::addModel(db, name, {{state, courseobjects_test::boxCorners(lo, hi)}});
  _sDisplayList* list = header->shape[0]->displayList;
  list->index.setArraySize(mkscenedb::kBoxTriangleIndexCount);
  for (int i = 0; i < mkscenedb::kBoxTriangleIndexCount; ++i) list->index._pData[i] = mkscenedb::boxTriangleIndices()[i];
  list->polygonNumber = 12;
  _sPrimitiveList* run = list->primitiveList[0];
  run->primitiveType = _sPrimitiveList::kPRIMITIVETYPE_TRIANGLES;
  run->primitiveNumber = 12;
  run->indexNumber = mkscenedb::kBoxTriangleIndexCount;
  const _sVector3d c{(lo.x + hi.x) / 2, (lo.y + hi.y) / 2, (lo.z + hi.z) / 2};
  const float dx = hi.x - lo.x, dy = hi.y - lo.y, dz = hi.z - lo.z;
  header->BSphere = {c.x, c.y, c.z, 0.5f * std::sqrt(dx * dx + dy * dy + dz * dz)};
  if (db->getSkeletonNumber() == 0) courseobjects_test::addSkeleton(db, "pieces", {});
  _sBone* bone = courseobjects_test::appendTo(db->skeleton[0]->bone);
  bone->setName(name);
  bone->shapeHeader = header;
  bone->mtxLocal = _sMatrix34::unit;
  bone->mtxDefault = _sMatrix34::unit;
}

class OcclusionBuildOnMesa : public renderer_test::RendererFixture {
protected:
  void SetUp() override {
    RendererFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    std::string error;
    ASSERT_TRUE(mkgameshaders::writeOcclusionCullerPrograms(temp_.file("data/V5SHADER"), &error)) << error;
    ASSERT_TRUE(mkscenedb::writeCube(temp_.file("data/RENDERER/cube.zfo")));
    // The course path along +z, a point every 10 units; step 1 samples points 1 to 3.
    std::vector<coursewriter::PathPoint> points;
    for (int i = 0; i < 5; ++i) points.push_back({0, 0, 10.0f * float(i), 0});
    pathBytes_ = coursewriter::pointPath(points);
    ASSERT_TRUE(path_.loadFromMemory(pathBytes_.data(), pathBytes_.size()));
    // The candidates' models: boxes on both sides of the road.
    models_ = load("models", [](_sSceneDatabase* db) {
      addBox(db, "hidden", {98, -2, 18}, {102, 2, 22}, "m", 0);
      addBox(db, "open", {-102, -2, 18}, {-98, 2, 22}, "m", 0);
    });
    ASSERT_NE(models_, nullptr);
    for (int i = 0; i < 2; ++i) {
      auto model = std::make_unique<_sStandardModel>();
      model->initialize(models_->getShapeHeader(i));
      model->entryWorldMatrix(&world_);
      modelList_.push_back(std::move(model));
    }
  }
  void TearDown() override {
    modelList_.clear();
    for (_sSceneDatabase* db : {models_, walls_}) {
      if (db != nullptr) db->destroy();
    }
    RendererFixture::TearDown();
  }
  template <class Fill>
  _sSceneDatabase* load(const char* name, Fill fill) {
    _sSceneDatabase* db = mkscenedb::makeDatabase(name);
    fill(db);
    const std::string file = temp_.file(std::string("data/TEST/") + name + ".zfo");
    if (!mkscenedb::writeDatabase(db, file)) return nullptr;
    return _sSceneDatabase::createFromFile(file.c_str(), 0, 0);
  }
  // The wall between the road and the +x side, 60 high and 400 long.
  _sSceneDatabase* wall(const char* stateName, unsigned char fillType) {
    if (walls_ != nullptr) walls_->destroy();
    walls_ = load("walls", [&](_sSceneDatabase* db) { addBox(db, "wall", {50, -30, -200}, {52, 30, 200}, stateName, fillType); });
    return walls_;
  }
  std::vector<cOcclusionRender::Geometry> geometries() {
    std::vector<cOcclusionRender::Geometry> g(5);
    g[0].vpModel = {modelList_[0].get()};  // behind the wall
    g[0].vCenter = {100, 0, 20};
    g[0].vSize = {4, 4, 4};
    g[1].vpModel = {modelList_[1].get()};  // on the open side
    g[1].vCenter = {-100, 0, 20};
    g[1].vSize = {4, 4, 4};
    g[2].vCenter = {100, 0, 30};  // a box behind the wall
    g[2].vSize = {4, 4, 4};
    g[3].vCenter = {-100, 0, 30};  // a box on the open side
    g[3].vSize = {4, 4, 4};
    g[4].vCenter = {0, 3, 10.5f};  // around the first eye
    g[4].vSize = {0.5f, 0.5f, 0.5f};
    for (uint32_t i = 0; i < g.size(); ++i) g[i].ulId = i;
    return g;
  }
  // Builds a table to the end, at most 100 polls.
  void build(cVisibleManager& m, _sSceneDatabase* walls, bool allFillTypes, const std::string& stem) {
    const cVisibleManager::sArgs args(stem.c_str(), nullptr, "_t", &path_, nullptr, walls, nullptr, false);
    m.initialize(args, geometries(), ".tbl", 1, 0.001f, 3000.0f, allFillTypes, true);
    ASSERT_EQ(m.vPoint.size(), 3u);
    for (int poll = 0; poll < 100 && !m.updated(); ++poll) {
    }
    EXPECT_EQ(m.ulCreatedNum, 3u);
  }
  std::string stem() {
    const std::string s = temp_.file("data/TEST/walls.zfo");
    return s;
  }

  coursewriter::Bytes pathBytes_;
  cPathUtil path_;
  _sSceneDatabase* models_ = nullptr;
  _sSceneDatabase* walls_ = nullptr;
  _sMatrix34 world_ = _sMatrix34::unit;
  std::vector<std::unique_ptr<_sStandardModel>> modelList_;
};

TEST_F(OcclusionBuildOnMesa, WallHidesModelAndBoxAndTheTableLoadsBack) {
  cVisibleManager m;
  build(m, wall("wall", 0), false, stem());
  ASSERT_EQ(m.mapSortedIndex.size(), 3u);
  // The open side's model and box and the small box on the road at every point, nearest first
  // by horizontal distance; nothing behind the wall.
  EXPECT_EQ(m.mapSortedIndex.at(0), (std::vector<uint16_t>{4, 1, 3}));
  EXPECT_EQ(m.mapSortedIndex.at(1), (std::vector<uint16_t>{4, 1, 3}));
  EXPECT_EQ(m.mapSortedIndex.at(2), (std::vector<uint16_t>{4, 3, 1}));
  EXPECT_TRUE(cVisibleManager::createReq.empty());
  // The table was written beside the base file and loads into a second manager.
  cVisibleManager other;
  ASSERT_TRUE(other.loadFile((stem() + "_t.tbl").c_str(), cVisibleManager::versionOf(1)));
  EXPECT_EQ(other.mapSortedIndex, m.mapSortedIndex);
  EXPECT_EQ(other.vPoint.size(), 3u);
  // A truncated copy is built again without being asked to, to the same lists, and written whole.
  const std::string table = stem() + "_t.tbl";
  std::FILE* f = std::fopen(table.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  std::vector<unsigned char> bytes(4096);
  bytes.resize(std::fread(bytes.data(), 1, bytes.size(), f));
  std::fclose(f);
  ASSERT_GT(bytes.size(), 3u);
  f = std::fopen(table.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size() - 3, f), bytes.size() - 3);
  std::fclose(f);
  cVisibleManager again;
  const cVisibleManager::sArgs args(stem().c_str(), nullptr, "_t", &path_, nullptr, walls_, nullptr, false);
  again.initialize(args, geometries(), ".tbl", 1, 0.001f, 3000.0f, false, false);
  ASSERT_EQ(cVisibleManager::createReq.size(), 1u);
  for (int poll = 0; poll < 100 && !again.updated(); ++poll) {
  }
  EXPECT_EQ(again.mapSortedIndex, m.mapSortedIndex);
  cVisibleManager reread;
  ASSERT_TRUE(reread.loadFile(table.c_str(), cVisibleManager::versionOf(1)));
  EXPECT_EQ(reread.mapSortedIndex, m.mapSortedIndex);
}

TEST_F(OcclusionBuildOnMesa, SignsAndFillTypesOfTheOccluders) {
  struct Case {
    const char* state;
    unsigned char fill;
    bool all;
    bool hides;
  };
  const Case cases[] = {
      {"makersign_wall", 0, false, false}, {"wall_makersign_", 0, false, true}, {"wall", 1, false, false},
      {"wall", 1, true, true},             {"wall", 2, true, false},
  };
  for (const Case& c : cases) {
    cVisibleManager m;
    build(m, wall(c.state, c.fill), c.all, stem());
    const std::vector<uint16_t>& list = m.mapSortedIndex[1];
    const bool found = std::find(list.begin(), list.end(), uint16_t{0}) != list.end();
    EXPECT_EQ(found, !c.hides) << c.state << " fill " << int(c.fill) << " all " << c.all;
  }
}

TEST_F(OcclusionBuildOnMesa, BuildersShareTheOcclusionMapAndTheLastFreesIt) {
  EXPECT_EQ(cOcclusionRender::sfbOcclusionMapUsers, nullptr);
  EXPECT_FALSE(cOcclusionRender::sfbOcclusionMap.bCreated);
  auto a = std::make_unique<cVisibleManager>();
  auto b = std::make_unique<cVisibleManager>();
  const cVisibleManager::sArgs args(stem().c_str(), nullptr, "_s", &path_, nullptr, wall("wall", 0), nullptr, false);
  a->initialize(args, geometries(), ".tbl", 1, 0.001f, 3000.0f, false, true);
  b->initialize(args, geometries(), ".wall.tbl", 1, 0.001f, 3000.0f, false, true);
  ASSERT_NE(cOcclusionRender::sfbOcclusionMapUsers, nullptr);
  EXPECT_EQ(cOcclusionRender::sfbOcclusionMapUsers->size(), 2u);
  EXPECT_TRUE(cOcclusionRender::sfbOcclusionMap.bCreated);
  EXPECT_NE(cOcclusionRender::sfbOcclusionMap.getFrameBufferObject(), 0u);
  EXPECT_EQ(cVisibleManager::createReq.size(), 2u);
  a.reset();
  EXPECT_EQ(cVisibleManager::createReq.size(), 1u);
  ASSERT_NE(cOcclusionRender::sfbOcclusionMapUsers, nullptr);
  EXPECT_TRUE(cOcclusionRender::sfbOcclusionMap.bCreated);
  b.reset();
  EXPECT_EQ(cOcclusionRender::sfbOcclusionMapUsers, nullptr);
  EXPECT_FALSE(cOcclusionRender::sfbOcclusionMap.bCreated);
  EXPECT_EQ(cOcclusionRender::sfbOcclusionMap.pColorTexture, nullptr);
  EXPECT_TRUE(cVisibleManager::createReq.empty());
}

TEST_F(OcclusionBuildOnMesa, UserResourceFromPositionsIsOneStrip) {
  cUserResource r;
  std::vector<_sVertexP> positions(5);
  for (int i = 0; i < 5; ++i) positions[i].position = {float(i), float(i % 2), 0};
  r.initialize(positions, nullptr);
  ASSERT_NE(r.pShapeHeader, nullptr);
  ASSERT_NE(r.pGeometry, nullptr);
  EXPECT_NE(r.pGeometry->getVertexBufferObjectID(), 0u);
  const _sPrimitiveList* run = r.pDisplayList->primitiveList[0];
  EXPECT_EQ(run->primitiveType, _sPrimitiveList::kPRIMITIVETYPE_TRIANGLESTRIP);
  EXPECT_EQ(run->primitiveNumber, 3u);
  ASSERT_EQ(r.pDisplayList->index._size, 5);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(r.pDisplayList->index._pData[i], i);
  EXPECT_FLOAT_EQ(r.pShapeHeader->BBoxCenter.x, 2.0f);
  EXPECT_FLOAT_EQ(r.pShapeHeader->BBoxSize.y, 1.0f);
  // A second initialize changes nothing.
  _sGeometry* geometry = r.pGeometry;
  r.initialize(std::vector<_sVertexP>(3), nullptr);
  EXPECT_EQ(r.pGeometry, geometry);
  EXPECT_EQ(r.pDisplayList->index._size, 5);
}

// The eyes of a one-point build shut in a closed cage that hides everything outside it: a box
// without models that reaches into the first unit ahead of an eye is listed all the same (no
// query is asked for it), while a model at the same place and a box farther out are hidden.
TEST_F(OcclusionBuildOnMesa, BoxReachingIntoTheFirstUnitIsListedWithoutAQuery) {
  // Three path points: one sample point at z = 10, eyes at (0, 3, 10) and 1.5 to either side.
  const coursewriter::Bytes bytes = coursewriter::pointPath({{0, 0, 0, 0}, {0, 0, 10, 0}, {0, 0, 20, 0}});
  cPathUtil path;
  ASSERT_TRUE(path.loadFromMemory(bytes.data(), bytes.size()));
  _sSceneDatabase* cage =
      load("cage", [](_sSceneDatabase* db) { addBox(db, "cage", {-1.7f, 2.8f, 9.8f}, {1.7f, 3.2f, 10.2f}, "cage", 0); });
  ASSERT_NE(cage, nullptr);
  _sSceneDatabase* near =
      load("near", [](_sSceneDatabase* db) { addBox(db, "near", {1.25f, 2.75f, 10.35f}, {1.75f, 3.25f, 10.85f}, "m", 0); });
  ASSERT_NE(near, nullptr);
  {
    _sStandardModel model;
    model.initialize(near->getShapeHeader(0));
    model.entryWorldMatrix(&world_);
    std::vector<cOcclusionRender::Geometry> g(4);
    g[0].vCenter = {1.5f, 3, 10.6f};  // ahead of the right eye, 0.35 to 0.85 away
    g[0].vSize = {0.5f, 0.5f, 0.5f};
    g[1].vpModel = {&model};  // the same box as a model
    g[1].vCenter = g[0].vCenter;
    g[1].vSize = g[0].vSize;
    g[2].vCenter = {1.5f, 3, 12.0f};  // beyond the first unit
    g[2].vSize = g[0].vSize;
    g[3].vCenter = {1.5f, 3, 10.1f};  // inside the cage, found by its query
    g[3].vSize = {0.1f, 0.1f, 0.1f};
    for (uint32_t i = 0; i < g.size(); ++i) g[i].ulId = i;
    cVisibleManager m;
    const std::string base = temp_.file("data/TEST/cage.zfo");
    const cVisibleManager::sArgs args(base.c_str(), nullptr, "_n", &path, nullptr, cage, nullptr, false);
    m.initialize(args, g, ".tbl", 1, 0.001f, 3000.0f, false, true);
    ASSERT_EQ(m.vPoint.size(), 1u);
    for (int poll = 0; poll < 10 && !m.updated(); ++poll) {
    }
    EXPECT_EQ(m.mapSortedIndex.at(0), (std::vector<uint16_t>{3, 0}));
  }
  cage->destroy();
  near->destroy();
}

// A wall table built with a side path: the ribbon raised along it is the only occluder (no
// scene database's), hides the model and the box beyond it in every view, and the table is written
// under the wall suffix; without side paths the same build finds them.
TEST_F(OcclusionBuildOnMesa, WallTableWithASidePathHidesWhatLiesBeyondIt) {
  // A longer centre path, so that the ribbon covers the geometries from every eye: side points
  // near the last centre point are sorted by the turn back to the first one and make a run of
  // their own, with a gap before it.
  std::vector<coursewriter::PathPoint> centrePoints, sidePoints;
  for (int i = 0; i <= 8; ++i) centrePoints.push_back({0, 0, 10.0f * float(i), 0});
  for (int i = -1; i <= 10; ++i) sidePoints.push_back({20, 0, 10.0f * float(i), 0});
  const coursewriter::Bytes centreBytes = coursewriter::pointPath(centrePoints);
  const coursewriter::Bytes sideBytes = coursewriter::pointPath(sidePoints);
  cPathUtil centre, side;
  ASSERT_TRUE(centre.loadFromMemory(centreBytes.data(), centreBytes.size()));
  ASSERT_TRUE(side.loadFromMemory(sideBytes.data(), sideBytes.size()));
  // The course database holds no skeleton, so it adds no occluder; it is also the base file the
  // table is dated against.
  walls_ = load("walls", [](_sSceneDatabase*) {});
  ASSERT_NE(walls_, nullptr);
  const std::string base = stem();
  struct Case {
    std::vector<cPathUtil*> sides;
    bool hides;
  };
  const Case cases[] = {{{&side}, true}, {{}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hides ? "side path" : "no side path");
    std::remove((base + "_w.wall.tbl").c_str());
    cVisibleManager m;
    const cVisibleManager::sArgs args(base.c_str(), nullptr, "_w", &centre, &c.sides, walls_, nullptr, false);
    m.initialize(args, geometries(), ".wall.tbl", 1, 0.001f, 3000.0f, true, true);
    ASSERT_EQ(m.vPoint.size(), 7u);
    if (c.hides) {
      // The ribbon's model shows its own one-shape header with its own identity world matrix,
      // and it is the one occluder.
      ASSERT_NE(m.pPathWall, nullptr);
      EXPECT_FALSE(m.pPathWall->vVertex.empty());
      ASSERT_NE(m.pPathWall->pShapeHeader, nullptr);
      EXPECT_EQ(m.pPathWall->model.getShapeHeader(), m.pPathWall->pShapeHeader);
      EXPECT_EQ(m.pPathWall->model.getWorldMatrix(), &m.pPathWall->mtxWorld);
      for (int r = 0; r < 3; ++r) {
        for (int k = 0; k < 4; ++k) EXPECT_EQ(m.pPathWall->mtxWorld.m[r][k], _sMatrix34::unit.m[r][k]);
      }
      ASSERT_EQ(m.occlusionRender.vOcculder.size(), 1u);
      EXPECT_EQ(m.occlusionRender.vOcculder[0].first, m.pPathWall->pShapeHeader);
    } else {
      EXPECT_EQ(m.pPathWall, nullptr);
      EXPECT_TRUE(m.occlusionRender.vOcculder.empty());
    }
    for (int poll = 0; poll < 100 && !m.updated(); ++poll) {
    }
    ASSERT_EQ(m.mapSortedIndex.size(), 7u);
    for (const auto& entry : m.mapSortedIndex) {
      const std::vector<uint16_t>& list = entry.second;
      for (uint16_t id : {1, 3}) EXPECT_NE(std::find(list.begin(), list.end(), id), list.end()) << entry.first << " " << id;
      for (uint16_t id : {0, 2}) {
        EXPECT_EQ(std::find(list.begin(), list.end(), id) == list.end(), c.hides) << entry.first << " " << id;
      }
    }
    cVisibleManager other;
    ASSERT_TRUE(other.loadFile((base + "_w.wall.tbl").c_str(), cVisibleManager::versionOf(1)));
    EXPECT_EQ(other.mapSortedIndex, m.mapSortedIndex);
  }
}

// A small course built twice, with its views' queries in batches of several points in flight
// and with each query read before the next is drawn: the tables are the same, list for list
// and byte for byte. The course is long enough for two polls and both groups of points in
// each; a short wall beside the road and rows of boxes on both sides make what a point sees
// differ from point to point and from view to view.
TEST_F(OcclusionBuildOnMesa, BatchedBuildMatchesTheOneQueryAtATimeBuild) {
  std::vector<coursewriter::PathPoint> points;
  for (int i = 0; i < 21; ++i) points.push_back({0, 0, 10.0f * float(i), 0});
  const coursewriter::Bytes bytes = coursewriter::pointPath(points);
  cPathUtil path;
  ASSERT_TRUE(path.loadFromMemory(bytes.data(), bytes.size()));
  walls_ = load("walls", [](_sSceneDatabase* db) {
    addBox(db, "wall", {20, -30, 60}, {22, 30, 110}, "wall", 0);
    addBox(db, "post", {-14, -30, 140}, {-12, 30, 143}, "wall", 0);
  });
  ASSERT_NE(walls_, nullptr);
  std::vector<cOcclusionRender::Geometry> geometries = this->geometries();
  for (int i = 0; i < 24; ++i) {
    cOcclusionRender::Geometry g;
    const float x = (i % 2 == 0 ? 1.0f : -1.0f) * (i % 4 < 2 ? 40.0f : 90.0f);
    g.vCenter = {x, 2.0f, 15.0f * float(i / 2)};
    g.vSize = {3, 3, 3};
    geometries.push_back(g);
  }
  for (uint32_t i = 0; i < geometries.size(); ++i) geometries[i].ulId = i;
  const std::string base = stem();
  const auto table = [&](bool serial, std::vector<char>* file) {
    std::remove((base + "_b.tbl").c_str());
    cVisibleManager::sbSerialQueries = serial;
    cVisibleManager m;
    const cVisibleManager::sArgs args(base.c_str(), nullptr, "_b", &path, nullptr, walls_, nullptr, false);
    m.initialize(args, geometries, ".tbl", 1, 0.001f, 3000.0f, false, true);
    int polls = 0;
    while (polls < 100 && !m.updated()) ++polls;
    cVisibleManager::sbSerialQueries = false;
    EXPECT_EQ(m.vPoint.size(), 19u);
    EXPECT_EQ(m.ulCreatedNum, 19u);
    EXPECT_EQ(polls, 2);  // 16 points, then the last 3
    std::ifstream in(base + "_b.tbl", std::ios::binary);
    file->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return m.mapSortedIndex;
  };
  std::vector<char> batchedFile, serialFile;
  const cVisibleManager::tSortedIndex batched = table(false, &batchedFile);
  const cVisibleManager::tSortedIndex serial = table(true, &serialFile);
  ASSERT_EQ(batched.size(), 19u);
  EXPECT_EQ(batched, serial);
  EXPECT_FALSE(batchedFile.empty());
  EXPECT_TRUE(batchedFile == serialFile) << "the table files differ";
  // The lists differ between points, and a box hidden from one point is seen from another.
  size_t shortest = SIZE_MAX, longest = 0;
  std::map<uint16_t, size_t> seenFrom;
  for (const auto& [point, list] : serial) {
    shortest = std::min(shortest, list.size());
    longest = std::max(longest, list.size());
    for (uint16_t id : list) ++seenFrom[id];
  }
  EXPECT_LT(shortest, longest);
  EXPECT_TRUE(std::any_of(seenFrom.begin(), seenFrom.end(), [](const auto& e) { return e.first >= 5 && e.second < 19u; }));
}

// The samples a query counts are the pixels its box covers in the 1280 × 768 map, twice over:
// culling is off, so a closed box counts its front surface and its back one (the sides fill the
// ring between the back face's smaller picture and the front face's). One sample point at
// z = 10: the first view looks along +z from (1.5, 3, 10), so a box centred on that axis shows
// its front face 10 ahead as a rectangle whose size follows from the projection alone (field of
// view 1.575 vertically, aspect 1); the build's last query is the one that found it. Before most
// builds another vertex program is made, as loading other shaders between polls does: making
// one binds it behind the shader manager's back, and the box must still be drawn through the
// build's own transform (it was drawn through the stray one, counting half the map).
TEST_F(OcclusionBuildOnMesa, QueriesCountThePixelsTheirBoxCovers) {
  const coursewriter::Bytes bytes = coursewriter::pointPath({{0, 0, 0, 0}, {0, 0, 10, 0}, {0, 0, 20, 0}});
  cPathUtil path;
  ASSERT_TRUE(path.loadFromMemory(bytes.data(), bytes.size()));
  _sSceneDatabase* none = load("none", [](_sSceneDatabase*) {});
  ASSERT_NE(none, nullptr);
  // A screen 5 ahead of the eyes, hiding everything farther along +z in both forward views.
  _sSceneDatabase* screen =
      load("screen", [](_sSceneDatabase* db) { addBox(db, "screen", {-40, -40, 14.8f}, {40, 40, 15}, "screen", 0); });
  ASSERT_NE(screen, nullptr);
  const float c = 1.0f / std::tan(0.5f * 1.575f);
  const float tenth = 2.0f * 10.0f * std::sqrt(0.1f) / c;  // the side of a square covering a tenth
  constexpr uint32_t kNotAsked = 0xFFFFFFFFu;
  struct Case {
    const char* what;
    _sVector3d centre;
    float width, height;  // of the front face
    bool strayProgram, behindScreen, found;
    bool noPrograms = false;  // the occlusionCuller programs' matrix is missing
  };
  const Case cases[] = {
      {"a tenth of the map", {1.5f, 3, 20.1f}, tenth, tenth, false, false, true},
      {"a tenth after a stray program", {1.5f, 3, 20.1f}, tenth, tenth, true, false, true},
      {"a wide low strip", {1.5f, 3, 20.1f}, 12, 1, true, false, true},
      {"a small square", {1.5f, 3, 20.1f}, 1, 1, true, false, true},
      {"hidden behind a nearer one", {1.5f, 3, 20.1f}, tenth, tenth, true, true, false},
      {"far below every view", {1.5f, -5000, 20.1f}, 1, 1, true, false, false},
      // Unable to measure, the build counts what lies in a view as seen, without asking.
      {"hidden, but without the programs", {1.5f, 3, 20.1f}, tenth, tenth, true, true, true, true},
  };
  const char* stray = "!!ARBvp1.0\nMOV result.position, vertex.attrib[0];\nEND\n";
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    if (k.strayProgram) {
      ASSERT_NE(zirn::loadArbProgram(0x8620 /* GL_VERTEX_PROGRAM_ARB */, stray), 0u);
    }
    std::vector<cOcclusionRender::Geometry> g(1);
    g[0].vCenter = k.centre;
    g[0].vSize = {k.width, k.height, 0.2f};
    _sSceneDatabase* occluders = k.behindScreen ? screen : none;
    const std::string base = temp_.file(k.behindScreen ? "data/TEST/screen.zfo" : "data/TEST/none.zfo");
    std::remove((base.substr(0, base.size() - 4) + "_q.tbl").c_str());
    cVisibleManager m;
    const cVisibleManager::sArgs args(base.c_str(), nullptr, "_q", &path, nullptr, occluders, nullptr, false);
    m.initialize(args, g, ".tbl", 1, 0.001f, 3000.0f, false, true);
    ASSERT_EQ(m.vPoint.size(), 1u);
    m.occlusionRender.query.ulLastSamples = kNotAsked;
    if (k.noPrograms) m.occlusionRender.pConstTable = nullptr;
    for (int poll = 0; poll < 10 && !m.updated(); ++poll) {
    }
    ASSERT_EQ(m.mapSortedIndex.count(0), 1u);
    EXPECT_EQ(m.mapSortedIndex.at(0).size(), k.found ? 1u : 0u);
    const uint32_t counted = m.occlusionRender.query.ulLastSamples;
    if (k.centre.y < -1000 || k.noPrograms) {
      EXPECT_EQ(counted, kNotAsked);  // no query at all
    } else if (!k.found) {
      EXPECT_EQ(counted, 0u);
    } else {
      const double w = std::min(1.0, c * k.width / 20.0) * cOcclusionRender::kMAP_WIDTH;
      const double h = std::min(1.0, c * k.height / 20.0) * cOcclusionRender::kMAP_HEIGHT;
      EXPECT_NEAR(double(counted), 2.0 * w * h, 0.02 * w * h + 4.0 * (w + h));
    }
  }
  none->destroy();
  screen->destroy();
}

}  // namespace
