// The particle bench's drawing on the tests' Xvfb, read back by pixels: the rain tester's arrow
// of the top face red and the floor grid grey; the sheet tool's composition read back from its
// render texture (entry 5 over the top-left quarter of entry 4, entry 8 mirroring 16 columns of
// entry 7).
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/database/common/zirn_Scene_database.h"
#include "engine/database/opengl/zirn_texture_gl.h"
#include "engine/scene/zirn_primitive.h"
#include "engine/scene/zirn_scene_manager.h"
#include "game/devviewers/SeqParticleTest.h"
#include "game/renderer/Renderer.h"
#include "game/tests/renderer/RendererFixture.h"
#include "game/util/FileUtil.h"
#include "game/util/Primitive.h"
#include "tools/mkscenedb/EffectDatabases.h"
#include "tools/mkscenedb/SceneDatabaseMaker.h"

namespace {

constexpr int kW = 640;
constexpr int kH = 480;

class ParticleTestOnMesa : public renderer_test::RendererFixture {
protected:
  int windowWidth() const override { return kW; }
  int windowHeight() const override { return kH; }
  void SetUp() override {
    RendererFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    _sPrimitive::initializeWorkBuffer(1 << 16, 64);
    ownPrimitive_ = cPrimitive::pInstance == nullptr;
    if (ownPrimitive_) cPrimitive::initialize();
    _sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_MAIN)->setBackgroundColor(_sSerial::_sColor8::black);
  }
  void TearDown() override {
    if (!IsSkipped()) {
      if (ownPrimitive_) cPrimitive::terminate();
      _sPrimitive::terminateWorkBuffer();
      _sPrimitive::resetCurrentState();
    }
    RendererFixture::TearDown();
  }
  void look(const _sSerial::_sVector3d& eye, const _sSerial::_sVector3d& at) {
    camera_.vPosition = eye;
    camera_.vInterest = at;
    camera_.vUp = {0, 1, 0};
    camera_.setLookAt();
    camera_.setPerspective(1.0f, static_cast<float>(kW) / kH, 0.5f, 100.0f);
  }
  bool ownPrimitive_ = false;
  // The window pixel of a world point (x from the left, y from the bottom).
  void pixelOf(const _sSerial::_sVector3d& p, int& x, int& y) const {
    _sSerial::_sMatrix44 vp;
    vp.setMul(camera_.mtxProjection, camera_.mtxView);
    _sScreenCoord viewport;
    viewport.slWidth = kW;
    viewport.slHeight = kH;
    float sx = 0, sy = 0, depth = 0;
    ASSERT_TRUE(seqParticleTest::project(vp, viewport, p, sx, sy, depth));
    x = static_cast<int>(sx);
    y = kH - 1 - static_cast<int>(sy);
  }
  // The brightest pixel of a 5 x 5 neighbourhood (lines are one pixel wide).
  static const uint8_t* near(const std::vector<uint8_t>& rgba, int x, int y, int channel) {
    const uint8_t* best = nullptr;
    for (int dy = -2; dy <= 2; ++dy) {
      for (int dx = -2; dx <= 2; ++dx) {
        const uint8_t* p = &rgba[(static_cast<size_t>(y + dy) * kW + static_cast<size_t>(x + dx)) * 4];
        if (best == nullptr || p[channel] > best[channel]) best = p;
      }
    }
    return best;
  }
};

TEST_F(ParticleTestOnMesa, TheTopFacesArrowIsRedAndTheFloorGridGrey) {
  look({4.0f, 3.0f, 6.0f}, {4.0f, 0.0f, 0.0f});
  seqParticleTest::cRainTester rain;
  rain.initialize();
  // Queued as a frame's sequences queue them, ahead of the renderer's frame.
  rain.draw(nullptr);
  seqParticleTest::drawFloor();
  const std::vector<uint8_t> frame = mainPassFrame([] {});
  int x = 0, y = 0;
  // The top face's arrow runs from its centre (4, 0.5, 0) a quarter unit into the box.
  pixelOf({4.0f, 0.4f, 0.0f}, x, y);
  bool red = false;
  for (int dy = -3; dy <= 3; ++dy) {
    for (int dx = -3; dx <= 3; ++dx) {
      const uint8_t* p = &frame[(static_cast<size_t>(y + dy) * kW + static_cast<size_t>(x + dx)) * 4];
      if (p[0] > 200 && p[1] < 60 && p[2] < 60) red = true;
    }
  }
  EXPECT_TRUE(red) << "a red pixel on the top face's arrow";
  // The grid line x = 6 at z = 3.
  pixelOf({6.0f, 0.0f, 3.0f}, x, y);
  const uint8_t* grid = near(frame, x, y, 1);
  EXPECT_NEAR(grid[0], 77, 12) << "grey";
  EXPECT_NEAR(grid[1], 77, 12);
  EXPECT_NEAR(grid[2], 77, 12);
}

struct Sheet {
  std::vector<uint8_t> rgba = std::vector<uint8_t>(seqParticleTest::kSheetWidth * seqParticleTest::kSheetHeight * 4);
  // Texel x from the left, y from the top of the sheet as the list places it.
  const uint8_t* at(int x, int top) const {
    return &rgba[(static_cast<size_t>(top) * seqParticleTest::kSheetWidth + static_cast<size_t>(x)) * 4];
  }
};

void readSheet(void* user) {
  auto* sheet = static_cast<Sheet*>(user);
  glReadPixels(0, 0, seqParticleTest::kSheetWidth, seqParticleTest::kSheetHeight, GL_RGBA, GL_UNSIGNED_BYTE,
               sheet->rgba.data());
}

TEST_F(ParticleTestOnMesa, TheSheetToolComposesItsEntries) {
  for (const mkscenedb::EffectDatabase& e : mkscenedb::effectDatabases()) {
    const std::string file(e.file);
    if (file != "TEST/TailLampLine.zfo" && file != "../SmokeSeparated.zfo") continue;
    // The sheet's first source lies in the working folder (the data tree puts it beside data/).
    const std::string path = file[0] == '.' ? seqParticleTest::kSheetSourceA : "data/" + file;
    ASSERT_TRUE(mkscenedb::writeDatabase(e.make(), path)) << file;
  }
  for (const char* f : {seqParticleTest::kSheetSourceA, seqParticleTest::kSheetSourceB}) {
    _sSerial::_sSceneDatabase* db = cFileUtil::createSceneDatabaseFromFile(f);
    ASSERT_NE(db, nullptr) << f;
    EXPECT_GT(db->getTextureNumber(), 0) << f;
    EXPECT_NE(db->getTexture(0)->glTexture, 0u) << f << " reaches the card";
    db->destroy();
  }
  Sheet sheet;
  seqParticleTest::composeSheet(&readSheet, &sheet);
  std::remove(seqParticleTest::kSheetSourceA);
  // Rows as read come bottom first; find which way up the sheet is from entry 1 (texture 1,
  // green, at x 0 to 127 and y 128 to 255 from the top).
  auto colour = [&](int x, int top) {
    const uint8_t* p = sheet.at(x, seqParticleTest::kSheetHeight - 1 - top);
    return static_cast<uint32_t>(p[0]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[2];
  };
  EXPECT_EQ(colour(64, 200), 0x00FF00u) << "entry 1";
  EXPECT_EQ(colour(200, 200), 0x0000FFu) << "entry 2";
  EXPECT_EQ(colour(200, 64), 0xFF0000u) << "entry 3";
  EXPECT_EQ(colour(300, 64), 0x00FFFFu) << "entry 5 over the top-left quarter of entry 4";
  EXPECT_EQ(colour(383, 127), 0x00FFFFu);
  EXPECT_EQ(colour(384, 64), 0xFFFF00u) << "entry 4 beside it";
  EXPECT_EQ(colour(300, 200), 0xFFFF00u) << "entry 4 below it";
  // Entries 7 and 8 write alpha only, over entry 6 (texture 0's first column, red).
  auto alpha = [&](int x, int top) { return sheet.at(x, seqParticleTest::kSheetHeight - 1 - top)[3]; };
  EXPECT_EQ(colour(20, 8), 0xFF0000u) << "the colour of entry 6 stays";
  EXPECT_EQ(alpha(0, 8), alpha(31, 8)) << "both ends show u = 0";
  EXPECT_LT(alpha(0, 8), alpha(7, 8)) << "entry 7 rises to the right";
  EXPECT_GT(alpha(8, 8), alpha(30, 8)) << "entry 8 falls to the right: the mirrored half";
  EXPECT_EQ(alpha(40, 8), 255) << "past entry 8 the fill's alpha";
}

}  // namespace
