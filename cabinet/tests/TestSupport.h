// Helpers of the cabinet tests: a temporary cabinet (state directory, test-mode root and
// hwmon root in a private temporary folder) and small file utilities.
#pragma once

#include "cabinet/CabinetSettings.h"
#include "platform/tests/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace cabinet_test {

// Every test gets its own directory; the platform manager is terminated afterwards.
class CabinetFixture : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;

  // Starts the platform manager on this test's directory.
  void startPlatform();
  // Terminates and starts again (a power cycle of the cabinet).
  void restartPlatform();
  void writeBoardConfig(const std::string& text);

  const vantortest::TempDir temp_{"cabinet-test-"};
  const std::string& dir_ = temp_.path();
  arcade::CabinetSettings settings_;
};

void writeFile(const std::string& path, const std::string& text);
std::string readFile(const std::string& path);
bool exists(const std::string& path);

// Raw device bytes, through the platform's own raw access.
std::vector<uint8_t> readDevice(bool eeprom, uint32_t address, uint32_t size);
void writeDevice(bool eeprom, uint32_t address, const std::vector<uint8_t>& bytes);
uint32_t le32(const uint8_t* p);

}  // namespace cabinet_test
