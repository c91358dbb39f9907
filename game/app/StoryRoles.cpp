// The story's role table and its look-ups through the course table.
#include "game/app/StoryRoles.h"

#include <cstring>

#include "game/app/seam/CourseTable.h"
#include "game/playerdata/RivalDB.h"

const cStoryRoles::ROLE cStoryRoles::kVeiledSet[kVeiledCount] = {
    kROLE_LAKE_DUBLO,   kROLE_SECOND_HALVERN, kROLE_THIRD_ZENTOR, kROLE_HOME_BRAVEL,
    kROLE_HOME_MASTER,  kROLE_PASS_LUNVAR,    kROLE_FIFTH_GASPIN, kROLE_SIXTH_PENDRA,
    kROLE_FINAL_OZMAR,  kROLE_FINAL_CORTAIN,  kROLE_FINAL_DRAVIK, kROLE_FINAL_RIVAL,
};

// The data tree's courses in the order the story visits them: the home course first, the lap
// circuit last. The final rival is the data tree's own (its rival table's "Ace", the one
// rival of the circuit, the story's final rival), so a new player's status veils it; the other
// roles name a cast the data tree does not hold.
const cStoryRoles cStoryRoles::kDefault = {
    {
        "Lindmoor_Dobrin",  // home master
        "Ace",              // final rival
        "Ringwood_Dravik",  "Ringwood_Ozmar", "Ringwood_Cortain", "Harrow_Ozmar",  "Sable_Dublo",
        "Cobalt_Halvern",   "Tallow_Zentor",  "Lindmoor_Bravel",  "Harrow_Lunvar", "Vesper_Gaspin",
        "Sable_Pendra",
    },
    "Lindmoor",
    "Harrow",
    {"Lindmoor", "Cobalt", "Tallow", "Harrow", "Vesper", "Sable", "Ringwood"},
};

const cStoryRoles& cStoryRoles::get() { return _pInstalled != nullptr ? *_pInstalled : kDefault; }

void cStoryRoles::install(const cStoryRoles* roles) { _pInstalled = roles; }

const char* cStoryRoles::getKey(ROLE role) const {
  return role >= 0 && role < kROLE_COUNT ? aszKey[role] : nullptr;
}

bool cStoryRoles::isRole(const cRivalData* rival, ROLE role) const {
  const char* key = getKey(role);
  return rival != nullptr && key != nullptr && std::strcmp(rival->szRivalName, key) == 0;
}

int32_t cStoryRoles::getStoryCourseCount() const {
  int32_t n = 0;
  while (n < kStoryCoursesMax && aszStoryOrder[n] != nullptr) ++n;
  return n;
}

int32_t cStoryRoles::getStoryCourse(int32_t position) const {
  if (position < 0 || position >= getStoryCourseCount()) return -1;
  return findCourse(aszStoryOrder[position]);
}

int32_t cStoryRoles::getStoryPosition(int32_t course) const {
  if (course < 0) return -1;
  const int32_t n = getStoryCourseCount();
  for (int32_t p = 0; p < n; ++p) {
    if (findCourse(aszStoryOrder[p]) == course) return p;
  }
  return -1;
}

bool cStoryRoles::isHomeCourse(int32_t course) const {
  const iCourseTable* courses = iCourseTable::get();
  if (courses == nullptr || szHomeCourse == nullptr) return false;
  const char* name = courses->getCourseName(course);
  return name != nullptr && std::strcmp(name, szHomeCourse) == 0;
}

int32_t cStoryRoles::findCourse(const char* name) { return iCourseTable::courseIndex(name); }
