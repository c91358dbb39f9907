// The test menus' root: key edges and repeat, the menu stack and its enter and exit protocol.
#include "game/testmode/tcl/TclTest.h"

#include "game/testmode/tcl/TclMenu.h"

namespace {
constexpr uint32_t kKeyBits = 0x3F;
constexpr uint32_t kNextKeys = 0x1400;     // keys 2 and 4 pressed
constexpr uint32_t kPreviousKey = 0x0800;  // key 3 pressed
}  // namespace

TCL_TEST::TCL_TEST() = default;
TCL_TEST::~TCL_TEST() = default;

int TCL_TEST::OnTick(uint32_t keys) {
  const uint32_t held = keys & kKeyBits;
  const uint32_t previous = m_lastFlags & kKeyBits;
  uint32_t flags = held;
  if (m_firstTick != 0) {
    m_firstTick = 0;
  } else {
    flags |= (held & ~previous) << 8;
  }

  for (int i = 0; i < kRepeatKeys; ++i) {
    if ((held & (1u << i)) != 0) {
      // Past 255 the counter goes back into the cadence it had: 255 is followed by 64.
      const int wrapped = m_repeatDelay + 1 + (255 - m_repeatDelay) % m_repeatInterval;
      m_repeat[i] = m_repeat[i] == 255 ? static_cast<uint8_t>(wrapped) : static_cast<uint8_t>(m_repeat[i] + 1);
    } else {
      m_repeat[i] = 0;
    }
    const bool pressed = (flags & (0x100u << i)) != 0;
    const bool due = m_repeat[i] >= m_repeatDelay && (m_repeat[i] - m_repeatDelay) % m_repeatInterval == 0;
    if (pressed || due) flags |= 0x10000u << i;
  }

  if ((flags & kNextKeys) != 0) flags |= TCL_FLAG_NEXT;
  if ((flags & kPreviousKey) != 0) flags |= TCL_FLAG_PREVIOUS;

  if (m_coExitPending != 0) {
    m_coExitPending = 0;
    flags |= TCL_FLAG_COEXIT;
  }
  if (m_enterPending != 0) {
    m_enterPending = 0;
    flags |= TCL_FLAG_ENTER;
  }
  if (m_closeState == 1) {
    m_closeState = 2;
    flags |= TCL_FLAG_EXIT;
  }

  if (m_menuCount > 0) {
    m_menus[m_menuCount - 1]->OnTick(flags);
    // A DeleteMenu during the closing tick set the state back to 1: the pop waits a tick.
    if (m_closeState == 2) DeleteMenuPost();
  }

  m_lastFlags = flags;
  return m_menuCount;
}

TCL_LOCATOR TCL_TEST::OnRender(TCL_LOCATOR locator) {
  if (m_menuCount == 0) return locator;
  return m_menus[m_menuCount - 1]->OnRender(locator);
}

int TCL_TEST::AddMenu(TCL_MENU* menu) {
  if (menu == nullptr || m_menuCount >= kMaxMenus) return -1;
  menu->m_pParentTest = this;
  m_enterPending = 1;
  m_menus[m_menuCount] = menu;
  return m_menuCount++;
}

void TCL_TEST::DeleteMenu() { m_closeState = 1; }

void TCL_TEST::DeleteMenuPost() {
  m_coExitPending = 1;
  m_closeState = 0;
  if (m_menuCount > 0) m_menus[--m_menuCount] = nullptr;
}
