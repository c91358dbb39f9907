// seqRivalSelect: the story's first step: the player picks a course, then one of its rivals,
// under one shared countdown (20 s from the start, at least 10 s for the rival list once the
// course is decided). Time-out decides for the cursor. A course is offered only with a rival
// to race (one not veiled) and is disabled should it have none when decided; a veiled rival
// is listed but cannot be chosen.
//
// Result: the chosen rival's key, or -1 when an incoming challenger interrupted the select.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "game/app/Sequence.h"
#include "game/screens2d/VostRivalSelect.h"
#include "game/util/Selector.h"

class cCourseData;
class cEasyCourseSelectModel;
class cResourceList;
class cResourceStorage;
class cVostBGMSelect;
class cVostCourseMenu;
class cVostCourseModel;
class cVostCourseTitleString;
class cVostEffect;

class RivalCourseSelector : public tSelector<cCourseData> {
public:
  ~RivalCourseSelector() override = default;
  // The developer listing draws nothing for this list.
  int32_t putList(long, long, const char*, bool) const override { return getSize(); }
};

class seqRivalSelect : public cSequence {
public:
  enum PHASE : int32_t {
    kPHASE_LOADING = 1,
    kPHASE_COURSE = 2,
    kPHASE_LOAD_RIVALS = 3,
    kPHASE_RIVAL = 4,
    kPHASE_CLOSING = 5,
    kPHASE_CHALLENGER = 6,
    kPHASE_END = 7,
  };
  static constexpr int32_t kSelectMs = 20000;
  static constexpr int32_t kRivalListMs = 10000;
  static constexpr int32_t kLockOutMs = 1000;
  static constexpr int32_t kChallengerMs = 3000;
  static constexpr int32_t kWarnings = 6;
  static constexpr uint32_t kLoadBudgetMs = 10;
  static constexpr const char* kRivalScreen = "K010_rival_m_R8";

  explicit seqRivalSelect(bool reEntry) : bReEntry(reEntry) {}
  ~seqRivalSelect() override;

  void makeName() override;
  void onCreate(void* arg) override;
  void onTick(void* arg) override;
  void onUpdate(void* arg) override;
  void onDraw(void* arg) override;
  void onExit(void* arg) override;

  // The seconds the countdown shows: (deadline - now) / 1000, and 9 for 10 or more once timed out.
  static int32_t shownSeconds(int32_t deadline, int32_t now, bool timedOut);
  // The rival list's mark of a battle result.
  static char resultMark(int32_t result);
  // Builds the course list and the rivals of every course (the courses in the course table's
  // order, the rivals in rival-table order).
  void buildCourseList();
  // Builds the rival list of the chosen course; false (and no list) when it has no rival that
  // is not veiled.
  bool buildRivalList(int32_t course);

  // ---- Fields, in order ----
  RivalCourseSelector* pCourseSelector = nullptr;
  RivalCharacterSelector* pRivalSelector = nullptr;
  std::map<int32_t, VostRivalList> rivalsByCourse;
  int32_t slCourseId = -1;
  int32_t slResultKey = -1;
  int32_t slDeadline = 0;
  bool bTimedOut = false;
  int32_t slWarning = kWarnings;
  int32_t slCourseLockOut = 0;
  int32_t slRivalLockOut = 0;
  int32_t slRivalAppear = 0;
  bool bReEntry;
  cVostBGMSelect* pMusic = nullptr;
  cEasyCourseSelectModel* pModel = nullptr;
  cVostCourseModel* pCourseView = nullptr;
  cVostCourseMenu* pCourseMenu = nullptr;
  cVostEffect* pCourseEffect = nullptr;
  cVostCourseTitleString* pCourseTitle = nullptr;
  cVostRival_CourseSelect* pCourseRivals = nullptr;
  cVostRivalSelect* pRivalScreen = nullptr;
  cResourceList* pScreenList = nullptr;
  cResourceStorage* pScreenData = nullptr;
  cResourceList* pRivalList = nullptr;
  cResourceStorage* pRivalData = nullptr;
  float fCloseStep = 0.0f;
  int32_t slBannerDeadline = 0;

private:
  void tickLoading();
  void tickCourse();
  void tickLoadRivals();
  void tickRival();
  void tickClosing();
  void tickChallenger();
  void warn(int32_t now);
  void showCourse();
  // The course menu, its title string and the course effect, over the course list.
  void buildCourseMenu();
  void deleteCourseMenu();
  const cCourseData* cursorCourse() const;
  int32_t remaining(int32_t now) const;
};
