// seqAreaConquered: the celebration of a newly conquered course (its "cleared" effect and two
// delayed sounds) and what the conquest means for the story: another course to go (0), the
// final rival next (1: every course conquered in the first round) or a completed round (2: the
// rounds advance and the battle status starts over).
//
// Main thread only.
#pragma once

#include <cstdint>

#include "game/app/Sequence.h"

class cVostEffect;

class seqAreaConquered : public cSequence {
public:
  enum RESULT : int32_t { kRESULT_MORE_COURSES = 0, kRESULT_FINAL_RIVAL = 1, kRESULT_ROUND_COMPLETE = 2 };
  static constexpr int32_t kCourses = 8;
  static constexpr int32_t kEarliestMs = 4000;
  static constexpr int32_t kLatestMs = 7000;
  static constexpr int32_t kBgmVolume = 33;
  static constexpr const char* kSecondSound = "SE:TOUGE_CLEAR_B";

  struct sSoundRow {
    const char* first;
    int32_t firstDelay;
    int32_t secondDelay;
  };
  static const sSoundRow kSoundRows[kCourses];
  // The celebration effect's resource names per course index.
  static const char* const kEffectNames[kCourses];

  seqAreaConquered(int32_t course, uint32_t flags) : slCourse(course), ulFlags(flags) {}
  ~seqAreaConquered() override;

  void makeName() override;
  void onCreate(void* arg) override;
  void onTick(void* arg) override;

  // The sound row of a course (course 6 uses row 0 on a Chinese cabinet); null outside the table.
  static const sSoundRow* soundRow(int32_t course, bool chinese);
  // What the conquest means (and the progress it writes): every course conquered? then the
  // first round leads to the final rival, a later round (or a story from a battle) completes.
  static int32_t decide(uint32_t flags);
  // The delayed callbacks' sound: the cue on the application's sound-effect ADX players, one
  // and the other in turn, at the BGM volume.
  static void playDelayedCue(const char* cue);

  // ---- Fields, in order ----
  int32_t slCourse;
  uint32_t ulFlags;
  cVostEffect* pEffect = nullptr;
  int32_t slEarliestEnd = 0;
  int32_t slLatestEnd = 0;
};
