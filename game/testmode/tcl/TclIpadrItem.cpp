// The test menus' IPv4 address entry.
#include "game/testmode/tcl/TclIpadrItem.h"

#include "game/testmode/tcl/TclDraw.h"
#include "game/testmode/tcl/TclMenu.h"

#include <cstdio>
#include <cstring>

namespace {
// Edits an IPv4 address digit by digit in a working copy, so the item writes the bound setting
// just when SET is confirmed. Outside editing, OnTick refreshes the copy and the item acts as an
// ordinary menu row; a decide starts editing, and the direction keys then move between positions
// or change digits. GetCaption composes the address and marker lines as a side effect, and
// OnRender relies on this by rendering the label before it draws them.
constexpr uint32_t kKey0Pressed = 0x100;
constexpr uint32_t kKey1Pressed = 0x200;
constexpr uint32_t kKey2Pressed = 0x400;
constexpr uint32_t kKey3Pressed = 0x800;
constexpr uint32_t kKey4Repeat = 0x100000;

struct Digits {
  int d[3];  // hundreds, tens, units
  explicit Digits(int value) : d{value / 100, value / 10 % 10, value % 10} {}
  int value() const { return d[0] * 100 + d[1] * 10 + d[2]; }
};
}  // namespace

TCL_IPADR_ITEM::TCL_IPADR_ITEM(const char* label, const uint8_t* lock, const int* mode, uint32_t* target)
    : TCL_CURSOR_ITEM(label),
      m_pLock(lock),
      m_pMode(mode),
      m_pTarget(target),
      m_working(target != nullptr ? *target : 0) {}

uint8_t TCL_IPADR_ITEM::octet(int index) const {
  uint8_t bytes[4];
  // Octets are taken in memory order, so index 0 is the first byte in memory and the leftmost
  // number printed, whatever the host's byte order.
  std::memcpy(bytes, &m_working, sizeof bytes);
  return bytes[index];
}

void TCL_IPADR_ITEM::setOctet(int index, uint8_t value) {
  uint8_t bytes[4];
  std::memcpy(bytes, &m_working, sizeof bytes);
  bytes[index] = value;
  std::memcpy(&m_working, bytes, sizeof bytes);
}

int32_t TCL_IPADR_ITEM::GetDisabled() {
  // The lock is read through its pointer at each call, so a change takes effect at once, and it
  // overrides the item's own flag.
  if (m_pLock != nullptr && *m_pLock != 0) return 1;
  return m_disabled;
}

void TCL_IPADR_ITEM::OnTick(uint32_t flags) {
  // Until editing starts the item shows the live setting.
  if (m_editing == 0 && m_pTarget != nullptr) m_working = *m_pTarget;
  m_hasCursor = flags & TCL_FLAG_CURSOR;
  if (m_hasCursor == 0) return;
  // Decide comes first and may change m_editing, which then chooses who gets the other keys of the
  // same tick: the editor or the menu.
  if ((flags & TCL_FLAG_DECIDE) != 0) OnDecide();
  if (m_editing != 0) {
    if ((flags & kKey3Pressed) != 0) {
      OnCursorUD(1);
    } else if ((flags & kKey2Pressed) != 0) {
      OnCursorUD(-1);
    } else if ((flags & kKey1Pressed) != 0) {
      OnCursorLR(-1);
    } else if ((flags & (kKey0Pressed | kKey4Repeat)) != 0) {
      OnCursorLR(1);
    }
    return;
  }
  if ((flags & TCL_FLAG_PREVIOUS) != 0) {
    OnPrevious();
  } else if ((flags & TCL_FLAG_NEXT) != 0) {
    OnNext();
  }
}

void TCL_IPADR_ITEM::OnDecide() {
  if (m_pTarget == nullptr) return;
  if (m_editing == 0) {
    m_editing = 1;
    m_working = *m_pTarget;
    // Editing opens on CANCEL, so a second decide leaves the address as it was.
    m_editPosition = kPositionCancel;
  } else if (m_editPosition == kPositionSet) {
    m_editing = 0;
    *m_pTarget = m_working;
    SetChanged(1);
  } else if (m_editPosition == kPositionCancel) {
    m_editing = 0;
    // Drops the edited digits by reloading the bound setting.
    m_working = *m_pTarget;
  } else {
    // On a digit, decide counts up like the up key.
    OnCursorUD(1);
  }
}

void TCL_IPADR_ITEM::OnCursorLR(int d) {
  if (d < 0) {
    // The positions form a ring: left of the first digit is CANCEL, and right of CANCEL the first
    // digit again.
    m_editPosition = m_editPosition == 0 ? kPositionCancel : m_editPosition - 1;
  } else if (d > 0) {
    m_editPosition = m_editPosition == kPositionCancel ? 0 : m_editPosition + 1;
  }
}

void TCL_IPADR_ITEM::OnCursorUD(int d) {
  if (m_editPosition >= kPositionSet || d == 0) return;
  // Each octet has three positions: position 7 is octet 2, digit 1, the tens of the third number.
  const int index = m_editPosition / 3;
  const int digit = m_editPosition % 3;
  setOctet(index, d > 0 ? IncrementIpAdr(octet(index), digit) : DecrementIpAdr(octet(index), digit));
}

uint8_t TCL_IPADR_ITEM::IncrementIpAdr(int value, int digit) {
  if (digit < 0 || digit > 2) return static_cast<uint8_t>(value);
  Digits n(value & 0xFF);
  n.d[digit] = n.d[digit] == 9 ? 0 : n.d[digit] + 1;
  // A digit that takes the octet above 255 restarts at 0 and the others stay: raising the units of
  // 255 gives 256, then 250; raising the hundreds of 199 gives 299, then 99.
  if (n.value() > 255) n.d[digit] = 0;
  return static_cast<uint8_t>(n.value());
}

uint8_t TCL_IPADR_ITEM::DecrementIpAdr(int value, int digit) {
  if (digit < 0 || digit > 2) return static_cast<uint8_t>(value);
  Digits n(value & 0xFF);
  // Below 0 the digit restarts at 9, and the loop after this lowers it to the largest that fits:
  // the units of 250 go from 259 down to 255, the hundreds of 99 from 999 down to 199.
  n.d[digit] = n.d[digit] == 0 ? 9 : n.d[digit] - 1;
  while (n.value() > 255) --n.d[digit];
  return static_cast<uint8_t>(n.value());
}

const char* TCL_IPADR_ITEM::GetCaption() {
  const bool locked = m_pLock != nullptr && *m_pLock != 0;
  const int mode = m_pMode != nullptr ? *m_pMode : 0;
  // A locked address appears as dashes unless m_productDisp is set and the mode is neither 2 nor
  // 3; without a mode pointer the mode counts as 0.
  const bool shown = !locked || (m_productDisp != 0 && mode != 2 && mode != 3);
  const char* set = m_editing != 0 ? "SET" : "   ";
  const char* cancel = m_editing != 0 ? "CANCEL" : "      ";
  if (shown) {
    // The fixed widths give the columns the marker line counts on: the digits from 4, SET at 20,
    // CANCEL at 24.
    std::snprintf(m_addressLine, sizeof m_addressLine, "    %3d.%3d.%3d.%3d %s %s", octet(0), octet(1), octet(2),
                  octet(3), set, cancel);
  } else {
    std::snprintf(m_addressLine, sizeof m_addressLine, "    ---.---.---.--- %s %s", "   ", "      ");
  }
  if (m_editing != 0) {
    // A tab, the line's width of spaces, a tab: the marker blinks over the address line.
    m_markerLine[0] = '\t';
    std::memset(m_markerLine + 1, ' ', kLineLength);
    m_markerLine[kLineLength + 1] = '\t';
    m_markerLine[kLineLength + 2] = '\0';
    char* row = m_markerLine + 1;
    if (m_editPosition < kPositionSet) {
      // The last term steps over the dots: position 7 lands on column 4 + 7 + 2 = 13, the tens of
      // the third number.
      row[4 + m_editPosition + m_editPosition / 3] = '_';
    } else if (m_editPosition == kPositionSet) {
      std::memset(row + 20, '_', 3);
    } else {
      std::memset(row + 24, '_', 6);
    }
  }
  // Just the label with its cursor marker is returned; the two composed lines stay in their
  // members.
  return TCL_CURSOR_ITEM::GetCaption();
}

TCL_LOCATOR TCL_IPADR_ITEM::OnRender(TCL_LOCATOR locator) {
  if (GetVisible() == 0) return locator;
  TCL_LOCATOR at = TCL_ITEM::OnRender(locator);  // the label, which also composes the lines
  if (TCL_DRAW::m_this != nullptr) {
    TCL_DRAW::m_this->DrawText(at, m_addressLine, colour(), GetCaptionAlign(), 0);
    // Drawn at the same place as the address, so the underscores fall on its characters.
    if (m_editing != 0) TCL_DRAW::m_this->DrawText(at, m_markerLine, colour(), GetCaptionAlign(), 1);
  }
  // The address row is counted even without a drawer, so the following items keep their places.
  return at.Move(0, 1);
}
