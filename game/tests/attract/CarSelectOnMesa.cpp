// What the player sees of car select and the garage, drawn by the 2D layer on the tests' Mesa
// under Xvfb in a window of the screen's size and read back: car select's maker rows, logo and
// car strip, then its car list and information panels; the garage's menu slots and its
// details panel, and the floor stand-ins' models built for every car while they load.
// gtest before Xlib, whose macros collide with its names.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <array>
#include <vector>

#include "engine/scene/zirn_scene.h"
#include "engine/tests/TestDisplay.h"
#include "game/attract/SeqCarSelect.h"
#include "game/attract/SeqGarage.h"
#include "game/renderer/ModelObj.h"
#include "game/renderer/Renderer.h"
#include "game/tests/attract/CarSelectFlowFixture.h"
#include "tools/mkvelostra/VelmDrawBasic.h"

namespace attract_test {
namespace {

constexpr int kW = 1360;
constexpr int kH = 768;
constexpr uint8_t kGrey = 0x80;
using Pixel = std::array<uint8_t, 3>;

class CarSelectOnMesa : public CarSelectFlowFixture {
protected:
  void SetUp() override {
    REQUIRE_TEST_DISPLAY();
    onMesa_ = true;
    withFonts_ = true;
    up_ = true;
    CarSelectFlowFixture::SetUp();
    // The menu backgrounds fill the screen; the screens are read against the bare 2D pass.
    manager_->releaseVostBackGround();
    manager_->releaseVostBackGroundBlend();
    manager_->releaseVostBackGroundWipe();
    useCars({{0x000, 2, 0}, {0x001, 2, 0}, {0x100, 3, 0}});
    player().playerData.shopExecDisparity = 0;
    _sSceneManager* pass = _sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_2D);
    ASSERT_NE(pass, nullptr);
    pass->setBackgroundColor(_sSerial::_sColor8::fromARGB(255, kGrey, kGrey, kGrey));
    pass->setEnableClearColor(true);
    if (_sSceneManager* back = _sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_BACK_BUFFER); back != nullptr) {
      back->setEnableClearColor(false);
    }
  }
  void TearDown() override {
    if (up_) CarSelectFlowFixture::TearDown();
  }
  // Frames of the tree and then the layer (which opens the packet lists afresh), then the
  // picture.
  std::vector<uint8_t> show(int frames, int32_t ms = 17) {
    for (int i = 0; i < frames; ++i) {
      renderer_test::LoadingServices::frame();
      sequences_->routine(false);
      VostLayerFixture::frame(ms);
      _sScene::execute();
    }
    std::vector<uint8_t> rgba(static_cast<size_t>(kW) * kH * 4);
    glReadPixels(0, 0, kW, kH, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    return rgba;
  }
  // The pixel at design point (x, y) (origin in the middle, y up).
  static Pixel at(const std::vector<uint8_t>& rgba, int x, int y) {
    const uint8_t* p = &rgba[(static_cast<size_t>(kH / 2 + y) * kW + kW / 2 + x) * 4];
    return {p[0], p[1], p[2]};
  }
  // Pixels of the box that differ from the colour.
  static int notOf(const std::vector<uint8_t>& rgba, Pixel colour, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) n += at(rgba, x, y) != colour ? 1 : 0;
    }
    return n;
  }
  bool up_ = false;
};

// Near-white pixels (the names' ink) of the design box [x0, x1) x [y0, y1).
int inkIn(const std::vector<uint8_t>& rgba, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const uint8_t* p = &rgba[(static_cast<size_t>(kH / 2 + y) * kW + kW / 2 + x) * 4];
      n += p[0] >= 200 && p[1] >= 200 && p[2] >= 200 ? 1 : 0;
    }
  }
  return n;
}

// The maker rows and then the car rows, 52 apart from y 200 down the left edge: each row's
// cells and then its name, the maker's or the car's, on the row (the cells show only numbers).
TEST_F(CarSelectOnMesa, TheMakerStepShowsItsRowsAndTheCarStepItsList) {
  db_->makerNames.clear();
  db_->makerNames.push_back(tablevalue::copyText("Arvane"));
  db_->makerNames.push_back(tablevalue::copyText("Belcor"));
  db_->carLists[0][0].pszName = tablevalue::copyText("Kite GT");
  db_->carLists[0][1].pszName = tablevalue::copyText("Kite RS");
  db_->carLists[0][0].pDefaultSpec->CarFlags |= 0x400;  // rear-wheel drive
  auto* seq = start(new seqCarSelect(0));
  std::vector<uint8_t> shot;
  for (int i = 0; i < 200 && alive() && seq->slPhase != seqCarSelect::kPHASE_MAKER; ++i) {
    letWorkersRun();
    shot = show(1);
  }
  shot = show(20);
  ASSERT_EQ(seq->slPhase, seqCarSelect::kPHASE_MAKER);
  // The background where no panel stands, against the maker rows' highlight (x -294, y 200).
  const Pixel back = at(shot, -640, -300);
  EXPECT_GT(notOf(shot, back, -440, 190, -150, 210), 2000) << "the maker rows";
  EXPECT_GT(notOf(shot, back, -90, 170, 90, 230), 2000) << "the maker logo";
  EXPECT_EQ(notOf(shot, back, -640, -320, -600, -280), 0) << "nothing beside them";
  const auto rowInk = [&](int x0, int x1, int row) { return inkIn(shot, x0, 200 - 52 * row - 16, x1, 200 - 52 * row + 16); };
  EXPECT_GT(rowInk(-440, -150, 0), 150) << "the first maker's name";
  EXPECT_GT(rowInk(-440, -150, 1), 150) << "the second maker's name";
  EXPECT_EQ(rowInk(-440, -150, 2), 0) << "no third maker";
  frame(16, seqCarSelect::kKeyDecide);
  for (int i = 0; i < 100 && seq->slPhase != seqCarSelect::kPHASE_CAR; ++i) shot = show(1);
  shot = show(20);
  ASSERT_EQ(seq->slPhase, seqCarSelect::kPHASE_CAR);
  EXPECT_GT(notOf(shot, back, 130, 210, 270, 270), 1500) << "the car's information picture";
  EXPECT_GT(notOf(shot, back, -340, 190, -40, 210), 1500) << "the car list";
  EXPECT_GT(rowInk(-336, -44, 0), 150) << "the first car's name";
  EXPECT_GT(rowInk(-336, -44, 1), 150) << "the second car's name";
  EXPECT_EQ(rowInk(-336, -44, 2), 0) << "no third car";
  // The information panel's rows: drive and gearbox, each named beside its value.
  for (int y : {260, 220}) {
    EXPECT_GT(inkIn(shot, 306, y - 14, 434, y + 14), 100) << "the name of the row at " << y;
    EXPECT_GT(inkIn(shot, 454, y - 14, 646, y + 14), 50) << "the value of the row at " << y;
  }
}

// The colour column: each colour's name on its chip's row, so that the names of a car's colours
// are read one under the other (drawn at one point they were one blot of ink).
TEST_F(CarSelectOnMesa, TheColourColumnShowsEachNameOnItsOwnRow) {
  const char* const names[] = {"フロストホワイト", "エンバーレッド"};
  for (int k = 0; k < 2; ++k) db_->carLists[0][0].colors[static_cast<size_t>(k)]->pszName = tablevalue::copyText(names[k]);
  auto* seq = start(new seqCarSelect(0));
  for (int i = 0; i < 200 && alive() && seq->slPhase != seqCarSelect::kPHASE_MAKER; ++i) {
    letWorkersRun();
    show(1);
  }
  show(20);
  ASSERT_EQ(seq->slPhase, seqCarSelect::kPHASE_MAKER);
  std::vector<uint8_t> shot;
  for (int32_t phase : {seqCarSelect::kPHASE_CAR, seqCarSelect::kPHASE_COLOR}) {
    frame(16, seqCarSelect::kKeyDecide);
    for (int i = 0; i < 100 && seq->slPhase != phase; ++i) show(1);
    shot = show(20);
    ASSERT_EQ(seq->slPhase, phase);
  }
  // The colour column while the player picks a colour (once it is taken, the mission choice's
  // gray-out dims the screen behind it, names and all).
  // The near-white ink of the names on row i: the rows are 36 apart from the first's middle at
  // y -56, the names start at x -450.
  const auto inkOnRow = [&](int row) {
    int n = 0;
    const int mid = -56 - 36 * row;
    for (int y = mid - 14; y < mid + 14; ++y) {
      for (int x = -460; x < -250; ++x) {
        const Pixel p = at(shot, x, y);
        n += p[0] >= 200 && p[1] >= 200 && p[2] >= 200 ? 1 : 0;
      }
    }
    return n;
  };
  EXPECT_GT(inkOnRow(0), 150) << "the cursor colour's name";
  EXPECT_GT(inkOnRow(1), 150) << "the other colour's name, on the row below";
  EXPECT_EQ(inkOnRow(2), 0) << "no third colour";
}

TEST_F(CarSelectOnMesa, TheGarageShowsItsMenuPanelAndFloorStandIns) {
  db_->carLists[0][0].pszName = tablevalue::copyText("Kite GT");
  db_->carLists[1][0].pszName = tablevalue::copyText("Vela R");
  for (uint16_t id : {0x000, 0x100}) {
    cCarSpec s;
    s.nCarID = id;
    ASSERT_GE(garage().add(&s, false), 0);
  }
  auto* g = start(new seqGarage(nullptr));
  std::vector<uint8_t> shot;
  for (int i = 0; i < 200 && alive() && g->slPhase != seqGarage::kSELECT; ++i) {
    letWorkersRun();
    shot = show(1, 50);
  }
  shot = show(20);
  ASSERT_EQ(g->slPhase, seqGarage::kSELECT);
  const Pixel back = at(shot, -640, -100);
  EXPECT_GT(notOf(shot, back, 160, -20, 540, 220), 20000) << "the details panel";
  EXPECT_GT(notOf(shot, back, -630, 185, -590, 215), 500) << "the menu's slot backgrounds";
  EXPECT_EQ(notOf(shot, back, -640, -120, -600, -80), 0) << "nothing beside them";
  // The slots' rows (56 apart from y 200): the two cars' names, then the purchase slot's words
  // (a first visit with two cars offers it), each on its row; the cursor's bar under the
  // current car's name (the first).
  const auto inkOnRow = [&](int row) {
    int n = 0;
    const int mid = 200 - 56 * row;
    for (int y = mid - 16; y < mid + 16; ++y) {
      for (int x = -370; x < -70; ++x) {
        const Pixel p = at(shot, x, y);
        n += p[0] >= 200 && p[1] >= 200 && p[2] >= 200 ? 1 : 0;
      }
    }
    return n;
  };
  for (int row = 0; row < 3; ++row) EXPECT_GT(inkOnRow(row), 150) << "the name of slot " << row;
  const uint32_t bar = mkvelostra::velmCellColour(19);
  const Pixel lit = {static_cast<uint8_t>(bar >> 16), static_cast<uint8_t>(bar >> 8), static_cast<uint8_t>(bar)};
  EXPECT_EQ(at(shot, -374, 200), lit) << "the cursor on the first slot";
  EXPECT_NE(at(shot, -374, 144), lit) << "not on the second";
  // The details panel names its parts: colour, tuning, battle and parts.
  for (int y : {236, 190, 30, -40}) EXPECT_GT(notOf(shot, at(shot, 150, y + 19), 60, y - 14, 240, y + 14), 100) << "the panel's name at " << y;
  // Both floor slots still load their cars: their stand-ins are built from the data tree.
  for (int slot = 0; slot < 2; ++slot) {
    EXPECT_TRUE(g->abDummy[slot]) << slot;
    ASSERT_NE(g->apDummyCar[slot], nullptr);
    EXPECT_TRUE(g->apDummyCar[slot]->isInitialized()) << "the silhouette of slot " << slot;
    EXPECT_TRUE(g->apLoadingMessage[slot]->isInitialized()) << "the loading plate of slot " << slot;
  }
  EXPECT_FALSE(g->abDummy[2]) << "no third car";
}

}  // namespace
}  // namespace attract_test
