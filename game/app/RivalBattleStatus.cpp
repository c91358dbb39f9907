// The story progress: battle results per rival cell, conquered courses, the next rival.
#include "game/app/RivalBattleStatus.h"

#include "game/app/GameSession.h"
#include "game/app/StoryRoles.h"
#include "game/app/seam/PlayerRecord.h"
#include "game/app/seam/RivalTable.h"
#include "game/playerdata/RivalDB.h"

namespace {

// Keeps the player's story results as 4-bit cells, one per rival, and picks the next opponent from
// them. Rivals named by key go through the rival table to a course and position, and cell and
// setCell then work on that course's status word. setBattleResult writes a result first and then
// checks whether the course is now conquered. getNextRival walks the story's courses, passing over
// conquered ones while the story counter is 0, and lets chooseOnCourse test each rival's result
// and unlock rule. Veils are set at init and lifted by updateConqueredTable, setVeiledRival or the
// choice itself.
constexpr uint32_t kUnlockRuleBits = 0xC0u;  // of the rival record's unlock byte
// The courses whose conquest opens the final course's Dravik rival: mask bits 0 to 6.
constexpr uint32_t kDravikCourses = 0x7Fu;
constexpr int16_t kStoryCounterMax = 99;

// The story counter of the session player's record, clamped into the record first; 0 without
// a session or record.
int32_t readStoryCounter() {
  const cGameSession* session = cGameSession::_pInstance;
  iPlayerRecord* record = session != nullptr ? session->getCurrentPlayerRecord() : nullptr;
  if (record == nullptr) return 0;
  const int16_t stored = record->getStoryCounter();
  const int16_t clamped = stored < 0 ? int16_t{0} : stored > kStoryCounterMax ? kStoryCounterMax : stored;
  // Written back only when it was out of range: a stored -5 becomes 0 and 120 becomes 99, while 42
  // is left alone.
  if (clamped != stored) record->setStoryCounter(clamped);
  return clamped;
}

// Compares whole values instead of testing the won bit, because -1 (no cell) has that bit set too
// and must not pass as a win.
bool isWin(int32_t result) { return result == cRivalBattleStatus::kRESULT_WON || result == cRivalBattleStatus::kRESULT_WON_AGAIN; }

}  // namespace

cRivalBattleStatus::cRivalBattleStatus() : aulStatus{}, ulConqueredMask(0), slNewlyConquered(-1) {}

void cRivalBattleStatus::init(bool veil) {
  for (uint32_t& word : aulStatus) word = 0;
  ulConqueredMask = 0;
  if (veil) initRivalMaskFlag();
}

void cRivalBattleStatus::initDisparity() {
  for (uint32_t& word : aulStatus) word = 0;
  initRivalMaskFlag();
}

// Only adds the veiled bit, so results already in the cells stay. Without a rival table nothing
// gets veiled.
void cRivalBattleStatus::initRivalMaskFlag() {
  const iRivalTable* table = iRivalTable::get();
  if (table == nullptr) return;
  const cStoryRoles& roles = cStoryRoles::get();
  for (cStoryRoles::ROLE role : cStoryRoles::kVeiledSet) {
    int32_t course = 0, position = 0;
    if (!locate(table->findRivalRecord(roles.getKey(role)), course, position)) continue;
    setCell(course, position, cell(course, position) | kCELL_VEILED);
  }
}

void cRivalBattleStatus::setVeiledRival(const char* key, bool veiled) {
  int32_t course = 0, position = 0;
  if (!locate(key, course, position)) return;
  const uint32_t c = cell(course, position);
  setCell(course, position, veiled ? c | kCELL_VEILED : c & ~kCELL_VEILED);
}

int32_t cRivalBattleStatus::getBattleResult(const char* key) const { return resultOf(find(key)); }

bool cRivalBattleStatus::isVeiledRival(const char* key) const { return isVeiled(find(key)); }

int32_t cRivalBattleStatus::setBattleResult(const char* key, bool won) {
  // Cleared before the lookup, so a battle with an unknown key also ends with no newly conquered
  // course.
  slNewlyConquered = -1;
  const iRivalTable* table = iRivalTable::get();
  const cRivalData* rival = find(key);
  int32_t course = 0, position = 0;
  if (!locate(rival, course, position)) return -1;

  const uint32_t old = cell(course, position);
  const uint32_t oldResult = old & kCELL_RESULT;
  uint32_t result;
  if (won) {
    // A first win gives 2 and each later one 3. A loss turns 0 into 1 but never takes back a win:
    // 2 stays 2 and 3 stays 3.
    result = (oldResult & kCELL_WON) != 0 ? uint32_t{kRESULT_WON_AGAIN} : uint32_t{kRESULT_WON};
  } else {
    result = oldResult != 0 ? oldResult : uint32_t{kRESULT_LOST};
  }
  // Replaces bits 0-1 only: a veiled, lost cell 0x9 becomes 0xA on a win. It must come before the
  // conquest check, which reads this cell again.
  setCell(course, position, (old & ~kCELL_RESULT) | result);

  const cStoryRoles& roles = cStoryRoles::get();
  // Only a first win can complete a course, so beating a rival again does not report the conquest
  // a second time. The table is non-null here, since locate succeeded on a record found in it.
  if (result == kRESULT_WON && !roles.isRole(rival, cStoryRoles::kROLE_HOME_MASTER)) {
    // The home course's last rival is its master, who does not count towards its conquest.
    int32_t counted = table->getCourseRivalCount(course);
    if (roles.isHomeCourse(course)) --counted;
    bool all = true;
    for (int32_t q = 0; q < counted && all; ++q) {
      // A rival past the status's eight cells can never be won.
      all = q < kPositions && (cell(course, q) & kCELL_WON) != 0;
    }
    if (all) {
      ulConqueredMask |= 1u << course;
      slNewlyConquered = course;
    }
  }
  return static_cast<int32_t>(result);
}

const cRivalData* cRivalBattleStatus::getNextRival(int32_t indexWord) {
  const iRivalTable* table = iRivalTable::get();
  if (table == nullptr) return nullptr;
  const cStoryRoles& roles = cStoryRoles::get();
  const int32_t counter = readStoryCounter();

  const uint32_t word = static_cast<uint32_t>(indexWord);
  int32_t course = static_cast<int32_t>((word >> 8) & 0xFFu);
  const int32_t rivals = table->getCourseRivalCount(course);
  // Starts one past the rival just faced and wraps: with 5 rivals, word 0x00020300 (course 3,
  // position 2) gives 3, and position 4 gives 0. The test for rivals above 0 keeps the modulo from
  // dividing by zero.
  int32_t start = rivals > 0 ? (static_cast<int32_t>((word >> 16) & 0xFFu) + 1) % rivals : 0;
  const int32_t courses = roles.getStoryCourseCount();
  int32_t place = roles.getStoryPosition(course);
  if (place < 0) {
    // A rival off the story's courses: the story starts again at its first course.
    place = 0;
    course = roles.getStoryCourse(0);
    start = 0;
  }
  // Visits each place in the story order once. chooseOnCourse wraps round inside a course, so the
  // first course needs no second visit for the positions before start.
  for (int32_t i = 0; i < courses; ++i) {
    const bool passedOver = course < 0 || (isConquered(course) && counter <= 0);
    if (!passedOver) {
      if (const cRivalData* rival = chooseOnCourse(course, start, counter)) {
        if (cGameSession* session = cGameSession::_pInstance) session->slRivalWord = static_cast<int32_t>(rival->ulRivalID);
        return rival;
      }
    }
    place = (place + 1) % courses;
    course = roles.getStoryCourse(place);
    start = 0;
  }
  // This fallback leaves the session's rival word as it was.
  return table->getRivalRecord(0);
}

int32_t cRivalBattleStatus::updateConqueredTable() {
  const int32_t counter = readStoryCounter();
  if (counter > 0) return counter;
  const iRivalTable* table = iRivalTable::get();
  if (table == nullptr) return 0;
  const cStoryRoles& roles = cStoryRoles::get();
  const int32_t passOzmar = getBattleResult(roles.getKey(cStoryRoles::kROLE_PASS_OZMAR));
  // The test for -1 must come first, because -1 has the won bit set.
  if (passOzmar >= 0 && (static_cast<uint32_t>(passOzmar) & kCELL_WON) != 0) {
    setVeiledRival(roles.getKey(cStoryRoles::kROLE_FINAL_OZMAR), false);
    setVeiledRival(roles.getKey(cStoryRoles::kROLE_FINAL_CORTAIN), false);
  }
  const cRivalData* finalRival = table->findRivalRecord(roles.getKey(cStoryRoles::kROLE_FINAL_RIVAL));
  const int32_t result = resultOf(finalRival);
  if (result < 0) return 0;
  // Not yet battled gives -1 and lost gives 0.
  if ((static_cast<uint32_t>(result) & kCELL_WON) == 0) return result - 1;
  // Lifts the veil only; chooseOnCourse still passes the home master over.
  setVeiledRival(roles.getKey(cStoryRoles::kROLE_HOME_MASTER), false);
  return 1;
}

int32_t cRivalBattleStatus::getBattleResult(int32_t course, int32_t position) const {
  if (course < 0 || course >= kCourses || position < 0 || position >= kPositions) return -1;
  return static_cast<int32_t>(cell(course, position) & kCELL_RESULT);
}

// The bound of 32 keeps the shift defined; it is wider than the twelve courses that have cells.
bool cRivalBattleStatus::isConquered(int32_t course) const {
  return course >= 0 && course < 32 && ((ulConqueredMask >> course) & 1u) != 0;
}

// ---- Cells ---------------------------------------------------------------------------------

bool cRivalBattleStatus::locate(const cRivalData* rival, int32_t& course, int32_t& position) {
  if (rival == nullptr) return false;
  course = rival->getCourseIndex();
  position = rival->getOrdinal();
  // Only the upper bounds are tested, so both getters must give values of 0 or more. The outputs
  // are already written when this returns false and may then lie outside the status.
  return course < kCourses && position < kPositions;
}

const cRivalData* cRivalBattleStatus::find(const char* key) {
  const iRivalTable* table = iRivalTable::get();
  return table != nullptr ? table->findRivalRecord(key) : nullptr;
}

bool cRivalBattleStatus::locate(const char* key, int32_t& course, int32_t& position) {
  return locate(find(key), course, position);
}

// No bounds check: callers must have passed locate or checked the range themselves. In word 0x290,
// position 1 reads 9 and position 2 reads 2.
uint32_t cRivalBattleStatus::cell(int32_t course, int32_t position) const {
  return (aulStatus[course] >> (4 * position)) & 0xFu;
}

void cRivalBattleStatus::setCell(int32_t course, int32_t position, uint32_t value) {
  const uint32_t shift = static_cast<uint32_t>(4 * position);
  // Clears the cell before filling it, and masks the value so it cannot spill into the next
  // rival's cell: word 0x21 with 0xA at position 1 becomes 0xA1.
  aulStatus[course] = (aulStatus[course] & ~(0xFu << shift)) | ((value & 0xFu) << shift);
}

int32_t cRivalBattleStatus::resultOf(const cRivalData* rival) const {
  int32_t course = 0, position = 0;
  if (!locate(rival, course, position)) return -1;
  return static_cast<int32_t>(cell(course, position) & kCELL_RESULT);
}

bool cRivalBattleStatus::isVeiled(const cRivalData* rival) const {
  int32_t course = 0, position = 0;
  return locate(rival, course, position) && (cell(course, position) & kCELL_VEILED) != 0;
}

void cRivalBattleStatus::unveil(const cRivalData* rival) {
  int32_t course = 0, position = 0;
  if (locate(rival, course, position)) setCell(course, position, cell(course, position) & ~kCELL_VEILED);
}

// Tries every position once from start, so 5 rivals from 3 go 3, 4, 0, 1, 2. The table is used
// unchecked, which relies on getNextRival having tested it.
const cRivalData* cRivalBattleStatus::chooseOnCourse(int32_t course, int32_t start, int32_t storyCounter) {
  const iRivalTable* table = iRivalTable::get();
  const cStoryRoles& roles = cStoryRoles::get();
  const int32_t rivals = table->getCourseRivalCount(course);
  for (int32_t k = 0; k < rivals; ++k) {
    const int32_t position = (start + k) % rivals;
    const cRivalData* rival = table->findRivalAt(course, position);
    if (rival == nullptr || roles.isRole(rival, cStoryRoles::kROLE_HOME_MASTER)) continue;
    const int32_t result = resultOf(rival);
    if (storyCounter > 0) {
      // A story played again: every rival not yet beaten, veiled or not.
      if (result == kRESULT_NOT_BATTLED || result == kRESULT_LOST) return rival;
      continue;
    }
    // A lost rival is offered again without asking the unlock rule. A rival without a cell has
    // result -1 and is dropped by the next line.
    if (result == kRESULT_LOST) return rival;
    if (result != kRESULT_NOT_BATTLED) continue;
    if ((rival->ulFlags & kUnlockRuleBits) == 0) return rival;
    if (unlockedByRule(rival, course, position)) {
      // The cleared veil stays in the status, so the general rule lets this rival through next
      // time without checking the earlier positions.
      unveil(rival);
      return rival;
    }
  }
  return nullptr;
}

bool cRivalBattleStatus::unlockedByRule(const cRivalData* rival, int32_t course, int32_t position) const {
  const cStoryRoles& roles = cStoryRoles::get();
  // All seven bits are needed: a mask of 0x7F opens this rival, 0x3F does not.
  if (roles.isRole(rival, cStoryRoles::kROLE_FINAL_DRAVIK)) return (ulConqueredMask & kDravikCourses) == kDravikCourses;
  if (roles.isRole(rival, cStoryRoles::kROLE_FINAL_OZMAR)) {
    return isWin(getBattleResult(roles.getKey(cStoryRoles::kROLE_PASS_OZMAR)));
  }
  // The general rule, reached only by rivals without a role rule above. A veiled rival at position
  // 3 needs wins at 0, 1 and 2; one at position 0 has nobody before it and is open at once.
  if (!isVeiled(rival) || position == 0) return true;
  for (int32_t q = 0; q < position; ++q) {
    if (!isWin(getBattleResult(course, q))) return false;
  }
  return true;
}
