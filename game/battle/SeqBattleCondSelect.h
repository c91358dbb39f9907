// seqBattleCondSelect: what the in-store (seqVSCondSelect) and the network (seqNetCondSelect)
// condition select of a battle share. Both cabinets run it at once after the matching: it
// fetches the rival's data, lets the chooser (own actor id 1) pick course, direction, weather
// and time while the other side watches, lets both set their boost, has the match interface fix
// the final conditions, then builds and loads the race. The two sides keep each other informed
// with the selection message (sSelectionMessage). Result: 0 the race is loaded, 1 the rival's
// information is missing, 2 the rival left.
//
// Phases (network numbering; the store's 2 to 6 are its own, see kPHASE_* of the variants):
// 7 boost select (waiting side), 8 wait for the choice, 9 course, 10 random course,
// 11 direction, 12 weather, 13 time, 14 boost select (chooser), 15 boost decided, 16 and 17
// course fixed (waiting side, chooser), 18 decided, 19 load, 20 async load, 21 rival left,
// 22 to 24 the ends of direction, weather and time, 25 end.
//
// Main thread only; the selection messages arrive on the UDP client's receive job and are
// queued by the watcher.
#pragma once

#include <cstdint>
#include <memory>

#include "game/app/Sequence.h"
#include "game/battle/BattleRules.h"
#include "game/battle/BattleSelectors.h"

class cCourseRefusal;
class cEasyCourseSelectModel;
class cMatchInterface;
class cUDPWatcher;
class cVostBGMSelect;
class cVostCourseModel;
class cVostCourseSelectTA;
struct sDialogMsg;

class seqBattleCondSelect : public cSequence {
public:
  enum PHASE : int32_t {
    kPHASE_BOOST_WAITING = 7,
    kPHASE_WAIT_CHOICE = 8,
    kPHASE_COURSE = 9,
    kPHASE_RANDOM = 10,
    kPHASE_DIRECTION = 11,
    kPHASE_WEATHER = 12,
    kPHASE_TIME = 13,
    kPHASE_BOOST_CHOOSER = 14,
    kPHASE_BOOST_DECIDED = 15,
    kPHASE_FIXED_WAITING = 16,
    kPHASE_FIXED_CHOOSER = 17,
    kPHASE_DECIDED = 18,
    kPHASE_LOAD = 19,
    kPHASE_ASYNC_LOAD = 20,
    kPHASE_RIVAL_LEFT = 21,
    kPHASE_DIRECTION_END = 22,
    kPHASE_WEATHER_END = 23,
    kPHASE_TIME_END = 24,
    kPHASE_END = 25,
    kPHASE_COURSE_REFUSED = 26,
  };
  enum STATE : int32_t { kSTATE_START = 0, kSTATE_SELECTING = 1, kSTATE_DECIDED = 2, kSTATE_SENT = 3, kSTATE_WAITING = 255 };
  // kRESULT_COURSE_REFUSED: the course loaded cannot be raced (its road or paths could not be
  // used); the error dialog has named it and the match was left.
  enum RESULT : int32_t { kRESULT_LOADED = 0, kRESULT_NO_RIVAL_INFO = 1, kRESULT_RIVAL_LEFT = 2, kRESULT_COURSE_REFUSED = 3 };
  static constexpr int32_t kRivalInfoMs = 2000;
  static constexpr int32_t kPlayerInfoMs = 15000;
  static constexpr int32_t kCourseMs = 20000;
  static constexpr int32_t kFieldMs = 10000;
  static constexpr int32_t kRandomMs = 500;
  static constexpr int32_t kFixedMs = 2000;
  static constexpr int32_t kBoostMs = 5000;
  static constexpr int32_t kErrorMs = 3000;
  static constexpr int32_t kGuardMs = 1000;
  static constexpr int32_t kWatcherDepth = 64;
  static constexpr uint32_t kBTN_PREV = 0x2000, kBTN_NEXT = 0x4000, kBTN_TAB_PREV = 0x200, kBTN_TAB_NEXT = 0x400;
  static constexpr uint32_t kBTN_DECIDE = 0x1 | 0x10;
  static constexpr uint8_t kBRAKE_HALF = 128;

  // The random source of the random pick and the event draws (std::rand); tests script it.
  static inline battle::RandomSource _pRandom = nullptr;

  explicit seqBattleCondSelect(int32_t mode) : slMode(mode) {}
  ~seqBattleCondSelect() override;

  void onCreate(void* arg) override;
  void onTick(void* arg) override;
  void onExit(void* arg) override;
  void onDraw(void* arg) override;

  // One selection message to the peer (by the variant's cadence).
  void sendSelection();
  void updateDriverProfile();
  // The course code of the chooser's cursor (see sendSelection), or the word unchanged.
  uint32_t courseCodeOfCursor() const;
  // The queued selection messages, in arrival order, into the fields the phase takes.
  void readSelections();

  bool isChooser() const;
  int32_t ownActorId() const;

  // ---- State ----
  int32_t slMode;
  uint32_t ulCourseCode = battle::kCOURSE_NONE;
  int32_t slState = kSTATE_START;
  bool bOwnBoost = true;
  bool bRivalBoost = true;
  int32_t slRivalBGM = -1;
  int32_t slRivalInfoStep = 0;
  int32_t slDeadline = 0;
  int32_t slGuard = 0;
  int32_t slCountdown = 6;
  uint32_t ulProfileTab = 0;
  int32_t slRandomMode = 0;
  bool bWaitingDialog = false;
  bool bInfoAcknowledged = false;
  bool bFinalBoost = true;
  bool bPhaseEntered = false;
  uint32_t ulSendCounter = 0;
  int32_t slLastSendPhase = -1;
  int32_t slLastHeard = 0;
  int32_t slSent = 0;  // messages sent (tests read it)
  std::unique_ptr<battle::cBattleCourseSelector> pCourses;
  std::unique_ptr<battle::cBattleFieldSelector> pDirections, pWeathers, pTimes;
  cUDPWatcher* pWatcher = nullptr;  // owned
  cVostCourseSelectTA* pScreen = nullptr;  // owned
  cVostBGMSelect* pMusic = nullptr;        // owned
  // The chooser's 3D course preview and its placement on the course screen (owned): made on
  // entering the course list, following the cursor's course and direction; the model goes at
  // the end of the direction, the placement once the course is fixed.
  cEasyCourseSelectModel* pPreview = nullptr;
  cVostCourseModel* pPreviewPlace = nullptr;
  cCourseRefusal* pRefusal = nullptr;  // owned: the dialog of a course that cannot be raced

  // Whether onDraw draws the preview this frame: in phases 9 to 13 and 16, with a preview, no
  // random pick made and no "Random" under the cursor.
  bool isPreviewDrawn() const;

protected:
  // ---- The variants ----
  virtual bool isNetwork() const = 0;
  virtual bool isEvent() const { return false; }
  // The variant's phase numbers of the first steps.
  virtual int32_t phaseWaitScreen() const = 0;
  virtual int32_t phaseRivalInfo() const = 0;
  virtual int32_t phaseInfoError() const = 0;
  virtual int32_t phasePlayerInfo() const = 0;
  // Phases of the variant's own (promotion notice, event info): true when handled.
  virtual bool tickOwnPhase() { return false; }
  // The variant's extra rule of a lost rival (the store's silence limits).
  virtual bool isRivalLost() const { return false; }
  virtual const sDialogMsg& rivalLeftDialog() const = 0;
  virtual void onRivalLeft() {}
  virtual void onInfoError() {}
  virtual int32_t boostHeadline() const = 0;
  virtual int32_t boostDecidedMs() const = 0;
  virtual int32_t driverProfileType() const = 0;
  virtual uint32_t profileTabs() const = 0;
  // The chooser's word after sendCourseNumber (the network keeps its own).
  virtual void afterSendCourseNumber() {}
  // The rival's car program for the other slot.
  virtual class iCarProgram* makeRivalCar() = 0;
  virtual int32_t loadingScreenType() const = 0;
  // Entering the rival-info phase.
  void enterRivalInfo();
  void tickRivalInfo();
  void tickInfoError();
  void tickPlayerInfo();
  void afterRivalInfo();

  cMatchInterface* match() const;
  void enter(int32_t phase);
  int32_t random() const;
  // One list's cursor move or decision: 1 moved, 2 decided, 0 nothing.
  int32_t steer(tSelector<cCourseData>* courses, tSelector<char*>* field, bool decideAllowed);
  void countdown();
  // The phases that show the driver profiles (the player info, the wait for the chooser's
  // choice): on entry the phase's lamps and guide over the red menu.
  void enterProfile(uint32_t lampMask, int32_t guide);
  // The keys pressed this frame; the tab keys turn the profile's page (wrapping), which is
  // then drawn again.
  uint32_t turnProfileTabs();
  void removeWatcher();
  void startBoostScreen();
  // The preview to the course (and direction) under the cursor; "Random" shows none.
  void previewFollow();
  void deletePreviewModel();
  void deletePreview();

private:
  void tickPhase();
  void tickWaitScreen();
  void tickCourse();
  void tickRandom();
  void tickField(int32_t phase);
  void tickFieldEnd(int32_t phase);
  void tickBoost(bool chooser);
  void tickBoostDecided();
  void tickFixed(bool chooser);
  void tickWaitChoice();
  void tickDecided();
  void tickLoad();
  void tickAsyncLoad();
  void tickCourseRefused();
  void tickRivalLeft();
  bool bLoadEntered = false;
};
