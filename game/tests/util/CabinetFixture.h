// The fixture of the cabinet-service tests: the base-board stand-in in a private folder (its
// SRAM and EEPROM files, board settings, a temporary deliver root), a wall clock the test
// sets, DHCP waits counted instead of slept, the local time zone fixed to UTC, an application
// object for the settings-file name and the course and car tables installed as fakes.
#pragma once

#include "cabinet/ArcadeManager.h"
#include "cabinet/CabinetSettings.h"
#include "game/app/Application.h"
#include "game/tests/fakes/CabinetFakes.h"
#include "game/util/System.h"
#include "platform/tests/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace cabinet_services_test {

class CabinetServicesFixture : public ::testing::Test {
public:
  static inline uint32_t wallClock = 0;
  static inline int sleeps = 0;

protected:

  void SetUp() override;
  void TearDown() override;

  // The cabinet system made and initialised on the stand-in (the application's step), and
  // destroyed again (the platform manager is ended as the process end would).
  cSystem& startSystem();
  void stopSystem();
  // Power off and on with the same device files.
  cSystem& restartSystem();

  void writeBoardConfig(const std::string& text);
  void writeSettings(const std::string& text);
  void writeVersion(const std::string& text);
  std::vector<uint8_t> readDevice(bool eeprom, uint32_t address, uint32_t size);
  void writeDevice(bool eeprom, uint32_t address, const std::vector<uint8_t>& bytes);

  const vantortest::TempDir temp_{"game-cabinet-"};
  arcade::CabinetSettings settings_;
  std::unique_ptr<cApplication> app_;
  std::unique_ptr<cSystem> system_;
  cabinet_fakes::FakeCourseTable courses_;
  cabinet_fakes::FakeCarTable cars_;
  std::string savedTz_;
  bool hadTz_ = false;
};

// 2026-03-15 12:00:00 UTC, a Sunday.
constexpr uint32_t kSundayNoon = 1773576000;

}  // namespace cabinet_services_test
