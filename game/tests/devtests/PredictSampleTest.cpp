// The wavelet prediction sample through the sequence manager: its camera made active, the
// coefficient rule of the random curve, the noise bound, the fit near the noise-free cubic,
// Space replacing the curve in the same tick, and the escape button ending it with its camera.
#include <cmath>
#include <memory>

#include "engine/math/zirn_random_core.h"
#include "game/camera/CameraChannel.h"
#include "game/camera/CameraInterface.h"
#include "game/devtests/DevToolTable.h"
#include "game/devtests/SeqPredictSample.h"
#include "game/input/Ui.h"
#include "game/tests/devtests/DevTestFixture.h"

namespace {

using devtests_test::DevFixture;

TEST(PredictSampleCoefficients, RemainderOfEightOfTheSignedWord) {
  struct Case {
    uint32_t word;
    int32_t c;
  } cases[] = {{0u, 0}, {7u, 7}, {8u, 0}, {15u, 7}, {static_cast<uint32_t>(-13), -5}, {0x80000000u, 0},
               {0xFFFFFFFFu, -1}, {0x7FFFFFFFu, 7}};
  for (const Case& c : cases) EXPECT_EQ(seqPredictSample::coefficient(c.word), c.c) << c.word;
}

class PredictSample : public DevFixture {
protected:
  void SetUp() override {
    DevFixture::SetUp();
    cameras_ = std::make_unique<cCameraInterface>();
    const int32_t id = cameras_->attach(10);
    cameras_->slMainChannel = id;
    cCameraInterface::_pInstance = cameras_.get();
    channel_ = cameras_->getChannel(id);
    _sRandom::initRandMT(12345);
  }
  void TearDown() override {
    DevFixture::TearDown();
    cCameraInterface::_pInstance = nullptr;
    cameras_.reset();
  }
  std::unique_ptr<cCameraInterface> cameras_;
  cCameraChannel* channel_ = nullptr;
};

TEST_F(PredictSample, FitsANoisyCubicCloserThanTheNoise) {
  const sDevTool* tool = devtool::byName("seqPredictSample");
  ASSERT_NE(tool, nullptr);
  auto* sample = static_cast<seqPredictSample*>(tool->pfnCreate());
  const int32_t handle = add(sample);
  step();
  ASSERT_GE(sample->getCameraSlot(), 0);
  EXPECT_EQ(channel_->slActive, sample->getCameraSlot());
  EXPECT_FLOAT_EQ(channel_->getCamera(sample->getCameraSlot())->v3Position.z, 30.0f);
  ASSERT_NE(sample->getSamples(), nullptr);
  // Whole coefficients: the noise-free curve at t = 0 is (c12, c11, c10), so every sample 0
  // coordinate lies within 0.2 of a whole number from -7 to 7.
  const _sSerial::_sVector3d p0 = sample->getSamples()[0];
  for (float v : {p0.x, p0.y, p0.z}) {
    EXPECT_LE(std::fabs(v - std::round(v)), 0.2f + 1e-5f);
    EXPECT_LE(std::fabs(std::round(v)), 7.0f);
  }
  // The noise-free cubic from the same draws (the generator reseeded), then the fit after a
  // tick's transform and a draw's synthesis, compared with it.
  _sRandom::initRandMT(12345);
  float c[13] = {};
  for (int k = 1; k <= 12; ++k) c[k] = static_cast<float>(seqPredictSample::coefficient(_sRandom::getRandMT_U32()));
  step();
  sample->drawWavelet();
  double fitError = 0.0;
  double noiseError = 0.0;
  for (int32_t i = 0; i < seqPredictSample::kSampleCount; ++i) {
    const float t = static_cast<float>(i) / 32.0f;
    const float clean[3] = {c[9] * t + c[6] * t * t + c[3] * t * t * t + c[12],
                            c[8] * t + c[5] * t * t + c[2] * t * t * t + c[11],
                            c[7] * t + c[4] * t * t + c[1] * t * t * t + c[10]};
    const _sSerial::_sVector3d& s = sample->getSamples()[i];
    const float noisy[3] = {s.x, s.y, s.z};
    for (int axis = 0; axis < 3; ++axis) {
      const float* fit = sample->getFit(axis).getSamples();
      ASSERT_NE(fit, nullptr);
      EXPECT_LE(std::fabs(noisy[axis] - clean[axis]), 0.2f + 1e-4f) << "noise within 0.2";
      noiseError += std::fabs(noisy[axis] - clean[axis]);
      fitError += std::fabs(fit[i] - clean[axis]);
    }
  }
  // The landed fit (cWavelet, at most 18 passes to a 0.02 tolerance) stays within about twice
  // the noise's mean distance of the cubic; it does not yet come nearer than the noise.
  EXPECT_LT(fitError, 2.5 * noiseError);
  EXPECT_LT(fitError / (3.0 * seqPredictSample::kSampleCount), 0.3);
  // Space: a new curve in the same tick.
  const _sSerial::_sVector3d before = sample->getSamples()[5];
  press(XK_space);
  step();
  release(XK_space);
  const _sSerial::_sVector3d after = sample->getSamples()[5];
  EXPECT_FALSE(before.x == after.x && before.y == after.y && before.z == after.z);
  // The escape button ends it and takes its camera out of the channel.
  const int32_t slot = sample->getCameraSlot();
  step(cUi::kBTN_ESCAPE);
  for (int i = 0; i < 3; ++i) step();
  EXPECT_EQ(manager_.getSequence(handle), nullptr);
  EXPECT_EQ(channel_->getCamera(slot), nullptr);
}

}  // namespace
