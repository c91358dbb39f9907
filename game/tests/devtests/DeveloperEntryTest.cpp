// The developer entry, VANTOR_DEVELOPER_MENU, through the root sequence in a tree without
// modules: unset (or empty or "0") nothing of the developer tools is made; "1" registers the
// developer menu when the start-up chain ends and the attract loop follows the menu; a tool's
// class name starts that tool; an unknown name prints an ERROR line and starts the menu. The
// renderer asks for its debugger in every developer run.
#include <string>

#include "game/devtests/SeqLocatorTest.h"
#include "game/devtests/SeqTest.h"
#include "game/devviewers/SeqVostGenerator.h"
#include "game/renderer/Renderer.h"
#include "game/sequence/boot/SeqStartup.h"
#include "game/sequence/seam/DefaultAttract.h"
#include "game/tests/devtests/DevTestFixture.h"
#include "game/util/DeveloperSwitch.h"

namespace {

using devtests_test::DevFixture;
using devtests_test::EnvVar;

class DeveloperEntry : public DevFixture {
protected:
  // The root with a start-up chain that ends at its first tick, run until the developer phase
  // or the attract loop follows it.
  class seqChainEnds : public cSequence {
  public:
    void onTick(void*) override { kill(); }
  };
  seqStartup* boot() {
    seqStartup::_pMakeInitialize = [] { return static_cast<cSequence*>(new seqChainEnds); };
    startup_ = new seqStartup;
    add(startup_);
    for (int i = 0; i < 10 && !startup_->isInDeveloperPhase() && !attractRuns(); ++i) step();
    seqStartup::_pMakeInitialize = nullptr;
    return startup_;
  }
  // The attract loop of the start is running.
  bool attractRuns() const { return count<seqDefaultAttract>() == 1; }
  // The sequences of the tree of one class.
  template <class T>
  int count() const {
    int n = 0;
    for (int32_t h = 0; h < cSequenceManager::kSlotCount; ++h) {
      if (dynamic_cast<const T*>(manager_.getSequence(h)) != nullptr) ++n;
    }
    return n;
  }
  const cSequence* developerChild() const { return manager_.getSequence(startup_->getDeveloperChild()); }

  EnvVar debugger_{cRenderer::kDebuggerSwitch, nullptr};
  seqStartup* startup_ = nullptr;
};

TEST_F(DeveloperEntry, UnsetEmptyOrZeroKeepTheCabinetsStart) {
  for (const char* value : {static_cast<const char*>(nullptr), "", "0"}) {
    SCOPED_TRACE(value != nullptr ? value : "(unset)");
    TearDown();
    SetUp();
    const EnvVar entry(developer_switch::kName, value);
    EXPECT_FALSE(developer_switch::isSet());
    EXPECT_FALSE(cRenderer::isDebuggerRequested());
    boot();
    for (int i = 0; i < 3; ++i) step();
    EXPECT_EQ(count<seqTest>(), 0);
    EXPECT_EQ(startup_->getDeveloperChild(), -1);
    EXPECT_FALSE(startup_->isInDeveloperPhase());
    EXPECT_EQ(cRenderer::getDebugger(), nullptr);
    EXPECT_TRUE(attractRuns()) << "the attract loop follows the chain";
  }
}

TEST_F(DeveloperEntry, OneStartsTheMenuAfterTheChainAndTheAttractLoopFollowsIt) {
  const EnvVar entry(developer_switch::kName, "1");
  EXPECT_TRUE(cRenderer::isDebuggerRequested()) << "every developer panel hangs under the debugger";
  boot();
  ASSERT_NE(dynamic_cast<const seqTest*>(developerChild()), nullptr);
  EXPECT_EQ(developerChild()->slPriority, 50);
  EXPECT_EQ(developerChild()->slParent, startup_->slHandle);
  EXPECT_TRUE(startup_->isInDeveloperPhase());
  EXPECT_EQ(count<seqTest>(), 1);
  EXPECT_FALSE(attractRuns()) << "the menu comes in place of the first attract loop";
  // Escape is the menu's: the root goes on.
  step(0x8);
  for (int i = 0; i < 4; ++i) step();
  EXPECT_EQ(count<seqTest>(), 0);
  EXPECT_FALSE(startup_->isInDeveloperPhase());
  EXPECT_EQ(startup_->slPhase, seqStartup::kPHASE_ADVERTISE);
  EXPECT_EQ(manager_.getSequence(startup_->slHandle), startup_) << "the start goes on after the menu";
  EXPECT_TRUE(attractRuns()) << "the attract loop follows the menu";
}

TEST_F(DeveloperEntry, AClassNameStartsThatTool) {
  {
    const EnvVar entry(developer_switch::kName, "seqLocatorTest");
    boot();
    EXPECT_NE(dynamic_cast<const seqLocatorTest*>(developerChild()), nullptr);
    EXPECT_EQ(count<seqTest>(), 0);
    tap(XK_BackSpace);
    for (int i = 0; i < 4; ++i) step();
    EXPECT_FALSE(startup_->isInDeveloperPhase()) << "the tool's end goes on as the menu's";
  }
  TearDown();
  SetUp();
  const EnvVar entry(developer_switch::kName, "seqVostGenerator");
  EXPECT_TRUE(cRenderer::isDebuggerRequested());
  boot();
  EXPECT_NE(dynamic_cast<const seqVostGenerator*>(developerChild()), nullptr);
}

TEST_F(DeveloperEntry, AnUnknownNamePrintsAnErrorAndStartsTheMenu) {
  const EnvVar entry(developer_switch::kName, "seqNoSuchTool");
  testing::internal::CaptureStderr();
  boot();
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("ERROR"), std::string::npos) << err;
  EXPECT_NE(err.find("seqNoSuchTool"), std::string::npos) << err;
  EXPECT_NE(dynamic_cast<const seqTest*>(developerChild()), nullptr);
}

}  // namespace
