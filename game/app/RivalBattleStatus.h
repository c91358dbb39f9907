// cRivalBattleStatus: the player's story progress, kept inside the player record and written
// to the card with it: per course a status word of eight 4-bit rival cells (cell p at bits
// 4p..4p+3 for the rival at position p of that course: bits 0-1 the battle result, bit 2
// kept as it is, bit 3 veiled), the mask of conquered courses and the course conquered by the
// last battle. Rivals are named by their rival-table key; a key the rival table does not hold
// (or whose course or position lies outside the status) reads as -1 or false and changes
// nothing.
//
// The story rules read the story counter of the session player's record (clamped to 0..99
// there first), single out some rivals by role (cStoryRoles) and choose the next rival in the
// story's course order; the session keeps the index word of the rival chosen last.
//
// A plain record of 14 words with no pointer, so the player record embeds it by value.
#pragma once

#include <cstdint>

class cRivalData;

class cRivalBattleStatus {
public:
  static constexpr int32_t kCourses = 12;
  static constexpr int32_t kPositions = 8;
  static constexpr uint32_t kCELL_RESULT = 0x3u;
  static constexpr uint32_t kCELL_WON = 0x2u;  // set for both wins
  static constexpr uint32_t kCELL_VEILED = 0x8u;
  enum RESULT : int32_t {
    kRESULT_NOT_BATTLED = 0,
    kRESULT_LOST = 1,
    kRESULT_WON = 2,
    kRESULT_WON_AGAIN = 3,
  };

  // Every status word and the conquered mask 0, no course newly conquered.
  cRivalBattleStatus();

  // Status words and conquered mask 0 (the newly conquered course stays); with veil, the
  // veiled set veiled.
  void init(bool veil);
  // Status words 0 (the conquered mask stays), the veiled set veiled.
  void initDisparity();
  // Sets the veiled bit of every rival of the veiled set that the rival table holds.
  void initRivalMaskFlag();
  void setVeiledRival(const char* key, bool veiled);
  // 0..3; -1 for a key not in the rival table.
  int32_t getBattleResult(const char* key) const;
  bool isVeiledRival(const char* key) const;
  // Records a battle and returns the new result (-1 for a key not in the rival table); a first
  // win that completes the course's counted rivals conquers the course.
  int32_t setBattleResult(const char* key, bool won);
  // The rival to face after the one of indexWord (its course and position); also stored in the
  // session's rival word. The rival table's first record when no course yields one; null only
  // without a rival table or with an empty one.
  const cRivalData* getNextRival(int32_t indexWord);
  // The story counter when it is above 0; otherwise opens the final course's rivals as the
  // story has earned them and tells whether the final rival has been beaten (nonzero), or the
  // final rival's result - 1, or 0 without a final rival.
  int32_t updateConqueredTable();

  // The result of the cell at a course and position (the index word's bytes 1 and 2); -1
  // outside the status.
  int32_t getBattleResult(int32_t course, int32_t position) const;
  bool isConquered(int32_t course) const;

  uint32_t aulStatus[kCourses];
  uint32_t ulConqueredMask;
  int32_t slNewlyConquered;

private:
  // The rival-table record of a key; null without a table or for a key it does not hold.
  static const cRivalData* find(const char* key);
  // The cell of a rival record or key; false when it has none.
  static bool locate(const cRivalData* rival, int32_t& course, int32_t& position);
  static bool locate(const char* key, int32_t& course, int32_t& position);
  uint32_t cell(int32_t course, int32_t position) const;
  void setCell(int32_t course, int32_t position, uint32_t value);
  int32_t resultOf(const cRivalData* rival) const;
  bool isVeiled(const cRivalData* rival) const;
  void unveil(const cRivalData* rival);
  const cRivalData* chooseOnCourse(int32_t course, int32_t start, int32_t storyCounter);
  bool unlockedByRule(const cRivalData* rival, int32_t course, int32_t position) const;
};

static_assert(sizeof(cRivalBattleStatus) == 14 * sizeof(uint32_t));
