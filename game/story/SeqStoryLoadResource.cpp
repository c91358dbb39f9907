// seqStoryLoadResource: the story race's building steps and the challenger banner.
#include "game/story/SeqStoryLoadResource.h"

#include <cstring>
#include <string>

#include "game/app/Actor.h"
#include "game/app/GameDB.h"
#include "game/app/GameSession.h"
#include "game/app/Race.h"
#include "game/app/Rival.h"
#include "game/app/RivalBattleStatus.h"
#include "game/app/seam/CarModel.h"
#include "game/carsim/KelmCar.h"
#include "game/carsim/KelmOther.h"
#include "game/course/Course.h"
#include "game/course/seam/CourseModel.h"
#include "game/playerdata/Player.h"
#include "game/playerdata/RivalDB.h"
#include "game/race_screens/VostNewChallenger.h"
#include "game/screens2d/VostManager.h"
#include "game/sequence/SeqCommon.h"
#include "game/story/StoryProgress.h"
#include "game/timeattack/CourseRefusal.h"
#include "game/util/System.h"

namespace {

// Builds a story race over many ticks as a small phase machine, driven by onTick and setPhase. One
// tick creates the course and both actors, then each later tick advances the models until all
// report complete, after which textures and car objects are combined and the sequence kills itself
// with its result. A challenger pre-empts the build from the other phases, while a refused course
// hands control to a refusal object that is ticked until it is done. The session supplies the
// player, the opponent and the race being filled.
cGameSession* session() { return cGameSession::_pInstance; }

// A slot with no actor or no model counts as ready, so it can't hold up the loading. An unfinished
// model gets one update and is checked again, so a model completed by that update is reported in
// the same tick.
bool modelReady(cRace& race, int32_t slot) {
  cActor* actor = race.getActor(slot);
  iCarModel* model = actor != nullptr ? actor->pCarModel : nullptr;
  if (model == nullptr) return true;
  if (model->isCompletedLoading() && model->getUnprocessedCommandNumber() == 0) return true;
  model->update(nullptr, false);
  return model->isCompletedLoading() && model->getUnprocessedCommandNumber() == 0;
}

}  // namespace

seqStoryLoadResource::~seqStoryLoadResource() { delete pRefusal; }

void seqStoryLoadResource::makeName() {
  setName("StoryLoadResource");
}

void seqStoryLoadResource::onCreate(void*) { setPhase(kPHASE_BUILD); }

void seqStoryLoadResource::buildRace(cRace& race, int32_t rivalKey) {
  cGameSession* s = session();
  const cRivalData* rival = story::rivalOfKey(rivalKey);
  if (s == nullptr || rival == nullptr) return;
  const cRivalBattleStatus* status = story::battleStatus();
  int32_t before = status != nullptr ? status->getBattleResult(story::keyCourse(rivalKey), story::keyCell(rivalKey)) : 0;
  // A negative result would wrap in the byte stored next, -1 becoming 255, so it is stored as 0.
  if (before < 0) before = 0;
  s->ucRivalResultBefore = static_cast<uint8_t>(before);
  const bool wonBefore = before == cRivalBattleStatus::kRESULT_WON || before == cRivalBattleStatus::kRESULT_WON_AGAIN;
  if (auto* opponent = dynamic_cast<cRival*>(s->pOpponent)) opponent->setRivalData(rival, wonBefore ? 1 : 0);
  s->slLocalSide = 0;
  const uint32_t code = wonBefore ? rival->ulCourseCode2 : rival->ulCourseCode;
  race.createCourse(code, true);
  const cConfig* config = cSystem::getConfig();
  const cGameDB* db = cGameDB::_pInstance;
  const cCourseTimeSetting* t = db != nullptr ? db->getCourseTimeSetting(code) : nullptr;
  // With no config the difficulty falls back to 2, and with no time setting a null table is
  // passed. The added weather time counts only for a rival already beaten.
  race.slExtraStartTime = story::timeAdjustMs(config != nullptr ? config->nDifficulty : 2, t != nullptr ? t->DiffAdjust : nullptr,
                                              wonBefore ? static_cast<int32_t>(rival->ulWeather2AddTime) : 0);
  // Slot 0 is the player, matching slLocalSide above, and slot 1 the rival. Both actors are in
  // place before the car program is initialised.
  race.addActor(0, new cActor(s->pPlayer, new cKelmCar(kCAR_DRIVE_MODE_PLAYER, s->pOpponent)));
  race.addActor(1, new cActor(s->pOpponent, new cKelmOther()));
  race.initCarProgram();
}

bool seqStoryLoadResource::pollLoaded(cRace& race) {
  auto* course = dynamic_cast<cCourse*>(race.pCourse);
  // The steps run strictly in order: neither car model is advanced until the course model is done,
  // and slot 1 waits for slot 0.
  if (course != nullptr && course->pModel != nullptr && !course->pModel->createPolling()) return false;
  if (!modelReady(race, 0)) return false;
  return modelReady(race, 1);
}

void seqStoryLoadResource::onTick(void*) {
  cGameSession* s = session();
  // The challenger's phase becomes current at the next tick; nothing more is built meanwhile.
  if (s != nullptr && s->isIncomingMatch() && slPhase != kPHASE_CHALLENGER && slPhase != kPHASE_COURSE_REFUSED) {
    setPhase(kPHASE_CHALLENGER);
    return;
  }
  cRace* race = s != nullptr ? s->pRace : nullptr;
  switch (slPhase) {
    case kPHASE_START: setPhase(kPHASE_BUILD); return;
    case kPHASE_BUILD:
      if (race != nullptr) buildRace(*race, slRivalKey);
      setPhase(kPHASE_WAIT);
      return;
    case kPHASE_WAIT:
      if (race != nullptr) {
        if (!pollLoaded(*race)) return;
        // A course whose road or paths could not be used is not raced: the player is told which.
        if (const cCourse* refused = cCourseRefusal::refusedCourse(*race)) {
          story::stopLoadingScreen();
          // This sequence owns the refusal: it is deleted once its tick reports the end, or by the
          // destructor if the sequence goes away earlier.
          pRefusal = cCourseRefusal::begin(*refused, *this);
          setPhase(kPHASE_COURSE_REFUSED);
          return;
        }
        race->combineTexture();
        race->combineCarObject();
        race->initEffect(false);
      }
      slResult = 0;
      kill();
      return;
    case kPHASE_CHALLENGER: tickChallenger(); return;
    case kPHASE_COURSE_REFUSED:
      if (pRefusal != nullptr && !pRefusal->tick()) return;
      delete pRefusal;
      // Cleared so that the destructor doesn't delete it a second time.
      pRefusal = nullptr;
      slResult = kRESULT_COURSE_REFUSED;
      kill();
      return;
    default: return;
  }
}

// slStep separates the first call, which starts the banner and notes the time, from the later
// calls, which only wait.
void seqStoryLoadResource::tickChallenger() {
  cVostManager* m = cVostManager::g_pVostManager;
  cVostNewChallenger* banner = m != nullptr ? m->getNewChallenger() : nullptr;
  if (slStep == 0) {
    slStep = 1;
    story::startChallenger(true);
    slChallengerTime = seqcommon::now();
    return;
  }
  // Added as unsigned so that a clock near the top of the int32_t range wraps instead of
  // overflowing: 2147483000 + 3000 gives -2147481296.
  if (!seqcommon::isTimeReached(static_cast<int32_t>(static_cast<uint32_t>(slChallengerTime) + kChallengerMs))) return;
  story::stopLoadingScreen();
  if (banner != nullptr) {
    banner->dest();
    banner->init();
  }
  slResult = -1;
  kill();
}
