// The course model built whole on the tests' Mesa with the real renderer, drivers and loading
// services (the circuit of the course model fixture, with a sky box round the course and a
// course piece set of its own: a road slab under the circuit and a "downhill_" board on it
// ahead of the start), then updated and drawn a frame at a time into the main pass and read
// back. Seen from behind the start place along the road: the sky fills the view above the
// horizon and the road below it, neither the clear colour and the road not the sky's colour;
// the sky's enable takes the sky away; the demo mode, and hiding the board's draw group, take
// exactly the downhill board's pixels away, the road showing through where it stood. The sun,
// ahead above the chase view, is seen by its occlusion test through the data tree's own sky and
// glares on the course's programs; a sky box that writes depth hides it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/database/common/zirn_Scene_database.h"
#include "engine/scene/zirn_camera.h"
#include "engine/scene/zirn_scene_manager.h"
#include "game/course/CourseObjectEx.h"
#include "game/renderer/CourseObject.h"
#include "game/renderer/CourseShader.h"
#include "game/renderer/QueryPacket.h"
#include "game/tests/course/CourseModelFixture.h"
#include "tools/ddswriter/DdsWriter.h"
#include "tools/mkscenedb/SceneDatabaseMaker.h"

namespace coursemodel_test {
namespace {

constexpr uint32_t kSky = 0xFFC03030u;
constexpr uint32_t kRoad = 0xFF40B040u;
constexpr uint32_t kBoard = 0xFF2050E0u;
constexpr uint32_t kClear = 0xFFFF00FFu;  // magenta

// Adds item (held by another database) as the last element of one of the database's kinds.
template <class T>
void append(kormelin::ObjectVector<T, true>& v, T* item) {
  const int32_t n = v._size;
  kormelin::ObjectVector<T, true> old;
  old = v;
  v.setArraySize(n + 1);
  for (int32_t i = 0; i < n; ++i) v.set(i, old[i]);
  v.set(n, item);
}

// The course pieces: the road slab and, as a second object, the board (in draw group 3), each
// one box of one material drawn "bgV"; both materials get a white colour map, so that the programs (colour
// map times vertex colour) show the vertex colours.
_sSerial::_sSceneDatabase* makeRoadAndBoard(const _sSerial::_sVector3d& boardAt) {
  _sSerial::_sSceneDatabase* road =
      mkscenedb::makeColourBox("course", kRoad, {-40.0f, -0.2f, -40.0f}, {40.0f, 0.0f, 40.0f}, "bgV");
  _sSerial::_sSceneDatabase* board = mkscenedb::makeColourBox(
      "board", kBoard, {boardAt.x - 1.0f, 0.0f, boardAt.z - 1.0f}, {boardAt.x + 1.0f, 1.5f, boardAt.z + 1.0f}, "bgV");
  if (road == nullptr || board == nullptr) return nullptr;
  road->getState(0)->setName("road");
  road->getState(0)->setFullName("road");
  _sSerial::_sState* boardState = board->getState(0);
  boardState->setName("downhill_board");
  boardState->setFullName("downhill_board");
  board->getShapeHeader(0)->setName("board");
  board->getShapeHeader(0)->setFullName("board");
  board->getSkeleton(0)->setName("object_1");
  board->getSkeleton(0)->setFullName("object_1");
  board->getSkeleton(0)->getBone(0)->setName("board");
  // The board is race-only scenery: draw group 3, which scenes hide.
  board->getSkeleton(0)->getBone(0)->userParameter.setArraySize(1);
  board->getSkeleton(0)->getBone(0)->userParameter[0].setName(cCourseObjectEx::kDRAW_GROUP_PARAMETER);
  board->getSkeleton(0)->getBone(0)->userParameter[0].setValue(_sSerial::_sVariant(int32_t{3}));
  append(road->state, boardState);
  append(road->geometry, board->getGeometry(0));
  append(road->displayList, board->getDisplayList(0));
  append(road->shapeHeader, board->getShapeHeader(0));
  append(road->skeleton, board->getSkeleton(0));
  board->unlink();
  const mkscenedb::Bytes dds = ddswriter::bgra8File(ddswriter::bgra8(4, 4, 1),
                                                    [](uint32_t, uint32_t, uint32_t, uint32_t) { return 0xFFFFFFFFu; });
  _sSerial::_sTexture* white = mkscenedb::addTexture(road, "white", mkscenedb::addTextureImage(road, "white.dds", &dds), 4, 4, false);
  for (int32_t i = 0; i < road->getStateNumber(); ++i) {
    road->getState(i)->texture.setArraySize(1);
    road->getState(i)->texture.set(0, white);
  }
  return road;
}

class CourseModelPictureOnMesa : public CourseModelFixture {
protected:
  void SetUp() override {
    CourseModelFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // A sky box round the whole course, seen from inside.
    _sSerial::_sSceneDatabase* sky =
        mkscenedb::makeColourBox("sky", kSky, {-2000.0f, -300.0f, -2000.0f}, {2000.0f, 500.0f, 2000.0f}, "bgV");
    ASSERT_NE(sky, nullptr);
    ASSERT_TRUE(mkscenedb::writeDatabase(sky, file("box_sky.zfo")));
    // The fixture's grey slabs lie level with the road and, measured into their tables and shown
    // in their own colour, would cover it: here they lie below it, as the course's own do.
    for (const char* slab : {"specular", "mirrored", "mountain"}) {
      ASSERT_TRUE(mkscenedb::writeDatabase(
          mkscenedb::makeColourBox(slab, 0xFF808080u, {-20.0f, -0.6f, -20.0f}, {20.0f, -0.4f, 20.0f}, "bgV"),
          file(std::string(slab) + ".zfo")));
    }
    // The chase view: behind and above the start place (point 3), along the road to point 6.
    const _sSerial::_sVector3d start = center_.getPoint(3), ahead = center_.getPoint(6);
    const float dx = ahead.x - start.x, dz = ahead.z - start.z;
    const float n = std::sqrt(dx * dx + dz * dz);
    eye_ = {start.x - 6.0f * dx / n, start.y + 2.5f, start.z - 6.0f * dz / n};
    at_ = {ahead.x, start.y + 2.5f, ahead.z};
    // The board stands on the road 7 units ahead of the eye, in the middle of the view.
    const _sSerial::_sVector3d board = {eye_.x + 7.0f * dx / n, start.y, eye_.z + 7.0f * dz / n};
    ASSERT_TRUE(mkscenedb::writeDatabase(makeRoadAndBoard(board), file("road.zfo")));
    for (int e = 0; e < cCourseData::kEnvironmentMax; ++e) {
      env(e, cCourseModel::kFILE_DETAILED_SKY_MODEL, "box_sky.zfo");
      env(e, cCourseModel::kFILE_MODEL, "road.zfo");
    }
    _sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_MAIN)->setBackgroundColor(_sSerial::_sColor8{kClear});
  }

  // Built, then culling off: the picture shows the drawing of every part, not which pieces the
  // visibility tables (built by occlusion queries along the path, tested on their own) keep.
  cCourseModel& built() {
    cCourseModel& model = make(0);
    EXPECT_TRUE(untilBuilt(model));
    model.setEnableCulling(false);
    return model;
  }

  // The main view's camera from eye towards at.
  void look(const _sSerial::_sVector3d& eye, const _sSerial::_sVector3d& at) {
    _sCamera* camera = _sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_MAIN)->getAttachedCamera();
    ASSERT_NE(camera, nullptr);
    camera->vPosition = eye;
    camera->vInterest = at;
    camera->vUp = {0.0f, 1.0f, 0.0f};
    const float dx = at.x - eye.x, dy = at.y - eye.y, dz = at.z - eye.z;
    const float n = std::sqrt(dx * dx + dy * dy + dz * dz);
    camera->vDirection = {dx / n, dy / n, dz / n};
    camera->setLookAt();
    camera->setPerspective(1.0f, float(windowWidth()) / float(windowHeight()), 0.5f, 3000.0f);
  }
  void chaseView() { look(eye_, at_); }
  std::vector<uint8_t> picture(cCourseModel& model) {
    return mainPassFrame([&] {
      model.update();
      model.draw();
    });
  }
  // The pixel is the clear colour (rows bottom first).
  bool isClear(const std::vector<uint8_t>& rgba, int x, int y) const {
    const uint8_t* p = &rgba[(size_t(y) * size_t(windowWidth()) + size_t(x)) * 4];
    return p[0] > 240 && p[1] < 16 && p[2] > 240;
  }
  static const uint8_t* at(const std::vector<uint8_t>& rgba, int w, int x, int y) {
    return &rgba[(size_t(y) * size_t(w) + size_t(x)) * 4];
  }
  std::string colourAt(const std::vector<uint8_t>& rgba, int x, int y) const {
    const uint8_t* p = at(rgba, windowWidth(), x, y);
    return std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]);
  }
  // The road's green (through the little in-scattering of the near road) or the board's blue.
  bool isRoad(const std::vector<uint8_t>& rgba, int x, int y) const {
    const uint8_t* p = at(rgba, windowWidth(), x, y);
    return p[1] > p[0] + 60 && p[1] > p[2] + 60;
  }
  bool isBoard(const std::vector<uint8_t>& rgba, int x, int y) const {
    const uint8_t* p = at(rgba, windowWidth(), x, y);
    return p[2] > p[0] + 60 && p[2] > p[1] + 60;
  }
  // The largest channel difference between a pixel and another (of the same picture or of other).
  int distance(const std::vector<uint8_t>& rgba, int x, int y, int x2, int y2,
               const std::vector<uint8_t>* other = nullptr) const {
    const uint8_t* p = at(rgba, windowWidth(), x, y);
    const uint8_t* q = at(other != nullptr ? *other : rgba, windowWidth(), x2, y2);
    int d = 0;
    for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(int(p[c]) - int(q[c])));
    return d;
  }
  _sSerial::_sVector3d eye_, at_;
};

TEST_F(CourseModelPictureOnMesa, TheSkyFillsTheChaseViewAboveTheHorizonAndTheRoadBelowIt) {
  cCourseModel& model = built();
  ASSERT_TRUE(model._bCompleted);
  ASSERT_NE(model._pSky, nullptr);
  ASSERT_FALSE(model._pSky->getBlocks().empty());
  chaseView();
  const int w = windowWidth(), h = windowHeight();
  const int columns[] = {w / 16, w / 8, w / 4};
  const int skyRows[] = {6 * h / 10, 8 * h / 10, 95 * h / 100};
  const int roadRows[] = {h / 20, h / 10};
  const std::vector<uint8_t> seen = picture(model);
  for (int x : columns) {
    for (int y : skyRows) EXPECT_FALSE(isClear(seen, x, y)) << x << ", " << y;
    for (int y : roadRows) {
      EXPECT_FALSE(isClear(seen, x, y)) << x << ", " << y;
      EXPECT_TRUE(isRoad(seen, x, y)) << x << ", " << y << ": " << colourAt(seen, x, y);
      EXPECT_GT(distance(seen, x, y, x, 8 * h / 10), 60) << "the road's pixel is not the sky's: " << x << ", " << y;
    }
  }
  model.setEnableDraw(cCourseModel::MODEL_SKY, false);
  const std::vector<uint8_t> bare = picture(model);
  for (int x : columns) {
    for (int y : skyRows) EXPECT_TRUE(isClear(bare, x, y)) << x << ", " << y;
    for (int y : roadRows) EXPECT_TRUE(isRoad(bare, x, y)) << "the road stays without the sky: " << x << ", " << y;
  }
}

TEST_F(CourseModelPictureOnMesa, TheDemoModeTakesTheDownhillBoardsPixelsAwayAndTheRoadShowsThrough) {
  cCourseModel& model = built();
  ASSERT_TRUE(model._bCompleted);
  chaseView();
  const int w = windowWidth(), h = windowHeight();
  // The board's pixels of the whole set, and the lowest row of them (on the road).
  const std::vector<uint8_t> all = picture(model);
  std::vector<std::pair<int, int>> board;
  int lowest = h;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if (!isBoard(all, x, y)) continue;
      board.emplace_back(x, y);
      lowest = std::min(lowest, y);
    }
  }
  ASSERT_GT(board.size(), 1000u) << "the board is in the middle of the view";
  model.setDrawMode(cCourseObjectEx::kDEMO);
  const std::vector<uint8_t> demo = picture(model);
  size_t stillBoard = 0, roadBelow = 0, lowRow = 0;
  for (const auto& [x, y] : board) {
    stillBoard += isBoard(demo, x, y) ? 1 : 0;
    if (y > lowest + 2) continue;
    ++lowRow;
    roadBelow += isRoad(demo, x, y) ? 1 : 0;
  }
  EXPECT_EQ(stillBoard, 0u);
  EXPECT_EQ(roadBelow, lowRow) << "where the board stood on the road, the road shows";
  // The road and the sky elsewhere stay as they were.
  for (int x : {w / 16, w / 8}) {
    EXPECT_TRUE(isRoad(demo, x, h / 20)) << x;
    EXPECT_LE(distance(demo, x, 8 * h / 10, x, 8 * h / 10, &all), 2) << x;
  }
  // The whole set again: the board is back.
  model.setDrawMode(cCourseObjectEx::kALL_SHAPES);
  const std::vector<uint8_t> again = picture(model);
  size_t back = 0;
  for (const auto& [x, y] : board) back += isBoard(again, x, y) ? 1 : 0;
  EXPECT_EQ(back, board.size());
}

TEST_F(CourseModelPictureOnMesa, HidingTheBoardsDrawGroupTakesItsPixelsAwayAndShowingItBringsThemBack) {
  cCourseModel& model = built();
  ASSERT_TRUE(model._bCompleted);
  chaseView();
  const int w = windowWidth(), h = windowHeight();
  const std::vector<uint8_t> all = picture(model);
  std::vector<std::pair<int, int>> board;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if (isBoard(all, x, y)) board.emplace_back(x, y);
    }
  }
  ASSERT_GT(board.size(), 1000u) << "the board is in the middle of the view";
  // Another group hidden changes nothing.
  model.setEnableDrawGroup(2, false);
  size_t kept = 0;
  const std::vector<uint8_t> other = picture(model);
  for (const auto& [x, y] : board) kept += isBoard(other, x, y) ? 1 : 0;
  EXPECT_EQ(kept, board.size());
  model.setEnableDrawGroup(3, false);
  const std::vector<uint8_t> hidden = picture(model);
  size_t stillBoard = 0;
  for (const auto& [x, y] : board) stillBoard += isBoard(hidden, x, y) ? 1 : 0;
  EXPECT_EQ(stillBoard, 0u);
  for (int x : {w / 16, w / 8}) EXPECT_TRUE(isRoad(hidden, x, h / 20)) << "the road (group 0) stays: " << x;
  model.setEnableDrawGroup(3, true);
  const std::vector<uint8_t> again = picture(model);
  size_t back = 0;
  for (const auto& [x, y] : board) back += isBoard(again, x, y) ? 1 : 0;
  EXPECT_EQ(back, board.size());
}

// The sun ahead of a view high above the start, over the trees: its test quad on the top edge
// of the view lies wholly on the sky. Through the data tree's sky (its writer's box, which writes no depth) the
// quad keeps its samples and the course's programs get the sun's glare; a box of the same
// bounds in the vertex-coloured background material, which writes depth at some 1000 m, in
// front of the quad's place at the far end of the depth range, leaves the sun unseen. The sky
// towards the sun brightens once the measure reaches the programs.
TEST_F(CourseModelPictureOnMesa, TheSunIsSeenThroughTheDataTreesSkyAndHiddenByADepthWritingBox) {
  const mkscenedb::CourseExtra* extra = nullptr;
  for (const mkscenedb::CourseExtra& e : mkscenedb::courseExtras()) {
    if (std::string(e.name) == "sky") extra = &e;
  }
  ASSERT_NE(extra, nullptr);
  const struct {
    const char* what;
    std::function<bool(const std::string&)> write;
    bool seen;
  } cases[] = {
      {"the data tree's sky", [](const std::string& path) { return mkscenedb::writeCourseExtra("sky", path); }, true},
      {"a depth-writing box of its bounds",
       [&](const std::string& path) {
         return mkscenedb::writeDatabase(mkscenedb::makeColourBox("sky", extra->colour, extra->lo, extra->hi, "bgV"),
                                         path);
       },
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string name = std::string("sun_") + (c.seen ? "seen" : "hidden") + ".zfo";
    ASSERT_TRUE(c.write(file(name)));
    for (int e = 0; e < cCourseData::kEnvironmentMax; ++e) env(e, cCourseModel::kFILE_DETAILED_SKY_MODEL, name);
    cCourseModel& model = built();
    ASSERT_TRUE(model._bCompleted);
    ASSERT_NE(model._pSky, nullptr);
    // High above the start, over the trees, looking level along the road.
    look({eye_.x, eye_.y + 40.0f, eye_.z}, {at_.x, at_.y + 40.0f, at_.z});
    // The sun's light falls back along the view and down: the sun stands ahead, up in the sky.
    const float dx = at_.x - eye_.x, dz = at_.z - eye_.z, n = std::sqrt(dx * dx + dz * dz);
    renderer_->setLightDirection(cRenderer::kLIGHT_0, {-0.8f * dx / n, -0.6f, -0.8f * dz / n});
    renderer_->bResetSunVisibility = true;
    cSunQueryPacket* sun = renderer_->getSunQueryPacket();
    ASSERT_NE(sun, nullptr);
    // The sky towards the sun, below the quad's place, before any result has come back.
    const int x = windowWidth() / 2, y = windowHeight() - 8;
    const std::vector<uint8_t> before = picture(model);
    // The queries' results come back some frames late; the last frame takes the measure
    // unsmoothed.
    for (int frame = 0; frame < 7; ++frame) picture(model);
    renderer_->bResetSunVisibility = true;
    const std::vector<uint8_t> after = picture(model);
    ASSERT_NE(renderer_->pCourseShader, nullptr);
    if (c.seen) {
      EXPECT_GT(sun->getVisibility(), 0.9f) << "the quad keeps its samples";
      EXPECT_GT(renderer_->pCourseShader->getSunVisibility(), 0.9f) << "the course's programs get the glare";
      const uint8_t* p = at(before, windowWidth(), x, y);
      const uint8_t* q = at(after, windowWidth(), x, y);
      for (int k = 0; k < 3; ++k) EXPECT_GT(q[k], p[k] + 40) << "the sky glares towards the sun, channel " << k;
    } else {
      EXPECT_EQ(sun->getVisibility(), 0.0f);
      EXPECT_EQ(renderer_->pCourseShader->getSunVisibility(), 0.0f);
    }
  }
}

}  // namespace
}  // namespace coursemodel_test
