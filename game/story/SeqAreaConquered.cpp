// seqAreaConquered: the conquest's celebration and the story's decision after it.
#include "game/story/SeqAreaConquered.h"

#include <cstring>

#include "game/app/Application.h"
#include "game/app/GameSession.h"
#include "game/app/RivalBattleStatus.h"
#include "game/app/seam/AppSound.h"
#include "game/app/seam/CourseTable.h"
#include "game/input/Ui.h"
#include "game/screens2d/VostEffect.h"
#include "game/screens2d/VostPath.h"
#include "game/sequence/SeqCommon.h"
#include "game/story/StoryProgress.h"
#include "game/util/DelayCallbackManager.h"

const seqAreaConquered::sSoundRow seqAreaConquered::kSoundRows[kCourses] = {
    {"SE:TOUGE_CLEAR_A3", 1230, 1920}, {"SE:TOUGE_CLEAR_A2", 1170, 1920}, {"SE:TOUGE_CLEAR_A2", 1170, 1920},
    {"SE:TOUGE_CLEAR_A2", 1170, 1920}, {"SE:TOUGE_CLEAR_A4", 1160, 1920}, {"SE:TOUGE_CLEAR_A2", 1170, 1920},
    {"SE:TOUGE_CLEAR_A4", 1160, 1920}, {"SE:TOUGE_CLEAR_A2", 1170, 1920},
};

// "K500_cleared_" + the course's key + "_n_R8", by course index: the data tree's course keys.
const char* const seqAreaConquered::kEffectNames[kCourses] = {
    "K500_cleared_Harrow_n_R8", "K500_cleared_Lindmoor_n_R8", "K500_cleared_Cobalt_n_R8", "K500_cleared_Sable_n_R8",
    "K500_cleared_Tallow_n_R8", "K500_cleared_Vesper_n_R8",   "K500_cleared_Ringwood_n_R8", "K500_cleared_Selector_n_R8",
};

namespace {

void onDelayedCue(void*, int32_t, const char* name) { seqAreaConquered::playDelayedCue(name); }

}  // namespace

seqAreaConquered::~seqAreaConquered() {
  if (pEffect != nullptr) pEffect->destroy();
  delete pEffect;
}

void seqAreaConquered::makeName() {
  setName("AreaConquered");
}

const seqAreaConquered::sSoundRow* seqAreaConquered::soundRow(int32_t course, bool chinese) {
  if (course < 0 || course >= kCourses) return nullptr;
  return &kSoundRows[course == 6 && chinese ? 0 : course];
}

void seqAreaConquered::playDelayedCue(const char* cue) {
  cApplication* app = cApplication::pInst;
  if (app == nullptr) return;
  const int32_t player = app->slADXToggle;
  app->slADXToggle ^= 1;
  seqcommon::playSong(player == 0 ? seqcommon::kSONG_SECOND : seqcommon::kSONG_THIRD, cue, app->ucVolumeExtra[kBgmVolume - 33]);
}

int32_t seqAreaConquered::decide(uint32_t flags) {
  const cRivalBattleStatus* status = story::battleStatus();
  const iCourseTable* courses = iCourseTable::get();
  bool all = true;
  const int32_t n = courses != nullptr ? courses->getCourseCount() : 0;
  for (int32_t c = 0; c < n && c < 32; ++c) {
    if (courses->getCourseType(c) == -1) continue;
    if (status == nullptr || (status->ulConqueredMask & (1u << c)) == 0) all = false;
  }
  if (!all) return kRESULT_MORE_COURSES;
  if (flags == 0 && story::clampRounds() == 0) return kRESULT_FINAL_RIVAL;
  const int32_t rounds = story::clampRounds() + 1;
  story::setRounds(rounds);
  if (cRivalBattleStatus* st = story::battleStatus()) st->init(false);
  if (story::clampRounds() == 1) {
    if (cGameSession* s = cGameSession::_pInstance) s->ulAwardWord |= story::kAWARD_FIRST_CLEAR;
  }
  story::showRounds(story::clampRounds());
  return kRESULT_ROUND_COMPLETE;
}

void seqAreaConquered::onCreate(void*) { setPhase(0); }

void seqAreaConquered::onTick(void*) {
  if (slPhase == 0) {
    if (slCourse >= 0 && slCourse < kCourses) {
      pEffect = new cVostEffect(VOST_GAMEPATH(kEffectNames[slCourse]));
      pEffect->initialize(0L);
      pEffect->bPinned = true;
    }
    slEarliestEnd = seqcommon::deadlineIn(kEarliestMs);
    slLatestEnd = seqcommon::deadlineIn(kLatestMs);
    if (const sSoundRow* row = soundRow(slCourse, vostIsChinese())) {
      if (cDelayCallbackManager* d = cDelayCallbackManager::_pInstance) {
        d->requestCallback(row->first, row->firstDelay, onDelayedCue, nullptr, DELAY_CALLBACK_TYPE_SOUND);
        d->requestCallback(kSecondSound, row->secondDelay, onDelayedCue, nullptr, DELAY_CALLBACK_TYPE_SOUND);
      }
    }
    setPhase(1);
    return;
  }
  if (slPhase != 1) return;
  const cUi* ui = seqcommon::ui();
  const bool held = ui != nullptr && (ui->ulSts & cUi::kBTN_START) != 0;
  if (!(seqcommon::isTimeReached(slEarliestEnd) && held) && !seqcommon::isTimeReached(slLatestEnd)) return;
  slResult = decide(ulFlags);
  if (cDelayCallbackManager* d = cDelayCallbackManager::_pInstance) d->cancelCallbackAll();
  kill();
}
