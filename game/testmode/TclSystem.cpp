// The test mode's key mapping, tick and drawing.
#include "game/testmode/TclSystem.h"

#include "cabinet/Timer.h"
#include "game/input/Ui.h"
#include "game/testmode/MenuCustomMain.h"
#include "game/testmode/TclStandardDraw.h"
#include "game/testmode/tcl/TclDraw.h"
#include "game/testmode/tcl/TclTest.h"

// Carries a frame from the input driver through the menus to the screen. onTickInTestMode turns
// the driver's edge and held words into key bits, userTickIn sets the blink phase and ticks the
// root, and userDisplay renders it. They share the global drawer and root, so userInitialize has
// to run first; without a root, ticking returns false and drawing does nothing.
TCL_DRAW* g_pTclDrawEngine = nullptr;
TCL_TEST* g_pTclTest = nullptr;
TCL_MENU_CustomMAIN* g_pTclMenu_CustomMain = nullptr;
TCL_LOCATOR g_TclLocator(TclSystem::kDrawColumn, TclSystem::kDrawRow);
bool TclSystem::m_isInputTest = false;

namespace {

struct KeyBit {
  uint32_t key;
  uint32_t buttons;  // of the input driver's words
};
// Normal mode: each key from the pressed-edge word.
const KeyBit kKeys[] = {
    {0x01, cUi::kBTN_RIGHT},
    {0x02, cUi::kBTN_LEFT},
    {0x04, cUi::kBTN_DOWN2 | cUi::kBTN_SHIFT_UP},
    {0x08, cUi::kBTN_UP2 | cUi::kBTN_SHIFT_DOWN},
    {0x10, cUi::kBTN_SERVICE | cUi::kBTN_START},
    {0x20, cUi::kBTN_TEST | cUi::kBTN_VIEW},
};
constexpr uint32_t kServiceKey = 0x10;
constexpr uint32_t kTestKey = 0x20;
constexpr uint32_t kServiceHeld = 0x1000;
constexpr uint32_t kTestHeld = 0x2000;

int32_t timeOfDayMicroseconds() {
  timeval now{};
  // A failed timer reads as 0, which leaves blinking texts visible.
  if (amTimerGet(&now) == nullptr) return 0;
  return static_cast<int32_t>(now.tv_usec);
}

TclSystem::MicrosecondClock g_clock = timeOfDayMicroseconds;

}  // namespace

int TclSystem::userInitialize() {
  // Constructing the drawer also registers it as TCL_DRAW::m_this, which the blink phase below and
  // the items' drawing go through.
  g_pTclDrawEngine = new TclStandardDraw();
  g_pTclDrawEngine->Init(0);
  g_pTclTest = new TCL_TEST();
  g_pTclMenu_CustomMain = new TCL_MENU_CustomMAIN();
  return g_pTclTest->AddMenu(g_pTclMenu_CustomMain);
}

void TclSystem::userTerminate() {
  // Deleted in the reverse order of creation, so the menu goes while the root and the drawer still
  // exist.
  delete g_pTclMenu_CustomMain;
  g_pTclMenu_CustomMain = nullptr;
  delete g_pTclTest;
  g_pTclTest = nullptr;
  delete g_pTclDrawEngine;
  g_pTclDrawEngine = nullptr;
}

void TclSystem::setMicrosecondClock(MicrosecondClock clock) {
  g_clock = clock != nullptr ? clock : timeOfDayMicroseconds;
}

uint32_t TclSystem::keysOf(uint32_t pressed, uint32_t held, bool inputTest) {
  uint32_t keys = 0;
  if (!inputTest) {
    // The rows are tested independently, so one frame can carry several keys: LEFT together with
    // START gives 0x12.
    for (const KeyBit& k : kKeys) {
      if ((pressed & k.buttons) != 0) keys |= k.key;
    }
    return keys;
  }
  // Here a button keeps its key for as long as it is down: SERVICE in the held word gives 0x1010,
  // in the edge word alone 0x10.
  const uint32_t level = pressed | held;
  if ((level & cUi::kBTN_SERVICE) != 0) keys |= kServiceKey;
  if ((level & cUi::kBTN_TEST) != 0) keys |= kTestKey;
  if ((held & cUi::kBTN_SERVICE) != 0) keys |= kServiceHeld;
  if ((held & cUi::kBTN_TEST) != 0) keys |= kTestHeld;
  return keys;
}

bool TclSystem::onTickInTestMode() {
  const cUi* ui = cUi::pInstance;
  const uint32_t keys = ui != nullptr ? keysOf(ui->ulTrg, ui->ulSts, m_isInputTest) : 0;
  return userTickIn(keys);
}

bool TclSystem::userTickIn(uint32_t keys) {
  if (g_pTclTest == nullptr) return false;
  if (TCL_DRAW::m_this != nullptr) TCL_DRAW::m_this->SetBlink(g_clock() > kBlinkFrom ? 1 : 0);
  return g_pTclTest->OnTick(keys) == 0;
}

void TclSystem::userDisplay() {
  if (g_pTclTest == nullptr) return;
  // The render below leaves its end position in the locator, so without this reset the next frame
  // would start where the last one ended.
  g_TclLocator.Locate(kDrawColumn, kDrawRow);
  g_TclLocator = g_pTclTest->OnRender(g_TclLocator);
}
