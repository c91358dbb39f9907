// seqRaceTest: the text of a road-collision result, and the card page (car slots and status
// lines) over the card stub.
#include <cstdio>
#include <iterator>
#include <string>

#include "game/course/CrsColliResult.h"
#include "game/devtests/SeqRaceTest.h"
#include "game/playerdata/CarDB.h"
#include "game/playerdata/CarData.h"
#include "game/playerdata/CarSpec.h"
#include "game/devtools/SimpleCarSelector.h"
#include "game/util/ui/UIBasicControls.h"
#include "game/util/ui/UIContainers.h"

namespace {

const char* const kMajorNames[] = {"wall", "road", "gutter", "apron", "top", "btm"};
// The low nibble of the attribute code picks the entry. With sixteen entries a nibble can't run
// past the end, so this table is read without the range check that kMajorNames needs.
const char* const kMinorNames[] = {"BASE", "N/A",   "deadleaf", "N/A",  "redline", "bump", "N/A",  "N/A",
                                   "water", "grass", "dirt",     "mizo", "jump",    "N/A",  "hard", "soft"};
constexpr const char* kNoName = "N/A";
constexpr const char* kNoCar = "no car available";

}  // namespace

// The result sits in one static buffer, so the next call overwrites it. Copy the text before
// formatting a second result.
const char* seqRaceTest::makeColliAttrString(const cCrsColliResult* result, bool groundOnly) {
  static char text[kColliTextSize];
  if (result == nullptr) {
    std::snprintf(text, sizeof text, "----------");
    return text;
  }
  const bool hit = result->bHit;
  const auto attribute = static_cast<int16_t>(result->ulAttribute & 0xFFFFu);
  const bool ground = (static_cast<uint16_t>(attribute) & 0x8000u) != 0;
  // With groundOnly set, a miss and a hit without the ground bit 0x8000 both give dashes, just as
  // a null result does.
  if (groundOnly && (!hit || !ground)) {
    std::snprintf(text, sizeof text, "----------");
    return text;
  }
  if (!hit) {
    std::snprintf(text, sizeof text, "%02lX %c%02lu%s", 0ul, 'R', 0ul, kMajorNames[0]);
    return text;
  }
  // A hit without the ground bit is R; a ground hit is G with the side mark and W without it.
  const char letter = !ground ? 'R' : (result->bSideMark ? 'G' : 'W');
  const unsigned long code = static_cast<uint16_t>(attribute) & 0xFFu;
  // The six major names cover high nibbles 0 to 5; a higher one has no name.
  const unsigned long major = code >> 4;
  const char* majorName = major < std::size(kMajorNames) ? kMajorNames[major] : kNoName;
  // The code is printed in hex, then in decimal. Attribute 0x8019 without a side mark has code
  // 0x19, major 1 and minor 9, and gives "19 W25r_grass"; 0x8010 has minor 0 and gives "10
  // W16road".
  if ((code & 0xFu) != 0) {
    std::snprintf(text, sizeof text, "%02lX %c%02lu%c_%s", code, letter, code, majorName[0], kMinorNames[code & 0xFu]);
  } else {
    std::snprintf(text, sizeof text, "%02lX %c%02lu%s", code, letter, code, majorName);
  }
  return text;
}

// Rebuilds the list but keeps the user's choice by the item's parameter, which is the slot number,
// so the same slot is selected again even when its name has changed.
void seqRaceTest::fillCarSlots(cRadioButtonUI& slots, const cCard& card) {
  uint32_t remembered = kNoSlot;
  if (slots.getItemNumber() > 0) {
    cRadioButtonUI::sItem item;
    slots.getItem(slots.getSelectedItemIndex() < slots.getItemNumber() ? slots.getSelectedItemIndex() : 0, item);
    remembered = item.ulParam;
  }
  slots.removeAllItems();
  const uint32_t count = card.getCarNumber();
  if (count > 0 && card.isEnableRead()) {
    const cCarDB* cars = cCarDB::_pInstance;
    for (uint32_t slot = 0; slot < count; ++slot) {
      cCarSpec spec;
      const bool read = card.getCarSpec(slot, spec);
      const cCarData* data = read && cars != nullptr ? cars->getCarByID(spec.nCarID) : nullptr;
      const char* name = data != nullptr ? data->pszName.get() : nullptr;
      char fallback[16];
      if (name == nullptr || name[0] == '\0') {
        // A car that the table can't name is shown by its ID, such as "car 0012" for 0x12; a slot
        // that can't be read shows "car FFFF".
        std::snprintf(fallback, sizeof fallback, "car %04X", read ? spec.nCarID : 0xFFFFu);
        name = fallback;
      }
      slots.addItem(name, slot, true);
    }
  } else {
    // The placeholder is added disabled, and updateCardControls uses that flag to lock the load,
    // save and write buttons.
    slots.addItem(kNoCar, kNoSlot, false);
  }
  slots.setSelectedItemByParam(remembered);
}

void seqRaceTest::updateCarSlot() {
  if (pCarSlot != nullptr) fillCarSlots(*pCarSlot, card);
}

// A colour of 0 tells updateCardIFInfo to keep the colour it already has.
seqRaceTest::sStatusLines seqRaceTest::statusLines(uint32_t state) {
  switch (state) {
    case cCard::kSTATE_EJECTING: return {"カード排出中です", 0xFFFFFF80u, "しばらくお待ち下さい"};
    case cCard::kSTATE_WAITING: return {"カードが挿入されていません", 0xFF8080FFu, "カードを挿入してください"};
    case cCard::kSTATE_READ_BASIC: return {"基本データ読み込み中です", 0xFFFFFF80u, "しばらくお待ち下さい"};
    case cCard::kSTATE_READ_PROGRESS: return {"進捗・拡張データ読み込み中です", 0xFFFFFF80u, "しばらくお待ち下さい"};
    case cCard::kSTATE_WRITE_FLAG:
    case cCard::kSTATE_WRITE_DATA: return {"書き込み中です", 0xFFFF8080u, "しばらくお待ち下さい"};
    default: return {"", 0u, ""};
  }
}

void seqRaceTest::updateCardIFInfo() {
  const sStatusLines lines = statusLines(card.getState());
  strStatusFirst = lines.pszFirst;
  strStatusSecond = lines.pszSecond;
  if (lines.ulColor != 0) ulStatusColor = lines.ulColor;
  if (apStatus[0] != nullptr) {
    apStatus[0]->setText(lines.pszFirst);
    if (lines.ulColor != 0) {
      const uint32_t c = lines.ulColor;
      apStatus[0]->setColor(_sSerial::_sColor8{c});
    }
  }
  if (apStatus[1] != nullptr) apStatus[1]->setText(lines.pszSecond);
}

// Takes the state before card.update() so that the change made by this step can be seen
// afterwards.
void seqRaceTest::updateCardPage() {
  const uint32_t before = card.getState();
  card.update();
  const bool ready = card.isEnableRead();
  // Runs only on the frame the card becomes readable, so the user can turn to another page later
  // without being pulled back.
  if (ready && !bCardReady && pSelector != nullptr) {
    if (cTabUI* tab = pSelector->getTabUI()) {
      for (uint32_t i = 0; i < tab->getChildNumber(); ++i) tab->getChild(i)->setEnableVisible(tab->getChild(i)->getName() == "card");
      tab->minimize(false);
    }
  }
  // Has to compare before the next line stores the new value, or the slot list would never be
  // refreshed on insertion or ejection.
  if (ready != bCardReady) updateCarSlot();
  bCardReady = ready;
  if (card.getState() != before) updateCardIFInfo();
}
