// seqAdvertise: one pass of the attract loop, the root of what runs while nobody plays. The
// start-up sequence makes one per pass; it shows one child at a time (the maker logo, on the
// first pass since power-on the service logo, the middleware logo, the notices, the movie or a
// ghost replay with an explanation, the title, the rating logo in the USA region, the rankings,
// and once a pass a linked cabinet's race live), keeps the overlay windows (news, notices,
// version, comment) fed with its phase, refreshes the event information in the background,
// turns the coins and buttons into signals for its child (1 start, 4 coin, 5 live cast, 6 view
// change) and draws the credit line. It ends with 0 after the rankings or the live race, with
// 1 when a player wants to play and with 2 for an interim card.
//
// The phase word is the screen shown (kPHASE_*); the overlays read it every tick.
//
// Main thread only; the event updater's download runs on the game's job pool with the job
// descriptor held here.
#pragma once

#include <cstdint>
#include <memory>

#include "game/app/Sequence.h"
#include "game/util/JobDesc.h"

class cEventInfoUpdater;
class cVostAdvComment;
class cVostAdvError1;
class cVostAdvError2;
class cVostAdvMessage;
class cVostAdvPack;
class cVostAdvVersion;

class seqAdvertise : public cSequence {
public:
  enum PHASE : int32_t {
    kPHASE_SERVICE_LOGO = 1,
    kPHASE_MAKER_LOGO = 2,
    kPHASE_MIDDLEWARE_LOGO = 3,
    kPHASE_FONT_NOTICE = 4,
    kPHASE_TRAFFIC_RULE = 5,
    kPHASE_MOVIE = 6,
    kPHASE_LAST_REPLAY = 7,
    kPHASE_GHOST_REPLAY = 8,
    kPHASE_EXPLANATION = 9,
    kPHASE_TITLE = 10,
    kPHASE_RATING_LOGO = 11,
    kPHASE_EVENT_RANKING = 12,
    kPHASE_TA_RANKING = 13,
    kPHASE_LIVE_RACE = 14,
  };
  enum RESULT : int32_t { kRESULT_PASS_DONE = 0, kRESULT_PLAY = 1, kRESULT_INTERIM_CARD = 2 };

  static constexpr uint32_t kPlayState = 0x01FF0000;
  static constexpr const char* kVersionText = "EXP2.0";
  static constexpr int32_t kServiceLogoMs = 4250;
  static constexpr int32_t kLogoMs = 4000;
  static constexpr int32_t kRatingLogoMs = 5000;
  static constexpr uint32_t kLogoMask = 3;  // coin and start end a logo at once
  static constexpr uint32_t kExplanationMask = 0xFFFFFFFFu;
  static constexpr int32_t kCloseRefreshMs = 30000;
  static constexpr int32_t kExplanationCount = 6;

  // The rotation counter that picks movie or replay and the explanation of a pass (0 to 5),
  // and whether the service logo was shown since power-on; both outlive the passes.
  static int32_t s_enExplanationID;
  static bool g_showOstravLogo;

  // What the pass makes its children with: the attract's own sequences by default; the tests
  // put recording stand-ins in their place to script the children's results.
  struct sChildMakers {
    cSequence* (*torvLogo)();
    cSequence* (*logo)(const char* path, uint32_t mask, uint32_t durationMs, float speed);
    cSequence* (*movie)();
    cSequence* (*superPlay)(int32_t ghostType);
    cSequence* (*explanation)(int32_t type, uint32_t mask);
    cSequence* (*title)();
    cSequence* (*eventRanking)();
    cSequence* (*taRanking)();
    cSequence* (*liveRace)();
  };
  static const sChildMakers kDefaultMakers;
  static sChildMakers s_makers;

  seqAdvertise();
  ~seqAdvertise() override;

  void onCreate(void* arg) override;
  void onTick(void* arg) override;
  void onUpdate(void* arg) override;
  void onDraw(void* arg) override;
  void onExit(void* arg) override;
  void childTerminationHandler(long child, long result) override;
  void makeName() override;

  // The explanation type of a counter value (0, 1, 3 or 4; type 4 only with the network
  // ready, else the counter goes back to 1 and type 0 is shown).
  static int32_t explanationType(int32_t& counter, bool networkReady);

  int32_t getChild() const { return slChild; }
  int32_t getElapsed() const { return slElapsed; }
  int32_t getMinutesToClose() const { return slMinutesToClose; }
  bool isLiveSignalSent() const { return bLiveSignalSent; }
  const cEventInfoUpdater* getEventUpdater() const { return pEventUpdater.get(); }
  const cVostAdvVersion* getVersion() const { return pVersion.get(); }

private:
  // Enters the phase with its child registered under this sequence.
  void startChild(int32_t phase, cSequence* child);
  void startLogo(int32_t phase, const char* name, int32_t ms);
  void startRankings();
  // The next step after a child of the phase ended normally.
  void nextByPhase(int32_t phase);
  void relay(long signal);
  // The credit and start inputs of this tick; true when a signal ended the tick.
  bool checkCredits();
  void refreshEventInfo();
  void feedOverlays();
  void checkLiveCast();
  void releaseOverlays();

  int32_t slClock = -1;
  int32_t slElapsed = 0;
  int32_t slLastCoins = 0;
  int32_t slChild = kNoHandle;
  int32_t slMinutesToClose = 0;
  int32_t slLastRefresh = 0;
  bool bLiveSignalSent = false;
  bool bCreated = false;
  cVostAdvPack* pAdvPack = nullptr;
  std::unique_ptr<cVostAdvMessage> pNews;
  std::unique_ptr<cVostAdvError1> pNotice1;
  std::unique_ptr<cVostAdvError2> pNotice2;
  std::unique_ptr<cVostAdvVersion> pVersion;
  std::unique_ptr<cVostAdvComment> pComment;
  // The updater's job runs on this descriptor: it is declared first, so that it outlives the
  // updater, whose deletion waits for the job.
  cJobDesc eventJob;
  std::unique_ptr<cEventInfoUpdater> pEventUpdater;
};
