// What the developer sees of the slot viewer on the tests' Mesa under Xvfb: once the reels rest
// on the prize, the machine's prize picture is the worn avatar with the prize, read back from
// the frame: the pixels that the picture adds to the screen carry the avatar's own colours.
// gtest before Xlib, whose macros collide with its names.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/scene/zirn_primitive.h"
#include "engine/scene/zirn_scene.h"
#include "engine/tests/TestDisplay.h"
#include "game/devviewers/SeqSlotViewer.h"
#include "game/devviewers/SlotViewerPanels.h"
#include "game/playerdata/Avatar.h"
#include "game/playerdata/RendererTexture.h"
#include "game/renderer/Renderer.h"
#include "game/screens2d/VostMyCharaSlot.h"
#include "game/screens2d/VostEffect.h"
#include "game/tests/battle/BattleFixture.h"
#include "game/util/ui/UIBasicControls.h"
#include "game/util/ui/UITextBox.h"
#include "tools/mkavatar/AvatarWriter.h"

namespace {

constexpr int kW = 1360;
constexpr int kH = 768;

struct ClickedButton : cButtonUI {
  static void release(cButtonUI* b) { b->*released() = true; }
  static constexpr bool cButtonUI::*released() { return &ClickedButton::bOnReleased; }
};

// A pixel read back (RGBA bytes in memory) as 0xRRGGBB.
uint32_t rgbOfFrame(uint32_t p) { return ((p & 0xFFu) << 16) | (p & 0xFF00u) | ((p >> 16) & 0xFFu); }

class SlotViewerOnMesa : public battle_test::BattleFixture {
protected:
  void SetUp() override {
    REQUIRE_TEST_DISPLAY();
    onMesa_ = true;
    up_ = true;
    BattleFixture::SetUp();
    if (HasFatalFailure()) return;
    std::string error;
    ASSERT_TRUE(mkavatar::writeTree("data", &error)) << error;
    _sSceneManager* pass = _sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_2D);
    ASSERT_NE(pass, nullptr);
    pass->setBackgroundColor(_sSerial::_sColor8::fromARGB(255, 0x80, 0x80, 0x80));
    pass->setEnableClearColor(true);
    _sSceneManager* back = _sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_BACK_BUFFER);
    ASSERT_NE(back, nullptr);
    back->setEnableClearColor(false);
    seqSlotViewer::_typeID = 0;
    seqSlotViewer::_charaType = 0;
  }
  void TearDown() override {
    if (!up_) return;
    seqs_.reset();
    BattleFixture::TearDown();
  }
  std::vector<uint32_t> frame() {
    for (auto& m : managers_) m->beginPacketList();
    _sPrimitive::reset();
    manager_->begin();
    manager_->draw();
    manager_->end();
    _sScene::execute();
    std::vector<uint32_t> rgba(static_cast<size_t>(kW) * kH);
    glReadPixels(0, 0, kW, kH, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return rgba;
  }
  bool up_ = false;
};

TEST_F(SlotViewerOnMesa, ThePrizePictureShowsTheWornAvatarsTexels) {
  seqSlotViewer* v = start(new seqSlotViewer());
  frame1();
  ClickedButton::release(v->pTestController->pButton);
  frame1();
  ASSERT_NE(v->pItemSetter, nullptr);
  v->pItemSetter->pList->setSelectedItemByIndex(1);  // the slots from the first obtainable item
  ClickedButton::release(v->pItemSetter->pButton);
  frame1();
  frame1();  // the preparation
  frame1();
  ASSERT_EQ(v->slPhase, seqSlotViewer::kPHASE_START);
  for (int i = 0; i < 100 && heard("button02") == 0; ++i) frame1(cUi::kBTN_START);
  for (int i = 0; i < 3000 && current() != nullptr && !(v->slPhase == seqSlotViewer::kPHASE_STOP && v->slStep == 2); ++i) {
    frame1();
  }
  ASSERT_EQ(v->slPhase, seqSlotViewer::kPHASE_STOP);
  ASSERT_EQ(v->slStep, 2) << "the prize is shown";
  for (int i = 0; i < 20; ++i) frame1();  // the stop's motion settles
  // The drum is drawn after the frame and stands over its pictures in the data tree's layout:
  // the frame is read alone.
  v->pSlot->pReel->bVisible = false;
  frame();  // a fresh layer's first read-back is not yet the scene
  const std::vector<uint32_t> shown = frame();
  // The same screen with a clear picture in the place of the one the viewer shows (the
  // machine's second; the first keeps the avatar before, of much the same colours).
  _sSerial::_sTexture* clear = makeRendererTexture(256, 256);
  ASSERT_NE(clear, nullptr);
  const std::vector<uint32_t> nothing(kAVATAR_PIXELS, 0u);
  renderAvatar(clear, nothing.data());
  v->pSlot->setAvatarTexture(1, clear);
  frame1(0, 0);
  frame();
  const std::vector<uint32_t> without = frame();
  v->pSlot->setAvatarTexture(1, v->apAvatar[0]);
  frame1(0, 0);
  releaseRendererTexture(clear);

  // The avatar's colours (opaque texels of the picture the viewer built).
  uint32_t* picture = buildAvatar(0, v->aslAvatar, nullptr, -1);
  ASSERT_NE(picture, nullptr);
  std::set<uint32_t> colours;
  for (int i = 0; i < kAVATAR_PIXELS; ++i) {
    if ((picture[i] & 0xFFu) == 0xFFu) colours.insert(picture[i] >> 8);
  }
  delete[] picture;
  ASSERT_GE(colours.size(), 2u) << "an avatar of several colours";
  // Each colour's pixels on the screen with the picture and with the clear one.
  std::map<uint32_t, size_t> with, clearCount;
  for (size_t i = 0; i < shown.size(); ++i) {
    if (colours.count(rgbOfFrame(shown[i])) != 0) ++with[rgbOfFrame(shown[i])];
    if (colours.count(rgbOfFrame(without[i])) != 0) ++clearCount[rgbOfFrame(without[i])];
  }
  // What the shown picture adds: its colours' pixels beyond those of the screen without it.
  size_t added = 0;
  std::set<uint32_t> seen;
  for (const auto& [c, n] : with) {
    if (n <= clearCount[c]) continue;
    added += n - clearCount[c];
    seen.insert(c);
  }
  EXPECT_GT(added, 100u) << "the avatar's colours are on the screen";
  EXPECT_GE(seen.size(), 2u) << "more than one of them";
}

}  // namespace
