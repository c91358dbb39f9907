// The cabinet system object's life: the order of its steps on the stand-in, seen from a
// recording credit handler.
#include "cabinet/board/BaseBoard.h"
#include "game/tests/util/CabinetFixture.h"
#include "game/util/Backup_eeprom.h"
#include "game/util/Credit.h"

#include <string>
#include <vector>

namespace cabinet_services_test {
namespace {

std::vector<std::string> g_log;

// Notes each call with what the other steps had done by then.
class RecordingCredit : public cCredit {
public:
  explicit RecordingCredit(bool reset) {
    g_log.push_back(std::string("make reset=") + (reset ? "1" : "0") +
                    " platform=" + (arcade::_sArcadeManager::isInitialized() ? "1" : "0") +
                    " record=" + (g_pBackup_eeprom != nullptr ? "1" : "0") +
                    " backup=" + (cBackup::_bCreated ? "1" : "0"));
  }
  ~RecordingCredit() override { g_log.push_back("delete"); }
  void initialize() override { g_log.push_back("initialize"); }
  void execute() override {
    g_log.push_back("execute credits=" +
                    std::to_string(arcade::_sArcadeManager::_arcadeContext.creditData[0].credit));
  }
  void terminate() override {
    g_log.push_back(std::string("terminate record=") + (g_pBackup_eeprom != nullptr ? "1" : "0"));
  }
};

cCredit* makeRecording(bool reset) { return new RecordingCredit(reset); }

using SystemTest = CabinetServicesFixture;

TEST_F(SystemTest, StepsInOrder) {
  g_log.clear();
  cSystem::setCreditFactory(makeRecording);
  {
    cSystem system;
    EXPECT_TRUE(cBackup::_bResident);
    EXPECT_EQ(system.pCredit, nullptr);
    EXPECT_EQ(system.slSystemTimeOffset, 0);
    cSystem::_pInstance = &system;
    system.initialize();
    system.initCredit();
    ASSERT_TRUE(arcade::board::insertCoin(0));
    system.execute();  // the platform's frame first: the coin is a credit when the handler runs
    system.Backup.create();
    EXPECT_TRUE(system.Backup.isLaidOut());
    system.terminate();
    EXPECT_EQ(g_pBackup_eeprom, nullptr);
    g_log.push_back("destroy");
  }
  cSystem::_pInstance = nullptr;
  cSystem::setCreditFactory(nullptr);
  EXPECT_FALSE(cBackup::_bResident);
  EXPECT_FALSE(cBackup::_bCreated);
  const std::vector<std::string> expected = {
      "make reset=1 platform=1 record=1 backup=1",
      "initialize",
      "execute credits=1",
      "terminate record=1",
      "destroy",
      "terminate record=0",  // the destructor terminates again
      "delete",
  };
  EXPECT_EQ(g_log, expected);
}

TEST_F(SystemTest, TheCabinetBuildMakesTheCabinetHandler) {
  cSystem& system = startSystem();
  ASSERT_NE(system.pCredit, nullptr);
  EXPECT_NE(dynamic_cast<cCreditAM*>(system.pCredit), nullptr);
  EXPECT_EQ(system.pCredit->nCreditMode, kCREDIT_MODE_NONE);
  EXPECT_EQ(cSystem::getConfig(), &system.Config);
  wallClock = 5000;
  system.slSystemTimeOffset = -1000;
  EXPECT_EQ(system.getSystemTime(), 4000u);
  EXPECT_EQ(cSystem::getSystemTimeNow(), 4000u);
  stopSystem();
  EXPECT_EQ(cSystem::getConfig(), nullptr);
  EXPECT_EQ(cSystem::getSystemTimeNow(), 5000u);
}

}  // namespace
}  // namespace cabinet_services_test
