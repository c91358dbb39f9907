// The character viewer on the tests' Mesa with the data tree's characters (tools/mkcharacter)
// and the renderer whole: a decide places the character under the cursor in the target slot
// and it is drawn; C takes the snapshot pair over nine updates with the input ignored, the
// pictures against black and white; Delete with Alt keeps the character, Delete alone
// releases it and the near clip goes back to 0.1; the letterbox of a 1360 x 768 frame; the
// transparency panel's corrections.
#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/node/zirn_tree.h"
#include "engine/system/Interface.h"
#include "game/app/AppModules.h"
#include "game/app/Sequence.h"
#include "game/camera/CameraChannel.h"
#include "game/camera/CameraInterface.h"
#include "game/camera/ViewerCamera.h"
#include "game/character/RivalScene.h"
#include "game/character/RivalSceneDB.h"
#include "game/devviewers/SeqCharacterViewer.h"
#include "game/input/Ui.h"
#include "game/renderer/Renderer.h"
#include "game/tests/renderer/LoadingServices.h"
#include "game/tests/renderer/RendererFixture.h"
#include "game/util/CommandQueue.h"
#include "game/util/ui/UIBasicControls.h"
#include "game/util/ui/UISlider.h"
#include "tools/mkanimation/RivalSceneMotion.h"
#include "tools/mkcharacter/CharacterMaker.h"

namespace {

class ScriptedUi : public cUi {
protected:
  void getKey(uint32_t& buttons, uint8_t& accel, uint8_t& brake, int8_t& steer) override {
    buttons = 0;
    accel = brake = 0;
    steer = 0;
  }
};

// The first pixel (B, G, R, A) of a 32-bit DDS; empty when the file is not one.
std::vector<uint8_t> firstPixel(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.size() < 132 || bytes[0] != 'D' || bytes[1] != 'D' || bytes[2] != 'S') return {};
  return {bytes.begin() + 128, bytes.begin() + 132};
}

class CharacterViewerOnMesa : public renderer_test::RendererFixture {
protected:
  void SetUp() override {
    RendererFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_TRUE(services_.start(false));
    ASSERT_TRUE(mkcharacter::writeCharacterTree(temp_.file("data"), mkcharacter::dataTreeCharacters()));
    ASSERT_TRUE(mkanimation::writeRivalSceneMotion(temp_.file("data")));
    cRivalSceneDB::_pInstance = new cRivalSceneDB;
    modules_.clear();
    cSequenceManager::_pInstance = &sequences_;
    cameras_ = std::make_unique<cCameraInterface>();
    cameras_->slMainChannel = cameras_->attach(cRenderer::kSCENE_MANAGER_ID_MAIN);
    cCameraInterface::_pInstance = cameras_.get();
    tInterfaceSupport<cUi>::pInstance = &ui_;
    _sInterface::resetForTest();
    _sInterface::execute();
    ::testing::internal::CaptureStderr();
    captured_ = true;
    viewer_ = new seqCharacterViewer;
    sequences_.regist(viewer_, -1, false);
    step();
  }
  void TearDown() override {
    if (captured_) (void)::testing::internal::GetCapturedStderr();
    for (int32_t h = 0; h < cSequenceManager::kSlotCount; ++h) {
      if (sequences_.getSequence(h) == nullptr) continue;
      sequences_.forceTerminate(h);
      sequences_.killSequence(h);
    }
    _sInterface::resetForTest();
    tInterfaceSupport<cUi>::pInstance = nullptr;
    cCameraInterface::_pInstance = nullptr;
    cameras_.reset();
    cSequenceManager::_pInstance = nullptr;
    delete cRivalSceneDB::_pInstance;
    cRivalSceneDB::_pInstance = nullptr;
    services_.stop();
    RendererFixture::TearDown();
  }
  std::vector<uint8_t> step(uint32_t pressed = 0) {
    _sInterface::execute();
    ui_.ulTrg = pressed;
    std::vector<uint8_t> picture = mainPassFrame([&] {
      cameras_->updateChannels(false);
      sequences_.routine(false);
    });
    ui_.ulTrg = 0;
    return picture;
  }
  static void press(unsigned long keysym) { _sInterface::onKeyPress(static_cast<unsigned int>(keysym & 0xff) + 8, keysym); }
  static void release(unsigned long keysym) {
    _sInterface::onKeyRelease(static_cast<unsigned int>(keysym & 0xff) + 8, keysym);
  }
  void tap(unsigned long keysym) {
    press(keysym);
    step();
    release(keysym);
    _sInterface::execute();
  }
  size_t differing(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) const {
    size_t n = 0;
    for (size_t i = 0; i + 3 < a.size() && i + 3 < b.size(); i += 4) {
      n += (std::abs(a[i] - b[i]) + std::abs(a[i + 1] - b[i + 1]) + std::abs(a[i + 2] - b[i + 2]) > 24) ? 1 : 0;
    }
    return n;
  }
  cRivalObject* character() const { return viewer_->aSlot[0].pCharacter; }
  std::string targetText(uint32_t k) const {
    cRadioButtonUI::sItem item;
    viewer_->pTarget->getItem(k, item);
    return item.strText;
  }

  renderer_test::LoadingServices services_;
  cAppModules modules_;
  cSequenceManager sequences_{&modules_};
  std::unique_ptr<cCameraInterface> cameras_;
  ScriptedUi ui_;
  seqCharacterViewer* viewer_ = nullptr;
  bool captured_ = false;
};

TEST_F(CharacterViewerOnMesa, DecidePlacesTheCharacterAndItIsDrawn) {
  ASSERT_TRUE(made_);
  ASSERT_NE(viewer_->pSelector, nullptr);
  ASSERT_GT(viewer_->pSelector->getSize(), 0);
  const std::vector<uint8_t> empty = step();
  const std::string name = viewer_->pSelector->getItem(viewer_->pSelector->getCursor())->strTitle;
  step(0x10);
  ASSERT_NE(character(), nullptr);
  EXPECT_EQ(targetText(0), name);
  EXPECT_EQ(viewer_->aSlot[0].ulFacialLength, 5u);
  // The first character has a test motion: it is bound and plays.
  EXPECT_EQ(name, mkanimation::kMotionCharacter);
  EXPECT_TRUE(viewer_->aSlot[0].bMotionAvailable);
  EXPECT_TRUE(viewer_->aSlot[0].bMotionOn);
  EXPECT_TRUE(viewer_->pMotion->isChecked());
  // M toggles it (the key acts in every update it is held: tapped within one frame here).
  tap('M');
  EXPECT_FALSE(viewer_->aSlot[0].bMotionOn);
  // F focuses both cameras on it; the picture then holds the character.
  press('F');
  step();
  release('F');
  _sInterface::execute();
  const std::vector<uint8_t> shown = step();
  EXPECT_GT(differing(empty, shown), 2000u) << "the character covers part of the frame";
  // With a character the near clip follows it (never below 0.1).
  const cCamera* camera = cameras_->getMainChannel()->getCamera(viewer_->slViewerCamera);
  EXPECT_GE(camera->fNear, 0.1f);
}

TEST_F(CharacterViewerOnMesa, SnapshotPairTakesNineUpdatesWithInputIgnored) {
  ASSERT_TRUE(made_);
  step(0x10);
  ASSERT_NE(character(), nullptr);
  std::filesystem::remove("character_B.dds");
  std::filesystem::remove("character_W.dds");
  const _sSerial::_sMatrix34 before = character()->getTree()->mtxBase;
  press('C');
  step();
  release('C');
  _sInterface::execute();
  ASSERT_EQ(viewer_->pCommandQueue->getCommandNumber(), 9u);
  // Held turn key and a Delete while the commands run: neither acts.
  press('A');
  press(XK_Delete);
  int updates = 0;
  while (viewer_->pCommandQueue->getCommandNumber() > 1 && updates < 20) {
    step();
    ++updates;
  }
  // The update that applies the last command goes on with the rest of its steps: the turn
  // key is let go before it.
  release('A');
  _sInterface::execute();
  step();
  ++updates;
  release(XK_Delete);
  _sInterface::execute();
  EXPECT_EQ(updates, 9);
  EXPECT_EQ(viewer_->pCommandQueue->getCommandNumber(), 0u);
  ASSERT_NE(character(), nullptr) << "Delete was ignored";
  EXPECT_EQ(character()->getTree()->mtxBase.m[0][0], before.m[0][0]) << "the character did not turn";
  EXPECT_TRUE(viewer_->bShowCourse);
  const std::vector<uint8_t> black = firstPixel("character_B.dds");
  const std::vector<uint8_t> white = firstPixel("character_W.dds");
  ASSERT_EQ(black.size(), 4u);
  ASSERT_EQ(white.size(), 4u);
  for (int c = 0; c < 3; ++c) {
    EXPECT_LE(black[c], 8);
    EXPECT_GE(white[c], 247);
  }
}

TEST_F(CharacterViewerOnMesa, DeleteWithAltKeepsTheCharacter) {
  ASSERT_TRUE(made_);
  step(0x10);
  ASSERT_NE(character(), nullptr);
  press(XK_Alt_L);
  tap(XK_Delete);
  release(XK_Alt_L);
  _sInterface::execute();
  EXPECT_NE(character(), nullptr);
  tap(XK_Delete);
  EXPECT_EQ(character(), nullptr);
  EXPECT_EQ(targetText(0), "null");
  step();
  EXPECT_FLOAT_EQ(cameras_->getMainChannel()->getCamera(viewer_->slViewerCamera)->fNear, 0.1f) << "every slot empty";
}

TEST_F(CharacterViewerOnMesa, TrimmingLineOnA1360By768Frame) {
  ASSERT_TRUE(made_);
  viewer_->applyTrimmingLine(true);
  const _sScreenCoord& v = renderer_->getStretchViewport();
  EXPECT_EQ(v.slX, 0);
  EXPECT_EQ(v.slY, 96);
  EXPECT_EQ(v.slWidth, 1360);
  EXPECT_EQ(v.slHeight, 576);
  EXPECT_FLOAT_EQ(cameras_->getMainChannel()->fAspect, 1360.0f / 576.0f);
  viewer_->applyTrimmingLine(false);
  EXPECT_EQ(renderer_->getStretchViewport().slHeight, 768);
  EXPECT_FLOAT_EQ(cameras_->getMainChannel()->fAspect, 1360.0f / 768.0f);
}

TEST_F(CharacterViewerOnMesa, TransparencyPanelKeepsItsValuesSound) {
  ASSERT_TRUE(made_);
  // Max below min: the two swap.
  viewer_->pTransparencyMin->setValue(0.8f);
  viewer_->pTransparencyMax->setValue(0.2f);
  viewer_->pTransparencyMinSize->setValue(0.5f);
  viewer_->pTransparencyMaxSize->setValue(2.5f);
  viewer_->setControlValueToApplication();
  EXPECT_FLOAT_EQ(viewer_->pTransparencyMin->getValue(), 0.2f);
  EXPECT_FLOAT_EQ(viewer_->pTransparencyMax->getValue(), 0.8f);
  float minimum = 0, maximum = 0, slope = 0, offset = 0;
  viewer_->pRivalScene->getEdgeTransparencyModifier(&minimum, &maximum, &slope, &offset);
  EXPECT_FLOAT_EQ(slope, 0.3f);
  EXPECT_FLOAT_EQ(offset, 0.2f - 0.3f * 0.5f);
  // Equal sizes: the max size goes 0.0001 above the old min size, the slope stays finite.
  viewer_->pTransparencyMinSize->setValue(1.0f);
  viewer_->pTransparencyMaxSize->setValue(1.0f);
  viewer_->setControlValueToApplication();
  EXPECT_FLOAT_EQ(viewer_->pTransparencyMaxSize->getValue(), 1.0001f);
  EXPECT_FLOAT_EQ(viewer_->pTransparencyMinSize->getValue(), 1.0f);
  viewer_->pRivalScene->getEdgeTransparencyModifier(&minimum, &maximum, &slope, &offset);
  EXPECT_TRUE(std::isfinite(slope));
  // A modifier of slope 0 reads back as the sizes 0 and 1.
  viewer_->pRivalScene->setEdgeTransparencyModifier(0.3f, 0.3f, 0.0f, 0.3f);
  viewer_->setApplicationValueToControl();
  EXPECT_FLOAT_EQ(viewer_->pTransparencyMinSize->getValue(), 0.0f);
  EXPECT_FLOAT_EQ(viewer_->pTransparencyMaxSize->getValue(), 1.0f);
}

}  // namespace
