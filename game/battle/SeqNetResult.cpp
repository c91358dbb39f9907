// seqNetResult: the network battle result's phase order, the rival challenge's extra avatar
// points and its clear bonus.
#include "game/battle/SeqNetResult.h"

#include <cstdio>
#include <cstring>

#include "game/app/Application.h"
#include "game/app/GameDB.h"
#include "game/app/GameSession.h"
#include "game/playerdata/Player.h"
#include "game/race_screens/VostResult.h"
#include "game/screens2d/VostEffect.h"
#include "game/screens2d/VostPath.h"
#include "game/sequence/SeqCommon.h"

namespace {

// Ticks one phase of the network result per call, followed by the base class's tickAlways. A won
// rival challenge takes two detours that other results skip: extra avatar points after the count,
// and a clear bonus after the screenshot wait. Both credit the player record in their first step
// and animate afterwards, so the screen trails values that are already stored. Steps inside a
// phase run on slStep and on millisecond deadlines. The two effects are owned here and released in
// onExit or, failing that, in the destructor.
constexpr char kDefeatEffect[] = "R000_rival_defeat_m_R8";
constexpr char kBonusEffect[] = "RSL_010_result_m_R8";
constexpr char kCountText[] = "%ld$c[00000000]0$c";
constexpr char kTotalText[] = "$t[0:1024]0123456789$t[0:0]%ld$c[00000000]0$c";
constexpr char kClearCaption[] = "挑戦クリアポイント";

// Null while there is no game database; both bonuses then count as 0.
const cGameSetting* settings() {
  const cGameDB* db = cGameDB::_pInstance;
  return db != nullptr ? db->pSetting : nullptr;
}

// Takes the pointer by reference and clears it, so onExit and the destructor can both call it
// without a double delete.
void freeEffect(cVostEffect*& e) {
  if (e == nullptr) return;
  e->destroy();
  delete e;
  e = nullptr;
}

int32_t bgmVolume() {
  const cApplication* app = cApplication::pInst;
  return app != nullptr ? app->ucVolumeExtra[0] : 0;
}

}  // namespace

seqNetResult::~seqNetResult() {
  freeEffect(pDefeat);
  freeEffect(pBonus);
}

void seqNetResult::makeName() {
  setName("NetResult");
}

void seqNetResult::onTick(void*) {
  switch (slPhase) {
    case kPHASE_INITIALIZE: tickInitialize(); break;
    case kPHASE_POINT_RESULT: tickPointResult(); break;
    case kPHASE_EXTRA_AVATAR_POINT: tickExtraAvatarPoint(); break;
    case kPHASE_MYCHARA_PARTS: tickMyCharaParts(); break;
    case kPHASE_WAIT_AND_KILL: tickWaitAndKill(); break;
    case kPHASE_RIVAL_CHALLENGE_BONUS: tickRivalChallengeBonus(); break;
    case kPHASE_KILL: kill(); break;
    default: break;
  }
  tickAlways();
}

// Common exit of the count and of the extra avatar points. With a part due the panel stays open
// and the notice phase follows; otherwise the panel is closed first.
void seqNetResult::afterAvatar() {
  if (bAvatarOverflow) {
    setPhase(kPHASE_MYCHARA_PARTS);
    return;
  }
  closePanel();
  setPhase(kPHASE_WAIT_AND_KILL);
}

void seqNetResult::tickPointResult() {
  if (!tickCounting()) return;
  if (bWon && isRivalChallenge()) {
    setPhase(kPHASE_EXTRA_AVATAR_POINT);
    return;
  }
  afterAvatar();
}

void seqNetResult::tickExtraAvatarPoint() {
  // The credit sits in step 0 so that it is given once, however many ticks the hold lasts.
  if (slStep == 0) {
    slStep = 1;
    pDefeat = new cVostEffect(VOST_GAMEPATH(kDefeatEffect));
    pDefeat->initialize(0L);
    pDefeat->swapMomlist(0, 1, 0, 1);
    seqcommon::playSong(seqcommon::kSONG_SECOND, "SE:RIVAL_DEFEAT_BONUS", bgmVolume());
    const cGameSetting* set = settings();
    const uint32_t gain = set != nullptr ? set->AvatarPointRivalChallengeBonus : 0;
    // The end of the previous count becomes the new start, so the gauge later moves by the extra
    // points alone.
    usOldAvatar = usNewAvatar;
    const battleresult::sAvatarGain g = battleresult::addAvatarPoints(usOldAvatar, gain);
    usNewAvatar = g.points;
    // The OR keeps a part that already fell due earlier; a plain assignment would lose its notice.
    bAvatarOverflow = bAvatarOverflow || g.partDue;
    if (cPlayerData* p = player()) p->avatarPoint = usNewAvatar;
    slPhaseDeadline = seqcommon::deadlineIn(kExtraHoldMs);
    return;
  }
  if (!seqcommon::isTimeReached(slPhaseDeadline)) return;
  if (pDefeat != nullptr) pDefeat->swapMomlist(0, 1, 9, 1);
  if (pResult != nullptr) {
    pResult->getMyCharaPoint();
    pResult->setTgtAvatorPoint(usOldAvatar, usNewAvatar);
  }
  seqcommon::playCue("rankup_se");
  afterAvatar();
}

void seqNetResult::tickMyCharaParts() {
  if (tickAvatarNotice()) setPhase(kPHASE_WAIT_AND_KILL);
}

void seqNetResult::tickWaitAndKill() {
  if (!tickScreenShotWait()) return;
  // Same condition as in tickPointResult, so the clear bonus goes to the battles that also got the
  // extra avatar points.
  setPhase(bWon && isRivalChallenge() ? kPHASE_RIVAL_CHALLENGE_BONUS : kPHASE_KILL);
}

void seqNetResult::writeBonusTexts() {
  if (pBonus == nullptr) return;
  char text[96];
  std::snprintf(text, sizeof text, kCountText, static_cast<long>(slBonusRemaining));
  pBonus->setFitText2(1, text, true);
  pBonus->setFitText2(0, kClearCaption, true);
  std::snprintf(text, sizeof text, kTotalText, static_cast<long>(slBonusShown));
  pBonus->setFitText2(2, text, true);
}

void seqNetResult::tickRivalChallengeBonus() {
  const int32_t t = seqcommon::now();
  const bool start = seqcommon::isStartPressed();
  switch (slStep) {
    case 0: {  // 1.
      // The result panel makes way for the bonus effect; the pointer is cleared because later code
      // tests it before use.
      if (pResult != nullptr) {
        pResult->destroy();
        delete pResult;
        pResult = nullptr;
      }
      const cGameSetting* set = settings();
      slBonus = set != nullptr ? battleresult::clampPoints(set->RivalChallengeClearBonus) : 0;
      cPlayerData* p = player();
      slBonusOld = p != nullptr ? p->drvPoint : 0;
      // Added in 64 bits and clamped afterwards, so a total near the int32_t limit cannot
      // overflow.
      slBonusNew = battleresult::clampPoints(static_cast<int64_t>(slBonusOld) + slBonus);
      if (p != nullptr) p->drvPoint = slBonusNew;
      pBonus = new cVostEffect(VOST_GAMEPATH(kBonusEffect));
      pBonus->initialize(static_cast<long>(kBonusBranch));
      slBonusRemaining = slBonus;
      slBonusShown = slBonusOld;
      writeBonusTexts();
      seqcommon::setLamps(kLampsResult);
      slBonusMark = seqcommon::deadlineIn(kBonusPauseMs);
      slStep = 1;
      return;
    }
    case 1:  // the pause
      if (seqcommon::isTimeReached(t, slBonusMark)) {
        // slBonusMark changes its meaning here, from the end of the pause to the start of the
        // counting.
        slBonusMark = t;
        slStep = 2;
      }
      break;
    case 2: {  // 2. counting over 3000 ms
      // Unsigned subtraction gives the right elapsed time even when the millisecond clock wraps.
      const int32_t elapsed = static_cast<int32_t>(static_cast<uint32_t>(t) - static_cast<uint32_t>(slBonusMark));
      if (start || elapsed >= kBonusCountMs) {
        slBonusRemaining = 0;
        slBonusShown = slBonusNew;
        // Step 3 adds 3000 ms to this mark: the effect closes 3 s after a full count, but 5 s
        // after a count cut short by START, unless START is seen again.
        slBonusMark = start ? seqcommon::deadlineIn(2000) : t;
        slStep = 3;
        break;
      }
      // A bonus of 1000 after 1500 ms gives 1000 * 1500 / 3000 = 500. The product needs 64 bits:
      // 1000000 * 2999 exceeds int32_t.
      const int32_t counted = static_cast<int32_t>(static_cast<int64_t>(slBonus) * elapsed / kBonusCountMs);
      slBonusRemaining = slBonus - counted < 0 ? 0 : slBonus - counted;
      const int64_t shown = static_cast<int64_t>(slBonusOld) + counted;
      // When clamping cut the new total, old plus counted would pass it, so the display stops at
      // the stored value.
      slBonusShown = shown > slBonusNew ? slBonusNew : static_cast<int32_t>(shown);
      if ((++slBonusTicks & 1) == 0) seqcommon::playCue("time_extend_counter");
      break;
    }
    case 3: {  // 3. 3000 ms after the counting end, or on START
      const int32_t closing = static_cast<int32_t>(static_cast<uint32_t>(slBonusMark) + 3000u);
      if (start || seqcommon::isTimeReached(t, closing)) {
        seqcommon::playCue("kettei_norm");
        if (pBonus != nullptr) pBonus->swapMomlist(0, 0, 9, 1);
        slBonusMark = seqcommon::deadlineIn(500);
        slStep = 4;
      }
      break;
    }
    // Step 4: 500 ms for the closing animation. The return skips the text update, as the effect is
    // gone.
    default:
      if (seqcommon::isTimeReached(t, slBonusMark)) {
        freeEffect(pBonus);
        setPhase(kPHASE_KILL);
        return;
      }
      break;
  }
  writeBonusTexts();
}

void seqNetResult::onExit(void* arg) {
  freeEffect(pDefeat);
  freeEffect(pBonus);
  seqBattleResult::onExit(arg);
}
