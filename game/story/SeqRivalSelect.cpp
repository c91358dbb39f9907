// seqRivalSelect: the course list, the rival list, their shared countdown and the challenger.
#include "game/story/SeqRivalSelect.h"

#include <cstdio>
#include <cstring>

#include "game/app/Application.h"
#include "game/app/GameSession.h"
#include "game/app/Race.h"
#include "game/app/Timer.h"
#include "game/app/RivalBattleStatus.h"
#include "game/app/seam/RivalTable.h"
#include "game/course/CourseSelectModel.h"
#include "game/input/Ui.h"
#include "game/playerdata/CourseDB.h"
#include "game/playerdata/RivalDB.h"
#include "game/race_screens/VostNewChallenger.h"
#include "game/renderer/ResourceStorage.h"
#include "game/screens2d/VostBGMSelect.h"
#include "game/screens2d/VostBackGround.h"
#include "game/screens2d/VostCourseMenu.h"
#include "game/screens2d/VostCourseModel.h"
#include "game/screens2d/VostCourseTitleString.h"
#include "game/screens2d/VostEffect.h"
#include "game/screens2d/VostGuide.h"
#include "game/screens2d/VostManager.h"
#include "game/screens2d/VostPack.h"
#include "game/screens2d/VostPath.h"
#include "game/screens2d/VostTopBar.h"
#include "game/sequence/SeqCommon.h"
#include "game/story/StoryProgress.h"

namespace {

constexpr int32_t kBgmVolumeByte = 0;
constexpr uint32_t kCourseLamps = 0x83;
constexpr uint32_t kRivalLamps = 0xC0C0;
constexpr int32_t kGuideCourse = 0x10002;
constexpr int32_t kGuideRival = 0x10001;
constexpr int32_t kGuidePlain = 0x10000;
constexpr int32_t kHeadlineCourse = 15;
constexpr int32_t kHeadlineRival = 19;
constexpr float kFrameStep = 0.06f;
constexpr float kCloseAfter = 60.0f;
constexpr float kFadeFrames = 15.0f;
// The course choice's resource: the menu on trunk 0, the title string on trunk 4, the course
// effect on trunk 9.
constexpr const char* kCourseResource = "CRS000_course_m_R8";
constexpr long kMenuTrunk = 0;
constexpr long kTitleTrunk = 4;
constexpr long kCourseEffectTrunk = 9;

cGameSession* session() { return cGameSession::_pInstance; }
cVostManager* vost() { return cVostManager::g_pVostManager; }
cVostTopBar* topBar() { return vost() != nullptr ? vost()->getTopBar() : nullptr; }
uint32_t pressed() {
  const cUi* ui = seqcommon::ui();
  return ui != nullptr ? ui->ulTrg : 0u;
}
void startGuide(int32_t pattern) {
  if (cVostManager* m = vost(); m != nullptr && m->getGuide() != nullptr) m->getGuide()->startGuide(0, pattern);
}
void headline(int32_t caption) {
  if (cVostTopBar* b = topBar()) b->setHeadLineString(caption);
}
void menuRed() {
  cVostManager* m = vost();
  if (m == nullptr) return;
  if (m->getBackGround() != nullptr) m->getBackGround()->setColorRed();
  if (cVostTopBar* b = topBar()) b->setHeadLineColorRed();
}
int32_t rivalResult(const cRivalData& r) {
  const cRivalBattleStatus* status = story::battleStatus();
  return status != nullptr ? status->getBattleResult(r.getCourseIndex(), r.getOrdinal()) : 0;
}
bool veiled(const cRivalData& r) {
  const cRivalBattleStatus* status = story::battleStatus();
  return status != nullptr && status->isVeiledRival(r.szRivalName);
}
bool anyOpen(const VostRivalList& rivals) {
  for (const cRivalData* r : rivals) {
    if (r != nullptr && !veiled(*r)) return true;
  }
  return false;
}
// A screen object on the 2D layer's database gives its user of the resource back before it
// goes: its destructor alone keeps the resource loaded for good.
template <class T>
void release(T*& object) {
  if (object == nullptr) return;
  object->destroy();
  delete object;
  object = nullptr;
}

}  // namespace

seqRivalSelect::~seqRivalSelect() {
  deleteCourseMenu();
  delete pCourseSelector;
  delete pRivalSelector;
  delete pMusic;
  delete pModel;
  delete pCourseView;
  release(pCourseRivals);
  delete pRivalScreen;
  delete pScreenData;
  delete pScreenList;
  delete pRivalData;
  delete pRivalList;
}

void seqRivalSelect::makeName() {
  setName("RivalSelect");
}

int32_t seqRivalSelect::shownSeconds(int32_t deadline, int32_t now, bool timedOut) {
  int32_t s = static_cast<int32_t>(static_cast<uint32_t>(deadline) - static_cast<uint32_t>(now)) / 1000;
  if (s < 0) s = 0;
  if (timedOut && s >= 10) s = 9;
  return s;
}

char seqRivalSelect::resultMark(int32_t result) {
  switch (result) {
    case cRivalBattleStatus::kRESULT_NOT_BATTLED: return '_';
    case cRivalBattleStatus::kRESULT_LOST: return 'm';
    case cRivalBattleStatus::kRESULT_WON: return '/';
    case cRivalBattleStatus::kRESULT_WON_AGAIN: return 'X';
    default: return '?';
  }
}

void seqRivalSelect::buildCourseList() {
  delete pCourseSelector;
  pCourseSelector = new RivalCourseSelector();
  rivalsByCourse.clear();
  const cCourseDB* db = cCourseDB::_pInstance;
  const iRivalTable* rivals = iRivalTable::get();
  const cRivalBattleStatus* status = story::battleStatus();
  if (db == nullptr) return;
  for (int32_t pos = 0; pos < db->slCourseCount; ++pos) {
    const int32_t index = db->getDisplayOrder(pos);
    const cCourseData* c = index != -1 ? db->getCourse(index) : nullptr;
    if (c == nullptr || c->slCourseType == -1) continue;
    const bool conquered = status != nullptr && index < 32 && (status->ulConqueredMask & (1u << index)) != 0;
    char text[96];
    std::snprintf(text, sizeof text, "%c %s", conquered ? 'o' : '-', c->szName);
    VostRivalList list;
    const int32_t n = rivals != nullptr ? rivals->getRivalCount() : 0;
    for (int32_t i = 0; i < n; ++i) {
      const cRivalData* r = rivals->getRivalRecord(i);
      if (r == nullptr || static_cast<int32_t>(r->ulCourseCode & 0xFFu) != index) continue;
      if ((r->ulFlags & static_cast<uint32_t>(cRivalDB::getRivalFlags())) == 0) continue;
      list.push_back(const_cast<cRivalData*>(r));
    }
    const bool model = c->szEnvironment[cCourseData::kDAY_DRY][0][0] != '\0';
    // A course whose every rival is still veiled has nobody to race: it is not offered (the
    // final rival's course until the story opens it), so the cursor never starts on it and a
    // decision never takes a veiled rival.
    pCourseSelector->addItem(text, const_cast<cCourseData*>(c), model && anyOpen(list));
    rivalsByCourse[index] = list;
  }
  pCourseSelector->setFirstEnabledCursor();
}

bool seqRivalSelect::buildRivalList(int32_t course) {
  delete pRivalSelector;
  pRivalSelector = nullptr;
  auto it = rivalsByCourse.find(course);
  if (it == rivalsByCourse.end() || !anyOpen(it->second)) return false;
  pRivalSelector = new RivalCharacterSelector();
  for (cRivalData* r : it->second) {
    char text[96];
    std::snprintf(text, sizeof text, "%s [%c]", vostIsChinese() ? r->szLocalName : r->szName, resultMark(rivalResult(*r)));
    pRivalSelector->addItem(text, r, !veiled(*r));
  }
  pRivalSelector->setFirstEnabledCursor();
  return true;
}

const cCourseData* seqRivalSelect::cursorCourse() const {
  return pCourseSelector != nullptr ? pCourseSelector->getCurrentData() : nullptr;
}

int32_t seqRivalSelect::remaining(int32_t now) const {
  return static_cast<int32_t>(static_cast<uint32_t>(slDeadline) - static_cast<uint32_t>(now));
}

void seqRivalSelect::onCreate(void*) {
  slResult = -1;
  slResultKey = -1;
  slCourseId = -1;
  if (cRivalBattleStatus* st = story::battleStatus()) st->updateConqueredTable();
  buildCourseList();
  setPhase(kPHASE_LOADING);
  const cApplication* app = cApplication::pInst;
  if (bReEntry) seqcommon::playSong(seqcommon::kSONG_MUSIC, "SONG:SELECT02", app != nullptr ? app->ucVolumeExtra[kBgmVolumeByte] : 0);
  if (cVostPackManager::getCurrent() == nullptr) {
    cVostPackManager::setCurrent(cVostPackManager::kAP_TYPE_ENTRY);
    if (cVostPack* pack = cVostPackManager::getCurrent()) pack->initialize();
  }
  slDeadline = seqcommon::deadlineIn(kSelectMs);
  slWarning = kWarnings;
  if (cVostTopBar* b = topBar()) {
    b->setTopBar_TimeLeft(kSelectMs / 1000);
    b->setTopBar_DispTimeLeft();
  }
  if (cVostManager* m = vost(); m != nullptr && m->getBackGround() != nullptr) m->getBackGround()->setColorRed();
  bTimedOut = false;
  pMusic = new cVostBGMSelect();
  pModel = new cEasyCourseSelectModel();
  pModel->initialize();
  if (const cCourseData* c = cursorCourse()) pModel->request(static_cast<unsigned long>(c->slNumber), kCOURSE_DIRECTION_INDEX_FORWARD);
  pScreenList = new cResourceList();
  pScreenList->addFile(VOST_GAMEPATH(kRivalScreen), cResourceList::kTYPE_VELOSTRA);
  pScreenData = new cResourceStorage();
  pScreenData->initialize(pScreenList);
  pScreenData->load(false);
  if (cVostTopBar* b = topBar()) b->start();
  headline(kHeadlineCourse);
  startGuide(kGuideCourse);
}

void seqRivalSelect::onTick(void*) {
  cGameSession* s = session();
  // The challenger's phase becomes current at the next tick; no decision is taken meanwhile.
  if (s != nullptr && s->isIncomingMatch() && (slPhase == kPHASE_COURSE || slPhase == kPHASE_RIVAL)) {
    setPhase(kPHASE_CHALLENGER);
    return;
  }
  if (seqcommon::isTimeReached(slDeadline)) bTimedOut = true;
  if (pRivalData != nullptr && !pRivalData->isCompletedLoad()) pRivalData->updateLoadingState(kLoadBudgetMs);
  switch (slPhase) {
    case kPHASE_LOADING: tickLoading(); break;
    case kPHASE_COURSE: tickCourse(); break;
    case kPHASE_LOAD_RIVALS: tickLoadRivals(); break;
    case kPHASE_RIVAL: tickRival(); break;
    case kPHASE_CLOSING: tickClosing(); break;
    case kPHASE_CHALLENGER: tickChallenger(); break;
    case kPHASE_END: kill(); break;
    default: break;
  }
}

void seqRivalSelect::tickLoading() {
  if (pScreenData != nullptr && !pScreenData->isCompletedLoad()) {
    pScreenData->updateLoadingState(kLoadBudgetMs);
    if (!pScreenData->isCompletedLoad()) return;
  }
  pCourseView = new cVostCourseModel();
  VelkDataInst* data = pScreenData != nullptr ? pScreenData->getVelkDataInst(VOST_GAMEPATH(kRivalScreen)) : nullptr;
  pCourseRivals = new cVostRival_CourseSelect();
  if (data != nullptr) pCourseRivals->initialize(data, 0, 1.0f);
  buildCourseMenu();
  showCourse();
  setPhase(kPHASE_COURSE);
}

void seqRivalSelect::showCourse() {
  const cCourseData* c = cursorCourse();
  if (c == nullptr) return;
  if (pModel != nullptr) pModel->request(static_cast<unsigned long>(c->slNumber), kCOURSE_DIRECTION_INDEX_FORWARD);
  if (pCourseView != nullptr) pCourseView->changeCourseModel(c->szIdentifier);
  const int32_t cursor = pCourseSelector != nullptr ? pCourseSelector->getCursor() : 0;
  if (pCourseMenu != nullptr) pCourseMenu->setCursor(cursor);
  if (pCourseTitle != nullptr) pCourseTitle->setCourse(cursor);
}

void seqRivalSelect::buildCourseMenu() {
  deleteCourseMenu();
  pCourseMenu = new cVostCourseMenu();
  pCourseMenu->initialize(kMenuTrunk);
  pCourseTitle = new cVostCourseTitleString();
  pCourseTitle->initialize(kTitleTrunk);
  // The menu's rows and the title's courses: the course list's courses (their course-table
  // numbers) and whether each may be chosen.
  const int32_t n = pCourseSelector != nullptr ? pCourseSelector->getSize() : 0;
  int32_t rows = 0;
  for (int32_t i = 0; i < n && rows < cVostCourseMenu::kRows; ++i, ++rows) {
    const auto* item = pCourseSelector->getItem(i);
    const int32_t course = item != nullptr && item->pData != nullptr ? item->pData->slNumber : -1;
    pCourseMenu->aslCourse[rows] = course;
    pCourseMenu->abShown[rows] = item != nullptr && item->bEnable;
    if (rows < cVostCourseTitleString::kEntries) pCourseTitle->aslCourse[rows] = course;
  }
  pCourseMenu->slCount = rows;
  pCourseMenu->start();
  const int32_t cursor = pCourseSelector != nullptr ? pCourseSelector->getCursor() : 0;
  pCourseMenu->setCursor(cursor);
  // The course effect stays on its last frame once it has played.
  pCourseEffect = new cVostEffect(VOST_GAMEPATH(kCourseResource));
  pCourseEffect->initialize(kCourseEffectTrunk);
  pCourseEffect->bPinned = true;
  pCourseTitle->slPosition = -1;
  pCourseTitle->setCourse(cursor);
  pCourseTitle->swapMomlist(0, 4, 1, 1);
}

void seqRivalSelect::deleteCourseMenu() {
  release(pCourseMenu);
  release(pCourseTitle);
  release(pCourseEffect);
}

void seqRivalSelect::warn(int32_t now) {
  if (remaining(now) <= slWarning * 1000 && slWarning > 0) {
    seqcommon::playCue("time_aleat_light");
    --slWarning;
  }
}

void seqRivalSelect::tickCourse() {
  const int32_t now = seqcommon::now();
  if (slStep == 0) {
    slStep = 1;
    seqcommon::setLamps(kCourseLamps);
    menuRed();
    slCourseLockOut = seqcommon::deadlineIn(kLockOutMs);
  }
  const uint32_t trg = pressed();
  if (!bTimedOut && pCourseSelector != nullptr) {
    bool moved = false;
    if ((trg & cUi::kBTN_UP2) != 0) moved = pCourseSelector->move(-1, true) || moved;
    if ((trg & cUi::kBTN_DOWN2) != 0) moved = pCourseSelector->move(1, true) || moved;
    if (moved) {
      slCourseLockOut = now;
      seqcommon::playCue("cursol_move");
      showCourse();
    }
  }
  const bool decide = seqcommon::isTimeReached(now, slCourseLockOut) &&
                      ((trg & (cUi::kBTN_START | cUi::kBTN_ACCEL)) != 0 || bTimedOut);
  if (decide && cursorCourse() != nullptr) {
    seqcommon::lampsOff();
    if (bTimedOut || remaining(now) < kRivalListMs) {
      slDeadline = static_cast<int32_t>(static_cast<uint32_t>(now) + kRivalListMs);
      slWarning = kWarnings;
      bTimedOut = true;
    }
    slCourseId = cursorCourse()->slNumber;
    if (!buildRivalList(slCourseId)) {
      pCourseSelector->setEnable(pCourseSelector->getCursor(), false);
      pCourseSelector->move(1, true);
      showCourse();
    } else {
      slRivalAppear = static_cast<int32_t>(static_cast<uint32_t>(now) + kLockOutMs);
      if (pCourseView != nullptr) pCourseView->decide();
      if (pCourseMenu != nullptr) pCourseMenu->end();
      if (pCourseTitle != nullptr) pCourseTitle->bVisible = false;
      if (pCourseRivals != nullptr) pCourseRivals->swapMomlist(0, 0, 10, 1);
      delete pRivalData;
      delete pRivalList;
      pRivalList = new cResourceList();
      cVostRivalSelect::enumResourceList(slCourseId, pRivalList);
      pRivalData = new cResourceStorage();
      pRivalData->initialize(pRivalList);
      pRivalData->load(false);
      seqcommon::playCue("kettei_norm");
      setPhase(kPHASE_LOAD_RIVALS);
    }
  } else {
    warn(now);
  }
  if (pCourseRivals != nullptr && cursorCourse() != nullptr) {
    auto it = rivalsByCourse.find(cursorCourse()->slNumber);
    if (it != rivalsByCourse.end()) pCourseRivals->setRival(it->second);
  }
}

void seqRivalSelect::tickLoadRivals() {
  if (!seqcommon::isTimeReached(slRivalAppear)) return;
  if (pRivalData != nullptr && !pRivalData->isCompletedLoad()) return;
  delete pModel;
  pModel = nullptr;
  delete pCourseView;
  pCourseView = nullptr;
  release(pCourseEffect);
  pRivalScreen = new cVostRivalSelect();
  VelkDataInst* data = pScreenData != nullptr ? pScreenData->getVelkDataInst(VOST_GAMEPATH(kRivalScreen)) : nullptr;
  if (data != nullptr) pRivalScreen->initialize(data, 1);
  auto it = rivalsByCourse.find(slCourseId);
  if (it != rivalsByCourse.end()) pRivalScreen->setRivals(it->second);
  pRivalScreen->setSelector(pRivalSelector);
  pRivalScreen->start(static_cast<uint32_t>(slCourseId), pRivalData);
  if (pRivalSelector != nullptr) pRivalScreen->changeCursor(pRivalSelector->getCursor());
  slRivalLockOut = seqcommon::deadlineIn(kLockOutMs);
  setPhase(kPHASE_RIVAL);
  headline(kHeadlineRival);
  startGuide(kGuideRival);
}

void seqRivalSelect::tickRival() {
  const int32_t now = seqcommon::now();
  const cRivalData* current = pRivalSelector != nullptr ? pRivalSelector->getCurrentData() : nullptr;
  if (slStep == 0) {
    slStep = 1;
    seqcommon::setLamps(kRivalLamps);
    if (pMusic != nullptr) {
      pMusic->start(cVostBGMSelect::kOPTION_STORY);
      if (current != nullptr) pMusic->changePreset(static_cast<int32_t>(current->ulRaceBGMIndex));
    }
  }
  const uint32_t trg = pressed();
  if (!bTimedOut && pRivalSelector != nullptr) {
    bool moved = false;
    if ((trg & cUi::kBTN_STEP_RIGHT) != 0) moved = pRivalSelector->move(1, false) || moved;
    if ((trg & cUi::kBTN_STEP_LEFT) != 0) moved = pRivalSelector->move(-1, false) || moved;
    if (moved) {
      seqcommon::playCue("cursol_move");
      if (pRivalScreen != nullptr) pRivalScreen->changeCursor(pRivalSelector->getCursor());
      current = pRivalSelector->getCurrentData();
      if (pMusic != nullptr && current != nullptr) pMusic->changePreset(static_cast<int32_t>(current->ulRaceBGMIndex));
    }
  }
  if (pMusic != nullptr) pMusic->tick();
  const bool decide = seqcommon::isTimeReached(now, slRivalLockOut) &&
                      ((trg & (cUi::kBTN_START | cUi::kBTN_ACCEL)) != 0 || bTimedOut);
  if (!decide) {
    warn(now);
    return;
  }
  current = pRivalSelector != nullptr ? pRivalSelector->getCurrentData() : nullptr;
  slResultKey = current != nullptr ? static_cast<int32_t>(current->ulRivalID) : -1;
  if (pMusic != nullptr) pMusic->stop();
  seqcommon::lampsOff();
  if (cVostManager* m = vost()) {
    m->setRival(0, 0);
    m->slRivalNumber = 0;
  }
  seqcommon::playCue("kettei_norm");
  if (pRivalScreen != nullptr) pRivalScreen->decide();
  fCloseStep = 0.0f;
  setPhase(kPHASE_CLOSING);
}

void seqRivalSelect::tickClosing() {
  if (slStep == 0) {
    slStep = 1;
    fCloseStep = 0.0f;
  }
  cVostManager* m = vost();
  if (fCloseStep <= kCloseAfter) {
    fCloseStep += static_cast<float>(static_cast<int32_t>(static_cast<uint32_t>(cTimer::_nFrameTime) - static_cast<uint32_t>(cTimer::_nPrev))) * kFrameStep;
    if (fCloseStep > kCloseAfter && m != nullptr) m->FadeOut(kFadeFrames);
    if (fCloseStep <= kCloseAfter) return;
  }
  if (m != nullptr && !m->isFadeFinish()) return;
  slResult = slResultKey;
  setPhase(kPHASE_END);
}

void seqRivalSelect::tickChallenger() {
  cVostManager* m = vost();
  cVostNewChallenger* banner = m != nullptr ? m->getNewChallenger() : nullptr;
  if (slStep == 0) {
    slStep = 1;
    story::startChallenger(true);
    slBannerDeadline = seqcommon::deadlineIn(kChallengerMs);
    startGuide(kGuidePlain);
    if (cVostTopBar* b = topBar()) b->setTopBar_DispSystemWait();
    seqcommon::lampsOff();
  }
  if (banner == nullptr || banner->slState == cVostNewChallenger::kREADY || banner->slState == cVostNewChallenger::kIDLE) {
    if (banner == nullptr || seqcommon::isTimeReached(slBannerDeadline)) {
      slResult = -1;
      setPhase(kPHASE_END);
      return;
    }
  }
  if (seqcommon::isTimeReached(slBannerDeadline) && banner != nullptr && banner->slState != cVostNewChallenger::kCLOSING) {
    banner->close();
  }
}

void seqRivalSelect::onUpdate(void*) {
  const int32_t now = seqcommon::now();
  if (slPhase <= kPHASE_LOADING) slDeadline = static_cast<int32_t>(static_cast<uint32_t>(now) + kSelectMs);
  if (slPhase == kPHASE_LOAD_RIVALS && remaining(now) < kRivalListMs) {
    slDeadline = static_cast<int32_t>(static_cast<uint32_t>(now) + kRivalListMs);
  }
  if (cVostTopBar* b = topBar()) b->setTopBar_TimeLeft(shownSeconds(slDeadline, now, bTimedOut));
}

void seqRivalSelect::onDraw(void*) {
  if (pModel != nullptr && pCourseView != nullptr) {
    pModel->update();
    pModel->draw();
  }
  if (slPhase == kPHASE_COURSE && pCourseSelector != nullptr) pCourseSelector->putList(0, 0, "Course", true);
}

void seqRivalSelect::onExit(void*) {
  release(pCourseRivals);
  deleteCourseMenu();
  delete pModel;
  pModel = nullptr;
  delete pCourseView;
  pCourseView = nullptr;
  if (cVostTopBar* b = topBar()) b->setTopBar_DispSystemWait();
  delete pCourseSelector;
  pCourseSelector = nullptr;
  if (pRivalScreen != nullptr) pRivalScreen->setSelector(nullptr);
  delete pRivalSelector;
  pRivalSelector = nullptr;
  cGameSession* s = session();
  if (s != nullptr && s->pRace != nullptr && pMusic != nullptr) s->pRace->slBGMIndex = pMusic->getBGMIndex();
  delete pMusic;
  pMusic = nullptr;
  if (pRivalScreen != nullptr) pRivalScreen->destroy();
  delete pRivalScreen;
  pRivalScreen = nullptr;
  if (cVostPack* pack = cVostPackManager::getCurrent()) pack->destroy();
  cVostPackManager::resetCurrent();
  delete pScreenData;
  pScreenData = nullptr;
  delete pScreenList;
  pScreenList = nullptr;
  delete pRivalData;
  pRivalData = nullptr;
  delete pRivalList;
  pRivalList = nullptr;
}
