// The two result sequences of an event race: seqEventTAResult after an event time attack and
// seqEventVSResult after an event network battle. Each records the race in the player's event
// progress (the best time, or the score with its parts), raises bits of the session's award
// word, shows the event result screen, then the area's distribution graph with its borders, and
// offers the screenshot request; the battle variant also counts straight wins and announces the
// third one (its result code is 1 then, else 0).
//
// The rules (score, borders, references) are in eventresult below, free of screens, so that
// they are tested on their own. The event progress record's generic words hold, for an event
// race: result word 0 the best value, words 1 to 3 the best run's first three section times,
// word 4 the matching class (the game setting value kept at entry), usHalf0 the status,
// slPlayCount the play count and ulWords[0] the second play counter.
//
// Main thread only.
#pragma once

#include <cstdint>

#include "game/app/Sequence.h"

class cEventInfo;
class cEventProgress;
class cPlayerData;
class cRace;
namespace _sSerial {
class _sTexture;
}
class cVostEventResult;
class cVostScreenShotRequest;
struct cEventModePointTable;
struct cEventRegion;

namespace eventresult {

// Award word bits.
inline constexpr uint32_t kAWARD_TA_BEST = 1u << 21;
inline constexpr uint32_t kAWARD_VS_STATUS = 1u << 22;
inline constexpr uint32_t kAWARD_TENTH = 1u << 23;
inline constexpr uint32_t kAWARD_BORDER1 = 1u << 24;
inline constexpr uint32_t kAWARD_BORDER2 = 1u << 25;
inline constexpr int32_t kTenthPlay = 10;
inline constexpr int32_t kNoBestLimit = 600000;
inline constexpr uint16_t kVSStatusAward = 3;

// The progress record's words.
int32_t bestValue(const cEventProgress& p);
void setBestValue(cEventProgress& p, int32_t v);
int32_t bestSection(const cEventProgress& p, int32_t i);
void setBestSection(cEventProgress& p, int32_t i, int32_t v);
int32_t matchingClass(const cEventProgress& p);
void setMatchingClass(cEventProgress& p, int32_t v);
int32_t areaCode(const cEventProgress& p);
// Play count + 1, second counter + 1, flags bit 4; the award bit 23 when the count is now 10.
uint32_t countPlay(cEventProgress& p);

// The border record of an area code: only codes naming one of the event's 54 records have one.
const cEventRegion* borderRecord(const cEventInfo* info, int32_t area);

// The total of the first n section times; 0 when any of them is 0 (the run did not finish).
int32_t totalTime(const int32_t* sections, int32_t n);
// The reference of column i: the best run's sections, the n = 3 case of column 2, and the rest
// of the previous best for column 3.
int32_t reference(int32_t i, int32_t n, int32_t previousBest, const int32_t bestSections[3]);

// A battle's score update: the bonus, the new score (never below 0), the matching class
// (clamped), the straight-win counter and the straight-win limit.
struct sScore {
  int32_t bonus = 0;
  int32_t score = 0;
  int32_t matchingClass = 0;
  int32_t straightWins = 0;
  bool limit = false;
};
sScore battleScore(const cEventModePointTable& table, int32_t driverClass, bool won, bool opponentLost,
                   int32_t straightWins, int32_t playCount, int32_t previousScore, int32_t leadBonus,
                   int32_t matchingClass);

// The border bits a result earns: time (lower is better) and score (higher is better).
uint32_t timeBorderBits(int32_t total, int32_t previousBest, bool hasPrevious, int32_t border1, int32_t border2);
uint32_t scoreBorderBits(int32_t previous, int32_t score, int32_t border1, int32_t border2);

}  // namespace eventresult

// What both result sequences share: the screens, the graph phase and the screenshot request.
class seqEventResultBase : public cSequence {
public:
  static constexpr const char* kResultSong = "SONG:RESULT02";
  static constexpr int32_t kShowMs = 2000;
  static constexpr uint32_t kFLAG_PHOTO_WANTED = 1u << 0;
  static constexpr uint32_t kFLAG_SCREENSHOT_REQUESTED = 1u << 1;
  static constexpr uint32_t kFLAG_PHOTO_TAKEN = 1u << 3;
  static constexpr uint32_t kFLAG_EVENT_RECORDED = 1u << 4;
  static constexpr uint32_t kSTATUS_OPPONENT_LOST = 1u << 30;
  static constexpr uint32_t kSTATUS_NETWORK_ERROR = 1u << 31;

  ~seqEventResultBase() override;
  void onUpdate(void*) override {}
  // Whether the application's music player plays; tests put their own answer in its place.
  static bool isMusicPlaying();
  static inline bool (*_pIsMusicPlaying)() = nullptr;
  void onDraw(void*) override {}

  cVostEventResult* pResult = nullptr;
  cVostScreenShotRequest* pRequest = nullptr;
  int32_t slDeadline = 0;
  int32_t slPhaseStart = 0;
  int32_t slArea = 0;
  int32_t slPreviousBest = 0;
  int32_t slNewValue = 0;
  bool bUpdated = false;  // the record was updated (time) / the race was won (battle)
  bool bOffline = false;  // time: the play met a network error
  bool bLimit = false;    // battle: the third straight win or more

protected:
  // The music, the backgrounds, the area code and the previous best.
  void startCommon();
  // Phase 1's first tick: the screen made and started, the notice when a photo was taken.
  void startResultScreen(int32_t type);
  // Phase 3: the graph with its borders; returns true on leaving.
  bool tickGraph(int32_t type, int32_t lengthMs, int32_t skipMs, int32_t graphValue, int32_t bottom);
  // Phase 4: true once the screenshot request is over.
  bool tickRequest();
  void tickNotice();
  void releaseScreens();
  virtual uint32_t borderBits(const cEventRegion& region) const = 0;
  static cEventProgress* progress();
  static cEventInfo* eventInfo();
};

class seqEventTAResult : public seqEventResultBase {
public:
  seqEventTAResult() = default;
  void onCreate(void* arg) override;
  void onTick(void* arg) override;
  void onExit(void* arg) override;
  void makeName() override;

  int32_t slSections = 0;
  int32_t aslBestSections[3] = {};
  int32_t slTotal = 0;
  bool bHadBest = false;

  // A finished run with a car: what the personal-best table is offered at exit.
  static bool hasValidRecord(const cRace& race);

protected:
  uint32_t borderBits(const cEventRegion& region) const override;

private:
  void showResult();
};

class seqEventVSResult : public seqEventResultBase {
public:
  seqEventVSResult() = default;
  void onCreate(void* arg) override;
  void onTick(void* arg) override;
  void onExit(void* arg) override;
  void makeName() override;
  void updateEventScore();
  // A side's portrait on the battle panel: the framed avatar once built, else the plain one.
  static _sSerial::_sTexture* portraitOf(const cPlayerData& data);

  int32_t slBonus = 0;
  int32_t slLeadBonus = 0;

protected:
  uint32_t borderBits(const cEventRegion& region) const override;

private:
  void showResult();
  void playScoreMovement();
};
