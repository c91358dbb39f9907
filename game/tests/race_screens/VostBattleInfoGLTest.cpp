// The matching and after-race panels on the tests' Mesa under Xvfb, in a window of the screen's
// size: the network battle's information panel (the local player's avatar and name column on
// the left, the opponent's on the right, over the panel), the story continue dialog and an
// event stamp card whose stamp is pressed.
// gtest before Xlib, whose macros collide with its names.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cstdlib>
#include <vector>

#include "engine/database/common/zirn_Scene_database.h"
#include "engine/scene/zirn_scene.h"
#include "engine/tests/TestDisplay.h"
#include "game/race_screens/VostBattleInfoVariant.h"
#include "game/race_screens/VostContinueDialog.h"
#include "game/race_screens/VostEventStamp.h"
#include "game/screens2d/VostData.h"
#include "game/screens2d/VostPath.h"
#include "game/renderer/Renderer.h"
#include "game/tests/race_screens/BattleScreensFixture.h"
#include "game/util/FileUtil.h"
#include "game/util/Primitive.h"
#include "tools/mkvelostra/VelmDrawBasic.h"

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

using VostContinueOnMesa = VostBattleInfoOnMesa;
using VostEventStampOnMesa = VostBattleInfoOnMesa;

TEST_F(VostContinueOnMesa, TheDialogShowsItsPanelHeadlineAndExplanation) {
  const std::vector<uint8_t> empty = frames(2);
  constexpr uint32_t kWhite = 0xFFFFFF;
  EXPECT_EQ(near(empty, 230, 230, 1130, 530, kWhite), 0);
  cVost3SelectContinueDialog dialog;
  dialog.initialize(cVost3SelectContinueDialog::kSTORY_WIN);
  EXPECT_EQ(near(frames(2), 230, 230, 1130, 530, kWhite), 0) << "hidden until started";
  dialog.startDialog();
  dialog.setCursor(1);
  const std::vector<uint8_t> shown = frames(12);
  // The frame: cell 7 of the panel sheet, 900 x 300 about the middle.
  const uint32_t frameColour = mkvelostra::velmCellColour(7) & 0xFFFFFFu;
  EXPECT_GT(near(shown, 250, 250, 1110, 520, frameColour), 150000);
  // The headline above the middle and the explanation below it, in white.
  EXPECT_GT(near(shown, 270, 250, 700, 300, kWhite), 80) << "the headline";
  EXPECT_GT(near(shown, 270, 470, 900, 510, kWhite), 80) << "the explanation";
  dialog.endDialog();
  EXPECT_EQ(near(frames(2), 230, 230, 1130, 530, frameColour), 0) << "closed";
}

TEST_F(VostEventStampOnMesa, TodaysStampIsPressedIntoItsSlot) {
  cVostData* entry = manager_->getDatabase()->find(VOST_GAMEPATH(cVostEventStamp::kResource));
  ASSERT_NE(entry, nullptr);
  {
    cVostEventStamp card;
    ASSERT_TRUE(card.initialize(entry->getDataInst(), 0, 1.0f));
    const uint32_t cardColour = mkvelostra::velmCellColour(3) & 0xFFFFFFu;
    const uint32_t stamped = mkvelostra::velmCellColour(6) & 0xFFFFFFu;
    const uint32_t stamping = mkvelostra::velmCellColour(5) & 0xFFFFFFu;
    card.setBeforeNumStamp(2);
    const std::vector<uint8_t> before = frames(4);
    // Slot n stands 96 x 96 about (-300 + 120 (n - 1), 0): slots 1 and 2 stamped, 3 still blank.
    EXPECT_GT(near(before, 345, 350, 415, 420, stamped), 4000) << "slot 1";
    EXPECT_GT(near(before, 465, 350, 535, 420, stamped), 4000) << "slot 2";
    EXPECT_GT(near(before, 585, 350, 655, 420, cardColour), 4000) << "slot 3 shows the card";
    card.setAfterNumStamp(3);
    const std::vector<uint8_t> after = frames(4);
    EXPECT_GT(near(after, 585, 350, 655, 420, stamping), 4000) << "today's stamp in slot 3";
    EXPECT_GT(near(after, 705, 350, 775, 420, cardColour), 4000) << "slot 4 still blank";
  }
  manager_->getDatabase()->erase(entry);
}

}  // namespace
}  // namespace battlescreens_test
