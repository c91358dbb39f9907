#include "game/sequence/menu/SeqRivalChallenge.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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
#include "game/util/BookKeeping.h"
#include "game/util/SettingFile.h"

using namespace menucommon;

namespace {

constexpr unsigned long kLoadBudget = 10;
constexpr int32_t kCardLampMs = 3000;
constexpr int32_t kCardDialogMs = 2000;
constexpr int32_t kWaitMs = 500;
constexpr int32_t kMessageLines = 4;
constexpr int32_t kMessageSize = 48;
constexpr uint32_t kDecide = cUi::kBTN_START | cUi::kBTN_ACCEL;
constexpr const char* kRivalList = "RivalList";
const char* const kChallengeSounds[3] = {"SE:RIVAL_CHALLANGE_SE_A", "SE:RIVAL_CHALLANGE_SE_B", "SE:RIVAL_CHALLANGE_SE_C"};

int draw() { return seqRivalChallenge::_pRandom != nullptr ? seqRivalChallenge::_pRandom() : std::rand(); }
// A draw taken non-negative, so that a source of negative numbers cannot index outside.
uint32_t drawU() { return static_cast<uint32_t>(draw()); }

// The reader of one rival's category: each value is looked up and converted whole; the first
// missing or malformed value fails the reader.
class RivalReader {
public:
  RivalReader(const cSettingFile& file, const char* category) : file_(file), category_(category) {}
  bool ok() const { return ok_; }

  const char* text(const char* key) {
    const char* v = ok_ ? file_.getValue(category_, key) : nullptr;
    if (v == nullptr) ok_ = false;
    return v;
  }
  uint32_t number(const char* key) {
    const char* v = text(key);
    if (v == nullptr) return 0;
    char* end = nullptr;
    errno = 0;
    const unsigned long n = std::strtoul(v, &end, 0);
    if (end == v || errno == ERANGE) ok_ = false;
    return static_cast<uint32_t>(n);
  }
  float real(const char* key) {
    const char* v = text(key);
    if (v == nullptr) return 0.0f;
    char* end = nullptr;
    const float f = std::strtof(v, &end);
    if (end == v) ok_ = false;
    return f;
  }
  // Two numbers separated by a comma (signed decimals or floats).
  bool pairOfInts(const char* key, int32_t& a, int32_t& b) {
    const char* v = text(key);
    if (v == nullptr) return false;
    char* end = nullptr;
    const long x = std::strtol(v, &end, 10);
    if (end == v || *end != ',') return ok_ = false;
    const char* second = end + 1;
    const long y = std::strtol(second, &end, 10);
    if (end == second) return ok_ = false;
    a = static_cast<int32_t>(x);
    b = static_cast<int32_t>(y);
    return true;
  }
  bool pairOfFloats(const char* key, float& a, float& b) {
    const char* v = text(key);
    if (v == nullptr) return false;
    char* end = nullptr;
    const float x = std::strtof(v, &end);
    if (end == v || *end != ',') return ok_ = false;
    const char* second = end + 1;
    const float y = std::strtof(second, &end);
    if (end == second) return ok_ = false;
    a = x;
    b = y;
    return true;
  }

private:
  const cSettingFile& file_;
  const char* category_;
  bool ok_ = true;
};

// The course table's index of the course of that name (first match), -1 when absent.
int32_t courseIndex(const char* name) {
  const iCourseTable* table = iCourseTable::get();
  if (table == nullptr || name == nullptr) return -1;
  for (int32_t i = 0; i < table->getCourseCount(); ++i) {
    const char* n = table->getCourseName(i);
    if (n != nullptr && std::strcmp(n, name) == 0) return i;
  }
  return -1;
}

uint32_t floatBits(float f) {
  uint32_t u = 0;
  std::memcpy(&u, &f, sizeof u);
  return u;
}

cRivalChallengeInfo* challengeInfo() {
  cGameSession* s = session();
  return s != nullptr ? s->pRivalChallengeInfo : nullptr;
}

}  // namespace

seqRivalChallenge::AcceptYNSelector::AcceptYNSelector() {
  static long items[2] = {0, 1};
  addItem("はい", &items[0], true);
  addItem("いいえ", &items[1], true);
  setCursor(0);
}

seqRivalChallenge::seqRivalChallenge() {
  delete s_pYNSelector;
  s_pYNSelector = nullptr;
}

seqRivalChallenge::~seqRivalChallenge() {
  delete s_pYNSelector;
  s_pYNSelector = nullptr;
  if (pPanel != nullptr) {
    pPanel->destroy();
    delete pPanel;
    pPanel = nullptr;
  }
  if (pStorage != nullptr) {
    pStorage->destroy();
    delete pStorage;
    pStorage = nullptr;
  }
}

void seqRivalChallenge::makeName() {
  setName("RivalChallenge");
}

bool seqRivalChallenge::setChallengerInfo(const cSettingFile& file, cPlayerData& player, cRivalChallengeInfo& info,
                                          int32_t& type) {
  std::unique_ptr<SETTING_ENTRY> list(file.openList(kRivalList));
  if (list == nullptr) return false;
  if (player.storyRounds < 0) player.storyRounds = 0;
  if (player.storyRounds > cPlayerData::kStoryRoundsMax) player.storyRounds = cPlayerData::kStoryRoundsMax;
  std::vector<const char*> candidates;
  for (const settingKeyData* e = list->first; e != list->end; ++e) {
    if (player.storyRounds > 0) {
      candidates.push_back(e->value);
      continue;
    }
    const int32_t result = player.rivalStatus.getBattleResult(e->value);
    if (result == cRivalBattleStatus::kRESULT_WON || result == cRivalBattleStatus::kRESULT_WON_AGAIN) {
      candidates.push_back(e->value);
    }
  }
  if (candidates.empty()) return false;
  const char* rival = candidates[drawU() % candidates.size()];
  if (!file.searchCategory(rival)) return false;
  copyText(info.szRivalKey, cRivalChallengeInfo::kKeySize, rival);

  RivalReader r(file, rival);
  const uint32_t d = drawU() & 1u;
  char key[64];
  std::snprintf(key, sizeof key, "Course%u", d);
  const int32_t course = courseIndex(r.text(key));
  const uint32_t baseId = r.number("RivalBaseID");
  info.ulRivalID = (baseId + 32u + d) | (d << 16) | ((static_cast<uint32_t>(course) & 0xFFu) << 8) | 0xFF000000u;
  std::snprintf(key, sizeof key, "Dir%u", d);
  const uint32_t dir = r.number(key);
  std::snprintf(key, sizeof key, "Time%u", d);
  uint32_t time = r.number(key);
  std::snprintf(key, sizeof key, "Weather%u", d);
  uint32_t weather = r.number(key);
  if (!r.ok()) return false;
  if (time == 2) time = drawU() & 1u;
  if (weather == 2) weather = drawU() & 1u;
  const uint32_t courseByte = course < 0 ? 0xFFu : static_cast<uint32_t>(course) & 0xFFu;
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
  info.aslWord[cRivalChallengeInfo::kWordRacePace] = static_cast<int32_t>(floatBits(pace));
  info.aslWord[cRivalChallengeInfo::kWordKeepUp] = static_cast<int32_t>(floatBits(keepA));
  info.aslWord[cRivalChallengeInfo::kWordKeepUp + 1] = static_cast<int32_t>(floatBits(keepB));
  info.fMidRange = mid;
  info.fFarRange = far;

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
  copyText(info.szComment, cRivalChallengeInfo::kKeySize, comment);
  for (int32_t i = 0; i < kMessageLines; ++i) {
    copyText(reinterpret_cast<char*>(info.aucBlock) + i * kMessageSize, kMessageSize, lines[i]);
  }
  info.aslWord[0] = static_cast<int32_t>(challenger);
  info.aslWord[1] = faceA;
  info.aslWord[2] = faceB;
  type = static_cast<int32_t>(challenger);
  info.setupPlayerData();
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

const char* seqRivalChallenge::resourceKey() const {
  const cRivalChallengeInfo* info = challengeInfo();
  const cRivalDB* db = cRivalDB::_pInstance;
  const cRivalData* rival = db != nullptr && info != nullptr ? db->get(info->szRivalKey) : nullptr;
  return rival != nullptr ? rival->szName : "";
}

void seqRivalChallenge::requestLoad() {
  if (pStorage != nullptr) return;
  cResourceList list;
  cVostRivalChallenge::addResourceList(slChallengeType, resourceKey(), &list);
  pStorage = new cResourceStorage();
  pStorage->initialize(&list);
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

void seqRivalChallenge::onDraw(void*) {
  if (cVostTopBar* bar = topBar()) bar->updateTimer();
}

void seqRivalChallenge::onExit(void*) {
  if (pPanel != nullptr) {
    pPanel->destroy();
    delete pPanel;
    pPanel = nullptr;
  }
  if (pStorage != nullptr) {
    pStorage->destroy();
    delete pStorage;
    pStorage = nullptr;
  }
}

void seqRivalChallenge::tickInitialize() {
  const cPlayerData* p = player();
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
  if (pStorage == nullptr) return;
  if (!pStorage->isCompletedLoad()) {
    pStorage->updateLoadingState(kLoadBudget);
    if (!pStorage->isCompletedLoad()) return;
  }
  const cRivalChallengeInfo* info = challengeInfo();
  pPanel = new cVostRivalChallenge();
  pPanel->initialize(slChallengeType, resourceKey(), pStorage);
  for (int32_t i = 0; i < kMessageLines && info != nullptr; ++i) {
    pPanel->setText(i, reinterpret_cast<const char*>(info->aucBlock) + i * kMessageSize);
  }
  pPanel->open();
  if (slChallengeType >= 0 && slChallengeType < 3) {
    seqcommon::playSong(seqcommon::kSONG_SECOND, kChallengeSounds[slChallengeType], musicVolumeByte(), false);
  }
  setPhase(kPHASE_CARD);
}

void seqRivalChallenge::tickCard() {
  if (slStep == 0) {
    slStep = 1;
    slDeadline = seqcommon::deadlineIn(kCardLampMs);
    return;
  }
  if (slStep == 1) {
    if (!seqcommon::isTimeReached(slDeadline)) return;
    seqcommon::setLamps(seqcommon::kLAMP_START);
    slDeadline = seqcommon::deadlineIn(kCardDialogMs);
    slStep = 2;
    return;
  }
  if (!seqcommon::isTimeReached(slDeadline) && !seqcommon::isStartPressed()) return;
  if (pPanel != nullptr) pPanel->showDialog();
  setPhase(kPHASE_ACCEPT);
}

void seqRivalChallenge::tickAcceptCheck() {
  cVostMessageDialog* d = dialog();
  if (slStep == 0) {
    slStep = 1;
    setGuide(0x1000E);
    seqcommon::setLamps(0xC080);
    startCountdown(kAcceptSeconds, kWarnSeconds);
    delete s_pYNSelector;
    s_pYNSelector = new AcceptYNSelector();
    openDialog(rscDialogMessagesUTF8::rival_challenge);
    d = dialog();
    if (d != nullptr) {
      d->setTranslate(0.0f, -116.0f);
      d->setYes();
    }
    return;
  }
  const uint32_t trg = pressed();
  int32_t step = 0;
  if ((trg & cUi::kBTN_STEP_LEFT) != 0) {
    step = -1;
  } else if ((trg & cUi::kBTN_STEP_RIGHT) != 0) {
    step = 1;
  }
  if (step != 0 && s_pYNSelector->move(step, false)) {
    seqcommon::playCue("cursol_move");
    if (d != nullptr) {
      if (s_pYNSelector->getCursor() == 1) {
        d->setNo();
      } else {
        d->setYes();
      }
    }
  }
  const bool expired = isCountdownExpired();
  if ((trg & kDecide) == 0 && !expired) {
    ringCountdown();
    return;
  }
  setGuide(0x10000);
  seqcommon::lampsOff();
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
  if (book != nullptr) book->incComeFromRival();
  cPlayerData* p = player();
  cGameSession* s = session();
  if (s_pYNSelector->getCursor() == 0) {
    if (p != nullptr) p->rivalChallengeCtr = 0;
    if (s != nullptr) s->ulModeWord = (s->ulModeWord & ~0xFF00u) | (kRaceFlagChallenge << 8);
    if (book != nullptr) book->incTakeFromRival();
    if (s != nullptr && s->pRivalSceneHelper != nullptr) s->pRivalSceneHelper->update(false, false);
  } else if (p != nullptr) {
    p->rivalChallengeCtr = kDeclinedCounter;
  }
  setGuide(0x10000);
  systemWait();
  delete s_pYNSelector;
  s_pYNSelector = nullptr;
  setPhase(kPHASE_WAIT);
}

void seqRivalChallenge::tickWait() {
  if (slStep == 0) {
    slStep = 1;
    slDeadline = seqcommon::deadlineIn(kWaitMs);
    return;
  }
  if (seqcommon::isTimeReached(slDeadline)) setPhase(kPHASE_END);
}
