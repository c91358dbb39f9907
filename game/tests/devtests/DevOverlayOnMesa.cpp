// The developer menu on the debug-text overlay, on the tests' Mesa under Xvfb, read back before
// the swap: its 17 rows from column 3, row 3 (cells of 8 x 16 pixels), ">" on the cursor's row,
// nothing while a tool runs; and the renderer of a developer run (VANTOR_DEVELOPER_MENU set)
// makes its debugger as the renderer-debugger switch does, while "0" makes none.
// gtest before Xlib, whose macros collide with its names.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <vector>

#include "engine/scene/zirn_scene.h"
#include "engine/scene/zirn_scene_manager.h"
#include "engine/system/Fix.h"
#include "engine/tests/TestDisplay.h"
#include "game/devtests/SeqTest.h"
#include "game/devtools/RendererDebugger.h"
#include "game/tests/app/Scene2DOnMesa.h"
#include "game/tests/devtests/DevTestFixture.h"
#include "game/tests/renderer/RendererFixture.h"
#include "game/util/DeveloperSwitch.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 400;
constexpr int kCell = 8;
constexpr int kRow = 16;

class DevMenuOverlayOnMesa : public ::testing::Test {
protected:
  void SetUp() override {
    REQUIRE_TEST_DISPLAY();
    started_ = true;
    manager_ = gametest::start2DOnMesa(kWidth, kHeight, "developer menu overlay");
    ASSERT_NE(manager_, nullptr);
    ASSERT_TRUE(_sFix::initialize(false, nullptr));
    _sFix::setPosition(0, 0);
    _sFix::setScale(1);
    tInterfaceSupport<cUi>::pInstance = &ui_;
  }
  void TearDown() override {
    tInterfaceSupport<cUi>::pInstance = nullptr;
    if (!started_) return;
    _sFix::terminate();
    gametest::stop2DOnMesa(manager_);
  }
  // The menu's draw of one frame, read back: the red channel, rows from the top.
  std::vector<uint8_t> frame(seqTest& menu) {
    _sFix::clear();
    menu.onDraw(nullptr);
    manager_->beginPacketList();
    _sScene::execute();
    std::vector<uint8_t> rgba(static_cast<size_t>(kWidth) * kHeight * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    std::vector<uint8_t> red(static_cast<size_t>(kWidth) * kHeight);
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x)
        red[static_cast<size_t>(y) * kWidth + x] = rgba[(static_cast<size_t>(kHeight - 1 - y) * kWidth + x) * 4];
    }
    return red;
  }
  // Ink in the cells [x0, x1) of a row.
  static int ink(const std::vector<uint8_t>& red, int row, int x0 = 0, int x1 = kWidth / kCell) {
    int n = 0;
    for (int y = row * kRow; y < (row + 1) * kRow; ++y) {
      for (int x = x0 * kCell; x < x1 * kCell; ++x) n += red[static_cast<size_t>(y) * kWidth + x] >= 64 ? 1 : 0;
    }
    return n;
  }

  bool started_ = false;
  _sSceneManager* manager_ = nullptr;
  devtests_test::ScriptedUi ui_;
};

}  // namespace

TEST_F(DevMenuOverlayOnMesa, TheSeventeenRowsStartAtColumnThreeRowThreeWithTheCursorMarked) {
  seqTest menu;
  menu.onCreate(nullptr);
  std::vector<uint8_t> red = frame(menu);
  for (int row = 0; row < kHeight / kRow; ++row) {
    const bool expected = row >= 3 && row < 3 + 17;
    EXPECT_EQ(ink(red, row) > 0, expected) << "row " << row;
    EXPECT_EQ(ink(red, row, 0, 3), 0) << "nothing left of column 3, row " << row;
  }
  // The marker: ink in the first cell of the cursor's row only.
  EXPECT_GT(ink(red, 3, 3, 4), 0);
  EXPECT_EQ(ink(red, 4, 3, 4), 0);
  // One move down: the marker moves with the cursor.
  ui_.ulTrg = seqTest::kKEY_DOWN;
  menu.onTick(nullptr);
  ui_.ulTrg = 0;
  red = frame(menu);
  EXPECT_EQ(ink(red, 3, 3, 4), 0);
  EXPECT_GT(ink(red, 4, 3, 4), 0);
  menu.onExit(nullptr);
  red = frame(menu);
  for (int row = 0; row < kHeight / kRow; ++row) EXPECT_EQ(ink(red, row), 0) << "no list after exit, row " << row;
}

// ---- the renderer of a developer run ----

class DeveloperRunRendererOnMesa : public renderer_test::RendererFixture {
protected:
  devtests_test::EnvVar debugger_{cRenderer::kDebuggerSwitch, nullptr};
  devtests_test::EnvVar entry_{developer_switch::kName, "1"};
};

TEST_F(DeveloperRunRendererOnMesa, MakesTheDebugger) {
  ASSERT_TRUE(made_);
  EXPECT_NE(dynamic_cast<cRendererDebugger*>(cRenderer::getDebugger()), nullptr);
}

class CabinetRunRendererOnMesa : public renderer_test::RendererFixture {
protected:
  devtests_test::EnvVar debugger_{cRenderer::kDebuggerSwitch, nullptr};
  devtests_test::EnvVar entry_{developer_switch::kName, "0"};
};

TEST_F(CabinetRunRendererOnMesa, MakesNone) {
  ASSERT_TRUE(made_);
  EXPECT_EQ(cRenderer::getDebugger(), nullptr);
}
