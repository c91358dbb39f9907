// The photo captor on the tests' Mesa (PhotoWorld): its command queue over the frames of one and
// of two shots, shots joining a running series, the queue's limit, the draw of an empty queue,
// destroy twice; the race times it chooses (the warm-up's steps, the nearest recorded frame to
// a path point and to a camera); the cars of a recording with fewer cars than models; and the
// pictures of a shot of the circuit with one car, landscape and portrait, read back by pixels.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "game/camera/CameraInterface.h"
#include "game/effect/EffectManager.h"
#include "game/effect/SSCaptor.h"
#include "game/renderer/FrameBuffer.h"
#include "game/tests/effect/PhotoWorld.h"
#include "game/util/PathUtil.h"

namespace {

using lighter_test::Vec;
using photo_test::PhotoWorld;

TEST(PhotoCaptorCommand, NamesEveryCommandAndUnknownOthers) {
  const struct {
    uint32_t id;
    const char* name;
  } cases[] = {{0, "kCOMMAND_ID_BUILD_SCENE"},
               {1, "kCOMMAND_ID_RENDER_SCENE"},
               {2, "kCOMMAND_ID_POP_SHOT"},
               {3, "kCOMMAND_ID_STORE_RENDER_STATE"},
               {4, "kCOMMAND_ID_RESTORE_RENDER_STATE"},
               {9, "UNKNOWN"}};
  for (const auto& c : cases) {
    EXPECT_STREQ(cSSCaptor::getCommandName(static_cast<cSSCaptor::COMMAND_ID>(c.id)), c.name) << c.id;
  }
}

// The warm-up: 30 steps of -16.6 ms in float, truncated, from the shot time less 498; times
// below 0 become 0.
TEST(PhotoCaptorCommand, WarmUpStepsEndAtTheShotAndNeverGoBelowZero) {
  const struct {
    uint32_t shot, k, want;
  } steps[] = {{1000, 0, 1000}, {1000, 1, 983}, {1000, 29, 518}, {300, 29, 0}, {300, 18, 1}, {300, 19, 0}, {0, 0, 0}};
  for (const auto& s : steps) EXPECT_EQ(cSSCaptor::getWarmUpTime(s.shot, s.k), s.want) << s.shot << " " << s.k;
  EXPECT_EQ(cSSCaptor::getStartTime(1000), 502u);
  EXPECT_EQ(cSSCaptor::getStartTime(497), 0u);
  EXPECT_EQ(cSSCaptor::getStartTime(300), 0u);
}

class PhotoCaptor : public PhotoWorld {
protected:
  struct Step {
    bool drewNothing;
    int64_t frontAfter;
    size_t shotsLeft;
  };
  void expectFrames(const std::vector<Step>& want) {
    for (size_t f = 0; f < want.size(); ++f) {
      const bool drewNothing = frame();
      EXPECT_EQ(drewNothing, want[f].drewNothing) << "frame " << f + 1;
      EXPECT_EQ(front(), want[f].frontAfter) << "frame " << f + 1;
      EXPECT_EQ(captor_->getShots().size(), want[f].shotsLeft) << "frame " << f + 1;
    }
    EXPECT_TRUE(captor_->isCompleted());
  }
  // The marker's path point 20, and a camera looking at it from beside the road.
  _sCamera sideView() const {
    const Vec at = path_->getPoint(20);
    return cameraAt(lighter_test::add(at, {12.0f, 4.0f, 9.0f}), lighter_test::add(at, {0.0f, 1.0f, 0.0f}));
  }
};

TEST_F(PhotoCaptor, OneShotTakesStoreBuildRenderPopAndRestoreOverThreeFrames) {
  record(1, 240);
  makeCaptor();
  EXPECT_TRUE(captor_->isCompleted());
  renderer_->bDrawBackMirror = true;
  renderer_->fSunVisibilityScale = 0.5f;
  cCameraChannel* channel = cCameraInterface::_pInstance->getMainChannel();
  const int32_t live = channel->slActive;
  const float aspect = channel->fAspect;
  const _sCamera camera = sideView();
  _sSerial::_sTexture* target = texture(kW, kH);
  ASSERT_TRUE(captor_->captureScene(&camera, 2000, target));
  EXPECT_FALSE(captor_->isCompleted());
  EXPECT_EQ(captor_->getCommandQueue()->getCommandNumber(), 5u);
  EXPECT_EQ(front(), cSSCaptor::kCOMMAND_ID_STORE_RENDER_STATE);

  // Frame 1: the state stored (the mirror pass off), the scene built; the callback drops the
  // build without reading.
  ASSERT_FALSE(frame());
  EXPECT_EQ(front(), cSSCaptor::kCOMMAND_ID_RENDER_SCENE);
  EXPECT_TRUE(captor_->getRenderState().bBackMirror);
  EXPECT_EQ(captor_->getRenderState().fSunWeight, 0.5f);
  EXPECT_EQ(captor_->getRenderState().slCameraHandle, live);
  EXPECT_FALSE(renderer_->bDrawBackMirror);
  EXPECT_EQ(channel->slActive, captor_->getCameraHandle());
  EXPECT_FLOAT_EQ(channel->fAspect, 320.0f / 240.0f);
  EXPECT_EQ(renderer_->fSunVisibilityScale, 0.0f);
  EXPECT_EQ(pixel(target, kW / 2, kH / 2), (std::array<int, 3>{0, 0, 0})) << "nothing read on the build frame";
  // Frame 2: drawn again and read back.
  ASSERT_FALSE(frame());
  EXPECT_EQ(front(), cSSCaptor::kCOMMAND_ID_POP_SHOT);
  EXPECT_NE(pixel(target, kW / 2, kH / 2), (std::array<int, 3>{0, 0, 0}));
  // Frame 3: popped, restored; the draw step removes the restore and draws nothing.
  EXPECT_TRUE(frame());
  EXPECT_TRUE(captor_->isCompleted());
  EXPECT_TRUE(captor_->getShots().empty());
  EXPECT_TRUE(renderer_->bDrawBackMirror);
  EXPECT_EQ(renderer_->fSunVisibilityScale, 0.5f);
  EXPECT_EQ(channel->slActive, live);
  EXPECT_EQ(channel->fAspect, aspect);
  // Scene manager 3 is back on its own target.
  EXPECT_NE(_sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_2D)->getAttachedFrameBuffer(), captor_->getFrameBuffer());
}

TEST_F(PhotoCaptor, TwoShotsShareOneStoreAndOneRestore) {
  record(1, 240);
  makeCaptor();
  const _sCamera camera = sideView();
  ASSERT_TRUE(captor_->captureScene(&camera, 1500, texture(kW, kH)));
  ASSERT_TRUE(captor_->captureScene(&camera, 2500, texture(kW, kH)));
  EXPECT_EQ(captor_->getCommandQueue()->getCommandNumber(), 8u);
  expectFrames({{false, cSSCaptor::kCOMMAND_ID_RENDER_SCENE, 2},
                {false, cSSCaptor::kCOMMAND_ID_POP_SHOT, 2},
                {false, cSSCaptor::kCOMMAND_ID_RENDER_SCENE, 1},
                {false, cSSCaptor::kCOMMAND_ID_POP_SHOT, 1},
                {true, -1, 0}});
}

TEST_F(PhotoCaptor, AShotQueuedDuringASeriesJoinsItBeforeTheRestore) {
  record(1, 240);
  makeCaptor();
  const _sCamera camera = sideView();
  ASSERT_TRUE(captor_->captureScene(&camera, 1500, texture(kW, kH)));
  ASSERT_FALSE(frame());
  // Render, pop, restore wait; the new shot takes the restore off and puts it back after it.
  ASSERT_TRUE(captor_->captureScene(&camera, 2500, texture(kW, kH)));
  EXPECT_EQ(captor_->getCommandQueue()->getCommandNumber(), 6u);
  cCommandQueue::sCommand last{};
  ASSERT_TRUE(captor_->getCommandQueue()->getLastCommand(last));
  EXPECT_EQ(last.ulType, cSSCaptor::kCOMMAND_ID_RESTORE_RENDER_STATE);
  expectFrames({{false, cSSCaptor::kCOMMAND_ID_POP_SHOT, 2},
                {false, cSSCaptor::kCOMMAND_ID_RENDER_SCENE, 1},
                {false, cSSCaptor::kCOMMAND_ID_POP_SHOT, 1},
                {true, -1, 0}});
}

TEST_F(PhotoCaptor, RefusesTheShotBeyondTheQueuesRoomAndWithoutACamera) {
  record(1, 240);
  makeCaptor();
  const _sCamera camera = sideView();
  for (uint32_t s = 0; s < cSSCaptor::kMaxWaitingShots; ++s) ASSERT_TRUE(captor_->captureScene(&camera, 1000, nullptr)) << s;
  const uint32_t commands = captor_->getCommandQueue()->getCommandNumber();
  EXPECT_FALSE(captor_->captureScene(&camera, 1000, nullptr));
  EXPECT_EQ(captor_->getCommandQueue()->getCommandNumber(), commands);
  EXPECT_EQ(captor_->getShots().size(), cSSCaptor::kMaxWaitingShots);

  // A full camera channel leaves the captor without a camera: it refuses every shot.
  captor_->destroy();
  cCameraChannel* channel = cCameraInterface::_pInstance->getMainChannel();
  std::vector<int32_t> filler;
  for (int32_t slot; (slot = channel->addCamera(new cCamera())) != -1;) filler.push_back(slot);
  std::vector<cCarModel*> models{markers_[0].get()};
  cSSCaptor full;
  full.initialize(course_.get(), models, &recording_, kW, kH);
  EXPECT_EQ(full.getCameraHandle(), -1);
  EXPECT_FALSE(full.captureScene(&camera, 1000, nullptr));
  EXPECT_TRUE(full.isCompleted());
  full.destroy();
  for (int32_t slot : filler) channel->remove(slot);
}

TEST_F(PhotoCaptor, AnEmptyQueueDrawsNothingAndDestroyRemovesTheCameraOnce) {
  record(1, 240);
  makeCaptor();
  _sSceneManager* pass2D = _sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_2D);
  _sSceneFrameBuffer* own = pass2D->getAttachedFrameBuffer();
  EXPECT_TRUE(frame());
  EXPECT_EQ(markers_[0]->draws, 0);
  EXPECT_EQ(pass2D->getAttachedFrameBuffer(), own);

  cCameraChannel* channel = cCameraInterface::_pInstance->getMainChannel();
  const size_t cameras = channel->vpCamera.size();
  const int32_t handle = captor_->getCameraHandle();
  ASSERT_NE(channel->getCamera(handle), nullptr);
  captor_->destroy();
  EXPECT_EQ(channel->vpCamera.size(), cameras - 1);
  EXPECT_EQ(channel->getCamera(handle), nullptr);
  EXPECT_EQ(captor_->getCameraHandle(), -1);
  // Another camera in the freed slot stays where it is on the second destroy.
  auto* other = new cCamera();
  const int32_t slot = channel->addCamera(other);
  captor_->destroy();
  EXPECT_EQ(channel->vpCamera.size(), cameras);
  EXPECT_EQ(channel->getCamera(slot), other);
  EXPECT_TRUE(captor_->isCompleted());
  EXPECT_TRUE(captor_->onDraw());
  channel->remove(slot);
}

// Car 0 at four places: its nearest frame to a path point (the first of two equal ones), and
// the nearest frame in view of a camera.
TEST_F(PhotoCaptor, RaceTimesComeFromTheNearestRecordedFrames) {
  const Vec p = path_->getPointEx(30.0f);
  const Vec far = lighter_test::add(p, {300.0f, 0.0f, 0.0f});
  record(1, 5, {far, p, far, p, lighter_test::add(p, {0.0f, 0.0f, 50.0f})}, {0, 100, 200, 300, 400});
  makeCaptor();
  EXPECT_EQ(captor_->getRaceTime(0, 30.0f), 100u) << "the first of two equal frames";

  // The camera 40 behind the point looking along +z through it: frame 4 (50 beyond) is in
  // view but farther than frame 1; frame 0 is behind nothing but 300 to the side.
  const _sCamera camera = cameraAt(lighter_test::add(p, {0.0f, 2.0f, -40.0f}), lighter_test::add(p, {0.0f, 0.0f, 10.0f}), 0.6f);
  ASSERT_TRUE(captor_->captureScene(&camera, texture(kW, kH)));
  EXPECT_EQ(captor_->getShots().back().ulRaceTime, 100u);
  // Turned away from the point, no frame is in view: frame 0 stays the choice.
  const _sCamera away = cameraAt(lighter_test::add(p, {0.0f, 2.0f, -40.0f}), lighter_test::add(p, {0.0f, 0.0f, -90.0f}), 0.6f);
  ASSERT_TRUE(captor_->captureScene(&away, texture(kW, kH)));
  EXPECT_EQ(captor_->getShots().back().ulRaceTime, 0u);
  // A target of another size is refused.
  const size_t shots = captor_->getShots().size();
  EXPECT_FALSE(captor_->captureScene(&camera, texture(kW, kH + 1)));
  EXPECT_FALSE(captor_->captureScene(&camera, texture(kH, kW)));
  EXPECT_EQ(captor_->getShots().size(), shots);
}

// A recording of one car with two car models shows only the first; one without cars shows none.
TEST_F(PhotoCaptor, ARecordingWithFewerCarsShowsTheFirstOnes) {
  record(1, 240);
  makeCaptor(2);
  const _sCamera camera = sideView();
  ASSERT_TRUE(captor_->captureScene(&camera, 2000, texture(kW, kH)));
  frame();
  EXPECT_EQ(captor_->getShownCarNumber(), 1u);
  EXPECT_EQ(captor_->getCarStates().size(), 1u);
  EXPECT_EQ(captor_->getScene()->vCar[0].pState, &captor_->getCarStates()[0]);
  EXPECT_EQ(markers_[0]->updates, 30) << "one update per warm-up step";
  EXPECT_EQ(markers_[0]->specularFlagDuringUpdate, 0) << "the specular camera held off";
  EXPECT_EQ(markers_[0]->getUpdateFlag(), 1) << "and restored";
  EXPECT_EQ(markers_[0]->draws, 1);
  EXPECT_EQ(markers_[1]->updates, 0);
  EXPECT_EQ(markers_[1]->draws, 0);
  EXPECT_FALSE(captor_->getScene()->bPlayerRace);
  // The car stands where the recording has it at the shot time.
  cCarState want;
  want.init();
  recording_.get(0, 2000, &want);
  EXPECT_TRUE(lighter_test::near(markers_[0]->at, want.position, 1e-3f));

  cGhostResource empty;
  std::vector<cCarModel*> models{markers_[0].get(), markers_[1].get()};
  cSSCaptor none;
  none.initialize(course_.get(), models, &empty, kW, kH);
  ASSERT_TRUE(none.captureScene(&camera, 2000, nullptr));
  const int updates = markers_[0]->updates, draws = markers_[0]->draws;
  none.onUpdate();
  wholeFrame([&] { EXPECT_FALSE(none.onDraw()); });
  EXPECT_EQ(none.getShownCarNumber(), 0u);
  EXPECT_TRUE(none.getCarStates().empty());
  EXPECT_EQ(none.getEffectManager()->getFrameCount(), 0u) << "the effects only cleared";
  EXPECT_EQ(markers_[0]->updates, updates);
  EXPECT_EQ(markers_[0]->draws, draws);
  none.destroy();
}

class PhotoCaptorOnMesa : public PhotoWorld {
protected:
  // Where a point lands in the capture buffer (column, row from the bottom) through a camera.
  static std::array<float, 2> project(const _sCamera& c, const Vec& p) {
    const _sSerial::_sMatrix34& v = c.mtxView;
    const float x = v.m[0][0] * p.x + v.m[0][1] * p.y + v.m[0][2] * p.z + v.m[0][3];
    const float y = v.m[1][0] * p.x + v.m[1][1] * p.y + v.m[1][2] * p.z + v.m[1][3];
    const float z = v.m[2][0] * p.x + v.m[2][1] * p.y + v.m[2][2] * p.z + v.m[2][3];
    const float t = std::tan(c.fFovY * 0.5f);
    const float aspect = static_cast<float>(kW) / kH;
    const float nx = x / (-z * t * aspect), ny = y / (-z * t);
    return {(nx + 1.0f) * 0.5f * kW, (ny + 1.0f) * 0.5f * kH};
  }
  static bool isMarker(const std::array<int, 3>& bgr) { return bgr[2] > 200 && bgr[1] < 80 && bgr[0] < 80; }
  static uint32_t markerPixels(const _sSerial::_sTexture* t) {
    uint32_t n = 0;
    for (uint32_t y = 0; y < t->height; ++y) {
      for (uint32_t x = 0; x < t->width; ++x) n += isMarker(pixel(t, x, y)) ? 1u : 0u;
    }
    return n;
  }
};

TEST_F(PhotoCaptorOnMesa, TheCarLandsWhereItsProjectionSaysAndPortraitsTurnUpright) {
  record(1, 400);
  makeCaptor();
  // The shot at 3 s: the car where the recording has it, the camera beside and above it.
  cCarState car;
  car.init();
  recording_.get(0, 3000, &car);
  const Vec at = car.position;
  const Vec centre = lighter_test::add(at, {0.0f, 1.2f, 0.0f});
  const _sCamera camera = cameraAt(lighter_test::add(at, {14.0f, 6.0f, 10.0f}), lighter_test::add(centre, {3.0f, 0.0f, 0.0f}));
  _sSerial::_sTexture* landscape = texture(kW, kH);
  _sSerial::_sTexture* portrait = texture(kH, kW);
  ASSERT_TRUE(captor_->captureScene(&camera, 3000, landscape));
  ASSERT_TRUE(captor_->captureScene(&camera, 3000, portrait));
  // Landscape: two frames, then the picture.
  frame();
  frame();
  const std::array<float, 2> p = project(camera, centre);
  ASSERT_GT(p[0], 20.0f);
  ASSERT_LT(p[0], kW - 20.0f);
  const uint32_t landscapeMarker = markerPixels(landscape);
  EXPECT_GT(landscapeMarker, 50u) << "the car in the picture";
  EXPECT_LT(landscapeMarker, kW * kH / 4) << "and the background around it";
  EXPECT_TRUE(isMarker(pixel(landscape, static_cast<uint32_t>(p[0]), static_cast<uint32_t>(p[1]))));
  EXPECT_FALSE(isMarker(pixel(landscape, static_cast<uint32_t>(p[0]) + 60, static_cast<uint32_t>(p[1]))));
  // The fourth byte stays 255.
  EXPECT_EQ(static_cast<const uint8_t*>(landscape->getLockBuffer())[3], 255);

  // Portrait: the camera turned a quarter turn, the picture turned back: the capture buffer's
  // pixel (column j, row i) is the portrait's (column i, row 319 - j).
  frame();
  frame();
  std::vector<uint8_t> buffer(static_cast<size_t>(kW) * kH * 4);
  const _sSerial::_sTexture* colour = captor_->getTexture();
  cSSCaptor::readImage(buffer.data(), kW, kH, colour->getGLTarget(), colour->getGLTexture());
  uint32_t mismatched = 0;
  for (uint32_t i = 0; i < kH; i += 7) {
    for (uint32_t j = 0; j < kW; j += 5) {
      const uint8_t* b = &buffer[(static_cast<size_t>(i) * kW + j) * 4];
      const std::array<int, 3> got = pixel(portrait, i, kW - 1 - j);
      if (got != std::array<int, 3>{b[2], b[1], b[0]}) ++mismatched;
    }
  }
  EXPECT_EQ(mismatched, 0u);
  EXPECT_GT(markerPixels(portrait), 50u);
  // Upright: the car's box stands taller than wide in both pictures alike, and it lies in the
  // portrait's middle third across, as it does in the landscape.
  uint32_t minX = kW, maxX = 0;
  for (uint32_t y = 0; y < kW; ++y) {
    for (uint32_t x = 0; x < kH; ++x) {
      if (!isMarker(pixel(portrait, x, y))) continue;
      minX = std::min(minX, x);
      maxX = std::max(maxX, x);
    }
  }
  EXPECT_LT(minX, maxX);
  EXPECT_GT((minX + maxX) / 2, kH / 4);
  EXPECT_LT((minX + maxX) / 2, kH * 3 / 4);
  EXPECT_TRUE(frame()) << "the restore";
  EXPECT_TRUE(captor_->isCompleted());
}

}  // namespace
