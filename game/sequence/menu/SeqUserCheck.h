// seqUserCheck: the card contents screen the start menu offers. It shows the carded player's
// record on tabs (profile, past event results, time-attack best times in fine weather and in
// rain) and a settings tab on which the player edits the personal options of the session's
// options record (story difficulty, race volume, rival voice, course navigation, steering
// force, forced race end). A 30-second countdown limits the visit; START leaves at any time.
// The options are written back, each clamped to its range, when the screen ends. Result 0.
//
// Main thread only.
#pragma once

#include <cstdint>

#include "game/app/Sequence.h"

class cJobDesc;
class cRawVostEffect;
class cResourceStorage;
struct sMsgOne;

class seqUserCheck : public cSequence {
public:
  enum PHASE : int32_t { kPHASE_LOAD = 1, kPHASE_SHOW = 2, kPHASE_END_WAIT = 3 };
  enum TAB : int32_t {
    kTAB_PROFILE = 0,
    kTAB_EVENTS = 1,
    kTAB_BEST_FINE = 3,
    kTAB_BEST_RAIN = 4,
    kTAB_FIVE = 5,
    kTAB_SETTINGS = 6,
    kTAB_EDIT = 7,
  };
  enum ITEM : int32_t {
    kITEM_DIFFICULTY = 0,
    kITEM_VOLUME = 1,
    kITEM_VOICE = 2,
    kITEM_NAVIGATION = 3,
    kITEM_STEERING = 4,
    kITEM_FORCED_END = 5,
    kITEM_RESET = 6,
    kItems = 7,
  };
  static constexpr int32_t kVisitSeconds = 30;
  static constexpr int32_t kWarnSeconds = 10;
  static constexpr int32_t kCourseSlots = 8;
  static constexpr int32_t kPastEvents = 8;

  struct sMenuItem {
    int32_t value;
    int32_t def;
    int32_t min;
    int32_t max;
  };
  // The settings, one table for the whole program: values stay until the next visit reads them.
  static sMenuItem menuItem[kItems];
  // Two explanation lines per item.
  static const sMsgOne* const config_explanasion_str_UTF8[kItems][2];
  // The course of each panel slot, by the course table's name.
  static const char* const kCourseSlotNames[kCourseSlots];

  explicit seqUserCheck(cJobDesc* cardJob);
  ~seqUserCheck() override;

  void onCreate(void* arg) override;
  void onTick(void* arg) override;
  void onExit(void* arg) override;
  void onUpdate(void* arg) override;
  void onDraw(void* arg) override;
  void makeName() override;

  void tickWaitForLoadResource();
  void tickShowStatus();
  void tickTabProfile();
  void tickTabEventResult();
  void tickTabBestTime(bool fine);
  void tickTabConfig();
  // The per-course battle counts of the course-record tab (a tab the stepping never stays on).
  void tickTabCourseRecord();

  // The options record read into the values (out-of-range values as the default) / the
  // values written back into it, clamped.
  static void readOptions(const uint8_t record[3]);
  static void writeOptions(uint8_t record[3]);

  // ---- Members ----
  cJobDesc* pCardJob = nullptr;
  int32_t slTab = kTAB_PROFILE;
  int32_t slCursor = 0;
  cRawVostEffect* apPanel[3] = {nullptr, nullptr, nullptr};
  cResourceStorage* pStorage = nullptr;
  int32_t slTimestamp = 0;

private:
  void tickEndWait();
  void swapAll(unsigned long second);
  void setEditGuide();
  void releasePanels();
};
