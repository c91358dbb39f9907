// seqUserCheck: what each tab puts on the three panels (profile, past events, best times,
// settings).
#include <cstdio>

#include "game/app/EventManager.h"
#include "game/app/EventNameComposer.h"
#include "game/app/seam/CourseTable.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/PrefNameDB.h"
#include "game/screens2d/VostEffect.h"
#include "game/screens2d/VostManager.h"
#include "game/screens2d/VostObject.h"
#include "game/screens2d/messages/VostMessages.h"
#include "game/sequence/menu/MenuCommon.h"
#include "game/sequence/menu/SeqUserCheck.h"
#include "game/sequence/menu/SeqUserCheckTexts.h"

using namespace menucommon;
namespace texts = rscMessagesUTF8::nsseqUserCheck;

namespace {

constexpr int32_t kTopClass = 16;
// The largest number that fills the five-wide fields of the count texts without widening them.
constexpr int32_t kWinsMax = 99999;
constexpr int32_t kBigRows = 3;
constexpr uint16_t kFlagTimeAttack = 1u << 0;
// Both flags are tested in a past event's usValue, which also carries the scope in bits 4 and 5
// and the area in bits 6 to 11.
constexpr uint16_t kFlagAwarded = 1u << 12;

int32_t courseCount() {
  const iCourseTable* table = iCourseTable::get();
  // Without a course table the count is 0, so the best-time tab draws no rows.
  return table != nullptr ? table->getCourseCount() : 0;
}

// The rank text of a past event and its size for a big or a small row; false for no text.
bool rankText(int32_t rank, uint16_t flags, bool big, char* out, size_t size) {
  const char* form = nullptr;
  int32_t px = 0;
  int32_t shown = rank;
  // This test has to come before the plain rank 0 case below, which would otherwise catch awarded
  // entries too.
  if (rank == 0 && (flags & kFlagAwarded) != 0) {
    std::snprintf(out, size, texts::isAwarded.pick(), big ? 34 : 23);
    return true;
  }
  if (rank == 0) {
    form = texts::rankTop10.pick();
    px = big ? 38 : 26;
  } else if (rank == 1) {
    // Printed here and not at the shared call at the end, because this form has no field for the
    // rank.
    std::snprintf(out, size, texts::rank1.pick(), big ? 38 : 26);
    return true;
  } else if (rank >= 2 && rank <= 9) {
    form = texts::rankTop10.pick();
    px = big ? 38 : 26;
  } else if (rank >= 10 && rank <= 99) {
    // The size shrinks as the number gains digits, so that the text keeps to its space: a big row
    // uses 38 for one digit, 26 for two, 20 for three and 17 for 1000.
    form = texts::rankTop100.pick();
    px = big ? 26 : 18;
  } else if (rank >= 100 && rank <= 999) {
    form = texts::rankTop1000.pick();
    px = big ? 20 : 13;
  } else if (rank == 1000) {
    form = texts::rankIn.pick();
    px = big ? 17 : 12;
    shown = 1000;
  } else {
    // Negative ranks and ranks above 1000 end here with out untouched, so the caller has to blank
    // its buffer itself.
    return false;
  }
  // The argument order is size first, then rank, as the forms expect.
  std::snprintf(out, size, form, px, shown);
  return true;
}

}  // namespace

// Fills panel 0 from the player's record. Without the panel or a player it leaves everything as it
// was.
void seqUserCheck::tickTabProfile() {
  cRawVostEffect* panel = apPanel[0];
  cPlayerData* p = player();
  if (panel == nullptr || p == nullptr) return;
  const int32_t cls = p->getRacerClass();
  panel->swapMomlist(0, 1, cls == kTopClass ? 1 : 0, 1);
  for (int32_t s = 0; s < kCourseSlots; ++s) {
    // Slots are matched to courses by name, so the panel order need not follow the course table. A
    // name that the table doesn't know leaves its slot alone.
    const int32_t k = iCourseTable::courseIndex(kCourseSlotNames[s]);
    if (k < 0) continue;
    // The mask has 32 bits, and shifting by 32 or more would be undefined, so a course index
    // beyond 31 counts as not conquered.
    const bool conquered = k < 32 && (p->rivalStatus.ulConqueredMask & (1u << k)) != 0;
    // Conquered slots use the second set of eight layers: slot 3 draws layer 11 when conquered and
    // layer 3 otherwise.
    panel->setLayerDraw2(0, s, conquered ? 8 + s : s, false);
  }
  // The clamp writes to the player's record itself, not just to the text, so showing this tab can
  // change storyRounds.
  if (p->storyRounds < 0) p->storyRounds = 0;
  if (p->storyRounds > cPlayerData::kStoryRoundsMax) p->storyRounds = cPlayerData::kStoryRoundsMax;
  char text[128];
  std::snprintf(text, sizeof text, "%2ld", static_cast<long>(p->storyRounds));
  panel->setFitText2(1, text, false);
  if (cls == kTopClass) {
    char points[128] = {};
    const char* digits = cVostObject::createPointString(p->drvPoint, points, sizeof points);
    panel->setFitText2(3, digits != nullptr ? digits : "", false);
  } else {
    // An empty text is set so that points drawn earlier don't stay on the panel.
    panel->setFitText2(3, "", false);
  }
  const uint32_t wins = p->netBattle.wins;
  // The comparison is made unsigned, before the cast to long, so a huge count is capped at 99999
  // and can't turn negative.
  std::snprintf(text, sizeof text, texts::winCount.pick(), static_cast<long>(wins > static_cast<uint32_t>(kWinsMax) ? kWinsMax : wins));
  panel->setFitTextArray2(2, 0, text, false);
  // The streak is read as a signed 16-bit number, so the bit pattern 0xFFFF prints as -1.
  std::snprintf(text, sizeof text, texts::winningCount.pick(), static_cast<long>(static_cast<int16_t>(p->netBattle.curStreak)));
  panel->setFitTextArray2(2, 1, text, false);
  std::snprintf(text, sizeof text, texts::winningCountMAX.pick(), static_cast<long>(static_cast<int16_t>(p->netBattle.maxStreak)));
  panel->setFitTextArray2(2, 2, text, false);
}

// Texts go to panel 1, but the row layers belong to panel 0, so both panels must exist before
// anything is drawn.
void seqUserCheck::tickTabEventResult() {
  cRawVostEffect* layers = apPanel[0];
  cRawVostEffect* panel = apPanel[1];
  const cPlayerData* p = player();
  if (layers == nullptr || panel == nullptr || p == nullptr) return;
  const cEventProgress& e = p->eventProgress;
  char text[128];
  // The two totals are shown in reverse of their storage: word 1 goes to entry 0 and word 0 to
  // entry 1.
  std::snprintf(text, sizeof text, "%ld", static_cast<long>(e.ulWords[1]));
  panel->setFitTextArray2(0, 0, text, false);
  std::snprintf(text, sizeof text, "%ld", static_cast<long>(e.ulWords[0]));
  panel->setFitTextArray2(0, 1, text, false);
  const cEventManager* events = cEventManager::_pInstance;
  for (int32_t i = 0; i < kPastEvents; ++i) {
    // The first three events use the big rows and the other five the small ones, each group with
    // its own keys and entries counted from 0. Event 4, for example, is entry 1 under keys 4, 5
    // and 6, with its layer under key 5.
    const bool big = i < kBigRows;
    const int32_t layerKey = big ? 4 : 5;
    const int32_t entry = big ? i : i - kBigRows;
    const int32_t rankKey = big ? 1 : 4;
    const int32_t titleKey = big ? 2 : 5;
    const int32_t scopeKey = big ? 3 : 6;
    const cEventProgress::Triple& record = e.triples[i];
    sNetEventName name;
    // Unpacks the event name from the lowest byte up, so 0x04030201 becomes 1, 2, 3, 4 on a
    // machine of either byte order.
    for (int32_t b = 0; b < 4; ++b) name.ucData[b] = static_cast<uint8_t>(record.ulValue >> (8 * b));
    // A zero first byte marks an unused record. Its texts and layer are cleared explicitly, since
    // the panel may still show another tab's or player's row.
    if (name.ucData[0] == 0) {
      panel->setFitTextArray2(rankKey, entry, "", false);
      panel->setFitTextArray2(titleKey, entry, "", false);
      panel->setFitTextArray2SJIS(scopeKey, entry, "");
      layers->setLayerDraw2(layerKey, entry, 0, false);
      continue;
    }
    const uint16_t flags = record.usValue;
    // The buffer still holds the previous text when there is no rank text, so it is emptied here.
    if (!rankText(record.ssValue, flags, big, text, sizeof text)) text[0] = '\0';
    panel->setFitTextArray2(rankKey, entry, text, false);
    // Zeroed at the start, so a missing event manager gives a blank title.
    char title[128] = {};
    if (events != nullptr) events->extractTitleNameUTF8(name, title, sizeof title);
    panel->setFitTextArray2(titleKey, entry, title, false);
    // For example, flags 0x01E0 give scope 0x20 and area 7, which selects region name 7.
    const uint32_t scope = flags & 0x30u;
    const uint32_t area = (flags >> 6) & 0x3Fu;
    if (scope == 0x10u) {
      panel->setFitTextArray2(scopeKey, entry, (big ? texts::eventScaleBig : texts::eventScale).pick(), false);
    } else if (scope == 0x20u) {
      std::snprintf(text, sizeof text, "$c[00C0FFFF]%s$c",
                    cPrefNameDB::_aszRegionNameArray[area > 15 ? 15 : area]);
      panel->setFitTextArray2SJIS(scopeKey, entry, text);
    } else {
      // Scopes 0 and 0x30 both end here and show the label of a single area.
      std::snprintf(text, sizeof text, "$c[A0A0A0FF]%s$c",
                    cPrefNameDB::getAreaLabel(area > 53 ? 53 : static_cast<int32_t>(area)));
      panel->setFitTextArray2SJIS(scopeKey, entry, text);
    }
    layers->setLayerDraw2(layerKey, entry, (flags & kFlagTimeAttack) != 0 ? 2 : 1, false);
  }
}

void seqUserCheck::tickTabBestTime(bool fine) {
  cRawVostEffect* layers = apPanel[0];
  cRawVostEffect* panel = apPanel[1];
  const cPlayerData* p = player();
  if (layers == nullptr || panel == nullptr || p == nullptr) return;
  // Selects the weather within each pair of records: 0 for fine, 1 for rain.
  const int32_t w = fine ? 0 : 1;
  const int32_t rows = courseCount() < kCourseSlots ? courseCount() : kCourseSlots;
  for (int32_t s = 0; s < rows; ++s) {
    const int32_t k = iCourseTable::courseIndex(kCourseSlotNames[s]);
    // Each course owns four consecutive records. Testing the last of them, 4k + 3, covers every
    // index the inner loop can form.
    if (k < 0 || 4 * k + 3 >= cPlayerData::kRecordCount) continue;
    const bool low = s < 4;
    const int32_t timeKey = low ? 7 : 11;
    const int32_t transKey = low ? 8 : 12;
    const int32_t markerKey = low ? 9 : 13;
    const int32_t carKey = low ? 10 : 14;
    for (int32_t second = 0; second < 2; ++second) {
      // With course 2, the second record pair and rain, the index is 4 * 2 + 2 * 1 + 1 = 11.
      const sTimeAttackRecord& r = p->taRecords[4 * k + 2 * second + w];
      // Each half of the panel holds four slots with two rows each. Slot 5 with second = 1 is row
      // 3 of the upper key group, 11 to 14.
      const int32_t row = 2 * (s % 4) + second;
      const int32_t entry = 1 + second;
      // The time is tested as signed, so a value with the top bit set counts as empty, just like
      // zero.
      const bool empty = r.carID == 0xFFFF || static_cast<int32_t>(r.time) < 1;
      if (empty) {
        layers->setLayerDraw2(12 + s, entry, second == 0 ? 3 : 4, false);
        panel->setFitTextArray2SJIS(timeKey, row, "");
        panel->setFitTextArray2SJIS(transKey, row, "");
        panel->setLayerDraw2(markerKey, row, 0, false);
        panel->setFitTextArray2(carKey, row, 0, false);
        continue;
      }
      layers->setLayerDraw2(12 + s, entry, second == 0 ? 6 : 7, false);
      char time[64] = {};
      cVostObject::createLapTimeString(static_cast<int32_t>(r.time), time);
      panel->setFitTextArray2SJIS(timeKey, row, time);
      panel->setFitTextArray2Bilingual(transKey, row,
                                       (r.flags & 2u) != 0 ? rscMessagesUTF8::nsCommon::MT : rscMessagesUTF8::nsCommon::AT, false);
      panel->setLayerDraw2(markerKey, row, (r.flags & 1u) != 0 ? 2 : 1, false);
      panel->setFitTextArray2(carKey, row, cVostManager::convCarId(r.carID), false);
    }
  }
}

// Uses the same rows, keys and row layers as the best times, but reads two battle counters for
// each row.
void seqUserCheck::tickTabCourseRecord() {
  cRawVostEffect* layers = apPanel[0];
  cRawVostEffect* panel = apPanel[1];
  const cPlayerData* p = player();
  if (layers == nullptr || panel == nullptr || p == nullptr) return;
  auto capped = [](int32_t n) { return static_cast<long>(n > kWinsMax ? kWinsMax : n); };
  for (int32_t s = 0; s < kCourseSlots; ++s) {
    const int32_t k = iCourseTable::courseIndex(kCourseSlotNames[s]);
    // A course has two counter pairs, so course 3 uses 6 and 7; the higher one is checked against
    // the table size.
    if (k < 0 || 2 * k + 1 >= cNetBattleWinRate::kPairs) continue;
    const int32_t firstKey = s < 4 ? 7 : 11;
    for (int32_t second = 0; second < 2; ++second) {
      const int32_t row = 2 * (s % 4) + second;
      const int32_t entry = 1 + second;
      const int32_t battles = p->winRate.counters[2 * k + second][0];
      const int32_t other = p->winRate.counters[2 * k + second][1];
      // Leaving early for zero battles also keeps the division further down from dividing by zero.
      if (battles == 0) {
        layers->setLayerDraw2(12 + s, entry, second == 0 ? 3 : 4, false);
        for (int32_t t = 0; t < 4; ++t) panel->setFitTextArray2SJIS(firstKey + t, row, "");
        continue;
      }
      layers->setLayerDraw2(12 + s, entry, second == 0 ? 1 : 2, false);
      // Wins aren't stored but derived from the two counters, and held at 0 should the second
      // counter exceed the first.
      const int32_t wins = battles - other > 0 ? battles - other : 0;
      char text[128] = {};
      std::snprintf(text, sizeof text, texts::battleCount.pick(), capped(battles));
      panel->setFitTextArray2(firstKey, row, text, false);
      std::snprintf(text, sizeof text, texts::battleWinCount.pick(), capped(wins));
      panel->setFitTextArray2(firstKey + 1, row, text, false);
      std::snprintf(text, sizeof text, texts::battleLoseCount.pick(), capped(other));
      panel->setFitTextArray2(firstKey + 2, row, text, false);
      std::snprintf(text, sizeof text, "%4.1f%%", static_cast<double>(other * 10000 / battles) * 0.01);
      panel->setFitTextArray2SJIS(firstKey + 3, row, text);
    }
  }
}

void seqUserCheck::tickTabConfig() {
  cRawVostEffect* panel = apPanel[2];
  if (panel == nullptr) return;
  if (slTab == kTAB_EDIT) {
    // Each item has its own list from 8 upwards, so cursor 2 selects list 10. The cursor must stay
    // within 0 to kItems - 1, as it also indexes the explanation table.
    panel->swapMomlist(0, 0, 8 + static_cast<unsigned long>(slCursor), 1);
    panel->setFitTextArray2Bilingual(0, 0, *config_explanasion_str_UTF8[slCursor][0], false);
    panel->setFitTextArray2Bilingual(0, 1, *config_explanasion_str_UTF8[slCursor][1], false);
  }
  // The settings share the layers of key 2, and each adds an offset to reach its own group: volume
  // 0 draws layer 12, voice 1 draws layer 16 and forced end 1 draws layer 18. The reset item has
  // no value to draw.
  panel->setLayerDraw2(2, 0, menuItem[kITEM_DIFFICULTY].value + 1, false);
  // The maximum is drawn as well, because the selectable difficulty range depends on the player's
  // progress.
  panel->setLayerDraw2(1, 0, menuItem[kITEM_DIFFICULTY].max, false);
  panel->setLayerDraw2(2, 1, menuItem[kITEM_VOLUME].value + 12, false);
  panel->setLayerDraw2(2, 2, menuItem[kITEM_VOICE].value + 15, false);
  panel->setLayerDraw2(2, 3, menuItem[kITEM_NAVIGATION].value + 15, false);
  panel->setLayerDraw2(2, 4, menuItem[kITEM_STEERING].value + 1, false);
  panel->setLayerDraw2(2, 5, menuItem[kITEM_FORCED_END].value + 17, false);
  // The hint shares its text entry with the first explanation line, so it is set only while no
  // item is being edited.
  if (slTab != kTAB_EDIT) panel->setFitTextArray2Bilingual(0, 0, texts::configEdit, false);
}
