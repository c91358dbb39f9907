// The offline tiled render on the tests' Mesa: the switches and the post-projection mapping, the
// sort, the viewport correction, and a known scene (an off-centre quad on the root manager)
// rendered once to the window and again as 1 x 1 and 2 x 2 tiles stitched into a picture file
// that must show the same scene at 0.9 n times its size, without seams or swapped tiles.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <sys/stat.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/zirn_model.h"
#include "game/renderer/Render.h"
#include "game/renderer/SceneRenderer.h"
#include "game/tests/renderer/RendererFixture.h"

namespace {

using renderer_test::RendererFixture;

class SceneRendererOnMesa : public RendererFixture {
protected:
  void TearDown() override {
    model_.reset();
    RendererFixture::TearDown();
  }
  // The quad, off centre so that swapped or mirrored tiles show, queued on the root manager
  // with every other list closed.
  void queueScene() {
    if (model_ == nullptr) {
      _sSerial::_sSceneDatabase* made = mkscenedb::makeQuad(false);
      image_ = scenedb_test::image(made);
      made->unlink();
      db_ = scenedb_test::load(image_);
      ASSERT_NE(db_, nullptr);
      model_ = std::make_unique<_sStandardModel>();
      model_->initialize(db_, 0);
      world_.m[0][3] = 0.45f;
      world_.m[1][3] = 0.2f;
      model_->entryWorldMatrix(&world_);
    }
    manager_->setViewportClearMode(true, true, _sSerial::_sColor8::fromARGB(255, 0, 0, 0));
    manager_->beginPacketList();
    manager_->addModel(model_.get());
  }
  // The scene drawn by the engine into the window, rows top first, RGBA.
  std::vector<uint8_t> oneShot() {
    queueScene();
    _sScene::execute();
    cRender::setRenderTarget(nullptr, false);
    std::vector<uint8_t> rgba(static_cast<size_t>(windowWidth()) * windowHeight() * 4);
    glReadPixels(0, 0, windowWidth(), windowHeight(), GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    std::vector<uint8_t> top(rgba.size());
    const size_t pitch = static_cast<size_t>(windowWidth()) * 4;
    for (int y = 0; y < windowHeight(); ++y) {
      std::copy_n(&rgba[(windowHeight() - 1 - y) * pitch], pitch, &top[y * pitch]);
    }
    return top;
  }
  static bool lit(const uint8_t* p) { return p[0] + p[1] + p[2] > 120; }
  // Every sample of the picture (B, G, R, A from byte 128, rows top first, w x h) shows what
  // the window shows at the point it enlarges, away from the quad's edges.
  void expectSameScene(const std::vector<uint8_t>& file, uint32_t n, const std::vector<uint8_t>& screen) {
    const uint32_t w = 1224 * n, h = 691 * n;
    ASSERT_EQ(file.size(), 128u + static_cast<size_t>(w) * h * 4);
    int checked = 0, litCount = 0, mismatches = 0;
    for (uint32_t Y = 3; Y < h; Y += 7) {
      for (uint32_t X = 3; X < w; X += 7) {
        // The point of the screen this output pixel shows: the tiles' enlargement of 0.9 n and
        // their cropped margins make the picture the whole screen at 0.9 n times its size.
        const double sx = (X + 0.5) * 1360.0 / w;
        const double sy = (Y + 0.5) * 768.0 / h;
        bool edge = false;
        const bool want = lit(&screen[(static_cast<size_t>(sy) * windowWidth() + static_cast<size_t>(sx)) * 4]);
        for (int d = -3; d <= 3 && !edge; ++d) {
          const auto ex = static_cast<int>(sx) + d, ey = static_cast<int>(sy) + d;
          if (ex < 0 || ey < 0 || ex >= windowWidth() || ey >= windowHeight()) continue;
          edge = lit(&screen[(static_cast<size_t>(sy) * windowWidth() + ex) * 4]) != want ||
                 lit(&screen[(static_cast<size_t>(ey) * windowWidth() + static_cast<size_t>(sx)) * 4]) != want;
        }
        if (edge) continue;
        const uint8_t* p = &file[128 + (static_cast<size_t>(Y) * w + X) * 4];
        const uint8_t rgb[3] = {p[2], p[1], p[0]};
        if (lit(rgb) != want) ++mismatches;
        ++checked;
        litCount += want ? 1 : 0;
      }
    }
    EXPECT_GT(checked, 1000);
    EXPECT_GT(litCount, 100) << "the quad is in the picture";
    EXPECT_LT(litCount, checked - 100) << "and so is the background";
    EXPECT_EQ(mismatches, 0);
  }
  static std::vector<uint8_t> fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  static bool exists(const char* path) {
    struct stat st {};
    return ::stat(path, &st) == 0;
  }

  scenedb_test::Bytes image_;
  _sSerial::_sSceneDatabase* db_ = nullptr;
  std::unique_ptr<_sStandardModel> model_;
  _sSerial::_sMatrix34 world_ = _sSerial::_sMatrix34::unit;
};

TEST_F(SceneRendererOnMesa, EntriesForTheManagersThatExistAndSwitchesOnlyOnEntries) {
  cSceneRenderer scene;
  EXPECT_FALSE(scene.hasEntry(1));
  scene.initialize();
  for (unsigned long n = 0; n <= 17; ++n) {
    EXPECT_EQ(scene.hasEntry(n), _sSceneManager::get(n) != nullptr) << n;
  }
  ASSERT_TRUE(scene.hasEntry(10));
  cSceneRenderer::sFlags f = scene.getFlags(10);
  EXPECT_TRUE(f.bCorrectCamera);
  EXPECT_FALSE(f.bCorrectBillboard || f.bCorrectViewport || f.bProcOnlyCB);
  scene.setEnableCorrectCamera(10, false);
  scene.setEnableCorrectBillboard(10, true);
  scene.setEnableCorrectViewport(10, true);
  scene.setEnableProcOnlyCB(10, true);
  f = scene.getFlags(10);
  EXPECT_FALSE(f.bCorrectCamera);
  EXPECT_TRUE(f.bCorrectBillboard && f.bCorrectViewport && f.bProcOnlyCB);
  ASSERT_EQ(_sSceneManager::get(0), nullptr);
  scene.setEnableCorrectCamera(0, true);
  EXPECT_FALSE(scene.hasEntry(0)) << "a number without entry is ignored";
  EXPECT_FALSE(scene.getFlags(0).bCorrectCamera);
  scene.destroy();
  EXPECT_FALSE(scene.hasEntry(10));
}

TEST_F(SceneRendererOnMesa, PacketsSortAscendingAsUnsignedKeys) {
  std::vector<uint64_t> keys = {5, 0xF000000000000000ull, 1, 0x8000000000000001ull, 5, 0, 0x00000001FFFFFFFFull, 3};
  std::vector<scenePacket> packets(keys.size());
  std::vector<scenePacket*> list;
  for (size_t i = 0; i < keys.size(); ++i) {
    packets[i].ullKey = keys[i];
    list.push_back(&packets[i]);
  }
  cSceneRenderer::sortPacket(list.data(), 0, static_cast<int32_t>(list.size()) - 1);
  std::sort(keys.begin(), keys.end());
  for (size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(list[i]->ullKey, keys[i]) << i;
}

TEST_F(SceneRendererOnMesa, OneTileOfTheCentreCropsTheViewportByATenth) {
  cSceneRenderer scene;
  // No open list: nothing happens and no scene renderer is current.
  scene.render(1, 17, {0.3f, 0.0f}, {0.9f, 0.9f}, false);
  EXPECT_EQ(cSceneRenderer::getCurrent(), nullptr);
  EXPECT_FLOAT_EQ(scene.getScalePostProj().x, 1.0f);
  // The mapping of a scale of 0.9 about the centre.
  cSceneRenderer tile;
  queueScene();
  struct Probe {
    cSceneRenderer* seen = nullptr;
    _sSerial::_sVector2d scale{};
  } probe;
  // A callback packet sees the scene renderer current while the tile renders.
  manager_->addCallBack(0, [](void* p) {
    auto* probe = static_cast<Probe*>(p);
    probe->seen = cSceneRenderer::getCurrent();
    if (probe->seen != nullptr) probe->scale = probe->seen->getScalePostProj();
  }, &probe);
  tile.render(1, 1, {0.0f, 0.0f}, {0.9f, 0.9f}, false);
  EXPECT_EQ(probe.seen, &tile);
  EXPECT_FLOAT_EQ(probe.scale.x, 0.9f);
  EXPECT_EQ(cSceneRenderer::getCurrent(), nullptr);
  const _sScreenCoord got = tile.correctViewport({0, 0, 1360, 768, 1360, 768});
  EXPECT_EQ(got.slX, 68);
  EXPECT_EQ(got.slY, 38);
  EXPECT_EQ(got.slWidth, 1224);
  EXPECT_EQ(got.slHeight, 691);
  const _sSerial::_sMatrix44 p = tile.getPostProjMatrix();
  EXPECT_FLOAT_EQ(p.m[0][0], 0.9f);
  EXPECT_FLOAT_EQ(p.m[1][1], 0.9f);
  cSceneRenderer shifted;
  shifted.render(1, 1, {0.5f, -0.25f}, {2.0f, 4.0f}, false);
  const _sSerial::_sMatrix44 q = shifted.getPostProjMatrix();
  // (x + 0.5) * 2 and (y - 0.25) * 4.
  EXPECT_FLOAT_EQ(q.m[0][0] * 0.1f + q.m[0][3], 1.2f);
  EXPECT_FLOAT_EQ(q.m[1][1] * 0.5f + q.m[1][3], 1.0f);
}

TEST_F(SceneRendererOnMesa, TiledPicturesShowTheOneShotSceneWithoutSeams) {
  const std::vector<uint8_t> screen = oneShot();
  for (uint32_t n : {1u, 2u}) {
    SCOPED_TRACE(n);
    const std::string out = temp_.file("tiles_" + std::to_string(n) + ".bmp");
    cSceneRenderer scene;
    scene.initialize();
    queueScene();
    ASSERT_TRUE(scene.render(out.c_str(), n, false, 1));
    EXPECT_EQ(cSceneRenderer::getCurrent(), nullptr);
    EXPECT_EQ(manager_->getAttachedFrameBuffer(), nullptr) << "the temporary target is detached";
    EXPECT_FALSE(exists("__temp_img0000.dds")) << "the tiles are removed";
    const std::vector<uint8_t> file = fileBytes(out);
    ASSERT_GE(file.size(), 54u);
    EXPECT_EQ(file[0], 'B');
    EXPECT_EQ(file[1], 'M');
    expectSameScene(file, n, screen);
  }
}

TEST_F(SceneRendererOnMesa, APictureThatCannotBeWrittenIsRefused) {
  cSceneRenderer scene;
  scene.initialize();
  queueScene();
  testing::internal::CaptureStderr();
  EXPECT_FALSE(scene.render(temp_.file("no/such/dir/shot.bmp").c_str(), 1, false, 1));
  EXPECT_NE(testing::internal::GetCapturedStderr().find("cannot be written"), std::string::npos);
  EXPECT_EQ(manager_->getAttachedFrameBuffer(), nullptr);
  EXPECT_FALSE(exists("__temp_img0000.dds"));
}

}  // namespace
