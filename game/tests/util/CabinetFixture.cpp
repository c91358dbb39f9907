// The fixture of the cabinet-service tests.
#include "game/tests/util/CabinetFixture.h"

#include "cabinet/Backup.h"
#include "game/util/Backup_eeprom.h"
#include "game/util/WallClock.h"

#include <sys/stat.h>

#include <cstdlib>
#include <ctime>
#include <fstream>

namespace cabinet_services_test {

namespace {
// Reads the fixture's static on each call, so a test moves the time just by assigning wallClock,
// with no need to install the source again.
uint32_t fixtureClock() { return CabinetServicesFixture::wallClock; }
}  // namespace

void CabinetServicesFixture::SetUp() {
  // A failure ends SetUp at once, since the paths below are all built under this temporary
  // directory.
  ASSERT_TRUE(temp_.made());
  const char* tz = std::getenv("TZ");
  hadTz_ = tz != nullptr;
  // Copied before setenv, which may invalidate the pointer from getenv. The separate flag keeps an
  // unset TZ apart from an empty one.
  if (hadTz_) savedTz_ = tz;
  ::setenv("TZ", "UTC", 1);
  ::tzset();
  wallClock = kSundayNoon;
  sleeps = 0;
  cWallClock::setSource(fixtureClock);
  // Adds up the requested seconds instead of waiting, so tests run at full speed and can check how
  // long the code would have slept.
  orvo::cBackup_eeprom::setSleepFunction([](uint32_t seconds) { sleeps += static_cast<int>(seconds); });
  settings_.stateDir = temp_.file("state");
  settings_.testModeRoot = temp_.file("root");
  settings_.swapLibrary = temp_.file("no-such-library.so");
  settings_.hwmonRoot = temp_.file("hwmon");
  settings_.deliverRoot = temp_.file("deliver");
  // Must precede startSystem, so that the system comes up on the temporary directories.
  arcade::_sArcadeManager::setSettings(settings_);
  app_ = std::make_unique<cApplication>();
  std::snprintf(app_->strSettingFile, sizeof app_->strSettingFile, "%s", temp_.file("vantor.ini").c_str());
  iCourseTable::install(&courses_);
  iCarTable::install(&cars_);
}

void CabinetServicesFixture::TearDown() {
  // The system goes first, while the arcade manager, the tables and the application object it may
  // use still exist. It does nothing if the test never started one.
  stopSystem();
  arcade::_sArcadeManager::terminate();
  iCourseTable::install(nullptr);
  iCarTable::install(nullptr);
  app_.reset();
  cWallClock::setSource(nullptr);
  orvo::cBackup_eeprom::setSleepFunction(nullptr);
  if (hadTz_)
    ::setenv("TZ", savedTz_.c_str(), 1);
  else
    ::unsetenv("TZ");
  ::tzset();
}

cSystem& CabinetServicesFixture::startSystem() {
  system_ = std::make_unique<cSystem>();
  // Set before initialize, so code reached from there through the static pointer finds this
  // object.
  cSystem::_pInstance = system_.get();
  system_->initialize();
  return *system_;
}

void CabinetServicesFixture::stopSystem() {
  if (system_ == nullptr) return;
  // The static pointer stays set while the destructor runs and is cleared only afterwards.
  system_.reset();
  cSystem::_pInstance = nullptr;
}

// Acts as a power cycle: both layers are torn down and brought up again, while the files in the
// temporary directory stay.
cSystem& CabinetServicesFixture::restartSystem() {
  stopSystem();
  arcade::_sArcadeManager::terminate();
  return startSystem();
}

// The directory may already exist, so the result of mkdir is ignored. The stream is a temporary,
// which means the file is closed and complete on return.
void CabinetServicesFixture::writeBoardConfig(const std::string& text) {
  ::mkdir(settings_.stateDir.c_str(), 0755);
  std::ofstream(settings_.stateDir + "/board.cfg", std::ios::trunc) << text;
}

void CabinetServicesFixture::writeSettings(const std::string& text) {
  std::ofstream(app_->strSettingFile, std::ios::trunc) << text;
}

void CabinetServicesFixture::writeVersion(const std::string& text) {
  // The path starts at the deliverRoot given in SetUp.
  temp_.write("deliver/mnt/fdc/deliver/version.txt", std::vector<unsigned char>(text.begin(), text.end()));
}

std::vector<uint8_t> CabinetServicesFixture::readDevice(bool eeprom, uint32_t address, uint32_t size) {
  std::vector<uint8_t> bytes(size);
  // Reading takes the address before the buffer, writing below takes the buffer first. A failed
  // read is reported but does not stop the test, and the vector is still returned.
  EXPECT_EQ(amBackupRead(eeprom ? &amBackupDevInfo_Eeprom : &amBackupDevInfo_BbBuSram, address, bytes.data(), size),
            0);
  return bytes;
}

void CabinetServicesFixture::writeDevice(bool eeprom, uint32_t address, const std::vector<uint8_t>& bytes) {
  EXPECT_EQ(amBackupWrite(eeprom ? &amBackupDevInfo_Eeprom : &amBackupDevInfo_BbBuSram, bytes.data(), address,
                          static_cast<uint32_t>(bytes.size())),
            0);
}

}  // namespace cabinet_services_test
