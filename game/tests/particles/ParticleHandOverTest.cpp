// The particle tasks handed over between the main thread and a pool worker: the scripted scene
// run with its update and chain tasks on the pool leaves, frame by frame, the same particle
// arrays and strips as the same work run inline.
#include <gtest/gtest.h>

#include <vector>

#include "game/tests/particles/ParticleScript.h"
#include "kormelin/System.h"

namespace {

TEST(ParticleTaskExecutor, TasksOnAPoolWorkerLeaveTheBuffersOfTheInlineRun) {
  kormelin::System::initializeSystem(0, nullptr);
  const std::vector<uint64_t> inlineRun = particle_test::runScript(120, false);
  const std::vector<uint64_t> pooled = particle_test::runScript(120, true);
  kormelin::System::terminateSystem();
  ASSERT_EQ(inlineRun.size(), 120u);
  ASSERT_EQ(pooled.size(), inlineRun.size());
  for (size_t f = 0; f < inlineRun.size(); ++f) ASSERT_EQ(pooled[f], inlineRun[f]) << "frame " << f;
}

}  // namespace
