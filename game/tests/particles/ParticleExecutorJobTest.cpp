// The particle executor's job on a pool worker: the scripted race run with its update and
// chain tasks on the worker, interleaved with the frames, leaves frame by frame the same
// particles, loci and strips as the same race run inline.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "game/particles/ParticleExecutor.h"
#include "game/particles/TaskExecutor.h"
#include "game/tests/particles/ExecutorScript.h"
#include "kormelin/System.h"

namespace {

TEST(ParticleExecutorJob, TheJobOnAPoolWorkerLeavesTheStripsOfTheInlineRun) {
  kormelin::System::initializeSystem(0, nullptr);
  const std::vector<uint64_t> inlineRun = particle_test::runExecutorScript(200, false);
  const std::vector<uint64_t> pooled = particle_test::runExecutorScript(200, true);
  kormelin::System::terminateSystem();
  ASSERT_EQ(inlineRun.size(), 200u);
  ASSERT_EQ(pooled.size(), inlineRun.size());
  for (size_t f = 0; f < inlineRun.size(); ++f) ASSERT_EQ(pooled[f], inlineRun[f]) << "frame " << f;
}

// The smoke and shimmer counts the race's draw asks for right after the executor's draw, while
// the chain may be culling particles on the worker: the counts the draw found, the same
// however far the chain has got (and, in the thread sanitizer's build, read without a race).
TEST(ParticleExecutorJob, TheCountsAskedForWhileTheChainRunsAreTheDrawsOwn) {
  kormelin::System::initializeSystem(0, nullptr);
  uint32_t smoke = 0, shimmer = 0, changed = 0;
  particle_test::runExecutorScript(200, true, nullptr, [&](const cParticleExecutor& e, int) {
    const uint32_t s0 = e.getSmokeNumber(), h0 = e.getShimmerNumber();
    // Until the chain has finished.
    while (!e.getTaskExecutor()->isTaskFinished(cParticleExecutor::kTASK_CHAIN)) std::this_thread::yield();
    changed += e.getSmokeNumber() != s0 || e.getShimmerNumber() != h0 ? 1 : 0;
    smoke += s0;
    shimmer += h0;
  });
  kormelin::System::terminateSystem();
  EXPECT_GT(smoke, 0u) << "the script makes smoke";
  EXPECT_GT(shimmer, 0u) << "the script makes shimmer";
  EXPECT_EQ(changed, 0u) << "frames whose counts changed under the running chain";
}

// The lengths of the light trails the race's lamps ask for before the draw, while on the pool
// the update may still be fading their ribs out: the faded trails, the same frame by frame as in
// the inline run, whose update comes first (and, in the thread sanitizer's build, read without a
// race).
TEST(ParticleExecutorJob, TheTrailLengthsTheLampsAskForAreTheFadedTrailsOfTheInlineRun) {
  kormelin::System::initializeSystem(0, nullptr);
  const auto lengths = [](bool onPool) {
    std::vector<uint32_t> out;
    particle_test::runExecutorScript(200, onPool, nullptr, nullptr, [&](const cParticleExecutor& e, int) {
      for (uint32_t i = 0; i < 4; ++i) out.push_back(e.getLightPointNumber(i));
    });
    return out;
  };
  const std::vector<uint32_t> inlineRun = lengths(false);
  const std::vector<uint32_t> pooled = lengths(true);
  kormelin::System::terminateSystem();
  ASSERT_EQ(inlineRun.size(), 800u);
  ASSERT_EQ(pooled.size(), inlineRun.size());
  uint32_t points = 0;
  for (const uint32_t n : inlineRun) points += n;
  EXPECT_GT(points, 0u) << "the script's lamps leave trails";
  for (size_t k = 0; k < inlineRun.size(); ++k) {
    ASSERT_EQ(pooled[k], inlineRun[k]) << "frame " << k / 4 << ", trail " << k % 4;
  }
}

}  // namespace
