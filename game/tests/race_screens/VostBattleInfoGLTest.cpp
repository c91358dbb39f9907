// The network battle's information panel on the tests' Mesa under Xvfb, in a window of the
// screen's size: the local player's avatar and name column on the left, the opponent's on the
// right, over the panel.
// gtest before Xlib, whose macros collide with its names.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cstdlib>
#include <vector>

#include "engine/database/common/zirn_Scene_database.h"
#include "engine/scene/zirn_scene.h"
#include "engine/tests/TestDisplay.h"
#include "game/race_screens/VostBattleInfoVariant.h"
#include "game/renderer/Renderer.h"
#include "game/tests/race_screens/BattleScreensFixture.h"
#include "game/util/FileUtil.h"
#include "game/util/Primitive.h"

namespace battlescreens_test {
namespace {

constexpr int kW = 1360;
constexpr int kH = 768;

class VostBattleInfoOnMesa : public BattleScreensFixture {
protected:
  void SetUp() override {
    REQUIRE_TEST_DISPLAY();
    onMesa_ = true;
    up_ = true;
    BattleScreensFixture::SetUp();
    _sSceneManager* back = _sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_BACK_BUFFER);
    ASSERT_NE(back, nullptr);
    back->setEnableClearColor(false);
    cPrimitive::initialize();
  }
  void TearDown() override {
    if (!up_) return;
    for (_sSerial::_sSceneDatabase* db : pictures_) db->destroy();
    cPrimitive::terminate();
    BattleScreensFixture::TearDown();
  }
  // The first texture of a picture of the data tree.
  _sSerial::_sTexture* picture(const char* file) {
    _sSerial::_sSceneDatabase* db = cFileUtil::createSceneDatabaseFromFile(file);
    if (db == nullptr || db->texture._size == 0) return nullptr;
    pictures_.push_back(db);
    return db->texture._pData[0];
  }
  // Frames of the layer; the last one read back (rows from the bottom).
  std::vector<uint8_t> frames(int n) {
    for (int i = 0; i < n; ++i) {
      frame(17);
      _sScene::execute();
    }
    std::vector<uint8_t> rgba(static_cast<size_t>(kW) * kH * 4);
    glReadPixels(0, 0, kW, kH, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    return rgba;
  }
  // Pixels of the box (screen coordinates from the top left) within 12 of the colour.
  static int near(const std::vector<uint8_t>& f, int x0, int y0, int x1, int y1, uint32_t rgb) {
    int n = 0;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        const uint8_t* p = &f[(static_cast<size_t>(kH - 1 - y) * kW + x) * 4];
        const int d = std::abs(p[0] - static_cast<int>((rgb >> 16) & 0xFF)) + std::abs(p[1] - static_cast<int>((rgb >> 8) & 0xFF)) +
                      std::abs(p[2] - static_cast<int>(rgb & 0xFF));
        n += d <= 12 ? 1 : 0;
      }
    }
    return n;
  }
  bool up_ = false;
  std::vector<_sSerial::_sSceneDatabase*> pictures_;
};

TEST_F(VostBattleInfoOnMesa, TheTwoColumnsShowEachDriversAvatarAndTexts) {
  me_.avatar.pTexture = picture("./data/VELOSTRA/Resource/K020/K020_rival_portrait_Harrow_m_R8.zfo");
  you_.avatar.pTexture = picture("./data/VELOSTRA/Resource/K020/CNT_K010_01_next_rival_Harrow_blur_m_R8.zfo");
  ASSERT_NE(me_.avatar.pTexture, nullptr);
  ASSERT_NE(you_.avatar.pTexture, nullptr);
  me_.setDriverName("LEFTDRIVER");
  you_.setDriverName("RIGHTDRIVER");
  cVostBattleInfo panel(cVostBattleInfo::kBATTLE_TYPE_Z);
  panel.start();
  cVostBattleInfo::Args a;
  a.pMyData = &me_;
  a.pRivalData = &you_;
  panel.update(a);
  const std::vector<uint8_t> shown = frames(12);
  // The avatars: 160 x 160 about (-500, 160) and (180, 160) of the 2D camera.
  constexpr uint32_t kPortrait = 0x806040;
  constexpr uint32_t kBlur = 0x405060;
  EXPECT_GT(near(shown, 120, 164, 240, 284, kPortrait), 12000) << "the local player's avatar on the left";
  EXPECT_LT(near(shown, 120, 164, 240, 284, kBlur), 100);
  EXPECT_GT(near(shown, 800, 164, 920, 284, kBlur), 12000) << "the opponent's avatar on the right";
  EXPECT_LT(near(shown, 800, 164, 920, 284, kPortrait), 100);
  // The names in white above the avatars, each in its column; the middle stays clear.
  constexpr uint32_t kWhite = 0xFFFFFF;
  EXPECT_GT(near(shown, 70, 80, 300, 115, kWhite), 150) << "the left column's name";
  EXPECT_GT(near(shown, 750, 80, 980, 115, kWhite), 150) << "the right column's name";
  EXPECT_EQ(near(shown, 400, 80, 700, 115, kWhite), 0);
  // The lines below them (area, team) too.
  EXPECT_GT(near(shown, 70, 340, 300, 460, kWhite), 50);
  EXPECT_GT(near(shown, 750, 340, 980, 520, kWhite), 50);
  panel.end();
  me_.avatar.pTexture = nullptr;
  you_.avatar.pTexture = nullptr;
}

}  // namespace
}  // namespace battlescreens_test
