// seqBattleResult: what the in-store and the network battle results share: the points of the
// play worked out from the race and the game settings, counted up on the result panel, the
// avatar points with their gain animation, the avatar-part notice, the screenshot request and
// the wait for its animation. seqVSResult and seqNetResult number the phases and add their
// own steps; the rules that differ are told by the derived class (isNet).
//
// The arithmetic is in free functions so that its edges are checked on their own:
// battleresult::advantageBonus, netStraightWinBonus, addAvatarPoints, clampPoints.
//
// Main thread only.
#pragma once

#include <cstdint>

#include "game/app/Sequence.h"

class cRace;
class cVostResult;
class cVostScreenShotRequest;
class cPlayerData;

namespace battleresult {

inline constexpr int32_t kMaxPoints = 999999999;

// Points kept within 0..999,999,999.
int32_t clampPoints(int64_t points);
// The race value x rate truncated; a product outside the 32-bit range (or not a number) counts
// as the lowest integer, so it gives no bonus. 0 when negative, else at most max truncated.
int32_t advantageBonus(float value, float rate, float max);
// min(straightWins x base, max); 0 when the product is negative.
int32_t netStraightWinBonus(int32_t straightWins, uint32_t base, uint32_t max);

struct sAvatarGain {
  uint16_t points = 0;  // the new avatar points, 0 to 9
  bool partDue = false;
};
// old + gain; 10 or more wraps mod 10 and makes an avatar part due.
sAvatarGain addAvatarPoints(uint16_t old, uint32_t gain);

// The award bits a won battle sets: in-store straight wins 3 / 5 and wins 30 / 100 give 0x10,
// 0x20, 0x40, 0x80; network 3 straight wins 0x2, 30 / 100 wins 0x4 / 0x8.
uint32_t awardBits(bool network, uint32_t straightWins, uint32_t wins);

// The time text of the result panel: minutes "%2ld", a quote, seconds "%02ld", a double quote
// and milliseconds "%03ld"; the placeholder for a time of 0 or less. out holds 64 bytes.
void formatTime(int32_t ms, char* out);

// Leaving a result screen: the lamps off, both result backgrounds ended, the three menu
// backgrounds started again.
void leaveResultScreens();

}  // namespace battleresult

class seqBattleResult : public cSequence {
public:
  static constexpr int32_t kCountPauseMs = 3000;
  static constexpr int32_t kPointsPerMs = 50;
  static constexpr int32_t kHoldMs = 5000;
  static constexpr int32_t kAvatarAnimationLeadMs = 2000;
  static constexpr int32_t kNoticeMs = 5000;
  static constexpr uint32_t kLampsResult = 128;
  static constexpr uint32_t kLampsScreenshot = 192;

  enum OUTCOME : int32_t { kOUTCOME_LOST = 0, kOUTCOME_WON = 1, kOUTCOME_NO_CONTEST = 2 };

  ~seqBattleResult() override;

  void onCreate(void* arg) override;
  void onExit(void* arg) override;
  void onUpdate(void* arg) override;
  void onDraw(void* arg) override;

  // Refreshes the result panel from the values of the play.
  void setPointResultVelostra();

  // ---- Fields ----
  bool bWon = false;
  bool bAvatarOverflow = false;
  bool bStrWinLimit = false;
  float fRaceValue = 0.0f;
  int32_t slBattlePoints = 0;
  int32_t slWinPoints = 0;
  int32_t slAdvantageBonus = 0;
  int32_t slTotal = 0;
  int32_t slToCount = 0;
  int32_t slShown = 0;
  int32_t slFinal = 0;
  uint16_t usOldAvatar = 0;
  uint16_t usNewAvatar = 0;
  int32_t slAvatarGain = 0;
  int32_t slCountStart = 0;
  int32_t slDeadline = 0;  // 0 until the counting has ended
  int32_t slLastTick = 0;
  int32_t slTickCounter = 0;
  bool bCountingDone = false;
  bool bAvatarAnimated = false;
  bool bPanelClosed = false;
  int32_t slOutcomeShown = kOUTCOME_LOST;
  cVostResult* pResult = nullptr;
  cVostScreenShotRequest* pScreenShot = nullptr;

protected:
  explicit seqBattleResult(bool network) : bNet(network) {}

  // Phase 0: the whole initialisation.
  void tickInitialize();
  // Phase 1: the counting; true once the counting (and the avatar gain) is over and the
  // points are written.
  bool tickCounting();
  // The avatar-part notice; true once its dialog has closed.
  bool tickAvatarNotice();
  // The wait for the screenshot request's animation; true once it is over.
  bool tickScreenShotWait();
  // The panel closes (once) and shows the new avatar points.
  void closePanel();
  // What runs every tick whatever the phase.
  void tickAlways();
  void writePoints();
  bool withAvatar() const;
  cRace* race() const;
  cPlayerData* player() const;
  bool isEventBattle() const;
  bool isRivalChallenge() const;
  int32_t resultCode() const;

  const bool bNet;
  int32_t slNoticeDeadline = 0;
};
