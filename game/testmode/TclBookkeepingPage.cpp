// The bookkeeping pages' frame and their number texts.
#include "game/testmode/TclBookkeepingPage.h"

#include "game/testmode/AmText.h"
#include "game/testmode/TclGeneralContinuousMenu.h"
#include "game/testmode/tcl/TclGuideItem.h"
#include "game/testmode/tcl/TclStringItem.h"
#include "game/testmode/tcl/TclTitleItem.h"
#include "game/util/System.h"

#include <cstdio>

namespace {
constexpr size_t kNumberSize = 128;
}  // namespace

TCL_BOOKKEEPING_PAGE::TCL_BOOKKEEPING_PAGE(TCL_GENERAL_CONTINUOUS_MENU* owner, const TCL_BOOKKEEPING_ROW* rows,
                                           int count, int slots, const char* guide)
    : TCL_GENERAL_CONTINUOUS_MENU_SUB(owner), m_slots(slots < kMaxSlots ? slots : kMaxSlots) {
  int slot = 0;
  auto add = [&](TCL_ITEM* item) {
    if (slot >= m_slots) {
      delete item;
      return;
    }
    m_pItems[slot++] = item;
    AddItem(item);
  };
  m_pTitle = new TCL_TITLE_ITEM("BOOKKEEPING ?/?");
  add(m_pTitle);
  for (int i = 0; i < count; ++i) {
    if (!rows[i].shown) continue;
    if (rows[i].value != nullptr) rows[i].value[0] = '\0';
    add(new TCL_STRING_ITEM(rows[i].caption, rows[i].value != nullptr ? rows[i].value : ""));
  }
  add(new TCL_GUIDE_ITEM(guide, 1));
  SetCursor(-1);
}

TCL_BOOKKEEPING_PAGE::~TCL_BOOKKEEPING_PAGE() {
  for (int i = kMaxSlots - 1; i >= 0; --i) delete m_pItems[i];
}

void TCL_BOOKKEEPING_PAGE::OnTick(uint32_t flags) { TCL_MENU::OnTick(flags); }
void TCL_BOOKKEEPING_PAGE::OnExit() { TCL_MENU::OnExit(); }

void TCL_BOOKKEEPING_PAGE::OnEnter() {
  fill();
  char title[TCL_ITEM::kCaptionSize];
  const unsigned long pages = m_pOwner != nullptr ? static_cast<unsigned long>(m_pOwner->GetPageCount()) : 0;
  std::snprintf(title, sizeof title, "BOOKKEEPING %lu/%lu", static_cast<unsigned long>(m_pageNumber), pages);
  m_pTitle->SetCaption(title);
  TCL_MENU::OnEnter();
}

cBookKeeping& TCL_BOOKKEEPING_PAGE::bookKeeping() {
  static cBookKeeping empty;
  cSystem* system = cSystem::_pInstance;
  return system != nullptr ? system->Backup.getBookKeeping() : empty;
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
// The formats are the pages' program constants with one or two %s.

void TCL_BOOKKEEPING_PAGE::countText(char* value, uint32_t count, const char* format) {
  char number[kNumberSize];
  am::Uint32Count2Str(number, sizeof number, count);
  std::snprintf(value, kValueSize, format, number);
}

void TCL_BOOKKEEPING_PAGE::countPairText(char* value, uint32_t first, uint32_t second, const char* format) {
  char a[kNumberSize];
  char b[kNumberSize];
  am::Uint32Count2Str(a, sizeof a, first);
  am::Uint32Count2Str(b, sizeof b, second);
  std::snprintf(value, kValueSize, format, a, b);
}

void TCL_BOOKKEEPING_PAGE::timeDHMSText(char* value, uint32_t seconds, const char* format) {
  char time[kNumberSize];
  am::Uint32Second2strDHMS(time, sizeof time, seconds, nullptr);
  std::snprintf(value, kValueSize, format, time);
}

void TCL_BOOKKEEPING_PAGE::timeMSText(char* value, uint32_t seconds, const char* format) {
  char time[kNumberSize];
  am::Uint32Second2strMS(time, sizeof time, seconds, nullptr);
  std::snprintf(value, kValueSize, format, time);
}

#pragma GCC diagnostic pop
