// The car viewer and its manager on the tests' Mesa with the data tree's reference car
// (tools/mkscenedb's writers): the car drawn, the snapshot pair written against black and
// white two command frames apart and read back (2 x 2 enlarged tiles; the corners follow the
// background, the car's pixels agree) with the background and clear switch as before, a 2x
// picture that scaled down shows the frame it was asked in, the camera file written and
// read back through the viewer, "save" refused for the back view camera, Return rebuilding the
// car with the recomputed list, PageUp wrapping, shader editing with no course, the
// suspension fit, the manager's steps driven through the game input, and the snapshot tool's
// four-angle batch and its car keys.
#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/zirn_scene_manager.h"
#include "engine/system/Interface.h"
#include "game/app/AppModules.h"
#include "game/app/Sequence.h"
#include "game/camera/CameraChannel.h"
#include "game/camera/CameraInterface.h"
#include "game/camera/ViewerCamera.h"
#include "game/devtools/ShaderConfigEditor.h"
#include "game/devtools/SimpleCourseViewer.h"
#include "game/devviewers/SeqCarViewer.h"
#include "game/devviewers/SeqCarViewerManager.h"
#include "game/devviewers/SeqSnapshotCar.h"
#include "game/input/Ui.h"
#include "game/playerdata/CarData.h"
#include "game/renderer/Renderer.h"
#include "game/tests/carmodel/TreeCarFixture.h"
#include "game/util/CommandQueue.h"
#include "game/util/ui/UIBasicControls.h"
#include "game/util/ui/UITextBox.h"

namespace {

class ScriptedUi : public cUi {
protected:
  void getKey(uint32_t& buttons, uint8_t& accel, uint8_t& brake, int8_t& steer) override {
    buttons = 0;
    accel = brake = 0;
    steer = 0;
  }
};

// A BMP's pixels (24 or 32 bits, rows stored either way) as (blue, green, red) rows bottom
// first, as the window reads back; empty when it is no such BMP.
struct Bitmap {
  int32_t width = 0, height = 0;
  std::vector<uint8_t> bgr;
  const uint8_t* at(int32_t x, int32_t y) const {
    return &bgr[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3];
  }
};

Bitmap readBitmap(const std::string& path) {
  Bitmap b;
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.size() < 54 || bytes[0] != 'B' || bytes[1] != 'M') return b;
  auto get32 = [&](size_t o) { return static_cast<int32_t>(bytes[o] | bytes[o + 1] << 8 | bytes[o + 2] << 16 | bytes[o + 3] << 24); };
  const int32_t offset = get32(10);
  const int32_t width = get32(18);
  const int32_t stored = get32(22);
  const int32_t bits = bytes[28] | bytes[29] << 8;
  const int32_t height = stored < 0 ? -stored : stored;
  if ((bits != 24 && bits != 32) || width <= 0 || offset < 54) return b;
  const size_t step = static_cast<size_t>(bits / 8);
  const size_t pitch = (static_cast<size_t>(width) * step + 3) & ~static_cast<size_t>(3);
  if (bytes.size() < static_cast<size_t>(offset) + pitch * static_cast<size_t>(height)) return b;
  b.width = width;
  b.height = height;
  b.bgr.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
  for (int32_t y = 0; y < height; ++y) {
    const int32_t row = stored < 0 ? height - 1 - y : y;
    for (int32_t x = 0; x < width; ++x) {
      const uint8_t* p = &bytes[static_cast<size_t>(offset) + static_cast<size_t>(row) * pitch + static_cast<size_t>(x) * step];
      std::copy_n(p, 3, &b.bgr[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3]);
    }
  }
  return b;
}

class CarViewerOnMesa : public carmodel_test::TreeCarFixture {
protected:
  void SetUp() override {
    TreeCarFixture::SetUp();
    if (!made_ || HasFatalFailure()) return;
    modules_.clear();
    cSequenceManager::_pInstance = &sequences_;
    cameras_ = std::make_unique<cCameraInterface>();
    cameras_->slMainChannel = cameras_->attach(cRenderer::kSCENE_MANAGER_ID_MAIN);
    cCameraInterface::_pInstance = cameras_.get();
    tInterfaceSupport<cUi>::pInstance = &ui_;
    _sInterface::resetForTest();
    _sInterface::execute();
    db_->carLists[0][0].pszName = tablevalue::copyText("Kite");
    db_->makerNames.push_back(tablevalue::copyText("Arvane"));
    db_->makerCodes.push_back(tablevalue::copyText("ARV"));
    // The test scene of the course viewer has no files here: its loads report on stderr.
    ::testing::internal::CaptureStderr();
    captured_ = true;
  }
  void TearDown() override {
    if (captured_) (void)::testing::internal::GetCapturedStderr();
    for (int32_t h = 0; h < cSequenceManager::kSlotCount; ++h) {
      const cSequence* s = sequences_.getSequence(h);
      if (s == nullptr || s->slParent >= 0) continue;
      sequences_.forceTerminate(h);
      sequences_.killSequence(h);
    }
    _sInterface::resetForTest();
    tInterfaceSupport<cUi>::pInstance = nullptr;
    cCameraInterface::_pInstance = nullptr;
    cameras_.reset();
    cSequenceManager::_pInstance = nullptr;
    TreeCarFixture::TearDown();
  }
  // One frame of the whole tree; the game input's word pressed this frame.
  std::vector<uint8_t> step(uint32_t pressed = 0) {
    _sInterface::execute();
    ui_.ulTrg = pressed;
    std::vector<uint8_t> picture = frame([&] {
      cameras_->updateChannels(false);
      sequences_.routine(false);
    });
    ui_.ulTrg = 0;
    return picture;
  }
  void tap(unsigned long keysym) {
    _sInterface::onKeyPress(static_cast<unsigned int>(keysym & 0xff) + 8, keysym);
    step();
    _sInterface::onKeyRelease(static_cast<unsigned int>(keysym & 0xff) + 8, keysym);
    _sInterface::execute();
  }
  seqCarViewer* startViewer() {
    auto* viewer = new seqCarViewer(0x0000);
    sequences_.regist(viewer, -1, false);
    step();
    for (int i = 0; i < 50 && (viewer->pCarModel == nullptr || !viewer->pCarModel->isCompletedLoading()); ++i) step();
    EXPECT_NE(viewer->pCarModel, nullptr);
    EXPECT_TRUE(viewer->pCarModel != nullptr && viewer->pCarModel->isCompletedLoading());
    return viewer;
  }

  // Every sample of the picture away from the frame's edges and fine detail has the colour of
  // the window's pixel (RGBA, rows bottom first) at the point it enlarges.
  void expectFrameScaledUp(const Bitmap& picture, const std::vector<uint8_t>& window) {
    const int32_t w = windowWidth(), h = windowHeight();
    auto pixel = [&](int32_t x, int32_t y) { return &window[(static_cast<size_t>(y) * w + x) * 4]; };
    auto near = [](const uint8_t* a, const uint8_t* b, int tolerance) {
      for (int c = 0; c < 3; ++c) {
        if (std::abs(a[c] - b[c]) > tolerance) return false;
      }
      return true;
    };
    int checked = 0, onCar = 0, mismatches = 0;
    for (int32_t Y = 1; Y < picture.height; Y += 3) {
      for (int32_t X = 1; X < picture.width; X += 3) {
        const auto sx = static_cast<int32_t>((X + 0.5) * w / picture.width);
        const auto sy = static_cast<int32_t>((Y + 0.5) * h / picture.height);
        if (sx < 2 || sy < 2 || sx >= w - 2 || sy >= h - 2) continue;
        const uint8_t* want = pixel(sx, sy);
        bool flat = true;
        for (int32_t dy = -2; dy <= 2 && flat; ++dy) {
          for (int32_t dx = -2; dx <= 2 && flat; ++dx) flat = near(pixel(sx + dx, sy + dy), want, 12);
        }
        if (!flat) continue;
        const uint8_t* got = picture.at(X, Y);
        const uint8_t rgb[3] = {got[2], got[1], got[0]};
        if (!near(rgb, want, 24)) ++mismatches;
        ++checked;
        onCar += want[0] + want[1] + want[2] > 24 ? 1 : 0;
      }
    }
    EXPECT_GT(checked, 5000);
    EXPECT_GT(onCar, 200) << "the car is in the picture";
    EXPECT_LT(mismatches, checked / 100) << "of " << checked << " samples";
  }

  cAppModules modules_;
  cSequenceManager sequences_{&modules_};
  std::unique_ptr<cCameraInterface> cameras_;
  ScriptedUi ui_;
  bool captured_ = false;
};

TEST_F(CarViewerOnMesa, SnapshotPairIsWrittenAgainstBlackAndWhite) {
  ASSERT_TRUE(made_);
  seqCarViewer* viewer = startViewer();
  ASSERT_FALSE(HasFailure());
  _sSceneManager* main = _sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_MAIN);
  EXPECT_EQ(main->getBackgroundColor().ulColor, seqCarViewer::kViewerBackground);
  const uint32_t before = main->getBackgroundColor().ulColor;
  const bool clearBefore = main->isEnableClearColor();
  std::filesystem::remove("ARV_KITE_B.bmp");
  std::filesystem::remove("ARV_KITE_W.bmp");
  viewer->postSnapshotSequence();
  EXPECT_EQ(viewer->pCommandQueue->getCommandNumber(), 7u);
  // One command a frame: clear on, black, B, white, W, the background back, the switch back.
  std::vector<int> bFrame, wFrame;
  for (int f = 1; f <= 7; ++f) {
    step();
    if (std::filesystem::exists("ARV_KITE_B.bmp") && bFrame.empty()) bFrame.push_back(f);
    if (std::filesystem::exists("ARV_KITE_W.bmp") && wFrame.empty()) wFrame.push_back(f);
  }
  ASSERT_EQ(bFrame, std::vector<int>{3});
  ASSERT_EQ(wFrame, std::vector<int>{5}) << "two command frames after the black one";
  EXPECT_EQ(viewer->pCommandQueue->getCommandNumber(), 0u);
  EXPECT_EQ(main->getBackgroundColor().ulColor, before);
  EXPECT_EQ(main->isEnableClearColor(), clearBefore);

  // The high-resolution pictures are 2 x 2 enlarged tiles, each the frame less a tenth.
  const Bitmap black = readBitmap("ARV_KITE_B.bmp");
  const Bitmap white = readBitmap("ARV_KITE_W.bmp");
  const int32_t tileW = static_cast<int32_t>(std::lround(windowWidth() * 0.9));
  const int32_t tileH = static_cast<int32_t>(std::lround(windowHeight() * 0.9));
  ASSERT_EQ(black.width, 2 * tileW);
  ASSERT_EQ(black.height, 2 * tileH);
  ASSERT_EQ(white.width, 2 * tileW);
  ASSERT_EQ(white.height, 2 * tileH);
  for (const auto& [x, y] : {std::pair{0, 0}, std::pair{black.width - 1, black.height - 1}}) {
    for (int c = 0; c < 3; ++c) {
      EXPECT_LE(black.at(x, y)[c], 8) << "corner " << x << "," << y;
      EXPECT_GE(white.at(x, y)[c], 247) << "corner " << x << "," << y;
    }
  }
  // The car's pixels are the same in both pictures: those the background does not reach.
  size_t same = 0;
  for (int32_t y = 0; y < black.height; ++y) {
    for (int32_t x = 0; x < black.width; ++x) {
      bool equal = true;
      for (int c = 0; c < 3; ++c) equal = equal && std::abs(black.at(x, y)[c] - white.at(x, y)[c]) <= 8;
      same += equal ? 1 : 0;
    }
  }
  EXPECT_GT(same, static_cast<size_t>(black.width * black.height / 100)) << "the car covers part of the frame";
  EXPECT_LT(same, static_cast<size_t>(black.width * black.height / 2)) << "the background shows around it";
}

TEST_F(CarViewerOnMesa, ADoubleSnapshotIsTheFrameAtTwiceTheTileAndScaledDownMatchesIt) {
  ASSERT_TRUE(made_);
  startViewer();
  ASSERT_FALSE(HasFailure());
  step();
  // The viewer's frame with a 2x picture asked for in it, the carbon weave at its own scale as
  // on screen.
  std::filesystem::remove("double.bmp");
  renderer_->snapshot("double.bmp", 2, true);
  const std::vector<uint8_t> shown = step();
  EXPECT_FALSE(renderer_->isSnapshotSequenceRequested());
  const Bitmap picture = readBitmap("double.bmp");
  const int32_t tileW = static_cast<int32_t>(std::lround(windowWidth() * 0.9));
  const int32_t tileH = static_cast<int32_t>(std::lround(windowHeight() * 0.9));
  ASSERT_EQ(picture.width, 2 * tileW);
  ASSERT_EQ(picture.height, 2 * tileH);
  expectFrameScaledUp(picture, shown);
  EXPECT_FALSE(std::filesystem::exists("__temp_img0000.dds"));
  // One picture per request.
  std::filesystem::remove("double.bmp");
  step();
  EXPECT_FALSE(std::filesystem::exists("double.bmp"));
}

TEST_F(CarViewerOnMesa, CameraFilesAndTheBackViewCamera) {
  ASSERT_TRUE(made_);
  seqCarViewer* viewer = startViewer();
  ASSERT_FALSE(HasFailure());
  // With the back view camera selected "save" writes nothing and says why, in yellow.
  std::filesystem::remove("SnapshotCamera0.dat");
  viewer->pCameraRadio->setSelectedItemIndex(2);
  const uint32_t lines = viewer->pMessages->getLineNumber();
  viewer->saveCamera();
  EXPECT_FALSE(std::filesystem::exists("SnapshotCamera0.dat"));
  ASSERT_EQ(viewer->pMessages->getLineNumber(), lines + 2);
  EXPECT_EQ(viewer->pMessages->getLine(lines)->getColor().ulColor, 0xFFFFFF40u);
  EXPECT_EQ(viewer->pMessages->getLine(lines + 1)->getColor().ulColor, 0xFFFFFF40u);
  // The first viewer camera saved, everything moved, loaded back: the same 48 bytes.
  viewer->pCameraRadio->setSelectedItemIndex(0);
  viewer->saveCamera();
  ASSERT_TRUE(std::filesystem::exists("SnapshotCamera0.dat"));
  EXPECT_EQ(std::filesystem::file_size("SnapshotCamera0.dat"), 48u);
  std::ifstream first("SnapshotCamera0.dat", std::ios::binary);
  const std::string written((std::istreambuf_iterator<char>(first)), std::istreambuf_iterator<char>());
  auto* camera = dynamic_cast<cViewerCamera*>(viewer->getCamera(seqCarViewer::kCAMERA_VIEWER));
  ASSERT_NE(camera, nullptr);
  viewer->carState.position.x += 3.0f;
  viewer->carState.rotation.y += 1.0f;
  camera->setRotation(0.1f, 0.2f);
  viewer->loadCamera();
  EXPECT_EQ(viewer->pMessages->getLine(viewer->pMessages->getLineNumber() - 1)->getColor().ulColor, 0xFFFFFFFFu);
  camera->update(false);
  ASSERT_TRUE(viewer->serializeCamera("again.dat", camera));
  std::ifstream again("again.dat", std::ios::binary);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(again)), std::istreambuf_iterator<char>()), written);
  // A file shorter than 48 bytes is refused with the failure line, nothing applied.
  std::filesystem::resize_file("SnapshotCamera0.dat", 47);
  const float x = viewer->carState.position.x;
  viewer->carState.position.x = x + 1.0f;
  viewer->loadCamera();
  EXPECT_EQ(viewer->carState.position.x, x + 1.0f);
  EXPECT_EQ(viewer->pMessages->getLine(viewer->pMessages->getLineNumber() - 1)->getColor().ulColor, 0xFFFF4040u);
}

TEST_F(CarViewerOnMesa, ReturnRebuildsTheCarAndPageUpWraps) {
  ASSERT_TRUE(made_);
  seqCarViewer* viewer = startViewer();
  ASSERT_FALSE(HasFailure());
  cCarPartsEquip& equip = viewer->partsEquip;
  ASSERT_GE(equip.slSelectorCount, 2);
  // The first selector holds the part sets; its first item is marked and fitted by default.
  EXPECT_TRUE(equip.getSelector(0)->isMarked(0));
  // Model files: sets always exist, ids from 0xFC00 never; the body's file is in the tree.
  EXPECT_TRUE(viewer->isModelExist(0xFE03));
  EXPECT_FALSE(viewer->isModelExist(0xFC10));
  EXPECT_TRUE(viewer->isModelExist(0x4101));
  std::filesystem::remove("data/CAR/ARV_KITE/body.zfo");
  EXPECT_FALSE(viewer->isModelExist(0x4101));
  const std::vector<uint16_t> defaults(equip.ausDefault, equip.ausDefault + cCarPartsEquip::length(equip.ausDefault, 32));
  EXPECT_FALSE(defaults.empty());
  tap(XK_Prior);
  EXPECT_EQ(equip.slCurrentSelector, 1);
  partsSelector* parts = equip.getSelector(1);
  ASSERT_GT(parts->getSize(), 0);
  const uint16_t id = parts->getPartId(parts->getCursor());
  const cCarModel* old = viewer->pCarModel;
  tap(XK_Return);
  EXPECT_TRUE(parts->isMarked(parts->getCursor()));
  EXPECT_EQ(equip.ausSelected[0], id);
  // The car record (carSpec) holds the recomputed result list, and the model was built again from it.
  bool fitted = false;
  for (uint16_t p : viewer->carSpec.partsInfo) fitted = fitted || p == id;
  EXPECT_TRUE(fitted || viewer->carSpec.setPartsList(equip.ausResult) == 0) << std::hex << id;
  EXPECT_EQ(viewer->pCarModel, old) << "the same model object, destroyed and created again";
  tap(XK_Return);
  EXPECT_FALSE(parts->isMarked(parts->getCursor()));
  EXPECT_TRUE(cCarPartsEquip::isEnd(equip.ausSelected[0]));
  // PageUp from the last selector returns to the first.
  while (equip.slCurrentSelector != equip.slSelectorCount - 1) tap(XK_Prior);
  tap(XK_Prior);
  EXPECT_EQ(equip.slCurrentSelector, 0);
  tap(XK_Next);
  EXPECT_EQ(equip.slCurrentSelector, equip.slSelectorCount - 1);
}

TEST_F(CarViewerOnMesa, ShaderEditingWithoutCourseAndTheSuspensionFit) {
  ASSERT_TRUE(made_);
  seqCarViewer* viewer = startViewer();
  ASSERT_FALSE(HasFailure());
  // No course loaded (-1) and no "Selector" record (-1): editing is enabled.
  EXPECT_EQ(viewer->pCourseViewer->getCourseIndex(), -1);
  EXPECT_TRUE(viewer->pEditor->isEnableEdit());
  EXPECT_FALSE(viewer->pCourseViewer->getDrawCheckBox(cSimpleCourseViewer::kDRAW_SKY)->isChecked());

  // The fit: wheels captured at 0.4, 0.3, 0.2, 0.1 above a body at 0; front limits
  // (min 0.25, max -0.25), rear (min 0.15, max -0.15), body level at height 0.
  float* d = db_->carLists[0][0].pSoftParam.get();
  d[4] = -0.25f;
  d[5] = 0.25f;
  d[6] = -0.15f;
  d[7] = 0.15f;
  viewer->pSusSetting->fBodyHeight = 0.0f;
  const float heights[4] = {0.4f, 0.3f, 0.2f, 0.1f};
  for (int i = 0; i < 4; ++i) viewer->pSusSetting->afWheelHeight[i] = heights[i];
  viewer->carState.matrix = _sSerial::_sMatrix34::unit;
  for (auto& p : viewer->carState.tirePosition) p.y = 0.0f;
  viewer->onTick(nullptr);
  // Excess over the minimum: 0.15 (front left) and 0.05 (front right, rear left): w = 0.15.
  const float expected[4] = {0.25f, 0.15f, 0.05f, -0.05f};
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(viewer->carState.tireOffset[i].y, expected[i], 1e-5f) << i;
}

// ---- The manager ----

TEST_F(CarViewerOnMesa, ManagerStartsTheViewerForTheChosenCar) {
  ASSERT_TRUE(made_);
  auto* manager = new seqCarViewerManager;
  const int32_t handle = sequences_.regist(manager, -1, false);
  step();
  ASSERT_NE(seqCarViewerManager::getMakerSelector(), nullptr);
  EXPECT_EQ(seqCarViewerManager::getMakerSelector()->getSize(), 1);
  step(0x10);  // decide the first maker
  step();
  EXPECT_EQ(manager->slPhase, seqCarViewerManager::kPHASE_CAR);
  ASSERT_NE(seqCarViewerManager::getCarSelector(), nullptr);
  EXPECT_EQ(seqCarViewerManager::getCarSelector()->getItem(0)->strTitle, "Kite [ARV_KITE]");
  EXPECT_EQ(seqCarViewerManager::getCarSelector()->putList(3, 3, "Car Select", true), 1) << "it draws nothing";
  step(0x1);  // decide its first car
  EXPECT_EQ(seqCarViewerManager::getCarSelector(), nullptr);
  const seqCarViewer* viewer = nullptr;
  for (int32_t h = 0; h < cSequenceManager::kSlotCount; ++h) {
    if (const auto* v = dynamic_cast<const seqCarViewer*>(sequences_.getSequence(h))) viewer = v;
  }
  ASSERT_NE(viewer, nullptr);
  EXPECT_EQ(viewer->slParent, handle);
  EXPECT_EQ(viewer->usCarId >> 8, 0) << "the first maker";
  EXPECT_EQ(viewer->usCarId & 0xFF, db_->carLists[0][0].pDefaultSpec->nCarID & 0xFF);
  step();
  EXPECT_EQ(manager->slPhase, seqCarViewerManager::kPHASE_VIEWER);
  // Escape ends the viewer and brings the manager back to the maker step in the same frame.
  tap(XK_Escape);
  EXPECT_EQ(manager->slNextPhase, seqCarViewerManager::kPHASE_MAKER);
  step();
  step();
  EXPECT_EQ(manager->slPhase, seqCarViewerManager::kPHASE_MAKER);
  bool viewerLeft = true;
  for (int32_t h = 0; h < cSequenceManager::kSlotCount; ++h) {
    viewerLeft = viewerLeft && dynamic_cast<const seqCarViewer*>(sequences_.getSequence(h)) == nullptr;
  }
  EXPECT_TRUE(viewerLeft);
  // Escape in the car step returns to the maker step; in the maker step it ends the manager.
  step(0x10);
  step();
  EXPECT_EQ(manager->slPhase, seqCarViewerManager::kPHASE_CAR);
  tap(XK_Escape);
  step();
  EXPECT_EQ(manager->slPhase, seqCarViewerManager::kPHASE_MAKER);
  tap(XK_Escape);
  step();
  step();
  EXPECT_EQ(sequences_.getSequence(handle), nullptr);
  EXPECT_EQ(seqCarViewerManager::getMakerSelector(), nullptr);
}

TEST_F(CarViewerOnMesa, MakerWithoutCarsGivesAnEmptyList) {
  ASSERT_TRUE(made_);
  db_->nMakerCount = 2;
  db_->carCounts.push_back(0);
  db_->carLists.emplace_back(new cCarData[0]);
  db_->makerNames.push_back(tablevalue::copyText("Empty"));
  auto* manager = new seqCarViewerManager;
  sequences_.regist(manager, -1, false);
  step();
  step(0x4000);  // down to the second maker
  EXPECT_EQ(seqCarViewerManager::getMakerSelector()->getCursor(), 1);
  step(0x4000);
  EXPECT_EQ(seqCarViewerManager::getMakerSelector()->getCursor(), 0) << "past the last maker wraps";
  step(0x4000);
  step(0x10);
  step();
  EXPECT_EQ(manager->slPhase, seqCarViewerManager::kPHASE_CAR);
  EXPECT_EQ(seqCarViewerManager::getCarSelector()->getSize(), 0);
  step(0x10);  // decide does nothing
  step();
  EXPECT_EQ(manager->slPhase, seqCarViewerManager::kPHASE_CAR);
  tap(XK_Escape);
  step();
  EXPECT_EQ(manager->slPhase, seqCarViewerManager::kPHASE_MAKER);
}

// ---- The snapshot tool ----

TEST_F(CarViewerOnMesa, SnapshotToolFourAngleBatchRestoresTheCamera) {
  ASSERT_TRUE(made_);
  auto* tool = new seqSnapshotCar;
  sequences_.regist(tool, -1, false);
  step();
  ASSERT_NE(tool->pCarModel, nullptr);
  cViewerCamera* camera = tool->getViewerCamera();
  ASSERT_NE(camera, nullptr);
  camera->v3Interest = {1.0f, 2.0f, 3.0f};
  camera->setRotation(0.3f, 0.7f);
  camera->setLength(9.0f);
  step();
  _sSceneManager* main = _sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_MAIN);
  tap('4');
  // One car: the camera saved, grey, the car, four angles, the camera restored, white.
  EXPECT_EQ(tool->pCommandQueue->getCommandNumber(), 2u + 1u + 8u + 2u - 1u) << "the first command ran in the tap's frame";
  std::vector<std::string> written;
  for (int f = 0; f < 30 && tool->pCommandQueue->getCommandNumber() != 0; ++f) {
    if (tool->pCommandQueue->getCommandNumber() == 6) {
      EXPECT_EQ(main->getBackgroundColor().ulColor, seqSnapshotCar::kGrey);
    }
    step();
  }
  step();
  EXPECT_EQ(tool->pCommandQueue->getCommandNumber(), 0u);
  EXPECT_STREQ(tool->szBaseName, "DEFAULT_ARV_KITE");
  for (const char* name : {"DEFAULT_ARV_KITE_0.bmp", "DEFAULT_ARV_KITE_1.bmp", "DEFAULT_ARV_KITE_2.bmp", "DEFAULT_ARV_KITE_3.bmp"}) {
    EXPECT_TRUE(std::filesystem::exists(name)) << name;
  }
  EXPECT_EQ(main->getBackgroundColor().ulColor, seqSnapshotCar::kWhite);
  float pitch = 0.0f, yaw = 0.0f;
  camera->getRotation(pitch, yaw);
  EXPECT_FLOAT_EQ(pitch, 0.3f);
  EXPECT_FLOAT_EQ(yaw, 0.7f);
  EXPECT_FLOAT_EQ(camera->v3Interest.x, 1.0f);
  EXPECT_FLOAT_EQ(camera->v3Interest.z, 3.0f);
  EXPECT_NEAR(camera->fLength, 9.0f, 1e-4f);
  // The third angle looks from above, a quarter turn round from the car's yaw.
  EXPECT_FLOAT_EQ(tool->aCameraState[2].fPitch, 0.4995f * 3.1415927f);
  EXPECT_FLOAT_EQ(tool->aCameraState[2].fDistance, 6.0f);
}

TEST_F(CarViewerOnMesa, SnapshotToolLeftAndRightTogetherTurnLeft) {
  ASSERT_TRUE(made_);
  auto* tool = new seqSnapshotCar;
  sequences_.regist(tool, -1, false);
  step();
  ASSERT_NE(tool->pCarState, nullptr);
  const float yaw = tool->pCarState->rotation.y;
  const float z = tool->pCarState->position.z;
  for (unsigned long key : {XK_Left, XK_Right, XK_Up, XK_Down}) _sInterface::onKeyPress(static_cast<unsigned int>(key & 0xff) + 8, key);
  step();
  for (unsigned long key : {XK_Left, XK_Right, XK_Up, XK_Down}) _sInterface::onKeyRelease(static_cast<unsigned int>(key & 0xff) + 8, key);
  _sInterface::execute();
  EXPECT_NEAR(tool->pCarState->rotation.y, yaw + 0.04f, 1e-6f);
  // Up and down together move the car forward only.
  EXPECT_NEAR(tool->pCarState->position.z, z + 0.1f * std::cos(yaw + 0.04f), 1e-5f);
}

}  // namespace
