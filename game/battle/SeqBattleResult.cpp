// seqBattleResult: the battle result's points, counting, avatar points and screenshot wait.
#include "game/battle/SeqBattleResult.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "game/app/Actor.h"
#include "game/app/Application.h"
#include "game/app/GameDB.h"
#include "game/app/GameSession.h"
#include "game/app/Race.h"
#include "game/app/seam/AppSound.h"
#include "game/app/seam/RaceCourse.h"
#include "game/input/Ui.h"
#include "game/playerdata/CarSpec.h"
#include "game/playerdata/Player.h"
#include "game/race_screens/VostBackGroundResult.h"
#include "game/race_screens/VostResult.h"
#include "game/race_screens/VostScreenShotRequest.h"
#include "game/screens2d/VostBackGround.h"
#include "game/screens2d/VostManager.h"
#include "game/screens2d/VostMessageDialog.h"
#include "game/screens2d/VostTopBar.h"
#include "game/screens2d/messages/DialogMessages.h"
#include "game/sequence/SeqCommon.h"
#include "game/sequence/menu/MenuCommon.h"
#include "game/util/Config.h"
#include "game/util/System.h"
#include "kit2d/math/qet_matrix.h"
#include "platform/media/SoundKit.h"

namespace battleresult {

// Scores a finished battle and runs its result screen. tickInitialize() works out everything at
// once: outcome, points, win streak, avatar points and awards. tickCounting() then only moves the
// shown points towards the fixed slFinal and stores them at the end, while the new avatar points
// are stored straight away. The step methods return true when their step is finished, and
// setPointResultVelostra() redraws the panel's texts from the fields. onCreate() and onExit() swap
// the normal and the result backgrounds, and onExit() packs the outcome flags into slResult.
int32_t clampPoints(int64_t points) {
  if (points < 0) return 0;
  return points > kMaxPoints ? kMaxPoints : static_cast<int32_t>(points);
}

// Truncates value times rate to whole points and caps it: 12.5 at rate 10 is 125, and a max of 100
// makes it 100. The product is taken in double to keep the precision of both floats.
int32_t advantageBonus(float value, float rate, float max) {
  const double product = static_cast<double>(value) * static_cast<double>(rate);
  // A conversion of a value outside the range is undefined; such a value is the lowest
  // integer, as is a value that is not a number.
  int32_t bonus = INT32_MIN;
  // A comparison with a value that is not a number is false, so such a product also keeps
  // INT32_MIN and ends as 0 on the next line.
  if (product >= -2147483648.0 && product < 2147483648.0) bonus = static_cast<int32_t>(product);
  if (bonus < 0) return 0;
  const double cap = static_cast<double>(max);
  int32_t limit = INT32_MIN;
  if (cap >= -2147483648.0 && cap < 2147483648.0) limit = static_cast<int32_t>(cap);
  // A negative cap gives 0, so the bonus never takes points away.
  return bonus > limit ? (limit < 0 ? 0 : limit) : bonus;
}

int32_t netStraightWinBonus(int32_t straightWins, uint32_t base, uint32_t max) {
  // Multiplied in 64 bits, where the product of these two 32-bit values cannot overflow. A streak
  // of 3 with base 100 and max 250 gives 300, capped to 250.
  const int64_t product = static_cast<int64_t>(straightWins) * static_cast<int64_t>(base);
  if (product < 0) return 0;
  const int64_t capped = product < static_cast<int64_t>(max) ? product : static_cast<int64_t>(max);
  return capped > INT32_MAX ? INT32_MAX : static_cast<int32_t>(capped);
}

// Ten points make up one part and the remainder is kept: 7 + 5 = 12 leaves 2 with a part due, and
// exactly 10 leaves 0. A gain that passes ten more than once still reports a single part.
sAvatarGain addAvatarPoints(uint16_t old, uint32_t gain) {
  sAvatarGain out;
  const uint32_t sum = static_cast<uint32_t>(old) + gain;
  if (sum >= 10) {
    out.points = static_cast<uint16_t>(sum % 10);
    out.partDue = true;
  } else {
    out.points = static_cast<uint16_t>(sum);
  }
  return out;
}

// Tests for equality, so a bit is given only at the battle that reaches the count and not again at
// the next one. The two modes use separate bits and can share one word; a network streak of 3 on
// the 30th win gives 0x6.
uint32_t awardBits(bool network, uint32_t straightWins, uint32_t wins) {
  uint32_t bits = 0;
  if (network) {
    if (straightWins == 3) bits |= 0x2;
    if (wins == 30) bits |= 0x4;
    if (wins == 100) bits |= 0x8;
  } else {
    if (straightWins == 3) bits |= 0x10;
    if (straightWins == 5) bits |= 0x20;
    if (wins == 30) bits |= 0x40;
    if (wins == 100) bits |= 0x80;
  }
  return bits;
}

// The buffer must hold 64 bytes. 83456 ms becomes 1 minute, 23 seconds and 456 ms, with the
// minutes padded to two places. Zero or less stands for no time and gives the dashes.
void formatTime(int32_t ms, char* out) {
  if (ms <= 0) {
    std::snprintf(out, 64, "$x[29]--$x'$x[29]--$x\"$x[29]---$x");
    return;
  }
  const long minutes = ms / 60000;
  const long seconds = (ms / 1000) % 60;
  const long millis = ms % 1000;
  std::snprintf(out, 64, "%2ld'%02ld\"%03ld", minutes, seconds, millis);
}

// Undoes the background swap of onCreate(): the result backgrounds end first, then the normal,
// blend and wipe backgrounds start again.
void leaveResultScreens() {
  seqcommon::lampsOff();
  cVostManager* m = cVostManager::g_pVostManager;
  if (m == nullptr) return;
  for (cVostBackGroundResult* r : {m->getBackGroundResult(), m->getBackGroundResultBlend()}) {
    if (r != nullptr) r->end();
  }
  for (cVostBackGround* b : {m->getBackGround(), m->getBackGroundBlend(), m->getBackGroundWipe()}) {
    if (b != nullptr) b->start();
  }
}

}  // namespace battleresult

namespace {

constexpr uint32_t kEventFlag = 0x08;           // race flags: an event battle
constexpr uint32_t kRivalChallengeFlag = 0x10;  // race flags: a rival challenge
// Used as a mask: a flags word of 0x0D keeps 0x09 and matches the wanted value, while 0x0B has bit
// 1 set and does not.
constexpr uint32_t kScreenshotFlags = 0x0B;     // bits 0, 1 and 3 of the session's flags word
constexpr uint32_t kScreenshotWanted = 0x09;    // 0 and 3 set, 1 clear
constexpr uint32_t kScreenshotRequested = 0x02;

cVostManager* vost() { return cVostManager::g_pVostManager; }

// Falls back to 3 without a configuration. A limit of 1 or less switches the rule off, as
// tickInitialize() only applies limits above 1.
int32_t configLimit(bool network) {
  const cConfig* c = cSystem::getConfig();
  if (c == nullptr) return 3;
  return network ? c->nOstravWinLimit : c->nInShopWinLimit;
}

const cGameSetting* settings() {
  const cGameDB* db = cGameDB::_pInstance;
  return db != nullptr ? db->pSetting : nullptr;
}

bool startPressed() { return seqcommon::isStartPressed(); }

// The music player has a song under way: from reading the stream's header to playing out the
// decoded tail. Stopped, played to its end, failed or absent leaves the player free.
bool isMusicPlaying() {
  const cApplication* app = cApplication::pInst;
  iAppSound* sound = iAppSound::get();
  if (app == nullptr || sound == nullptr || app->pMusicADX == nullptr) return false;
  switch (sound->getStatusADX(app->pMusicADX)) {
    case ADXT_STAT_DECINFO:
    case ADXT_STAT_PREP:
    case ADXT_STAT_PLAYING:
    case ADXT_STAT_DECEND: return true;
    default: return false;
  }
}

}  // namespace

// Covers a teardown without onExit(), which sets both pointers to null after deleting. destroy()
// has to run before the delete.
seqBattleResult::~seqBattleResult() {
  if (pResult != nullptr) {
    pResult->destroy();
    delete pResult;
  }
  if (pScreenShot != nullptr) {
    pScreenShot->destroy();
    delete pScreenShot;
  }
}

cRace* seqBattleResult::race() const {
  const cGameSession* s = cGameSession::_pInstance;
  return s != nullptr ? s->pRace : nullptr;
}

// Points into the session's player, so changes made through it are changes to the player's real
// data.
cPlayerData* seqBattleResult::player() const {
  cGameSession* s = cGameSession::_pInstance;
  return s != nullptr && s->pPlayer != nullptr ? &s->pPlayer->playerData : nullptr;
}

// The flag counts only in a network battle; the same bit in an in-store battle is ignored.
bool seqBattleResult::isEventBattle() const {
  const cGameSession* s = cGameSession::_pInstance;
  return bNet && s != nullptr && (s->getModeFlags() & kEventFlag) != 0;
}

bool seqBattleResult::isRivalChallenge() const {
  const cGameSession* s = cGameSession::_pInstance;
  return bNet && s != nullptr && (s->getModeFlags() & kRivalChallengeFlag) != 0;
}

// Decides three things that must agree: the panel's type, whether avatar points are given, and
// whether tickCounting() plays the avatar step.
bool seqBattleResult::withAvatar() const {
  if (bNet) return true;
  const cGameSession* s = cGameSession::_pInstance;
  return s != nullptr && s->hasPlayerWithCard();
}

void seqBattleResult::onCreate(void*) {
  if (cVostManager* m = vost()) {
    // The top bar is set up for the in-store result only.
    if (!bNet) {
      if (cVostTopBar* bar = m->getTopBar()) {
        if (!bar->isStarted()) bar->start();
        bar->setTopBar_PlayerParam();
        bar->setHeadLineString(0);
        bar->setHeadLineColorNone();
      }
    }
    for (cVostBackGround* b : {m->getBackGround(), m->getBackGroundBlend(), m->getBackGroundWipe()}) {
      if (b != nullptr) b->end();
    }
    for (cVostBackGroundResult* r : {m->getBackGroundResult(), m->getBackGroundResultBlend()}) {
      if (r == nullptr) continue;
      r->start();
      r->setTypeDefault();
    }
  }
  // A song still under way (the race's win or lose song) is left to play: no result song then.
  if (bNet && !isMusicPlaying()) {
    const cApplication* app = cApplication::pInst;
    seqcommon::playSong(seqcommon::kSONG_MUSIC, "SONG:RESULT01", app != nullptr ? app->ucVolumeExtra[0] : 0, true);
  }
  setPhase(0);
}

// Runs once and keeps a fixed order: the points and avatar values must be known before the panel
// is built in step 7, because the panel is filled from those fields.
void seqBattleResult::tickInitialize() {
  cGameSession* s = cGameSession::_pInstance;
  cRace* r = race();
  cPlayerData* p = player();
  const cGameSetting* set = settings();
  const cActor* own = r != nullptr ? r->getLocalActor() : nullptr;
  const bool timeUp = r != nullptr && r->slAbortReason == cRace::kABORT_REASON_TIME_UP;
  // 1.
  bWon = own != nullptr && own->slRank == 0 && !timeUp;
  // Any end other than the goal, a time-up included, is shown as no contest; without a race the
  // outcome falls through to lost.
  slOutcomeShown = r != nullptr && r->slAbortReason != cRace::kABORT_REASON_GOAL ? kOUTCOME_NO_CONTEST
                                                                               : (bWon ? kOUTCOME_WON : kOUTCOME_LOST);
  fRaceValue = r != nullptr ? r->fGap : 0.0f;
  // 2.
  if (!bNet) {
    const cApplication* app = cApplication::pInst;
    seqcommon::playSong(seqcommon::kSONG_MUSIC, "SONG:RESULT01", app != nullptr ? app->ucVolumeExtra[0] : 0, true);
    // The car's battle count goes up for wins and losses alike.
    if (cCarSpec* car = p != nullptr ? p->getGarageCurrentCar() : nullptr) {
      ++car->uBtlCount;
      if (bWon) ++car->uBtlWin;
    }
  }
  // 3.
  const int32_t points = p != nullptr ? p->drvPoint : 0;
  // An event battle gives no driver points: shown and final both equal the present points and the
  // count is marked done. slDeadline then stays 0, which tickCounting() reads as nothing to wait
  // for.
  if (isEventBattle()) {
    slBattlePoints = slWinPoints = slAdvantageBonus = slTotal = 0;
    slToCount = 0;
    slShown = slFinal = points;
    bCountingDone = true;
  } else {
    // The race bonus goes to winner and loser; the win points and the advantage bonus need a win.
    slBattlePoints = set != nullptr ? static_cast<int32_t>(set->RaceBonus) : 0;
    slWinPoints = 0;
    slAdvantageBonus = 0;
    if (bWon && set != nullptr) {
      if (bNet) {
        const int32_t streak = p != nullptr ? static_cast<int32_t>(p->netBattle.curStreak) : 0;
        // With a winner bonus of 500, a streak of 3, base 100 and max 1000 this gives 500 + 300 =
        // 800.
        slWinPoints = static_cast<int32_t>(set->NetWinnerBonus) +
                      battleresult::netStraightWinBonus(streak, set->NetStrWinBonusBase, set->NetStrWinBonusMax);
      } else {
        slWinPoints = static_cast<int32_t>(set->VSWinnerBonus);
      }
      slAdvantageBonus = battleresult::advantageBonus(fRaceValue, set->VSAdvantageBonusRate, set->VSAdvantageBonusMax);
    }
    // Summed in 64 bits and then clamped, so large settings cannot overflow the total.
    slTotal = battleresult::clampPoints(static_cast<int64_t>(slBattlePoints) + slWinPoints + slAdvantageBonus);
    slToCount = slTotal;
    slShown = points;
    slFinal = battleresult::clampPoints(static_cast<int64_t>(points) + slTotal);
  }
  // 4.
  if (s != nullptr) {
    if (bWon) {
      // Only the in-store battle raises the streak here; the network battle just compares the
      // present value. With a limit of 3, the win that takes the count from 2 to 3 sets
      // bStrWinLimit.
      if (!bNet) ++s->slStraightWinCount;
      const int32_t limit = configLimit(bNet);
      if (limit > 1 && s->slStraightWinCount >= limit) bStrWinLimit = true;
    } else {
      // Anything but a win ends the streak, a time-up included.
      s->slStraightWinCount = 0;
    }
  }
  // 5.
  usOldAvatar = usNewAvatar = p != nullptr ? p->avatarPoint : 0;
  if (withAvatar() && p != nullptr) {
    uint32_t gain = 0;
    // Time-up is tested first, as bWon is false then too and would otherwise choose the losing
    // gain.
    if (set != nullptr) gain = timeUp ? set->AvatarPointRetire : (bWon ? set->AvatarPointWin : set->AvatarPointLose);
    slAvatarGain = static_cast<int32_t>(gain);
    const battleresult::sAvatarGain g = battleresult::addAvatarPoints(usOldAvatar, gain);
    usNewAvatar = g.points;
    bAvatarOverflow = g.partDue;
    // Stored at once, unlike the driver points, while the panel keeps showing the old value until
    // the avatar step.
    p->avatarPoint = usNewAvatar;
  }
  // 6.
  if (bWon && s != nullptr && p != nullptr) {
    // The record is read as it stands, so it must already include this battle for the award counts
    // to match.
    const sBattleRecord& record = bNet ? p->netBattle : p->storeBattle;
    s->ulAwardWord |= battleresult::awardBits(bNet, record.curStreak, record.wins);
  }
  // 7.
  pResult = new cVostResult();
  pResult->initialize(withAvatar() ? cVostResult::kTYPE_NET : cVostResult::kTYPE_VODI);
  pResult->initializeCar();
  setPointResultVelostra();
  pResult->setNowAvatorPoint(usOldAvatar);
  seqcommon::setLamps(kLampsResult);
  // 8.
  pScreenShot = nullptr;
  if (s != nullptr && (s->flagsWord() & kScreenshotFlags) == kScreenshotWanted) {
    pScreenShot = new cVostScreenShotRequest();
    pScreenShot->start();
    seqcommon::setLamps(kLampsScreenshot);
  }
  // 9.
  slLastTick = seqcommon::now();
  slCountStart = seqcommon::deadlineIn(kCountPauseMs);
  slDeadline = 0;
  setPhase(1);
}

// Rewrites the panel's texts from the present fields, so calling it again is harmless;
// tickCounting() does so on each tick to show the running points.
void seqBattleResult::setPointResultVelostra() {
  if (pResult == nullptr) return;
  const cRace* r = race();
  const cActor* own = r != nullptr ? r->getLocalActor() : nullptr;
  const bool lap = r != nullptr && r->pCourse != nullptr && r->pCourse->getCourseType() == 3;
  pResult->setResult(slOutcomeShown);
  pResult->setTimeMode(lap ? 1 : 0);
  const int32_t sections = r != nullptr && r->pCourse != nullptr ? r->pCourse->getCheckpointCount() : 0;
  int64_t sum = 0;
  char text[64];
  // Four lines are written whatever the course has; a line beyond its sections, or without times,
  // gets 0 and so the dashes.
  for (int32_t n = 0; n < 4; ++n) {
    int32_t t = 0;
    if (r != nullptr && own != nullptr && n < sections && n < cRace::kSections && r->apSectionTime[r->slLocalSlot]) {
      t = r->apSectionTime[r->slLocalSlot][n];
    }
    if (t > 0) sum += t;
    battleresult::formatTime(t, text);
    pResult->setTime(n, text);
  }
  if (lap) pResult->setBlank4Section();
  const bool finished = own != nullptr && own->slCondition == cActor::kCONDITION_GOAL;
  // The total appears only when the own car reached the goal. Sections of 30000, 31000 and 32000
  // ms add up to 93000, shown as 1 minute 33 seconds; the 64-bit sum is checked before it is
  // narrowed.
  battleresult::formatTime(finished && sum != 0 && sum < INT32_MAX ? static_cast<int32_t>(sum) : 0, text);
  pResult->setTotalTime(text);
  pResult->setAdvantage(fRaceValue);
  pResult->setBattlePoint(slBattlePoints);
  pResult->setWinPoint(slWinPoints);
  pResult->setAdvantageBonus(slAdvantageBonus);
  pResult->setTotalPoint(slShown);
}

// The one place here that stores the driver points. slFinal is a full value and not a gain, so
// writing it twice changes nothing.
void seqBattleResult::writePoints() {
  if (cPlayerData* p = player()) p->drvPoint = battleresult::clampPoints(slFinal);
}

// Both tickCounting() and tickAvatarNotice() can ask for this, and the latch makes only the first
// call count.
void seqBattleResult::closePanel() {
  if (pResult == nullptr || bPanelClosed) return;
  bPanelClosed = true;
  pResult->end();
  pResult->setNowAvatorPoint(usNewAvatar);
}

// Goes through a pause, the count and then either the avatar step or a plain hold; a start press
// cuts each of them short. It returns true only once the points have been written.
bool seqBattleResult::tickCounting() {
  const int32_t t = seqcommon::now();
  const bool start = startPressed();
  if (!bCountingDone) {
    if (!seqcommon::isTimeReached(t, slCountStart)) {
      // A press during the pause skips the whole count and goes straight to the final value and
      // the hold.
      if (start) {
        pResult->skip();
        slShown = slFinal;
        slToCount = 0;
        slDeadline = seqcommon::deadlineIn(kHoldMs);
        seqcommon::playCue("time_extend_counter");
        bCountingDone = true;
      }
    } else {
      // The slot counter makes the cue sound on every second tick only.
      if ((++slTickCounter & 1) == 0) seqcommon::playCue("time_extend_counter");
      // The unsigned difference stays right when the tick counter wraps. Elapsed time, and not the
      // number of ticks, sets the speed of the count.
      const int64_t step = static_cast<int64_t>(static_cast<uint32_t>(t) - static_cast<uint32_t>(slLastTick)) * kPointsPerMs;
      const int64_t left = static_cast<int64_t>(slToCount) - step;
      slToCount = left < 0 ? 0 : static_cast<int32_t>(left);
      slShown = battleresult::clampPoints(static_cast<int64_t>(slShown) + step);
      // The last step is usually larger than what is left, so the shown value is held at the final
      // one.
      if (slShown > slFinal) slShown = slFinal;
      // A total of 0 finishes on the first tick after the pause.
      if (slToCount == 0 || start) {
        slShown = slFinal;
        slToCount = 0;
        slDeadline = seqcommon::deadlineIn(kHoldMs);
        bCountingDone = true;
      }
    }
    // Updated during the pause as well; otherwise the first counting step would include the whole
    // pause.
    slLastTick = t;
    setPointResultVelostra();
    // Returns even when the count has just ended, so one tick's start press cannot also trigger
    // the step after it.
    return false;
  }
  slLastTick = t;
  setPointResultVelostra();
  const bool noDeadline = slDeadline == 0;  // an event battle: nothing to wait for
  if (withAvatar()) {
    if (!bAvatarAnimated) {
      // The animation starts this long before the hold ends, leaving it time to play. The
      // subtraction is unsigned so that it wraps instead of overflowing.
      const int32_t lead = static_cast<int32_t>(static_cast<uint32_t>(slDeadline) - kAvatarAnimationLeadMs);
      if (noDeadline || start || seqcommon::isTimeReached(t, lead)) {
        bAvatarAnimated = true;
        pResult->getMyCharaPoint();
        seqcommon::playCue("rankup_se");
        pResult->setTgtAvatorPoint(usOldAvatar, usNewAvatar);
        return false;
      }
      return false;
    }
    // Reached from the tick after the animation began, so even an event battle shows the animation
    // before the points are written.
    if (noDeadline || start || seqcommon::isTimeReached(t, slDeadline)) {
      writePoints();
      return true;
    }
    return false;
  }
  // In-store without a card: the panel closes a second before the deadline.
  const int32_t closing = static_cast<int32_t>(static_cast<uint32_t>(slDeadline) - 1000u);
  if (!noDeadline && seqcommon::isTimeReached(t, closing)) closePanel();
  if (noDeadline || start || seqcommon::isTimeReached(t, slDeadline)) {
    writePoints();
    return true;
  }
  return false;
}

// Steps by slStep: 0 opens the dialog, 1 waits for start or the deadline, 2 waits until the dialog
// has closed. Without a dialog it passes straight through, but the panel is still closed.
bool seqBattleResult::tickAvatarNotice() {
  cVostMessageDialog* d = vost() != nullptr ? vost()->getMessageDialog() : nullptr;
  if (slStep == 0) {
    slStep = 1;
    menucommon::openDialog(rscDialogMessagesUTF8::mychara);
    d = menucommon::dialog();
    slNoticeDeadline = seqcommon::deadlineIn(kNoticeMs);
    return false;
  }
  if (slStep == 1) {
    if (d == nullptr || startPressed() || seqcommon::isTimeReached(slNoticeDeadline)) {
      if (d != nullptr && d->isStart()) d->end();
      closePanel();
      slStep = 2;
    }
    return false;
  }
  return d == nullptr || d->isEnd();
}

// Copies the request into the session's flags on each call, clearing the bit when there is none.
// No request means there is nothing to wait for; otherwise the request's animation must end first.
bool seqBattleResult::tickScreenShotWait() {
  cGameSession* s = cGameSession::_pInstance;
  const bool requested = pScreenShot != nullptr && pScreenShot->isRequested();
  if (s != nullptr) {
    if (requested) {
      s->flagsWord() |= kScreenshotRequested;
    } else {
      s->flagsWord() &= ~kScreenshotRequested;
    }
  }
  return pScreenShot == nullptr || !requested || pScreenShot->isAnimationEnd();
}

void seqBattleResult::tickAlways() {
  if (pScreenShot != nullptr) pScreenShot->tick();
  if (pResult == nullptr) return;
  cVostManager* m = vost();
  cVostBackGroundResult* back = m != nullptr ? m->getBackGroundResult() : nullptr;
  const QetMatrix* q = back != nullptr ? back->getMatrix_ExecNow(0) : nullptr;
  if (q != nullptr) {
    _sSerial::_sMatrix44 matrix;
    // The two matrix types are unrelated, so the values are copied as raw bytes, which needs both
    // to have the same layout. It is repeated on each call so that the panel's car follows the
    // result background.
    std::memcpy(matrix.m, q->m, sizeof matrix.m);
    pResult->setCarMatrix(&matrix);
  }
}

void seqBattleResult::onUpdate(void*) {
  if (pResult != nullptr) pResult->updateCar();
}

void seqBattleResult::onDraw(void*) {
  if (pResult != nullptr) pResult->drawCar();
}

// The bits differ by mode: 2 means a part is due in a network battle but a win in an in-store one,
// where the part is 4. An in-store win with a part due gives 6, the same in a network battle gives
// 2.
int32_t seqBattleResult::resultCode() const {
  if (bNet) return (bStrWinLimit ? 1 : 0) | (bAvatarOverflow ? 2 : 0);
  return (bStrWinLimit ? 1 : 0) | (bWon ? 2 : 0) | (bAvatarOverflow ? 4 : 0);
}

void seqBattleResult::onExit(void*) {
  battleresult::leaveResultScreens();
  if (pScreenShot != nullptr) {
    pScreenShot->destroy();
    delete pScreenShot;
    // Cleared here, and pResult below, so the destructor does not release them again.
    pScreenShot = nullptr;
  }
  if (pResult != nullptr) {
    pResult->destroy();
    delete pResult;
    pResult = nullptr;
  }
  slResult = resultCode();
  if (!bNet && bAvatarOverflow) {
    // Only the in-store battle with a part due resets the won item.
    if (cPlayerData* p = player()) p->avatar.wonItem = -1;
  }
  if (bNet) {
    // Clears the rival challenge's bit eight places above its mode flag, 0x1000, and leaves the
    // rest of the word alone.
    if (cGameSession* s = cGameSession::_pInstance) s->ulModeWord &= ~(kRivalChallengeFlag << 8);
  }
}
