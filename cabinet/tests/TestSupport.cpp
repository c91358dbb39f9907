// Helpers of the cabinet tests.
#include "cabinet/tests/TestSupport.h"

#include "cabinet/ArcadeManager.h"
#include "cabinet/Backup.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace cabinet_test {

void writeFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

bool exists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

std::vector<uint8_t> readDevice(bool eeprom, uint32_t address, uint32_t size) {
  std::vector<uint8_t> bytes(size);
  const int32_t rc =
      amBackupRead(eeprom ? &amBackupDevInfo_Eeprom : &amBackupDevInfo_BbBuSram, address, bytes.data(), size);
  EXPECT_EQ(rc, 0) << "read of " << size << " bytes at " << address;
  return bytes;
}

void writeDevice(bool eeprom, uint32_t address, const std::vector<uint8_t>& bytes) {
  const int32_t rc = amBackupWrite(eeprom ? &amBackupDevInfo_Eeprom : &amBackupDevInfo_BbBuSram, bytes.data(), address,
                                   static_cast<uint32_t>(bytes.size()));
  EXPECT_EQ(rc, 0) << "write at " << address;
}

uint32_t le32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

void CabinetFixture::SetUp() {
  ASSERT_TRUE(temp_.made());
  settings_.stateDir = dir_ + "/state";
  settings_.testModeRoot = dir_ + "/root";
  settings_.swapLibrary = dir_ + "/no-such-library.so";
  settings_.hwmonRoot = dir_ + "/hwmon";
  arcade::_sArcadeManager::setSettings(settings_);
}

void CabinetFixture::TearDown() {
  // The folder goes with the fixture, after the manager has let go of its files.
  arcade::_sArcadeManager::terminate();
}

void CabinetFixture::startPlatform() {
  arcade::_sArcadeManager::setSettings(settings_);
  ASSERT_EQ(arcade::_sArcadeManager::initialize(), 0);
}

void CabinetFixture::restartPlatform() {
  arcade::_sArcadeManager::terminate();
  startPlatform();
}

void CabinetFixture::writeBoardConfig(const std::string& text) {
  ::mkdir(settings_.stateDir.c_str(), 0755);
  writeFile(settings_.stateDir + "/board.cfg", text);
}

}  // namespace cabinet_test
