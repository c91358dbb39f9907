// The fixture of the test pages.
#include "game/tests/testmode/PagesFixture.h"

#include "cabinet/Backup.h"
#include "cabinet/board/DeviceImage.h"
#include "cabinet/jvs/InterfaceJvsManager.h"
#include "engine/system/System.h"
#include "game/app/Timer.h"
#include "game/input/UiJVS.h"
#include "game/testmode/TclSystem.h"
#include "game/testmode/tcl/TclItem.h"
#include "game/util/Backup_eeprom.h"

namespace testmode_test {

namespace {

// SetUp puts this clock back to the same value, so no test inherits time from the one before;
// frame() moves it on.
uint32_t g_engineMs = 1000000;
uint32_t engineNow() { return g_engineMs; }
// The product wraps at 32 bits once the clock reaches 4,294,968 ms, about 55 simulated minutes
// after a test's start at 1,000,000.
uint32_t engineNowMicro() { return g_engineMs * 1000u; }
constexpr _sSystem::Clock kClock = {&engineNow, &engineNowMicro};
int32_t noBlink() { return 0; }

// These are static members and outlive a fixture, so they are set both before and after a test.
void resetDriverStatics() {
  cUiJVS::nSteerAdj = 0;
  cUiJVS::nAccAdjMin = 32;
  cUiJVS::nAccAdjMax = 208;
  cUiJVS::nBrkAdjMin = 32;
  cUiJVS::nBrkAdjMax = 208;
}

}  // namespace

void PagesFixture::SetUp() {
  CabinetServicesFixture::SetUp();
  // A failed ASSERT in the base returns from the base's function alone, so it has to be asked for
  // here.
  if (HasFatalFailure()) return;
  startSystem();
  ASSERT_NE(g_pBackup_eeprom, nullptr);
  hookEeprom();
  g_engineMs = 1000000;
  _sSystem::setClock(&kClock);
  timer_ = std::make_unique<cTimer>();
  startBus();
  resetDriverStatics();
  cUi::pInstance = &ui_;
  g_pTclTest = &root_;
  TclSystem::setMicrosecondClock(noBlink);
  TclSystem::setInputTest(false);
}

void PagesFixture::TearDown() {
  // The hook holds a pointer to this fixture's counter, so it goes before the fixture does.
  if (arcade::board::DeviceImage* eeprom = arcade::backupDevice(&amBackupDevInfo_Eeprom)) {
    eeprom->setWriteHook(nullptr, nullptr);
  }
  TclSystem::setMicrosecondClock(nullptr);
  TclSystem::setInputTest(false);
  g_pTclTest = nullptr;
  cUi::pInstance = nullptr;
  // The timer is deleted while the test's clock is still installed.
  timer_.reset();
  _sSystem::setClock(nullptr);
  cTimer::_bIsPaused = false;
  _sInterfaceJvsManager::resetForTest();
  resetDriverStatics();
  CabinetServicesFixture::TearDown();
}

void PagesFixture::startBus() {
  _sInterfaceJvsManager::resetForTest();
  _sInterfaceJvsManager::setSimulatedNodeCount(1);
  ASSERT_EQ(_sInterfaceJvsManager::initialize(), 1);
  ASSERT_NE(_sInterfaceJvsManager::getSimulatedNode(0), nullptr);
}

// Calls with another written value leave the counter alone, so it is a number of such calls, not
// of bytes.
void PagesFixture::countWrite(void* user, uint32_t, uint32_t written) {
  if (written == 0) ++*static_cast<int*>(user);
}

void PagesFixture::hookEeprom() {
  arcade::board::DeviceImage* eeprom = arcade::backupDevice(&amBackupDevInfo_Eeprom);
  ASSERT_NE(eeprom, nullptr);
  eeprom->setWriteHook(countWrite, &eepromWrites_);
}

arcade::jvs::SimulatedNode& PagesFixture::node() { return *_sInterfaceJvsManager::getSimulatedNode(0); }

uint8_t* PagesFixture::record() { return g_pBackup_eeprom->getRecord(); }

// The exchange runs before the tick, so an output that the tick queues goes out in the next
// frame's exchange.
bool PagesFixture::frame(uint32_t pressed, uint32_t held, uint32_t ms) {
  _sInterfaceJvsManager::executeReq();
  _sInterfaceJvsManager::executeAck();
  g_engineMs += ms;
  cTimer::advanceFrame();
  ui_.ulTrg = pressed;
  ui_.ulSts = pressed | held;
  return TclSystem::onTickInTestMode();
}

// The second frame carries empty words, so two presses in a row count as two triggers; a press
// takes 2 x 16 = 32 ms.
void PagesFixture::press(uint32_t button) {
  frame(button);
  frame();
}

void PagesFixture::open(TCL_MENU& menu) {
  ASSERT_GE(root_.AddMenu(&menu), 0);
  frame();
}

void PagesFixture::openMain(TCL_ITEM* first, TCL_ITEM* second) {
  main_.AddItem(first);
  main_.AddItem(second);
  main_.SetCursor(0);
  open(main_);
}

std::vector<RecordingDraw::Text> PagesFixture::screen() {
  draw_.texts.clear();
  TclSystem::OnDisplay();
  return draw_.rows();
}

// Draws anew on each call and returns the first match, so the prefix has to include the "->" or
// the leading blanks.
std::string PagesFixture::line(const std::string& prefix) {
  for (const RecordingDraw::Text& t : screen()) {
    if (t.text.compare(0, prefix.size(), prefix) == 0) return t.text;
  }
  return "";
}

void PagesFixture::moveTo(const std::string& caption) {
  TCL_MENU* menu = root_.GetTopMenu();
  ASSERT_NE(menu, nullptr);
  for (int step = 0; step <= TCL_MENU::kMaxItems; ++step) {
    const TCL_ITEM* at = menu->GetItem(menu->GetCursor());
    // The qualified call takes the base class's caption even where an item's class overrides it.
    if (at != nullptr && const_cast<TCL_ITEM*>(at)->TCL_ITEM::GetCaption() == caption) return;
    press(cUi::kBTN_SERVICE);
  }
  FAIL() << "no entry " << caption;
}

// The hook is put on again after the restart; the write count carries on.
void PagesFixture::restartCabinet() {
  if (arcade::board::DeviceImage* eeprom = arcade::backupDevice(&amBackupDevInfo_Eeprom)) {
    eeprom->setWriteHook(nullptr, nullptr);
  }
  restartSystem();
  ASSERT_NE(g_pBackup_eeprom, nullptr);
  hookEeprom();
}

}  // namespace testmode_test
