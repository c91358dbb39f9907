// cStoryRoles: the story's cast and map as data. A few rivals play a part in the story rules
// (the home master, the final rival, the rivals the final course hides until the story opens
// them, the twelve rivals that start veiled); the rules name them by role and this table
// gives the rival-table key of each role, the course-table name of the home course, the key
// word of the pass course in the scene scripts' jump condition ("JUMP_" and the word), and the
// order in which the story visits its courses.
//
// One table is in force at a time: the default until another is installed (a data tree with
// another story, or a test's small one). The default visits the data tree's courses and names
// each role's key after its course and character; a rival table without those keys plays the
// story without its special rules (every look-up of a missing key reads as no rival).
#pragma once

#include <cstdint>

class cRivalData;

class cStoryRoles {
public:
  enum ROLE : int32_t {
    kROLE_HOME_MASTER = 0,  // Dobrin on the home course
    kROLE_FINAL_RIVAL,      // Bravel on the final course
    kROLE_FINAL_DRAVIK,
    kROLE_FINAL_OZMAR,
    kROLE_FINAL_CORTAIN,
    kROLE_PASS_OZMAR,
    kROLE_LAKE_DUBLO,
    kROLE_SECOND_HALVERN,
    kROLE_THIRD_ZENTOR,
    kROLE_HOME_BRAVEL,
    kROLE_PASS_LUNVAR,
    kROLE_FIFTH_GASPIN,
    kROLE_SIXTH_PENDRA,
    kROLE_COUNT
  };
  static constexpr int32_t kVeiledCount = 12;
  // The rivals veiled in a fresh battle status.
  static const ROLE kVeiledSet[kVeiledCount];
  static constexpr int32_t kStoryCoursesMax = 12;

  const char* aszKey[kROLE_COUNT];
  const char* szHomeCourse;
  const char* szPassKeyWord;
  // Course-table names in story order; null after the last.
  const char* aszStoryOrder[kStoryCoursesMax];

  // The key of a role; null for a role outside the table.
  const char* getKey(ROLE role) const;
  // The record plays the role (its key is the role's key).
  bool isRole(const cRivalData* rival, ROLE role) const;
  int32_t getStoryCourseCount() const;
  // The course index (in the course table) of a story position; -1 for a position outside the
  // order or a name the course table does not hold.
  int32_t getStoryCourse(int32_t position) const;
  // The story position of a course index; -1 for a course the story does not visit.
  int32_t getStoryPosition(int32_t course) const;
  // The course's course-table name is the home course's.
  bool isHomeCourse(int32_t course) const;

  // The table in force.
  static const cStoryRoles& get();
  // Puts another table in force; null puts the default back.
  static void install(const cStoryRoles* roles);
  static const cStoryRoles kDefault;

  // The index of the first course of the course table with that name; -1 for none.
  static int32_t findCourse(const char* name);

private:
  static inline const cStoryRoles* _pInstalled = nullptr;
};
