// The automatic race photos on the tests' Mesa (PhotoWorld): a session's race on the data
// tree's circuit with a recording by the ghost writer and the circuit's photo camera set of the
// replay-camera writer: four photos in random order, two landscape and two portrait, each at
// the moment the followed car passes its camera; a set of three landscape cameras and one
// portrait camera makes none and leaves the earlier photos; and, without graphics, the cameras
// built from a camera's key frame and the random order.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/database/opengl/zirn_texture_gl.h"
#include "game/app/Actor.h"
#include "game/app/GameSession.h"
#include "game/app/Race.h"
#include "game/camera/LibRepCam.h"
#include "game/effect/EasySSCaptor.h"
#include "game/tests/effect/PhotoWorld.h"
#include "kormelin/System.h"
#include "tools/mkgamedata/GameTables.h"
#include "tools/repcamwriter/RepCamWriter.h"

namespace {

using lighter_test::Vec;

class EasyPhotoCaptor : public photo_test::PhotoWorld {
protected:
  void SetUp() override {
    PhotoWorld::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    record(1, 2400);
    const coursewriter::Circuit circuit = coursewriter::makeCircuit();
    ASSERT_TRUE(repcamwriter::writeCourseSets(temp_.file("data"), mkgamedata::kCircuitCourse,
                                              mkgamedata::centerPath(mkgamedata::kCircuitCourse), circuit.center));
    // The session's race: the circuit, one actor with the marker car, the recording.
    race_ = new cRace(0);
    race_->pCourse = course_.get();
    race_->pGhost = &recording_;
    actor_ = new cActor(nullptr, nullptr);
    actor_->pCarModel = markers_[0].get();
    race_->apActor[0] = actor_;
    race_->slActorCount = 1;
    session_.pRace = race_;
  }
  void TearDown() override {
    captor_easy_.reset();
    session_.destroySSTextures();
    if (race_ != nullptr) {
      // The course and the car belong to the fixture.
      race_->pCourse = nullptr;
      race_->pGhost = nullptr;
      actor_->pCarModel = nullptr;
      delete race_;
      race_ = nullptr;
    }
    session_.pRace = nullptr;
    PhotoWorld::TearDown();
  }
  // The photo camera set file of the circuit's forward direction.
  std::string setFile() const {
    char name[LibRepCam::cExecutor::kPathSize];
    LibRepCam::cExecutor::createFileName(course_->getCourseKey(), "ss_cam", name);
    return name;
  }
  // The recorded frame nearest to the path point at t.
  uint32_t nearestTime(float t) const {
    const Vec p = path_->getPointEx(t);
    float best = 3.4e38f;
    uint32_t time = 0;
    for (long f = 0; f < recording_.getFrameCount(); ++f) {
      const cGhostResource::RECORD* r = recording_.record(0, f);
      const Vec d = lighter_test::sub(r->v3Pos, p);
      if (lighter_test::dot(d, d) < best) {
        best = lighter_test::dot(d, d);
        time = static_cast<uint32_t>(r->slTime);
      }
    }
    return time;
  }

  cGameSession session_;
  cRace* race_ = nullptr;
  cActor* actor_ = nullptr;
  std::unique_ptr<cEasySSCaptor> captor_easy_;
};

TEST_F(EasyPhotoCaptor, TwoAndTwoCamerasGiveFourPhotosEachPairSwapped) {
  captor_easy_ = std::make_unique<cEasySSCaptor>();
  ASSERT_TRUE(captor_easy_->initialize(&session_));
  ASSERT_EQ(session_.getSSTextureCount(), 4u);
  // The set's order is landscape 0, portrait 0, landscape 1, portrait 1: each pair swapped.
  const struct {
    const char* name;
    uint32_t w, h;
    float begin;
  } want[] = {{"photo_landscape_1", 320, 240, 2.0f}, {"photo_landscape_0", 320, 240, 0.0f},
              {"photo_portrait_1", 240, 320, 3.0f}, {"photo_portrait_0", 240, 320, 1.0f}};
  const cSSCaptor& captor = captor_easy_->captor();
  ASSERT_EQ(captor.getShots().size(), 4u);
  const float quarter = static_cast<float>(path_->getCount()) / 4.0f;
  for (uint32_t i = 0; i < 4; ++i) {
    const _sSerial::_sTexture* t = session_.getSSTexture(i);
    EXPECT_STREQ(t->getName(), want[i].name) << i;
    EXPECT_EQ(t->width, want[i].w) << i;
    EXPECT_EQ(t->height, want[i].h) << i;
    EXPECT_EQ(captor.getShots()[i].pTarget, t) << i;
    EXPECT_EQ(captor.getShots()[i].ulRaceTime, nearestTime(want[i].begin * quarter)) << i;
  }
  // Driven to the end: eight frames and a restore, every photo filled.
  int frames = 0;
  while (!captor_easy_->isCompleted() && frames < 20) {
    captor_easy_->onUpdate();
    wholeFrame([&] { captor_easy_->onDraw(); });
    ++frames;
  }
  EXPECT_EQ(frames, 9);
  for (uint32_t i = 0; i < 4; ++i) {
    const auto* p = static_cast<const uint8_t*>(session_.getSSTexture(i)->getLockBuffer());
    EXPECT_EQ(p[3], 255) << i;
  }
}

TEST_F(EasyPhotoCaptor, ThreeLandscapeAndOnePortraitCameraMakeNoPhotos) {
  // An earlier race's photo stays.
  _sSerial::_sTexture* earlier = session_.createSSTexture(320, 240);
  ASSERT_NE(earlier, nullptr);
  LibRepCam::cExecutor* set = repcamwriter::makeSet(coursewriter::makeCircuit().center, "ss_cam", false);
  ASSERT_NE(set, nullptr);
  set->getCamera(1)->_ulFlags &= ~LibRepCam::cCam::kFLAG_VERTICAL;
  ASSERT_TRUE(coursewriter::writeFile(setFile(), repcamwriter::setBytes(set)));
  set->unlink();
  captor_easy_ = std::make_unique<cEasySSCaptor>();
  EXPECT_FALSE(captor_easy_->initialize(&session_));
  ASSERT_EQ(session_.getSSTextureCount(), 1u);
  EXPECT_EQ(session_.getSSTexture(0), earlier);
  EXPECT_TRUE(captor_easy_->isCompleted());

  // No set at all, or a file of another kind, also makes none.
  std::remove(setFile().c_str());
  EXPECT_FALSE(captor_easy_->initialize(&session_));
  auto* other = static_cast<LibRepCam::cCam*>(LibRepCam::cCam::getClassObject()->_create());
  kormelin::MemoryStream sink;
  sink.initializeWriteBuffer(0);
  kormelin::Serializer writer;
  ASSERT_TRUE(writer.serialize(other, "set.kbo", "set", &sink));
  other->unlink();
  ASSERT_TRUE(coursewriter::writeFile(setFile(), coursewriter::Bytes(sink.getWriteData(), sink.getWriteData() + sink.getWriteSize())));
  EXPECT_FALSE(captor_easy_->initialize(&session_));
  EXPECT_EQ(session_.getSSTextureCount(), 1u);
}

// The cameras without graphics: the near distance and the up vector from a key frame.
class EasyPhotoCaptorCamera : public ::testing::Test {
protected:
  void SetUp() override { kormelin::System::initializeSystem(0, nullptr); }
  void TearDown() override { kormelin::System::terminateSystem(); }
  static LibRepCam::cCam* track(uint32_t flags, float nearDistance, const Vec& upPoint) {
    const repcamwriter::KeySpec k{0.0f, Vec{0, 5, 0}, Vec{0, 0, -20}, upPoint, 0.7f, 0.0f, nearDistance};
    return repcamwriter::makeTrack("t", 0.0f, 10.0f, flags, {k, k, k});
  }
};

TEST_F(EasyPhotoCaptorCamera, TheNearDistanceFollowsTheFlagAndIsAtLeastATenth) {
  const struct {
    uint32_t flags;
    float fNear;
    float want;
  } cases[] = {{0, 0.5f, 0.1f}, {0, 0.05f, 0.1f}, {LibRepCam::cCam::kFLAG_FIX_NEAR, 0.05f, 0.1f},
               {LibRepCam::cCam::kFLAG_FIX_NEAR, 0.5f, 0.5f}, {LibRepCam::cCam::kFLAG_FIX_NEAR | 2u, 2.0f, 2.0f}};
  for (const auto& c : cases) {
    LibRepCam::cCam* t = track(c.flags, c.fNear, Vec{0, 6, 0});
    const _sCamera camera = cEasySSCaptor::makeCamera(t);
    EXPECT_FLOAT_EQ(camera.fNear, c.want) << c.flags << " " << c.fNear;
    EXPECT_FLOAT_EQ(camera.fFar, 10000.0f);
    EXPECT_FLOAT_EQ(camera.fFovY, 0.7f);
    EXPECT_FLOAT_EQ(camera.fAspect, 320.0f / 240.0f);
    t->unlink();
  }
}

TEST_F(EasyPhotoCaptorCamera, TheUpVectorPointsToTheUpPointOrIsPlusY) {
  const struct {
    Vec upPoint;
    Vec want;
  } cases[] = {{{0, 5, 0}, {0, 1, 0}}, {{0, 5.02f, 0}, {0, 1, 0}}, {{3, 5, 0}, {1, 0, 0}}, {{0, 9, 3}, {0, 0.8f, 0.6f}}};
  for (const auto& c : cases) {
    LibRepCam::cCam* t = track(0, 1.0f, c.upPoint);
    const _sCamera camera = cEasySSCaptor::makeCamera(t);
    EXPECT_TRUE(lighter_test::near(camera.vUp, c.want, 1e-5f)) << c.upPoint.x << " " << c.upPoint.y << " " << c.upPoint.z;
    EXPECT_TRUE(lighter_test::near(camera.vPosition, {0, 5, 0}));
    EXPECT_TRUE(lighter_test::near(camera.vInterest, {0, 0, -20}));
    t->unlink();
  }
}

TEST_F(EasyPhotoCaptorCamera, ShuffleLeavesNoEntryInItsPlace) {
  cEasySSCaptor captor;
  std::srand(7u);
  for (int round = 0; round < 50; ++round) {
    for (size_t n : {2u, 3u, 5u}) {
      std::vector<unsigned long> list;
      for (size_t i = 0; i < n; ++i) list.push_back(i);
      captor.shuffle(list);
      for (size_t i = 0; i < n; ++i) EXPECT_NE(list[i], i) << n << " entries, round " << round;
      std::vector<unsigned long> sorted = list;
      std::sort(sorted.begin(), sorted.end());
      for (size_t i = 0; i < n; ++i) EXPECT_EQ(sorted[i], i);
    }
  }
  std::vector<unsigned long> one{4};
  captor.shuffle(one);
  EXPECT_EQ(one, std::vector<unsigned long>{4});
  std::vector<unsigned long> none;
  captor.shuffle(none);
  EXPECT_TRUE(none.empty());
}

}  // namespace
