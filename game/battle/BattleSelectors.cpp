// The condition select's lists.
#include "game/battle/BattleSelectors.h"

namespace battle {

namespace {
// Both lists are filled once, in their constructors. The course list keeps the course record as
// the item's data, so a null record marks the random entry, while the two-item lists carry labels
// only and take their enabled state from the course's flags.
constexpr int32_t kModelKey = 0;
const char* const kLabels[3][2] = {{nullptr, nullptr}, {"晴", "雨"}, {"昼", "夜"}};
}  // namespace

cBattleCourseSelector::cBattleCourseSelector(const cCourseDB* db) {
  if (db != nullptr) {
    for (int32_t pos = 0; pos < db->slCourseCount; ++pos) {
      const int32_t index = db->getDisplayOrder(pos);
      const cCourseData* c = index >= 0 ? db->getCourse(index) : nullptr;
      if (c == nullptr || c->slCourseType == -1) continue;
      const bool model = c->szEnvironment[cCourseData::kDAY_DRY][kModelKey][0] != '\0';
      addItem(c->szName, const_cast<cCourseData*>(c), model);
    }
  }
  // Added enabled even without a database, so the cursor search below has at least one item to
  // stop on.
  addItem(kRANDOM_ITEM, nullptr, true);
  setFirstEnabledCursor();
}

cBattleFieldSelector::cBattleFieldSelector(const cCourseData& course, FIELD field) {
  // Each field owns two neighbouring bits, first item in the higher one: kWEATHER (1) gives 0x20
  // >> 2 = 0x08 and 0x10 >> 2 = 0x04.
  const uint32_t first = 0x20u >> (2 * field);
  const uint32_t second = 0x10u >> (2 * field);
  const char* a = field == kDIRECTION ? course.szDirName[0] : kLabels[field][0];
  const char* b = field == kDIRECTION ? course.szDirName[1] : kLabels[field][1];
  addItem(a, nullptr, (course.ulFlags & first) != 0);
  addItem(b, nullptr, (course.ulFlags & second) != 0);
  setCursor(0);
}

}  // namespace battle
