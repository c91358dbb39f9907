// seqBattleRace: the battle race's phases shared by the in-store and the network race.
#include "game/battle/SeqBattleRace.h"

#include <algorithm>

#include "game/app/Actor.h"
#include "game/app/Application.h"
#include "game/app/GameSession.h"
#include "game/app/Race.h"
#include "game/app/AppModules.h"
#include "game/app/RaceModules.h"
#include "game/app/seam/AppSound.h"
#include "game/app/seam/RaceCourse.h"
#include "game/battle/BattleRules.h"
#include "game/carsim/NetKelmCarReceiver.h"
#include "game/course/CourseProgress.h"
#include "game/carsim/StreamCar.h"
#include "game/carsim/VehicleSenders.h"
#include "game/network/MatchInterface.h"
#include "game/network/UDPClient.h"
#include "game/network/UDPWatcher.h"
#include "game/playerdata/Character.h"
#include "game/playerdata/Player.h"
#include "game/race_screens/Vost2DLeftBlock.h"
#include "game/race_screens/Vost2DRightBlock.h"
#include "game/race_screens/VostStart.h"
#include "game/race_screens/VostGamePack.h"
#include "game/screens2d/VostPack.h"
#include "game/sequence/SeqCommon.h"
#include "game/sequence/boot/BootCommon.h"
#include "game/util/BookKeeping.h"

namespace {

// Runs a battle race as a state machine: onTick() hands the tick to the method of slPhase, and the
// tick methods move on through enter(), which clears bPhaseEntered so the new phase can do its
// one-time work. The normal path goes from the sync phases through standing and racing to the goal
// arbitration; a failed start or a broken race turns off into an error phase that shows a dialog.
// These ends meet in endRace(), which starts the base's finalize. slDeadline is race-clock time
// and is reused from phase to phase, so a phase that waits on it needs it set before entry, while
// slFadeDeadline is game time. The two watchers made in tickInitialize() belong to this object
// until releaseWatchers().
int32_t gameNow() { return seqcommon::now(); }
bool reached(int32_t now, int32_t deadline) { return seqcommon::isTimeReached(now, deadline); }

// A plain function, because the arbiter takes a function pointer and a context; the context has to
// be the seqBattleRace that goalArbitration() passes.
void sendThroughClient(void* context, const uint8_t* bytes, int32_t length) {
  static_cast<seqBattleRace*>(context)->sendGoalRecord(bytes, length);
}

}  // namespace

// The session holds the interface by its base type, so the cast also gives null when another kind
// of interface is set; callers test the result each time.
cMatchInterface* seqBattleRace::match() const {
  const cGameSession* s = cGameSession::_pInstance;
  return s != nullptr ? dynamic_cast<cMatchInterface*>(s->pMatchInterface) : nullptr;
}

// Counts one choice and writes the backup; without a race or bookkeeping neither happens.
void seqBattleRace::countCourseChoice() const {
  cBookKeeping* book = boot::bookKeeping();
  if (pRace == nullptr || book == nullptr) return;
  const uint32_t code = pRace->pCourse != nullptr ? pRace->pCourse->getCourseKey() : 0;
  // A non-zero ucCourseResult counts as random even when the key names a course; a key whose
  // course field is 0xFF has no course to count and goes the same way.
  if (pRace->ucCourseResult != 0 || battle::courseOf(code) == 0xFF) {
    book->incChooseCourseNTRandom();
  } else {
    book->incChooseCourseNT(static_cast<int32_t>(battle::courseOf(code)), battle::timeOf(code) == 1 ? 1 : 0,
                            battle::weatherOf(code) == 1 ? 1 : 0, battle::directionOf(code) != 0 ? 1 : 0);
  }
  boot::backupUpdate();
}

// Resets volume and cue first, so that on the early return fadeAuraCue() finds -1 and does
// nothing. One car with an aura is enough for the cue, which plays once for both.
void seqBattleRace::startAuraCue() {
  slAuraVolume = -1;
  pAuraCue = nullptr;
  const auto aura = cAppModules::get().race.getCarAuraID;
  bool any = false;
  for (int32_t slot = 0; slot < cRace::kSlots && pRace != nullptr && aura != nullptr; ++slot) {
    const cActor* a = pRace->getActor(slot);
    any = any || (a != nullptr && aura(a->pCharacter) != 0);
  }
  cApplication* app = cApplication::pInst;
  iAppSound* sound = iAppSound::get();
  if (!any || app == nullptr || sound == nullptr || app->pCueSheetSE == nullptr) return;
  const int32_t c = seqcommon::kSE_START;
  slAuraVolume = app->getModeVol(app->ucVolume[0][c], app->ucVolume[2][c], app->ucVolume[1][c]);
  pAuraCue = sound->play(app->pCueSheetSE, nullptr, "race_start_aura");
  // Maps 0-255 to the player's 0.001-1.0: 128 gives about 0.5, and 0 is raised to 0.001.
  if (pAuraCue != nullptr) sound->setVolume(pAuraCue, std::clamp(static_cast<float>(slAuraVolume) / 255.0f, 0.001f, 1.0f));
}

// Recomputes the volume from the time left rather than stepping it, so the fade takes the same
// time at any tick rate. A negative slFadeDeadline means no fade is set.
void seqBattleRace::fadeMusic() {
  cApplication* app = cApplication::pInst;
  iAppSound* sound = iAppSound::get();
  if (app == nullptr || sound == nullptr || app->pMusicADX == nullptr || slFadeDeadline < 0) return;
  const int32_t left = slFadeDeadline - gameNow();
  // With a base volume of 200 and 250 ms left this gives 200 * 250 / 1000 = 50; from the deadline
  // on it stays 0.
  int32_t v = left > 0 ? app->ucVolumeExtra[0] * left / kMusicFadeMs : 0;
  v = std::clamp(v, 0, 255);
  sound->setOutVolume(app->pMusicADX, sound->adxvolumetbl(static_cast<uint8_t>(v)));
}

// Steps once per call, so its length depends on the tick rate: from 255 the volume is 7 after 31
// calls, and the 32nd takes it to -1 and destroys the cue. Any negative volume means there is
// nothing left to fade.
void seqBattleRace::fadeAuraCue() {
  if (slAuraVolume < 0) return;
  slAuraVolume -= kAuraStep;
  iAppSound* sound = iAppSound::get();
  if (slAuraVolume < 0) {
    if (sound != nullptr && pAuraCue != nullptr) sound->destroyPlayer(pAuraCue);
    pAuraCue = nullptr;
    return;
  }
  if (sound != nullptr && pAuraCue != nullptr) {
    sound->setVolume(pAuraCue, std::clamp(static_cast<float>(slAuraVolume) / 255.0f, 0.001f, 1.0f));
  }
}

// The phase and the flag are set before the hook runs, so onOrderlyEnd() already sees the new
// phase. Changing the phase with setPhase() alone would skip both the flag and the hook.
void seqBattleRace::enter(int32_t phase) {
  setPhase(phase);
  bPhaseEntered = false;
  if (phase == kPHASE_SYNC_ERROR || phase == kPHASE_RACE_ABORT || phase == kPHASE_GOAL) onOrderlyEnd();
}

// Without a race this is plain game time. slDeadline is both set and tested on this clock, so the
// two must not be mixed with gameNow().
int32_t seqBattleRace::raceClock() const { return pRace != nullptr ? gameNow() - pRace->slStartBase : gameNow(); }

// The opponent's car program is one of two receiver types, each with its own watcher field, so
// both are tried. The pointer is borrowed and looked up afresh on each call.
cUDPVecicleKelmWatcher* seqBattleRace::opponentWatcher() const {
  const cActor* other = pRace != nullptr ? pRace->getOtherActor() : nullptr;
  if (other == nullptr) return nullptr;
  if (auto* net = dynamic_cast<cNetKelmCarReceiver*>(other->pCarProgram)) return net->pWatcher;
  if (auto* store = dynamic_cast<cNetworkCar*>(other->pCarProgram)) return store->pWatcher;
  return nullptr;
}

// A race clock of 20000 and a last stamp of 19850 give a lag of 150 ms. Without a watcher the lag
// is 0, which looks the same as a message that has just arrived.
int32_t seqBattleRace::receptionLag() const {
  const cUDPVecicleKelmWatcher* w = opponentWatcher();
  if (w == nullptr) return 0;
  return raceClock() - static_cast<int32_t>(w->getLastStamp());
}

// tickSyncWait() takes a count above 0 as the sign that the opponent's cabinet is sending.
uint32_t seqBattleRace::opponentMessageCount() const {
  const cUDPVecicleKelmWatcher* w = opponentWatcher();
  return w != nullptr ? w->ulReceiveCount : 0;
}

float seqBattleRace::leaderProgress() const {
  if (pRace == nullptr) return 0.0f;
  const cActor* car0 = pRace->getActor(0);
  // Slot 1 is also taken when car 0 is missing.
  const int32_t slot = car0 != nullptr && car0->slRank == 0 ? 0 : 1;
  return pRace->aProgress[slot].fRaceRate;
}

int32_t seqBattleRace::timedSectionCount() const {
  const iRaceCourse* c = pRace != nullptr ? pRace->pCourse : nullptr;
  if (c == nullptr) return 0;
  int32_t n = battle::timedSections(c->getCheckpointCount(), c->getCourseType(), c->getLapCount());
  // Capped so that carTotal() does not ask for more section times than a race keeps.
  return n > cRace::kSections ? cRace::kSections : n;
}

// The slot is checked because it indexes the section times directly; an unknown slot gives 0, the
// same value as an incomplete race.
int32_t seqBattleRace::carTotal(int32_t slot) const {
  if (pRace == nullptr || slot < 0 || slot >= cRace::kSlots) return 0;
  return battle::cGoalArbiter::total(pRace->apSectionTime[slot].get(), timedSectionCount());
}

void seqBattleRace::sendGoalRecord(const uint8_t* bytes, int32_t length) {
  cUDPClient* client = cUDPClient::getInstance();
  if (client == nullptr) return;
  // The peer is copied into a local, as send() takes its address; the const_cast is there because
  // send() takes a non-const buffer. Without a client the record is dropped without notice.
  cHostEntry peer = client->getDataPeer();
  client->send(const_cast<uint8_t*>(bytes), length, &peer);
}

// The session's player is used only when there is no local actor. An actor whose character is not
// a cPlayer gives null instead of falling back. The result points into the player object and is
// not owned by the caller.
const cPlayerData* seqBattleRace::ownData() const {
  const cActor* a = pRace != nullptr ? pRace->getLocalActor() : nullptr;
  const cGameSession* s = cGameSession::_pInstance;
  const auto* p = dynamic_cast<const cPlayer*>(a != nullptr ? a->pCharacter : (s != nullptr ? s->pPlayer : nullptr));
  return p != nullptr ? &p->playerData : nullptr;
}

// The same rule for the other car. Null is an ordinary result here, and fillRightBlock() then
// falls back to the character's name.
const cPlayerData* seqBattleRace::rivalData() const {
  const cActor* a = pRace != nullptr ? pRace->getOtherActor() : nullptr;
  const cGameSession* s = cGameSession::_pInstance;
  const auto* p = dynamic_cast<const cPlayer*>(a != nullptr ? a->pCharacter : (s != nullptr ? s->pOpponent : nullptr));
  return p != nullptr ? &p->playerData : nullptr;
}

void seqBattleRace::fillRightBlock() {
  cVostGamePack* pack = cVostPackManager::getGamePack();
  cVost2DRightBlock* block = pack != nullptr ? pack->pRightBlock : nullptr;
  if (block == nullptr) return;
  const cPlayerData* own = ownData();
  const cPlayerData* rival = rivalData();
  // Starts as an empty string, so the block still gets a terminated text if the variant's
  // rivalArea() writes nothing.
  char area[256] = "";
  rivalArea(area, sizeof area);
  if (own != nullptr) {
    battle::fillRightBlock(*block, *own, rival, area);
  }
  // Stands apart from the block above, so the name is set even without own player data, and it
  // comes last so that it replaces whatever rival name was filled in before.
  if (rival == nullptr) {
    // A driver that is not a player: its character's name.
    const cActor* other = pRace != nullptr ? pRace->getOtherActor() : nullptr;
    if (other != nullptr && other->pCharacter != nullptr) block->setRivalName(other->pCharacter->getName());
  }
}

// Called on each tick of phase 4 until battle::fillStartPanel() reports success; a missing pack,
// panel or own player just means another try on the next tick. tickSyncStart() clears the flag for
// a new start.
void seqBattleRace::fillStartPanel() {
  if (bStartPanelFilled) return;
  cVostGamePack* pack = cVostPackManager::getGamePack();
  const cPlayerData* own = ownData();
  if (pack == nullptr || pack->pStart == nullptr || own == nullptr) return;
  bStartPanelFilled = battle::fillStartPanel(*pack->pStart, *own, rivalData(), startPanel());
}

void seqBattleRace::showAvatars() {
  cVostGamePack* pack = cVostPackManager::getGamePack();
  const cPlayerData* own = ownData();
  if (pack != nullptr && pack->pRightBlock != nullptr && own != nullptr) battle::showRightBlockAvatars(*pack->pRightBlock, *own, rivalData());
}

void seqBattleRace::showStraightWins(uint32_t wins) const {
  cVostGamePack* pack = cVostPackManager::getGamePack();
  if (pack == nullptr || pack->pLeftBlock == nullptr) return;
  // The cap is applied while the count is still unsigned, so a huge count becomes 9999 and cannot
  // turn negative in the cast.
  pack->pLeftBlock->slWinStreak = static_cast<int32_t>(std::min<uint32_t>(wins, kStraightWinCap));
  pack->pLeftBlock->bStreakSet = false;
}

// The common way into the finalize phase. The race is told it is over and slResult is stored
// before beginFinalize() runs.
void seqBattleRace::endRace(int32_t result, bool takePhoto) {
  if (pRace != nullptr) pRace->raceOver();
  slResult = result;
  beginFinalize(takePhoto);
  enter(kPHASE_FINALIZE);
}

// The base goes first and the battle's own fields and phase are set after it. slStartTime at -1 is
// what makes tickSyncStart() ask for a start time.
void seqBattleRace::onCreate(void* arg) {
  seqRace::onCreate(arg);
  slStartTime = -1;
  slDeadline = 0;
  slFadeDeadline = -1;
  bLampsRestarted = false;
  setPhase(kPHASE_INITIALIZE);
}

void seqBattleRace::tickInitialize() {
  seqRace::tickInitialize();
  // The notifier listens for the goal record's tag and size. Both watchers are created even
  // without a client, in which case they are just never registered.
  pGoalNotifier = new cUDPNotifier(battle::sGoalRecord::kTag, battle::sGoalRecord::kSize);
  pTraceWatcher = new cUDPTraceWatcher(64);
  if (cUDPClient* client = cUDPClient::getInstance()) {
    client->addWatcher(pGoalNotifier);
    client->addWatcher(pTraceWatcher);
  }
  initializeVariant();
  // Taken after the variant's set-up, so the time that set-up needs is not charged to the wait for
  // the opponent.
  slDeadline = raceClock() + syncWaitMs();
  enter(kPHASE_SYNC_WAIT);
}

// Leaves the match before showing the error, and gives the error phase its own deadline. Both sync
// phases end here on failure.
void seqBattleRace::onSyncFailed() {
  if (cMatchInterface* m = match()) m->leave();
  slDeadline = raceClock() + syncErrorMs();
  enter(kPHASE_SYNC_ERROR);
}

// Needs both a first car message from the opponent and a finished card job. Success is tested
// before the deadline, so a message that arrives on the very last tick still counts.
void seqBattleRace::tickSyncWait() {
  if (opponentMessageCount() > 0 && isCardJobDone()) {
    if (cMatchInterface* m = match()) m->sendRaceStartReady();
    // The network race gets a fresh wait for the start time; the in-store race does not look at
    // slDeadline in the next phase.
    if (isNetwork()) slDeadline = raceClock() + syncWaitMs();
    enter(kPHASE_SYNC_START);
    return;
  }
  if (reached(raceClock(), slDeadline)) onSyncFailed();
}

// Works in two stages: it polls the match interface until a start time is known, then waits for
// the race clock to pass it. The first stage returns even on the tick that gets the time, so the
// start itself comes on a later tick.
void seqBattleRace::tickSyncStart() {
  cMatchInterface* m = match();
  if (slStartTime < 0) {
    // The in-store race gives up only when the interface reports a network failure; the network
    // race also gives up at the deadline. Failure is tested before the start time is read, so it
    // wins when both come in one tick.
    const bool failed = (m != nullptr && m->getResult() == cMatchInterface::kRESULT_NETWORK) ||
                        (isNetwork() && reached(raceClock(), slDeadline));
    if (failed) {
      onSyncFailed();
      return;
    }
    const int32_t start = m != nullptr ? m->getStartTime() : -1;
    if (start >= 0) slStartTime = battle::storedStart(start);
    return;
  }
  if (raceClock() <= slStartTime || pRace == nullptr) return;
  onSyncStart();
  // From here on slClockOffset is the green light's moment on the race clock, which the
  // before-start and standing phases count down to.
  pRace->slClockOffset = battle::greenLight(slStartTime);
  pRace->slState = cRace::kRACE_STATE_START_READY;
  pRace->raceReady();
  startAuraCue();
  slFadeDeadline = -1;
  fillRightBlock();
  if (cVostGamePack* pack = cVostPackManager::getGamePack()) pack->onBeforeStart();
  // Lets fillStartPanel() fill the panel again for this start.
  bStartPanelFilled = false;
  enter(kPHASE_BEFORE_START);
}

void seqBattleRace::tickSyncError() {
  if (!bPhaseEntered) {
    bPhaseEntered = true;
    boot::showDialog(syncErrorDialog());
  }
  // The dialog stays past its deadline until the card job is done, so the sequence does not move
  // on in the middle of it.
  if (reached(raceClock(), slDeadline) && isCardJobDone()) {
    boot::closeDialog();
    endRace(-1, false);
  }
}

// Arms the one-second music fade on the first tick only. Without a race the panel and the fade
// still run, but the phase does not advance.
void seqBattleRace::tickBeforeStart() {
  const int32_t now = gameNow();
  if (!bPhaseEntered) {
    bPhaseEntered = true;
    slFadeDeadline = now + kMusicFadeMs;
  }
  fillStartPanel();
  fadeMusic();
  if (pRace == nullptr) return;
  // With the green light at 37000, standing begins at race clock 32000.
  if (raceClock() >= pRace->slClockOffset - kStandingLeadMs) {
    const cGameSession* s = cGameSession::_pInstance;
    const uint8_t options = s != nullptr ? s->aucPlayerOptions[2] : 0;
    // Just the two low bits of the option count, and only the value 1 turns the flag on: 5 does, 3
    // does not. Without a session the option is 0, so the flag is off.
    if (cVostGamePack* pack = cVostPackManager::getGamePack()) pack->onDrawStanding((options & 3) == 1);
    enter(kPHASE_STANDING);
  }
}

void seqBattleRace::tickStanding() {
  if (pRace == nullptr) return;
  showAvatars();
  fadeAuraCue();
  // Counts down to 0 at the green light and goes negative after it.
  const int32_t toGreen = pRace->slClockOffset - raceClock();
  if (toGreen < kStandingLeadMs) checkViewChange();
  // The latch makes the pattern start once, on the first tick with less than 3 s left; setting it
  // on each tick would keep restarting it.
  if (toGreen < kLampLeadMs && !bLampsRestarted) {
    bLampsRestarted = true;
    seqcommon::setLamps(kLAMP_START_PATTERN);
  }
  // The network race leaves at the green light whatever the race's state, while the in-store race
  // also waits until the state has reached START_WAIT. The comparison relies on the order of the
  // state values.
  if (toGreen <= 0 && (isNetwork() || pRace->slState >= cRace::kRACE_STATE_START_WAIT)) enter(kPHASE_RACE);
}

void seqBattleRace::tickRace() {
  if (pRace == nullptr) return;
  // Must come first: when the link rule ends the race it has already changed the phase, and going
  // on would overwrite that.
  if (superviseLink()) return;
  const bool goal = pRace->slState == cRace::kRACE_STATE_GOAL;
  const bool timeUp = pRace->slState == cRace::kRACE_STATE_END && pRace->slAbortReason == cRace::kABORT_REASON_TIME_UP;
  // A time-up is a regular end and goes through the goal wait like a finish; any other reason for
  // the END state is an abort and is handled further down.
  if (goal || timeUp) {
    cVostGamePack* pack = cVostPackManager::getGamePack();
    if (timeUp && pack != nullptr) pack->onResult(cVostGamePack::kRESULT_TIME_UP, pRace);
    const int32_t totals[2] = {carTotal(0), carTotal(1)};
    // The arbiter has to be started with both totals, the gap and the own slot before phase 8,
    // whose first tick already runs it.
    arbiter.begin(totals, pRace->fGap, pRace->slLocalSlot);
    slDeadline = raceClock() + kGoalWaitMs;
    seqcommon::lampsOff();
    enter(kPHASE_GOAL_WAIT);
    return;
  }
  if (pRace->slState == cRace::kRACE_STATE_END) {
    if (cVostGamePack* pack = cVostPackManager::getGamePack()) pack->clear2D(pRace);
    const cApplication* app = cApplication::pInst;
    seqcommon::playSong(seqcommon::kSONG_SECOND, "SONG:TIME_UP_R8", app != nullptr ? app->ucVolumeExtra[0] : 0);
    seqcommon::lampsOff();
    // Only the in-store race counts the lost match here.
    if (!isNetwork()) {
      if (cGameSession* s = cGameSession::_pInstance) s->incMatchingLostCounterBackground();
    }
    slDeadline = raceClock() + abortWaitMs();
    enter(kPHASE_RACE_ABORT);
    return;
  }
  checkViewChange();
}

void seqBattleRace::tickRaceAbort() {
  if (!bPhaseEntered) {
    bPhaseEntered = true;
    // Not each abort reason has a dialog; null shows none, but the wait below still runs its full
    // length. Without a race the reason passed is -1.
    if (const sDialogMsg* d = abortDialog(pRace != nullptr ? pRace->slAbortReason : -1)) boot::showDialog(*d);
  }
  if (reached(raceClock(), slDeadline) && isCardJobDone()) {
    boot::closeDialog();
    endRace(-2, false);
  }
}

// Hands the session's match interface to the arbiter by its base type, without the cast in
// match(), since any kind will do. The sender and this object travel as function and context.
void seqBattleRace::goalArbitration() {
  const cGameSession* s = cGameSession::_pInstance;
  iMatchInterface* cipher = s != nullptr ? s->pMatchInterface : nullptr;
  arbiter.tick(pGoalNotifier, cipher, &sendThroughClient, this);
}

// Lasts the full kGoalWaitMs, even if the opponent's record comes early, and runs the arbitration
// on each tick, the last one included, before it settles the result.
void seqBattleRace::tickGoalWait() {
  if (pRace == nullptr) return;
  if (!bPhaseEntered) {
    bPhaseEntered = true;
    const cActor* own = pRace->getLocalActor();
    // Only a car that reached the goal gets the finish display; a driver whose time ran out does
    // not.
    if (own != nullptr && own->slCondition == cActor::kCONDITION_GOAL) {
      if (cVostGamePack* pack = cVostPackManager::getGamePack()) pack->onFinish(pRace);
      seqcommon::playCue("finish", seqcommon::kSE_FINISH);
    }
  }
  goalArbitration();
  if (!reached(raceClock(), slDeadline)) return;
  const cActor* own = pRace->getLocalActor();
  // Rank alone is not enough: a car in front when the time ran out has rank 0 but has not won.
  const bool ownWon = pRace->slAbortReason == cRace::kABORT_REASON_GOAL && own != nullptr && own->slRank == 0;
  countBattle(ownWon);
  const cApplication* app = cApplication::pInst;
  seqcommon::playSong(seqcommon::kSONG_SECOND, ownWon ? "SONG:WIN_R8" : "SONG:LOSE_R8", app != nullptr ? app->ucVolumeExtra[0] : 0);
  if (cVostGamePack* pack = cVostPackManager::getGamePack()) {
    pack->onResult(ownWon ? cVostGamePack::kRESULT_WON : cVostGamePack::kRESULT_LOST, pRace);
  }
  // The arbitration is closed before its result is read; the agreed totals and race value are then
  // copied to the race, so they outlive this phase.
  arbiter.finish();
  const battle::sGoalRecord& r = arbiter.result();
  pRace->aslBattleTotal[0] = r.aslTotal[0];
  pRace->aslBattleTotal[1] = r.aslTotal[1];
  pRace->fBattleRaceValue = r.fRaceValue;
  slDeadline = raceClock() + kGoalShowMs;
  enter(kPHASE_GOAL);
}

// Holds the result for its show time and for any card job. The sequence result is 0 whether the
// race was won or lost; winning only decides the photo.
void seqBattleRace::tickGoal() {
  if (pRace == nullptr || !reached(raceClock(), slDeadline) || !isCardJobDone()) return;
  const cActor* own = pRace->getLocalActor();
  const bool ownWon = pRace->slAbortReason == cRace::kABORT_REASON_GOAL && own != nullptr && own->slRank == 0;
  endRace(0, ownWon);
}

void seqBattleRace::onTick(void* arg) {
  switch (slPhase) {
    case kPHASE_INITIALIZE: tickInitialize(); break;
    case kPHASE_SYNC_WAIT: tickSyncWait(); break;
    case kPHASE_SYNC_START: tickSyncStart(); break;
    case kPHASE_SYNC_ERROR: tickSyncError(); break;
    case kPHASE_BEFORE_START: tickBeforeStart(); break;
    case kPHASE_STANDING: tickStanding(); break;
    case kPHASE_RACE: tickRace(); break;
    case kPHASE_RACE_ABORT: tickRaceAbort(); break;
    case kPHASE_GOAL_WAIT: tickGoalWait(); break;
    case kPHASE_GOAL: tickGoal(); break;
    case kPHASE_FINALIZE: tickFinalize(); break;
    default: break;
  }
  // Tests the phase after the switch, so the display is ticked on the very tick that enters phase
  // 4 and no longer on the one that enters finalize. The range relies on the phase numbers staying
  // in this order and includes the abort phase.
  if (pRace != nullptr && slPhase >= kPHASE_BEFORE_START && slPhase <= kPHASE_GOAL) pRace->tickVost2D();
  seqRace::onTick(arg);
}

// The 2D display is drawn from standing on and stays through finalize, although onTick() no longer
// ticks it there; the finalize picture is drawn over it.
void seqBattleRace::drawRace() {
  if (pRace == nullptr) return;
  if (slPhase == kPHASE_RACE) pRace->drawPlayerName();
  if (slPhase >= kPHASE_STANDING) pRace->drawVost2D();
  if (slPhase == kPHASE_FINALIZE) drawFinalize();
}

void seqBattleRace::onDraw(void* arg) {
  if (slPhase >= kPHASE_BEFORE_START) drawRace();
  seqRace::onDraw(arg);
}

// Covers a teardown without onExit(); after a normal exit both pointers are null and nothing is
// deleted twice.
seqBattleRace::~seqBattleRace() { releaseWatchers(); }

void seqBattleRace::releaseWatchers() {
  cUDPClient* client = cUDPClient::getInstance();
  for (cUDPNotifier* n : {static_cast<cUDPNotifier*>(pGoalNotifier), static_cast<cUDPNotifier*>(pTraceWatcher)}) {
    // Must precede the delete, as the client's receive job could otherwise still reach a deleted
    // watcher.
    if (n != nullptr && client != nullptr) client->removeWatcher(n);
    delete n;
  }
  pGoalNotifier = nullptr;
  pTraceWatcher = nullptr;
}

void seqBattleRace::onExit(void* arg) {
  seqRace::onExit(arg);
  releaseWatchers();
  if (cVostPackManager::getGamePack() != nullptr) {
    cVostPackManager::destroyCurrent();
    cVostPackManager::resetCurrent();
  }
}
