// The credit line on the tests' Mesa under Xvfb, read back before the swap: the handler's
// sprites draw the data tree's credit sheet one to one on the 2D scene manager, so every pixel of
// the line at y 708 is the sheet's texel of the rectangle the table names there; and through the
// program's own 2D manager, the design screen scaled into windows of other sizes.
// gtest before Xlib, whose macros collide with its names.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/scene/zirn_scene.h"
#include "engine/scene/zirn_scene_manager.h"
#include "engine/tests/TestDisplay.h"
#include "game/app/AppModules.h"
#include "game/app/Application.h"
#include "game/tests/app/Scene2DOnMesa.h"
#include "game/util/Credit.h"
#include "game/util/CreditSprite.h"
#include "platform/tests/TempDir.h"
#include "tools/mkscenedb/CreditSheet.h"

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kLineY = 708;

// The credit handler's drawing with the table's rectangles at hand.
class Credit : public cCredit {
public:
  using cCredit::entry;
};

class CreditLineOnMesa : public ::testing::Test {
protected:
  void SetUp() override {
    REQUIRE_TEST_DISPLAY();
    char cwd[PATH_MAX];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    cwd_ = cwd;
    started_ = true;
    manager_ = gametest::start2DOnMesa(kWidth, kHeight, "credit line test");
    ASSERT_NE(manager_, nullptr);
    // The sheet through the object system the scene brought up.
    ASSERT_TRUE(std::filesystem::create_directories(temp_.file("data/SPRITEBG")));
    ASSERT_TRUE(mkscenedb::writeCreditSheet(temp_.file("data/SPRITEBG/Common_coin_credit_m.zfo"), false));
    ASSERT_EQ(chdir(temp_.path().c_str()), 0);
    texels_ = mkscenedb::creditSheetTexels(false);
  }
  void TearDown() override {
    if (started_) {
      credit_.terminate();
      gametest::stop2DOnMesa(manager_);
    }
    if (!cwd_.empty()) {
      EXPECT_EQ(chdir(cwd_.c_str()), 0);
    }
  }

  // The frame's band of rows around the credit line, y downwards, one byte of red per pixel.
  std::vector<uint8_t> band() {
    _sScene::execute();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    std::vector<uint8_t> rgba(static_cast<size_t>(kWidth) * 40 * 4);
    // Rows kLineY - 8 to kLineY + 31 of the screen.
    glReadPixels(0, kHeight - (kLineY + 32), kWidth, 40, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    std::vector<uint8_t> red(static_cast<size_t>(kWidth) * 40);
    for (int row = 0; row < 40; ++row) {
      for (int x = 0; x < kWidth; ++x) red[static_cast<size_t>(row) * kWidth + x] = rgba[(static_cast<size_t>(39 - row) * kWidth + x) * 4];
    }
    return red;
  }
  // The red byte of screen pixel (x, y) in the band.
  static uint8_t at(const std::vector<uint8_t>& band, int x, int y) {
    return band[static_cast<size_t>(y - (kLineY - 8)) * kWidth + static_cast<size_t>(x)];
  }
  // Every pixel of entry e drawn at x on the line shows the entry's texels: ink white, paper black.
  void expectEntry(const std::vector<uint8_t>& band, int32_t e, int x, const char* what) {
    const cCredit::__texuvwh& t = credit_.entry(e);
    const int u0 = static_cast<int>(t.u0 * mkscenedb::kCreditSheetWidth + 0.5f);
    const int v0 = static_cast<int>(t.v0 * mkscenedb::kCreditSheetHeight + 0.5f);
    int wrong = 0, ink = 0;
    for (int j = 0; j < t.h; ++j) {
      for (int i = 0; i < t.w; ++i) {
        const bool white = texels_[static_cast<size_t>(v0 + j) * mkscenedb::kCreditSheetWidth + (u0 + i)] != mkscenedb::kCreditPaper;
        ink += white ? 1 : 0;
        const uint8_t r = at(band, x + i, kLineY + j);
        if (white ? r < 250 : r > 5) ++wrong;
      }
    }
    EXPECT_GT(ink, 0) << what << ": the sheet has a picture there";
    EXPECT_EQ(wrong, 0) << what << " at x " << x;
  }
  static int inkBetween(const std::vector<uint8_t>& band, int x0, int x1) {
    int n = 0;
    for (int y = kLineY - 8; y < kLineY + 32; ++y) {
      for (int x = x0; x < x1; ++x) n += at(band, x, y) > 5 ? 1 : 0;
    }
    return n;
  }

  vantortest::TempDir temp_{"vantor-credit-line-"};
  std::string cwd_;
  bool started_ = false;
  _sSceneManager* manager_ = nullptr;
  Credit credit_;
  std::vector<uint32_t> texels_;
};

TEST_F(CreditLineOnMesa, CreditsAndTheFractionDrawTheirRectanglesOfTheSheet) {
  credit_.initialize();  // the handler's own sprite with the sheet of the edition
  ASSERT_NE(credit_.getSprite(), nullptr);
  ASSERT_NE(static_cast<cCreditSprite*>(credit_.getSprite())->getTexture(), nullptr);
  manager_->beginPacketList();
  credit_.displayBottomPosition(12, 1, 2);  // 12 credits and 1 coin of 2 towards the next
  const std::vector<uint8_t> line = band();
  expectEntry(line, cCredit::kTEX_CREDIT_LABEL, 48, "label");
  expectEntry(line, cCredit::kTEX_DIGIT_0 + 1, 200, "tens");
  expectEntry(line, cCredit::kTEX_DIGIT_0 + 2, 220, "units");
  expectEntry(line, cCredit::kTEX_DIGIT_0 + 1, 248, "remainder");
  expectEntry(line, cCredit::kTEX_SLASH, 268, "slash");
  expectEntry(line, cCredit::kTEX_DIGIT_0 + 2, 288, "base");
  EXPECT_EQ(inkBetween(line, 312, kWidth), 0) << "nothing after the base";
  EXPECT_EQ(inkBetween(line, 0, 48), 0);
}

TEST_F(CreditLineOnMesa, FreePlayDrawsItsLabelAlone) {
  credit_.initialize();
  manager_->beginPacketList();
  credit_.displayBottomPosition(-1, 0, 1);
  const std::vector<uint8_t> line = band();
  expectEntry(line, cCredit::kTEX_FREE_PLAY, 48, "free play");
  EXPECT_EQ(inkBetween(line, 48 + 160, kWidth), 0);
}

TEST_F(CreditLineOnMesa, WithoutTheSheetNothingIsDrawn) {
  std::filesystem::remove(temp_.file("data/SPRITEBG/Common_coin_credit_m.zfo"));
  credit_.initialize();
  ASSERT_NE(credit_.getSprite(), nullptr);
  EXPECT_EQ(static_cast<cCreditSprite*>(credit_.getSprite())->getTexture(), nullptr);
  manager_->beginPacketList();
  credit_.displayBottomPosition(3, 0, 1);
  EXPECT_EQ(manager_->getPacketNumber(), 0u);
  EXPECT_EQ(inkBetween(band(), 0, kWidth), 0);
}

// The program's 2D manager, the default renderer's, shows the 1360 x 768 design screen whole in
// any window: scaled by the smaller of the window's two ratios to it and centred across. The
// free-play label's ink (its rectangle at 48, 708 of the design screen) lands where that scale
// and offset put it.
TEST(CreditLineInTheWindowOnMesa, TheDesignScreenFitsTheWindow) {
  REQUIRE_TEST_DISPLAY();
  struct Case {
    int width, height;
    double scale, left;
  };
  const Case cases[] = {
      {1360, 768, 1.0, 0.0},  {680, 384, 0.5, 0.0},         {800, 600, 800.0 / 1360.0, 0.0},
      {1280, 600, 0.78125, 108.75}, {1024, 1024, 1024.0 / 1360.0, 0.0},
  };
  // The label's ink box in the sheet, as design-screen pixels.
  const std::vector<uint32_t> texels = mkscenedb::creditSheetTexels(false);
  const cCredit::__texuvwh& label = cCredit::credittexuvtbl[cCredit::kTEX_FREE_PLAY];
  const int u0 = static_cast<int>(label.u0 * mkscenedb::kCreditSheetWidth + 0.5f);
  const int v0 = static_cast<int>(label.v0 * mkscenedb::kCreditSheetHeight + 0.5f);
  int ix0 = label.w, iy0 = label.h, ix1 = -1, iy1 = -1;
  for (int j = 0; j < label.h; ++j) {
    for (int i = 0; i < label.w; ++i) {
      if (texels[static_cast<size_t>(v0 + j) * mkscenedb::kCreditSheetWidth + (u0 + i)] == mkscenedb::kCreditPaper) continue;
      ix0 = std::min(ix0, i), iy0 = std::min(iy0, j), ix1 = std::max(ix1, i + 1), iy1 = std::max(iy1, j + 1);
    }
  }
  ASSERT_GT(ix1, ix0);
  char cwd[PATH_MAX];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.width << " x " << c.height);
    vantortest::TempDir temp("vantor-credit-window-");
    std::vector<uint8_t> rgba(static_cast<size_t>(c.width) * c.height * 4);
    if (gametest::startSceneOnMesa(c.width, c.height, "credit window test") &&
        std::filesystem::create_directories(temp.file("data/SPRITEBG")) &&
        mkscenedb::writeCreditSheet(temp.file("data/SPRITEBG/Common_coin_credit_m.zfo"), false) &&
        chdir(temp.path().c_str()) == 0) {
      cApplication app;
      cAppModules modules;
      modules.renderer.create(app);
      modules.renderer.pSeam->beginUpdate(true);
      cCredit credit;
      credit.initialize();
      credit.displayBottomPosition(-1, 0, 1);
      _sScene::execute();
      EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
      glReadPixels(0, 0, c.width, c.height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
      credit.terminate();
      modules.renderer.destroy(app);
    } else {
      ADD_FAILURE() << "the scene or the sheet is not there";
    }
    gametest::stop2DOnMesa(nullptr);
    ASSERT_EQ(chdir(cwd), 0);
    // The bright pixels' box, y downwards.
    int bx0 = c.width, by0 = c.height, bx1 = -1, by1 = -1;
    for (int y = 0; y < c.height; ++y) {
      for (int x = 0; x < c.width; ++x) {
        if (rgba[(static_cast<size_t>(c.height - 1 - y) * c.width + x) * 4] < 200) continue;
        bx0 = std::min(bx0, x), by0 = std::min(by0, y), bx1 = std::max(bx1, x + 1), by1 = std::max(by1, y + 1);
      }
    }
    ASSERT_GT(bx1, bx0) << "the label is on screen";
    EXPECT_NEAR(bx0, c.left + c.scale * (48 + ix0), 2.0);
    EXPECT_NEAR(bx1, c.left + c.scale * (48 + ix1), 2.0);
    EXPECT_NEAR(by0, c.scale * (708 + iy0), 2.0);
    EXPECT_NEAR(by1, c.scale * (708 + iy1), 2.0);
  }
}

}  // namespace
