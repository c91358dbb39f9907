// The test menus on the debug-text overlay, on the tests' Mesa under Xvfb, read back before the
// swap: the input test drawn by the cabinet's drawer from column 74, row 3 (cells of 8 x 16
// pixels), one row a line, white over the cleared frame.
// gtest before Xlib, whose macros collide with its names.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <vector>

#include "engine/scene/zirn_scene.h"
#include "engine/scene/zirn_scene_manager.h"
#include "engine/system/Fix.h"
#include "engine/tests/TestDisplay.h"
#include "game/testmode/MenuInputTest.h"
#include "game/testmode/TclStandardDraw.h"
#include "game/testmode/TclSystem.h"
#include "game/testmode/tcl/TclTest.h"
#include "game/tests/app/Scene2DOnMesa.h"

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 400;
constexpr int kCell = 8;
constexpr int kRow = 16;

class TestmodeOverlayOnMesa : public ::testing::Test {
protected:
  void SetUp() override {
    REQUIRE_TEST_DISPLAY();
    started_ = true;
    manager_ = gametest::start2DOnMesa(kWidth, kHeight, "test menu overlay");
    ASSERT_NE(manager_, nullptr);
    ASSERT_TRUE(_sFix::initialize(false, nullptr));
    _sFix::setPosition(0, 0);
    _sFix::setScale(1);
  }
  void TearDown() override {
    g_pTclTest = nullptr;
    if (!started_) return;
    _sFix::terminate();
    gametest::stop2DOnMesa(manager_);
  }
  // The frame's red channel, rows from the top.
  std::vector<uint8_t> frame() {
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
  static bool inkInRow(const std::vector<uint8_t>& red, int row, int* left, uint8_t* brightest) {
    bool any = false;
    for (int y = row * kRow; y < (row + 1) * kRow; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        const uint8_t v = red[static_cast<size_t>(y) * kWidth + x];
        if (v < 64) continue;
        if (!any || x < *left) *left = x;
        if (!any || v > *brightest) *brightest = v;
        any = true;
      }
    }
    return any;
  }

  bool started_ = false;
  _sSceneManager* manager_ = nullptr;
};

}  // namespace

TEST_F(TestmodeOverlayOnMesa, TheInputTestsRowsStartAtColumn74Row3) {
  TclStandardDraw draw;
  TCL_TEST root;
  TCL_MENU_INPUT_TEST_ORVO page;
  g_pTclTest = &root;
  ASSERT_EQ(root.AddMenu(&page), 0);
  TclSystem::userTickIn(0);
  _sFix::clear();
  TclSystem::OnDisplay();
  const std::vector<uint8_t> red = frame();
  // Ink on the title (row 3), the twelve lines (rows 5 to 16) and the guide (18 to 20); none
  // on the blank rows and none left of column 74.
  for (int row = 0; row < kHeight / kRow; ++row) {
    int left = 0;
    uint8_t brightest = 0;
    const bool ink = inkInRow(red, row, &left, &brightest);
    const bool expected = row == 3 || (row >= 5 && row <= 16) || (row >= 18 && row <= 20);
    EXPECT_EQ(ink, expected) << "row " << row;
    if (!ink) continue;
    EXPECT_GE(left, 74 * kCell) << "row " << row;
    EXPECT_GT(brightest, 200) << "white, row " << row;
  }
  // The block's lines start at the column itself (their first letter in its first cell).
  for (int row = 5; row <= 16; ++row) {
    int left = 0;
    uint8_t brightest = 0;
    ASSERT_TRUE(inkInRow(red, row, &left, &brightest));
    EXPECT_LT(left, 75 * kCell) << "row " << row;
  }
}
