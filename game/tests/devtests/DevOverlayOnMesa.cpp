// The developer menu on the debug-text overlay, on the tests' Mesa under Xvfb, read back before
// the swap: its 17 rows from column 3, row 3 (cells of 8 x 16 pixels), ">" on the cursor's row,
// nothing while a tool runs; and the renderer of a developer run (VANTOR_DEVELOPER_MENU set)
// makes its debugger as the renderer-debugger switch does, while "0" makes none; the model
// test draws nothing while it loads, then both primitive models at the centre of the main pass.
// gtest before Xlib, whose macros collide with its names.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <sys/stat.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/scene/zirn_scene.h"
#include "engine/scene/zirn_scene_manager.h"
#include "engine/system/Fix.h"
#include "engine/tests/TestDisplay.h"
#include "game/devtests/SeqCardRestoration.h"
#include "game/devtests/SeqTest.h"
#include "game/devtools/RendererDebugger.h"
#include "game/devviewers/SeqModelTest.h"
#include "game/renderer/ModelObject.h"
#include "game/tests/app/Scene2DOnMesa.h"
#include "game/tests/devtests/DevTestFixture.h"
#include "game/tests/renderer/RendererFixture.h"
#include "game/util/DeveloperSwitch.h"
#include "tools/mkscenedb/PrimitiveDatabases.h"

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
  std::vector<uint8_t> frame(cSequence& menu) {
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

TEST_F(DevMenuOverlayOnMesa, TheCardRestorationsLinesAndMenuShowWithTheCursorMarked) {
  seqCardRestoration tool;
  tool.onCreate(nullptr);
  std::vector<uint8_t> red = frame(tool);
  for (int row = 0; row < kHeight / kRow; ++row) EXPECT_EQ(ink(red, row), 0) << "nothing before the list, row " << row;
  tool.onTick(nullptr);  // the list: no backup, no card unit
  ASSERT_EQ(tool.slPhase, seqCardRestoration::kPHASE_MENU);
  red = frame(tool);
  // The access-code line and three actions from row 3, a gap, then the status and result lines.
  for (int row = 0; row < kHeight / kRow; ++row) {
    const bool expected = (row >= 3 && row < 7) || row == 8 || row == 9;
    EXPECT_EQ(ink(red, row) > 0, expected) << "row " << row;
  }
  EXPECT_GT(ink(red, 3, 3, 4), 0) << "the marker on the access-code line";
  EXPECT_EQ(ink(red, 4, 3, 4), 0);
  // "SELECT ACCESS CODE : [NO DATA]" after the marker: 30 cells, nothing past them.
  EXPECT_GT(ink(red, 3, 5 + 29, 5 + 30), 0);
  EXPECT_EQ(ink(red, 3, 5 + 30, kWidth / kCell), 0);
  ui_.ulTrg = seqCardRestoration::kKEY_DOWN;
  tool.onTick(nullptr);
  ui_.ulTrg = 0;
  red = frame(tool);
  EXPECT_EQ(ink(red, 3, 3, 4), 0);
  EXPECT_GT(ink(red, 4, 3, 4), 0) << "the marker moved to RESTORE";
}

// ---- the model test's picture ----

class ModelTestOnMesa : public renderer_test::RendererFixture {
protected:
  void SetUp() override {
    RendererFixture::SetUp();
    if (!made_) return;
    ASSERT_EQ(::mkdir("./data/primitive", 0700), 0);
    for (const char* name : {"teapot", "torus"}) {
      ASSERT_TRUE(mkscenedb::writePrimitive(name, std::string("./data/primitive/") + name + ".zfo")) << name;
    }
  }
  // The centre pixel's distance from the clear colour (a corner's) of a frame.
  int centreInk(const std::vector<uint8_t>& rgba) const {
    const auto at = [&](int x, int y) { return &rgba[(static_cast<size_t>(y) * windowWidth() + x) * 4]; };
    const uint8_t* c = at(windowWidth() / 2, windowHeight() / 2);
    const uint8_t* k = at(4, 4);
    int d = 0;
    for (int i = 0; i < 3; ++i) d += std::abs(static_cast<int>(c[i]) - static_cast<int>(k[i]));
    return d;
  }
  devtests_test::EnvVar debugger_{cRenderer::kDebuggerSwitch, nullptr};
};

TEST_F(ModelTestOnMesa, DrawsNothingWhileLoadingThenBothModels) {
  ASSERT_TRUE(made_);
  seqModelTest test;
  test.stubTick(nullptr);
  EXPECT_EQ(test.slPhase, seqModelTest::kPHASE_LOADING);
  EXPECT_NE(test.getModel(0), nullptr) << "one model a frame";
  EXPECT_EQ(test.getModel(1), nullptr);
  EXPECT_EQ(centreInk(mainPassFrame([&] { test.onDraw(nullptr); })), 0) << "nothing while loading";
  test.stubTick(nullptr);
  ASSERT_NE(test.getModel(1), nullptr);
  test.stubTick(nullptr);
  ASSERT_EQ(test.slPhase, seqModelTest::kPHASE_SHOWING);
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(test.getModel(i)->isLoaded()) << seqModelTest::aszModelList[i];
    EXPECT_GT(centreInk(mainPassFrame([&] { test.getModel(i)->draw(); })), 30) << seqModelTest::aszModelList[i];
  }
  EXPECT_GT(centreInk(mainPassFrame([&] { test.onDraw(nullptr); })), 30);
  EXPECT_FALSE(renderer_->bDrawBackMirror);
  test.onExit(nullptr);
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
