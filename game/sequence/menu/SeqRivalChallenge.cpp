/*
 * Offers the player a race against a rival and records the answer. Once the player's counter is
 * high enough, a rival is drawn from the settings file and its course, conditions, pace and texts
 * go into the session's cRivalChallengeInfo. The panel is then loaded and shown, and a timed yes
 * or no question follows; each phase hands on to the next through setPhase(). If no offer can be
 * made, the sequence ends before showing anything. The answer selector is a static shared by all
 * instances, so it is deleted and set to null wherever it is dropped.
 */
#include "game/sequence/menu/SeqRivalChallenge.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "game/app/GameSession.h"
#include "game/app/RivalChallengeInfo.h"
#include "game/app/RivalSceneHelper.h"
#include "game/app/seam/CourseTable.h"
#include "game/input/Ui.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/RivalDB.h"
#include "game/renderer/ResourceStorage.h"
#include "game/screens2d/VostBackGround.h"
#include "game/screens2d/VostManager.h"
#include "game/screens2d/VostMessageDialog.h"
#include "game/screens2d/VostRivalChallenge.h"
#include "game/screens2d/VostTopBar.h"
#include "game/screens2d/messages/DialogMessages.h"
#include "game/sequence/SeqCommon.h"
#include "game/sequence/menu/MenuCommon.h"
#include "game/sequence/menu/RivalChallengeSteps.h"
#include "game/util/BookKeeping.h"
#include "game/util/SettingFile.h"

using namespace menucommon;

namespace {

using rivalchallenge::kMessageLines;

constexpr int32_t kWaitMs = 500;
constexpr uint32_t kDecide = cUi::kBTN_START | cUi::kBTN_ACCEL;
constexpr const char* kRivalList = "RivalList";

// Uses the replaceable source when one is set, which allows a fixed series of draws, and
// std::rand() otherwise.
int draw() { return seqRivalChallenge::_pRandom != nullptr ? seqRivalChallenge::_pRandom() : std::rand(); }
// A draw taken non-negative, so that a source of negative numbers cannot index outside.
uint32_t drawU() { return static_cast<uint32_t>(draw()); }

cRivalChallengeInfo* challengeInfo() {
  cGameSession* s = session();
  return s != nullptr ? s->pRivalChallengeInfo : nullptr;
}

}  // namespace

// The items keep the addresses of these values, so they are static. Cursor 0 is yes and 1 is no;
// tickAcceptCheck() relies on that order.
seqRivalChallenge::AcceptYNSelector::AcceptYNSelector() {
  static long items[2] = {0, 1};
  addItem("はい", &items[0], true);
  addItem("いいえ", &items[1], true);
  setCursor(0);
}

// The pointer is static, so a selector left by an earlier instance is removed before this one
// starts.
seqRivalChallenge::seqRivalChallenge() {
  delete s_pYNSelector;
  s_pYNSelector = nullptr;
}

seqRivalChallenge::~seqRivalChallenge() {
  delete s_pYNSelector;
  s_pYNSelector = nullptr;
  rivalchallenge::releasePanel(pPanel, pStorage);
}

void seqRivalChallenge::makeName() {
  setName("RivalChallenge");
}

// Draws a rival and fills info from its section of the file. Fields are written as the reading
// proceeds, so after a false return info may be partly filled and must not be used.
bool seqRivalChallenge::setChallengerInfo(const cSettingFile& file, cPlayerData& player, cRivalChallengeInfo& info,
                                          int32_t& type) {
  std::unique_ptr<SETTING_ENTRY> list(file.openList(kRivalList));
  if (list == nullptr) return false;
  // The clamped count is written back to the player, not just used here.
  if (player.storyRounds < 0) player.storyRounds = 0;
  if (player.storyRounds > cPlayerData::kStoryRoundsMax) player.storyRounds = cPlayerData::kStoryRoundsMax;
  std::vector<const char*> candidates;
  for (const settingKeyData* e = list->first; e != list->end; ++e) {
    // From the second story round on, every listed rival may appear; in the first, only those the
    // player has already beaten.
    if (player.storyRounds > 0) {
      candidates.push_back(e->value);
      continue;
    }
    const int32_t result = player.rivalStatus.getBattleResult(e->value);
    if (result == cRivalBattleStatus::kRESULT_WON || result == cRivalBattleStatus::kRESULT_WON_AGAIN) {
      candidates.push_back(e->value);
    }
  }
  // Also guards the draw below, which would otherwise divide by zero.
  if (candidates.empty()) return false;
  const char* rival = candidates[drawU() % candidates.size()];
  if (!file.searchCategory(rival)) return false;
  copyText(info.szRivalKey, cRivalChallengeInfo::kKeySize, rival);

  rivalchallenge::cRivalReader r(file, rival);
  // A rival has two sets of race settings, and d picks one for all the numbered keys: with d = 1
  // the course, pace and comment come from "Course1", "RacePace1" and "Comment1...".
  const uint32_t d = drawU() & 1u;
  char key[64];
  std::snprintf(key, sizeof key, "Course%u", d);
  const int32_t course = iCourseTable::courseIndex(r.text(key));
  const uint32_t baseId = r.number("RivalBaseID");
  // Packs 0xFF, d, the course and the id into one byte each, from the top. A base id of 100 with d
  // = 1 and course 5 gives 0xFF010585, the low byte being 100 + 32 + 1 = 133. A base id that makes
  // the sum exceed 255 would run into the course byte.
  info.ulRivalID = (baseId + 32u + d) | (d << 16) | ((static_cast<uint32_t>(course) & 0xFFu) << 8) | 0xFF000000u;
  std::snprintf(key, sizeof key, "Dir%u", d);
  const uint32_t dir = r.number(key);
  std::snprintf(key, sizeof key, "Time%u", d);
  uint32_t time = r.number(key);
  std::snprintf(key, sizeof key, "Weather%u", d);
  uint32_t weather = r.number(key);
  if (!r.ok()) return false;
  // A value of 2 leaves the choice to chance, and the draw replaces it with 0 or 1 before it is
  // packed.
  if (time == 2) time = drawU() & 1u;
  if (weather == 2) weather = drawU() & 1u;
  const uint32_t courseByte = course < 0 ? 0xFFu : static_cast<uint32_t>(course) & 0xFFu;
  // Course in the low byte, then time from bit 20, weather from bit 24 and direction from bit 28.
  // Course 5, time 1, weather 0 and direction 1 give 0x10100005; an unknown course gives 0xFF in
  // the low byte.
  info.ulCourseKey = courseByte | (time & 0xFu) << 20 | (weather & 0xFu) << 24 | (dir & 0xFu) << 28;

  std::snprintf(key, sizeof key, "RacePace%u", d);
  const float pace = r.real(key);
  float keepA = 0.0f, keepB = 0.0f;
  std::snprintf(key, sizeof key, "KeepUpLength%u", d);
  r.pairOfFloats(key, keepA, keepB);
  std::snprintf(key, sizeof key, "MlgRangeMid%u", d);
  const float mid = r.real(key);
  std::snprintf(key, sizeof key, "MlgRangeFar%u", d);
  const float far = r.real(key);
  if (!r.ok()) return false;
  // These words hold the floats' bit patterns. A plain conversion to int would drop the fractions,
  // so readers have to turn the bits back.
  info.aslWord[cRivalChallengeInfo::kWordRacePace] = static_cast<int32_t>(rivalchallenge::floatBits(pace));
  info.aslWord[cRivalChallengeInfo::kWordKeepUp] = static_cast<int32_t>(rivalchallenge::floatBits(keepA));
  info.aslWord[cRivalChallengeInfo::kWordKeepUp + 1] = static_cast<int32_t>(rivalchallenge::floatBits(keepB));
  info.fMidRange = mid;
  info.fFarRange = far;

  // The comment and the message draw their letters A to C separately, so any comment can go with
  // any message. The message lines share one letter, as in "Message1B0" and "Message1B1".
  const char commentLetter = static_cast<char>('A' + drawU() % 3);
  std::snprintf(key, sizeof key, "Comment%u%c", d, commentLetter);
  const char* comment = r.text(key);
  const char messageLetter = static_cast<char>('A' + drawU() % 3);
  const char* lines[kMessageLines] = {};
  for (int32_t i = 0; i < kMessageLines; ++i) {
    std::snprintf(key, sizeof key, "Message%u%c%d", d, messageLetter, i);
    lines[i] = r.text(key);
  }
  const uint32_t challenger = r.number("ChallengerType");
  int32_t faceA = 0, faceB = 0;
  r.pairOfInts("VostFaceIndex", faceA, faceB);
  if (!r.ok()) return false;
  rivalchallenge::fillChallenger(info, comment, lines, challenger, faceA, faceB, type);
  return true;
}

bool seqRivalChallenge::setChallengerInfo() {
  cPlayerData* p = player();
  cRivalChallengeInfo* info = challengeInfo();
  if (p == nullptr || info == nullptr) return false;
  cSettingFile file;
  if (!file.load(_pszSettingPath)) return false;
  return setChallengerInfo(file, *p, *info, slChallengeType);
}

// Gives an empty name when the database, the session's info or the rival is missing, so callers
// never get a null from those cases.
const char* seqRivalChallenge::resourceKey() const {
  const cRivalChallengeInfo* info = challengeInfo();
  const cRivalDB* db = cRivalDB::_pInstance;
  const cRivalData* rival = db != nullptr && info != nullptr ? db->get(info->szRivalKey) : nullptr;
  return rival != nullptr ? rival->szName : "";
}

void seqRivalChallenge::requestLoad() {
  if (pStorage != nullptr) return;
  pStorage = rivalchallenge::requestPanelLoad(slChallengeType, resourceKey());
}

void seqRivalChallenge::onCreate(void*) {
  seqcommon::playSong(seqcommon::kSONG_MUSIC, "SONG:RIVAL_CHALLENGE", musicVolumeByte(), false);
  setPhase(kPHASE_INITIALIZE);
}

void seqRivalChallenge::onTick(void*) {
  switch (slPhase) {
    case kPHASE_INITIALIZE: tickInitialize(); break;
    case kPHASE_LOAD: tickWaitForLoad(); break;
    case kPHASE_CARD: tickCard(); break;
    case kPHASE_ACCEPT: tickAcceptCheck(); break;
    case kPHASE_WAIT: tickWait(); break;
    case kPHASE_END: kill(); break;
    default: break;
  }
}

void seqRivalChallenge::onUpdate(void*) {}

// The top bar's timer is updated here, not in tickAcceptCheck(), which only asks whether the
// countdown has expired.
void seqRivalChallenge::onDraw(void*) {
  if (cVostTopBar* bar = topBar()) bar->updateTimer();
}

void seqRivalChallenge::onExit(void*) {
  rivalchallenge::releasePanel(pPanel, pStorage);
}

void seqRivalChallenge::tickInitialize() {
  const cPlayerData* p = player();
  // setChallengerInfo() comes last in the test, so the settings file is read only when the counter
  // allows an offer.
  if (p == nullptr || p->rivalChallengeCtr < kOfferCounter || !setChallengerInfo()) {
    setPhase(kPHASE_END);
    return;
  }
  cVostManager* m = cVostManager::g_pVostManager;
  if (m != nullptr && m->getBackGround() != nullptr) m->getBackGround()->setColorRed();
  if (cVostTopBar* bar = topBar()) {
    bar->setHeadLineString(0);
    bar->setHeadLineColorNone();
  }
  requestLoad();
  setPhase(kPHASE_LOAD);
}

void seqRivalChallenge::tickWaitForLoad() {
  if (!rivalchallenge::isPanelLoaded(pStorage)) return;
  // Uses the same type and resource key as requestLoad(), so neither may change between the two.
  pPanel = rivalchallenge::openPanel(slChallengeType, resourceKey(), pStorage, challengeInfo());
  setPhase(kPHASE_CARD);
}

void seqRivalChallenge::tickCard() {
  if (rivalchallenge::tickCard(slStep, slDeadline, pPanel)) setPhase(kPHASE_ACCEPT);
}

void seqRivalChallenge::tickAcceptCheck() {
  cVostMessageDialog* d = dialog();
  if (slStep == 0) {
    slStep = 1;
    setGuide(0x1000E);
    seqcommon::setLamps(0xC080);
    startCountdown(kAcceptSeconds, kWarnSeconds);
    // Must happen in step 0, since the later steps use the selector without a null check.
    delete s_pYNSelector;
    s_pYNSelector = new AcceptYNSelector();
    rivalchallenge::openAcceptDialog();
    return;
  }
  const uint32_t trg = pressed();
  rivalchallenge::stepAcceptCursor(trg, *s_pYNSelector);
  const bool expired = isCountdownExpired();
  if ((trg & kDecide) == 0 && !expired) {
    ringCountdown();
    return;
  }
  setGuide(0x10000);
  seqcommon::lampsOff();
  // Time running out means no, even if the cursor is on yes or a button is pressed in the same
  // tick. Moving the cursor to 1 sends the test below to the declining branch.
  if (expired) {
    if (d != nullptr) d->setNo();
    s_pYNSelector->setCursor(1);
    seqcommon::playCue("cancel");
  } else {
    seqcommon::playCue("kettei_norm");
  }
  closeDialog();
  if (pPanel != nullptr) pPanel->close();
  cBookKeeping* book = bookKeeping();
  // Counts every answered or expired offer; incTakeFromRival() below counts only the accepted
  // ones.
  if (book != nullptr) book->incComeFromRival();
  cPlayerData* p = player();
  cGameSession* s = session();
  if (s_pYNSelector->getCursor() == 0) {
    if (p != nullptr) p->rivalChallengeCtr = 0;
    // Replaces only bits 8 to 15 of the mode word and leaves the others as they were.
    if (s != nullptr) s->ulModeWord = (s->ulModeWord & ~0xFF00u) | (kRaceFlagChallenge << 8);
    if (book != nullptr) book->incTakeFromRival();
    if (s != nullptr && s->pRivalSceneHelper != nullptr) s->pRivalSceneHelper->update(false, false);
  } else if (p != nullptr) {
    // Declining sets its own counter value instead of 0, so the next offer is counted from a
    // different start than after accepting.
    p->rivalChallengeCtr = kDeclinedCounter;
  }
  setGuide(0x10000);
  systemWait();
  delete s_pYNSelector;
  s_pYNSelector = nullptr;
  setPhase(kPHASE_WAIT);
}

// Holds the sequence for another 500 ms after the dialog and the panel were told to close.
void seqRivalChallenge::tickWait() {
  if (slStep == 0) {
    slStep = 1;
    slDeadline = seqcommon::deadlineIn(kWaitMs);
    return;
  }
  if (seqcommon::isTimeReached(slDeadline)) setPhase(kPHASE_END);
}
