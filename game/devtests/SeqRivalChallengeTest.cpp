// seqRivalChallengeTest: the rival challenge panel and question for a chosen rival, number and
// letter of the challenge table.
#include "game/devtests/SeqRivalChallengeTest.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "engine/system/Interface.h"
#include "engine/system/System.h"
#include "game/app/RivalChallengeInfo.h"
#include "game/app/seam/CourseTable.h"
#include "game/input/Ui.h"
#include "game/playerdata/RivalDB.h"
#include "game/renderer/ResourceStorage.h"
#include "game/screens2d/VostBackGround.h"
#include "game/screens2d/VostGuide.h"
#include "game/screens2d/VostManager.h"
#include "game/screens2d/VostRivalChallenge.h"
#include "game/screens2d/VostTopBar.h"
#include "game/sequence/SeqCommon.h"
#include "game/sequence/menu/MenuCommon.h"
#include "game/sequence/menu/RivalChallengeSteps.h"
#include "game/sequence/menu/SeqRivalChallenge.h"
#include "game/util/SettingFile.h"

namespace {

using AcceptYNSelector = seqRivalChallenge::AcceptYNSelector;

using rivalchallenge::kMessageLines;

// Runs one rival challenge as a chain of phases driven by onTick: the chosen rival, number and
// letter pick keys of the setting file, these fill pInfo and slPanelType, and both feed the
// panel's load and opening. The card, the yes/no question and a short wait follow before the
// sequence ends. The selection is static and outlives the object, while pInfo, pPanel and pStorage
// belong to it and are given up in onExit or the destructor. The question's selector is one
// pointer for the whole file, so only one test object can use it at a time.
constexpr unsigned long kLoadBudget = 10;
constexpr int32_t kWaitMs = 500;
constexpr int32_t kGuidePattern = 0x1000E;
constexpr int32_t kGuideClosed = 0x10000;
constexpr uint32_t kDecide = cUi::kBTN_START | cUi::kBTN_ACCEL;
constexpr const char* kRivalList = "RivalList";

// The question's selector while it is open.
AcceptYNSelector* s_pYNSelector = nullptr;

int draw() { return seqRivalChallengeTest::_pRandom != nullptr ? seqRivalChallengeTest::_pRandom() : std::rand(); }

// A time or direction field: 2 draws one number, discards it and gives 0.
uint32_t field(rivalchallenge::cRivalReader& r, const char* key) {
  // A failed read returns before the comparison, so a missing or malformed key never costs a draw
  // from the random source.
  const uint32_t v = r.number(key);
  if (!r.ok()) return 0;
  if (v == 2) {
    (void)draw();
    return 0;
  }
  return v;
}

// Does nothing while no guide exists, so the phases can call it without a check of their own.
void restartGuide(int32_t pattern) {
  if (cVostGuide* g = menucommon::guide()) g->startGuide(0, pattern);
}

}  // namespace

seqRivalChallengeTest::seqRivalChallengeTest() {
  // The pointer is shared by the whole file, so a selector still held from an earlier object is
  // freed before this one starts.
  delete s_pYNSelector;
  s_pYNSelector = nullptr;
}

seqRivalChallengeTest::~seqRivalChallengeTest() {
  delete s_pYNSelector;
  s_pYNSelector = nullptr;
  // Covers an object destroyed without onExit. After onExit pInfo is already null and its delete
  // has no effect.
  rivalchallenge::releasePanel(pPanel, pStorage);
  delete pInfo;
}

void seqRivalChallengeTest::makeName() {
  setName("RivalChallengeTest");
}

std::vector<std::string> seqRivalChallengeTest::rivalNames(const cSettingFile& file) {
  std::vector<std::string> names;
  // openList hands over ownership, so the entry list is freed on return; the names are copied into
  // strings before that. The end pointer lies one past the last entry, and first equal to end
  // gives an empty result.
  std::unique_ptr<SETTING_ENTRY> list(file.openList(kRivalList));
  if (list == nullptr) return names;
  for (const settingKeyData* e = list->first; e != list->end; ++e) names.emplace_back(e->value);
  return names;
}

// Reads all keys into locals first and writes info and type only after the single ok() check,
// which is what keeps both untouched on failure. New keys belong above that check, new assignments
// below it.
bool seqRivalChallengeTest::setChallengerInfo(const cSettingFile& file, int32_t rivalIndex, int32_t number, char letter,
                                              cRivalChallengeInfo& info, int32_t& type) {
  const std::vector<std::string> names = rivalNames(file);
  // The index is static and may come from a longer list read earlier, so it is checked against the
  // names of the file passed in.
  if (rivalIndex < 0 || rivalIndex >= static_cast<int32_t>(names.size())) return false;
  const char* rival = names[static_cast<size_t>(rivalIndex)].c_str();
  if (!file.searchCategory(rival)) return false;
  const uint32_t n = static_cast<uint32_t>(number);
  rivalchallenge::cRivalReader r(file, rival);
  char key[64];
  std::snprintf(key, sizeof key, "Course%u", n);
  const int32_t course = iCourseTable::courseIndex(r.text(key));
  const uint32_t baseId = r.number("RivalBaseID");
  std::snprintf(key, sizeof key, "Dir%u", n);
  const uint32_t dir = field(r, key);
  std::snprintf(key, sizeof key, "Time%u", n);
  const uint32_t time = field(r, key);
  std::snprintf(key, sizeof key, "Dir%u", n);
  // The direction is read a second time without field(), because the course key carries both
  // forms: a 2 in the file gives dir 0 but dirAsRead 2.
  const uint32_t dirAsRead = r.number(key);
  std::snprintf(key, sizeof key, "RacePace%u", n);
  const float pace = r.real(key);
  float keepA = 0.0f, keepB = 0.0f;
  std::snprintf(key, sizeof key, "KeepUpLength%u", n);
  r.pairOfFloats(key, keepA, keepB);
  std::snprintf(key, sizeof key, "Comment%u%c", n, letter);
  const char* comment = r.text(key);
  const char* lines[kMessageLines] = {};
  for (int32_t i = 0; i < kMessageLines; ++i) {
    std::snprintf(key, sizeof key, "Message%u%c%d", n, letter, i);
    lines[i] = r.text(key);
  }
  const uint32_t challenger = r.number("ChallengerType");
  int32_t faceA = 0, faceB = 0;
  r.pairOfInts("VostFaceIndex", faceA, faceB);
  if (!r.ok()) return false;

  const uint32_t courseByte = static_cast<uint32_t>(course) & 0xFFu;
  menucommon::copyText(info.szRivalKey, cRivalChallengeInfo::kKeySize, rival);
  // Packs the course into bits 0-7, the time into 20-23, the direction into 24-27 and the
  // direction as read into 28-31. Course 3 with time 1 and direction 2 gives 0x20100003, since
  // field() turned the 2 into 0 for bits 24-27.
  info.ulCourseKey = courseByte | (time & 0xFu) << 20 | (dir & 0xFu) << 24 | dirAsRead << 28;
  // With number 1, base 5 and course 3 the low byte is 5 + 1 + 32 = 38 (0x26) and the whole ID
  // 0xFF010326. The parts are joined with OR, so the sum has to stay below 256 to keep out of the
  // course byte.
  info.ulRivalID = (n << 16) | (baseId + n + 32u) | (courseByte << 8) | 0xFF000000u;
  // The words are integers, so the floats are stored through floatBits; a plain cast of the value
  // would cut 1.5 down to 1.
  info.aslWord[cRivalChallengeInfo::kWordRacePace] = static_cast<int32_t>(rivalchallenge::floatBits(pace));
  info.aslWord[cRivalChallengeInfo::kWordKeepUp] = static_cast<int32_t>(rivalchallenge::floatBits(keepA));
  info.aslWord[cRivalChallengeInfo::kWordKeepUp + 1] = static_cast<int32_t>(rivalchallenge::floatBits(keepB));
  rivalchallenge::fillChallenger(info, comment, lines, challenger, faceA, faceB, type);
  return true;
}

// Loads the file anew, so an edit made while the test is choosing takes effect at start. When the
// load or the lookup fails, pInfo and slPanelType keep what they held.
void seqRivalChallengeTest::setChallengerInfo() {
  cSettingFile file;
  if (!file.load(_pszSettingPath)) return;
  rivalList = rivalNames(file);
  if (rivalList.empty() || pInfo == nullptr) return;
  setChallengerInfo(file, _nRivalIndex, _nRivalId, _nRivalType, *pInfo, slPanelType);
}

// Handles one key per call, left before right before up before down. The letter runs A to C and
// carries into the number: up from (0, A) gives (-1, C), which the last lines wrap to (1, C), and
// down from (1, C) passes (2, A) to reach (0, A). With no names the index stays as it is.
void seqRivalChallengeTest::stepSelection(uint32_t trg, int32_t nameCount) {
  if ((trg & cUi::kBTN_STEP_LEFT) != 0) {
    if (nameCount > 0) _nRivalIndex = _nRivalIndex <= 0 ? nameCount - 1 : _nRivalIndex - 1;
  } else if ((trg & cUi::kBTN_STEP_RIGHT) != 0) {
    if (nameCount > 0) _nRivalIndex = _nRivalIndex >= nameCount - 1 ? 0 : _nRivalIndex + 1;
  } else if ((trg & cUi::kBTN_UP2) != 0) {
    if (_nRivalType == 'A') {
      _nRivalType = 'C';
      --_nRivalId;
    } else {
      --_nRivalType;
    }
  } else if ((trg & cUi::kBTN_DOWN2) != 0) {
    if (_nRivalType == 'C') {
      _nRivalType = 'A';
      ++_nRivalId;
    } else {
      ++_nRivalType;
    }
  }
  if (_nRivalId < 0) _nRivalId = 1;
  if (_nRivalId >= 2) _nRivalId = 0;
}

const char* seqRivalChallengeTest::pictureName() const {
  const cRivalDB* db = cRivalDB::_pInstance;
  const cRivalData* rival = db != nullptr && pInfo != nullptr ? db->get(pInfo->szRivalKey) : nullptr;
  return rival != nullptr ? rival->szName : "";
}

void seqRivalChallengeTest::requestLoad() {
  // A storage already held means a load was already requested; a second request would overwrite
  // the only pointer to it.
  if (pStorage != nullptr) return;
  pStorage = rivalchallenge::requestPanelLoad(slPanelType, pictureName());
}

bool seqRivalChallengeTest::isLoadAvaiable() const { return pStorage != nullptr && pStorage->isCompletedLoad(); }

void seqRivalChallengeTest::updateLoad() {
  if (pStorage != nullptr && !pStorage->isCompletedLoad()) pStorage->updateLoadingState(kLoadBudget);
}

bool seqRivalChallengeTest::isLeaveKey() const {
  return _sInterface::checkTrgOn(_sInterface::kPORT_1, _sInterface::kKEY_ESCAPE) ||
         (_sSystem::ulFlags & _sSystem::kFLAG_ABORT) != 0;
}

void seqRivalChallengeTest::onCreate(void*) {
  pInfo = new cRivalChallengeInfo();
  if (cVostManager* m = cVostManager::g_pVostManager) {
    m->makeVostTopBar();
    if (cVostTopBar* bar = m->getTopBar()) bar->start();
    m->makeVostBackGround();
    if (cVostBackGround* b = m->getBackGround()) b->setColorRed();
    m->createMessageDialog();
    if (cVostTopBar* bar = m->getTopBar()) bar->setTopBar_DispSystemWait();
    m->makeVostGuide();
    restartGuide(kGuidePattern);
  }
  cSettingFile file;
  if (file.load(_pszSettingPath)) rivalList = rivalNames(file);
  setPhase(kPHASE_INITIALIZE);
}

void seqRivalChallengeTest::onTick(void*) {
  switch (slPhase) {
    case kPHASE_INITIALIZE: tickInitialize(); break;
    case kPHASE_LOAD: tickWaitForLoad(); break;
    case kPHASE_SHOW_CARD: tickShowCard(); break;
    case kPHASE_ACCEPT: tickAcceptCheck(); break;
    case kPHASE_WAIT_AND_KILL: tickWaitAndKill(); break;
    case kPHASE_KILL: kill(); break;
    default: break;
  }
  // Checked after the phase step, so the current phase still does its work in the tick that
  // leaves.
  if (isLeaveKey()) kill();
}

void seqRivalChallengeTest::onExit(void*) {
  if (cVostManager* m = cVostManager::g_pVostManager) {
    if (cVostGuide* g = m->getGuide()) g->stopGuide();
    m->releaseVostTopBar();
    m->releaseVostBackGround();
    m->disposeMessageDialog();
  }
  rivalList.clear();
  delete pInfo;
  pInfo = nullptr;
  rivalchallenge::releasePanel(pPanel, pStorage);
}

void seqRivalChallengeTest::tickInitialize() {
  const uint32_t trg = menucommon::pressed();
  // The step comes before the start check, so a direction pressed in the same tick as start still
  // counts for the rival that is loaded.
  stepSelection(trg, static_cast<int32_t>(rivalList.size()));
  if ((trg & cUi::kBTN_START) == 0) return;
  // Has to precede requestLoad, which takes the panel type and the picture's rival key from what
  // is filled here. The load is requested even if nothing could be filled.
  setChallengerInfo();
  requestLoad();
  setPhase(kPHASE_LOAD);
}

void seqRivalChallengeTest::tickWaitForLoad() {
  if (!rivalchallenge::isPanelLoaded(pStorage)) return;
  pPanel = rivalchallenge::openPanel(slPanelType, pictureName(), pStorage, pInfo);
  setPhase(kPHASE_SHOW_CARD);
}

void seqRivalChallengeTest::tickShowCard() {
  if (rivalchallenge::tickCard(slStep, slTimer, pPanel)) setPhase(kPHASE_ACCEPT);
}

void seqRivalChallengeTest::tickAcceptCheck() {
  // The first tick only sets up the question and returns, so a press from the tick that opens the
  // dialog is not taken as an answer. The later ticks dereference the selector made here and rely
  // on slStep being 0 when the phase begins.
  if (slStep == 0) {
    slStep = 1;
    seqcommon::setLamps(0xC080);
    delete s_pYNSelector;
    s_pYNSelector = new AcceptYNSelector();
    rivalchallenge::openAcceptDialog();
    return;
  }
  const uint32_t trg = menucommon::pressed();
  // The cursor moves before the decision is tested; either start or the accelerator then closes
  // the question, whichever answer is marked.
  rivalchallenge::stepAcceptCursor(trg, *s_pYNSelector);
  if ((trg & kDecide) == 0) return;
  restartGuide(kGuideClosed);
  seqcommon::lampsOff();
  seqcommon::playCue("kettei_norm");
  menucommon::closeDialog();
  if (pPanel != nullptr) pPanel->close();
  restartGuide(kGuideClosed);
  menucommon::systemWait();
  delete s_pYNSelector;
  s_pYNSelector = nullptr;
  setPhase(kPHASE_WAIT_AND_KILL);
}

void seqRivalChallengeTest::tickWaitAndKill() {
  // The first tick only sets the deadline, kWaitMs after the question closed; kill() follows one
  // tick after it is reached, through the last phase.
  if (slStep == 0) {
    slTimer = seqcommon::deadlineIn(kWaitMs);
    slStep = 1;
    return;
  }
  if (seqcommon::isTimeReached(slTimer)) setPhase(kPHASE_KILL);
}
