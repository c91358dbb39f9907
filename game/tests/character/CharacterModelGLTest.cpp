// The data tree's character on the tests' Mesa with the renderer, its drivers and the loading
// services whole: drawn through a character scene into the main pass from a fixed camera and
// read back. The ink outline rings the head's silhouette (and draws nowhere away from the
// character); an expression change moves the pixels of the face below its middle only; the
// self-shadow's models are queued on the character shadow manager.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/scene/zirn_camera.h"
#include "engine/scene/zirn_scene_manager.h"
#include "engine/scene/zirn_vertex_blend_model.h"
#include "game/character/RivalObject.h"
#include "game/character/RivalScene.h"
#include "game/character/RivalSceneDB.h"
#include "game/renderer/EdgeShader.h"
#include "game/renderer/ShaderDriverManager.h"
#include "game/renderer/ShadowLight.h"
#include "game/tests/renderer/LoadingServices.h"
#include "game/tests/renderer/RendererFixture.h"
#include "tools/mkcharacter/CharacterMaker.h"

namespace {

// Alpha 255, red 255, green 0, blue 255, a value that stays the same with red and blue swapped.
// isClear looks for this colour in the frame read back, so a character pixel of the same colour
// would count as background.
constexpr uint32_t kClear = 0xFFFF00FFu;  // magenta

// Gives each test one character in a 320 by 240 window. SetUp builds the data tree, the scene and
// the camera, frame() draws and reads back, and the pixel helpers compare such frames. Rows count
// from the bottom, so a larger y is higher in the picture.
class CharacterModelOnMesa : public renderer_test::RendererFixture {
protected:
  int windowWidth() const override { return 320; }
  int windowHeight() const override { return 240; }

  void SetUp() override {
    RendererFixture::SetUp();
    // A skip or a fatal failure in the base SetUp only ends that call, so it has to be asked about
    // here before the services start.
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_TRUE(services_.start(false));
    ASSERT_TRUE(mkcharacter::writeCharacterTree(temp_.file("data"), mkcharacter::dataTreeCharacters()));
    cRivalSceneDB::_pInstance = new cRivalSceneDB;
    // Lines a few pixels wide at this small window, whatever the distance.
    auto* edge = dynamic_cast<cEdgeShader*>(renderer_->getShaderDriverManager()->getShaderDriverByName("edge"));
    ASSERT_NE(edge, nullptr);
    edge->setLineThickness(0.025f);
    edge->setLineThicknessMin(0.025f);
    _sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_MAIN)->setBackgroundColor(_sSerial::_sColor8{kClear});
    scene_ = std::make_unique<cRivalScene>();
    scene_->initialize(cRivalSceneDB::kDataFile);
    model_ = scene_->createRivalObject("Rookie", true);
    ASSERT_NE(model_, nullptr);
    // Before the head, a little above it.
    look({0.0f, 1.55f, 1.6f}, {0.0f, 1.45f, 0.0f});
  }
  void TearDown() override {
    // Undoes SetUp in reverse: the scene, then the database instance, the services and the
    // renderer. gtest also runs TearDown after a SetUp that returned early, so every step may find
    // nothing to undo; reset and delete accept null.
    scene_.reset();
    delete cRivalSceneDB::_pInstance;
    cRivalSceneDB::_pInstance = nullptr;
    services_.stop();
    RendererFixture::TearDown();
  }

  // The eye and the interest must differ, as the direction is divided by their distance. From (0,
  // 1.55, 1.6) to (0, 1.45, 0) the difference is (0, -0.1, -1.6), its length about 1.603 and the
  // direction about (0, -0.062, -0.998). The ASSERT leaves this function only, not the test that
  // called it.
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
    camera->setPerspective(0.8f, float(windowWidth()) / float(windowHeight()), 0.1f, 100.0f);
  }
  // Where a point of the world lands in the window, bottom row first.
  void project(const _sSerial::_sVector3d& p, int* x, int* y) const {
    const _sCamera* camera = _sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_MAIN)->getAttachedCamera();
    _sSerial::_sMatrix44 m;
    // Projection times view, applied to a column vector with w = 1. After the division by c[3] the
    // range -1 to 1 maps to the window, so 0, 0 lands on pixel 160, 120. The point must lie in
    // front of the camera, and the result may be outside the window, which is what inside() is
    // for.
    m.setMul(camera->mtxProjection, camera->mtxView);
    float c[4];
    for (int r = 0; r < 4; ++r) c[r] = m.m[r][0] * p.x + m.m[r][1] * p.y + m.m[r][2] * p.z + m.m[r][3];
    *x = static_cast<int>((c[0] / c[3] * 0.5f + 0.5f) * static_cast<float>(windowWidth()));
    *y = static_cast<int>((c[1] / c[3] * 0.5f + 0.5f) * static_cast<float>(windowHeight()));
  }

  std::vector<uint8_t> frame() {
    return mainPassFrame([&] {
      scene_->update();
      scene_->draw(cRenderer::kSCENE_MANAGER_ID_MAIN);
    });
  }
  bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < windowWidth() && y < windowHeight(); }
  const uint8_t* at(const std::vector<uint8_t>& rgba, int x, int y) const {
    // Four bytes a pixel, rows packed without padding: pixel 160, 120 starts at byte (120 * 320 +
    // 160) * 4 = 154240. There is no range check, so callers pass coordinates that inside()
    // accepts.
    return &rgba[(static_cast<size_t>(y) * windowWidth() + x) * 4];
  }
  bool isClear(const std::vector<uint8_t>& rgba, int x, int y) const {
    const uint8_t* p = at(rgba, x, y);
    return p[0] > 240 && p[1] < 16 && p[2] > 240;
  }
  bool differs(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int x, int y) const {
    const uint8_t* p = at(a, x, y);
    const uint8_t* q = at(b, x, y);
    // The channels are summed and alpha is left out. A change of 8 in each of the three gives 24
    // and does not count, 9 in each gives 27 and does.
    return std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 24;
  }

  renderer_test::LoadingServices services_;
  std::unique_ptr<cRivalScene> scene_;
  // Borrowed from the scene: TearDown deletes the scene and never this pointer.
  cRivalObject* model_ = nullptr;
};

TEST_F(CharacterModelOnMesa, TheOutlineRingsTheSilhouette) {
  // The frame without outlines comes first and serves as the silhouette for every check below; in
  // the inked frame the outline itself would hide where the character ends.
  model_->setEnableDrawEdge(false);
  const std::vector<uint8_t> plain = frame();
  model_->setEnableDrawEdge(true);
  const std::vector<uint8_t> inked = frame();
  ASSERT_FALSE(plain.empty());
  int cx = 0, cy = 0;
  project({0.0f, mkcharacter::kHeadHeight, 0.0f}, &cx, &cy);
  ASSERT_TRUE(inside(cx, cy));
  ASSERT_FALSE(isClear(plain, cx, cy)) << "the head is in the middle of the view";

  // Every changed pixel lies on or beside the character, none away from it.
  int changed = 0;
  for (int y = 0; y < windowHeight(); ++y) {
    for (int x = 0; x < windowWidth(); ++x) {
      if (!differs(plain, inked, x, y)) continue;
      ++changed;
      bool near = false;
      // Searches the 17 by 17 block around the changed pixel for one that the character covers in
      // the plain frame. The inside() test comes first so that blocks at the window's border read
      // no pixel beyond it.
      for (int dy = -8; dy <= 8 && !near; ++dy) {
        for (int dx = -8; dx <= 8 && !near; ++dx) near = inside(x + dx, y + dy) && !isClear(plain, x + dx, y + dy);
      }
      EXPECT_TRUE(near) << x << ", " << y;
    }
  }
  // Without a lower bound the loop above would also pass if the outline drew nothing at all.
  EXPECT_GT(changed, 100);
  // Left, right and above the head: just past the silhouette's edge, the ink.
  struct Walk {
    int dx, dy;
    const char* what;
  };
  for (const Walk& w : {Walk{-1, 0, "left"}, Walk{1, 0, "right"}, Walk{0, 1, "above"}}) {
    SCOPED_TRACE(w.what);
    int x = cx, y = cy;
    // Steps on while the next pixel is still covered, so x, y end on the last pixel of the
    // silhouette in that direction.
    while (inside(x + w.dx, y + w.dy) && !isClear(plain, x + w.dx, y + w.dy)) {
      x += w.dx;
      y += w.dy;
    }
    // Keeps the reads of the next five pixels within the frame.
    ASSERT_TRUE(inside(x + 6 * w.dx, y + 6 * w.dy)) << "the head is all in the view";
    bool inkPast = false;
    for (int k = 1; k <= 5; ++k) inkPast = inkPast || !isClear(inked, x + k * w.dx, y + k * w.dy);
    EXPECT_TRUE(inkPast) << "the silhouette ends at " << x << ", " << y;
    // Dark ink, not the model's colours.
    const uint8_t* p = at(inked, x + w.dx, y + w.dy);
    EXPECT_LT(p[0] + p[1], 300) << int(p[0]) << " " << int(p[1]) << " " << int(p[2]);
  }
}

TEST_F(CharacterModelOnMesa, AnExpressionMovesTheFacesLowerPixels) {
  // Eye and interest are at the same height, so the view is level and higher in the world is
  // higher in the window.
  look({0.0f, 1.45f, 1.2f}, {0.0f, 1.45f, 0.0f});
  model_->setExpression(0, 0, 1.0f);
  const std::vector<uint8_t> rest = frame();
  // Of seven mouth shapes this is the last one of face 0 (6 / 7 = 0, 6 mod 7 = 6). The face number
  // stays that of expression 0, so the textures do too and only the vertices move.
  model_->setExpression(6, 6, 1.0f);
  const std::vector<uint8_t> open = frame();
  int cx = 0, cy = 0;
  project({0.0f, mkcharacter::kHeadHeight, 0.0f}, &cx, &cy);
  int moved = 0, above = 0;
  for (int y = 0; y < windowHeight(); ++y) {
    for (int x = 0; x < windowWidth(); ++x) {
      if (!differs(rest, open, x, y)) continue;
      ++moved;
      // A few pixels' slack for the outline around the middle of the face.
      if (y > cy + 3) ++above;
    }
  }
  EXPECT_GT(moved, 50) << "the chin dropped";
  EXPECT_EQ(above, 0) << "the top of the head stays";
  // And back.
  model_->setExpression(0, 0, 1.0f);
  // The shape must come back from the targets alone: anything left over from the open mouth would
  // show as changed pixels.
  const std::vector<uint8_t> again = frame();
  int still = 0;
  for (int y = 0; y < windowHeight(); ++y) {
    for (int x = 0; x < windowWidth(); ++x) still += differs(rest, again, x, y) ? 1 : 0;
  }
  EXPECT_EQ(still, 0);
}

TEST_F(CharacterModelOnMesa, TheSelfShadowIsQueuedOnTheCharacterShadowManager) {
  std::vector<_sModel*> main, shadow;
  unsigned long clippers = 0;
  // Lists the models behind a manager's packets, each once and in the order first met, since a
  // model may have several packets. An id without a manager gives an empty list.
  auto queued = [](uint32_t id) {
    std::vector<_sModel*> out;
    const _sSceneManager* scene = _sSceneManager::get(id);
    for (uint32_t i = 0; scene != nullptr && i < scene->getPacketNumber(); ++i) {
      _sModel* m = scene->getPacketList()[i]->pModel;
      if (m != nullptr && std::find(out.begin(), out.end(), m) == out.end()) out.push_back(m);
    }
    return out;
  };
  const std::vector<uint8_t> rgba = mainPassFrame([&] {
    scene_->update();
    scene_->draw(cRenderer::kSCENE_MANAGER_ID_MAIN);
    // The queues are read inside the callback, straight after the draw that filled them, and
    // judged once the frame is over.
    main = queued(cRenderer::kSCENE_MANAGER_ID_MAIN);
    shadow = queued(cRenderer::kSCENE_MANAGER_ID_CHARACTER_SHADOW);
    const cShadowLight* light = renderer_->getShadowLight(cRenderer::kSHADOW_CLIPPER_ID_CHARACTER);
    // A missing light counts as no clippers, which the last expectation then reports.
    clippers = light != nullptr ? light->getAddedClipperNumber() : 0;
  });
  ASSERT_FALSE(rgba.empty());
  ASSERT_EQ(model_->getShadowMapModels().size(), 2u);
  // The shadow copies belong to the shadow manager alone; in the main one they would be drawn over
  // the face and the hair. The size check before the loop keeps it from passing on an empty list.
  for (_sVertexBlendModel* m : model_->getShadowMapModels()) {
    EXPECT_NE(std::find(shadow.begin(), shadow.end(), m), shadow.end()) << m->getShapeHeader()->getName();
    EXPECT_EQ(std::find(main.begin(), main.end(), m), main.end());
  }
  for (_sModel* m : model_->getVisibleModels()) EXPECT_NE(std::find(main.begin(), main.end(), m), main.end());
  EXPECT_EQ(clippers, 2u) << "the face's and the hair's, on the character channel";
}

}  // namespace
