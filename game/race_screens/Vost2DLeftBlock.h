// cVost2DLeftBlock: the left-hand block of the in-race display: the lap or section label, the
// race time, the remaining seconds with their warning colour, the time of every split as the
// race passes it (or, in the event network battle, each split's score with a LEAD or BEHIND
// line), the lap (or section) of how many the car is on, and by mode the win-streak counter and
// a mode label; in event races a second effect
// carries the event entry mark. The race writes the values every frame and clears a value's
// written flag when it changes; the block writes each value once.
//
// Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>

class cVostEffect;

class cVost2DLeftBlock {
public:
  static constexpr int32_t kSplits = 4;
  static constexpr int32_t kSlots = 5;
  static constexpr int32_t kStreakMax = 9999;
  static constexpr const char* kResource = "RAC000_info_LR_block_m_R8";
  static constexpr const char* kEventEntryResource = "RAC020_event_entry_m_R8";

  // The split counters' keys by colour, and the score panels' text keys.
  static const int32_t soft_id_section_purple[kSplits];
  static const int32_t soft_id_section_green[kSplits];
  static const int32_t soft_id_section_red[kSplits];
  static const int32_t soft_id_table[kSplits];

  cVost2DLeftBlock();
  // Ends and deletes both effects.
  virtual ~cVost2DLeftBlock();
  cVost2DLeftBlock(const cVost2DLeftBlock&) = delete;
  cVost2DLeftBlock& operator=(const cVost2DLeftBlock&) = delete;

  void initialize(long mode);
  void startLeftBlock();
  void tick();
  void setSectionScoreAll(long count, const int32_t* scores, const bool* leads);
  void setSectionScore(long split, long score, bool lead);

  // Single steps of tick.
  void setSectionTime(long split, long key, long ms);
  bool setTotalTime(long key, long ms);
  void setSectionTimeAll(long count, const int32_t* keys, const int32_t* times);
  void setLapOrSection(long key);
  void setTimeColor(long seconds, long key);

  // A time as the counters show it (0 for 0 or less).
  static int32_t encodeTime(int32_t ms);

  // ---- Fields, in order ----
  bool bLapCourse = false;
  bool bSlotOpened[kSlots] = {};
  int32_t slSectionTime[kSplits] = {};
  int32_t slSectionScore[kSplits] = {};
  bool bSectionLead[kSplits] = {};
  int32_t slSplitCount = 0;
  int32_t slRemainSec = 0;
  int32_t slRaceTime = 0;
  int32_t slMode = 3;
  int32_t slWinStreak = 0;
  cVostEffect* pEffect = nullptr;
  cVostEffect* pEventEntry = nullptr;
  bool bStarted = false;
  bool bTimeWarning = false;
  bool bEvent = false;
  bool bRivalChallenge = false;
  bool bShowSections = true;
  bool bStreakSet = false;
  bool bModeLabelSet = false;
  bool bLapLabelSet = false;
  bool bSectionSet[kSplits] = {};

  // The lap (or section) of how many the car is on, written by the race every frame; the text
  // key shows it ("LAP 2/3", "SECTION 1/4") in the modes that label their splits, written when
  // it changes (the values last written, -1 before).
  static constexpr int32_t kLapKey = 9;
  int32_t slLap = 0;
  int32_t slLapCount = 0;
  int32_t slShownLap = -1;
  int32_t slShownLapCount = -1;
  void setLapOfLaps(long key);
  // The text of that figure: "" while the count is 0 or less.
  static void lapOfLapsText(bool lapCourse, int32_t lap, int32_t count, char* out, size_t size);

private:
  const int32_t* splitKeys() const;
  void openSlot(int32_t slot);
};
