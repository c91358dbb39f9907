// The particle executor's job on a pool worker: the scripted race run with its update and
// chain tasks on the worker, interleaved with the frames, leaves frame by frame the same
// particles, loci and strips as the same race run inline.
#include <gtest/gtest.h>

#include <vector>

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

}  // namespace
