// The loading steps the time attack's race builders share.
#include "game/timeattack/TALoading.h"

#include "game/app/Actor.h"
#include "game/app/Application.h"
#include "game/app/GameSession.h"
#include "game/app/Race.h"
#include "game/app/seam/CarModel.h"
#include "game/carsim/KelmCar.h"
#include "game/course/Course.h"
#include "game/course/seam/CourseModel.h"
#include "game/input/Feedback.h"
#include "game/playerdata/Player.h"
#include "game/race_screens/VostBackGroundResult.h"
#include "game/screens2d/VostBackGround.h"
#include "game/screens2d/VostGuide.h"
#include "game/screens2d/VostManager.h"
#include "game/screens2d/VostPack.h"
#include "game/screens2d/VostTopBar.h"

namespace taloading {

namespace {

// Null without an application, so callers test the result before they touch the servo.
cFeedback* feedback() { return cApplication::pInst != nullptr ? cApplication::pInst->getFeedback() : nullptr; }

// Lets the screen's optional widgets be ended in one line each, whether or not the getter returned
// one.
template <class T>
void endIf(T* widget) {
  if (widget != nullptr) widget->end();
}

}  // namespace

void startLoadingScreen(int32_t type) {
  cVostManager* m = cVostManager::g_pVostManager;
  if (m != nullptr) m->clearFontCacheAll();
  // The pack manager's calls are static and run even when there is no screen manager.
  cVostPackManager::destroyCurrent();
  cVostPackManager::resetCurrent();
  if (m != nullptr) {
    m->startLoadingScreen(static_cast<cVostManager::LoadingScreenType>(type), false);
    if (cVostGuide* g = m->getGuide()) g->stopGuide();
    endIf(m->getTopBar());
    endIf(m->getBackGround());
    endIf(m->getBackGroundBlend());
    endIf(m->getBackGroundWipe());
    endIf(m->getBackGroundResult());
    endIf(m->getBackGroundResultBlend());
  }
  if (cFeedback* f = feedback()) f->servoOff();
}

// The course is created before the session is tested, so without a session the race has a course
// but no actor. pollLoaded then reports true as soon as the course is built.
void buildPlayer(cRace& race, uint32_t courseKey) {
  race.createCourse(courseKey, true);
  cGameSession* s = cGameSession::_pInstance;
  if (s == nullptr) return;
  s->slLocalSide = 0;
  auto* car = new cKelmCar(kCAR_DRIVE_MODE_PLAYER, s->pOpponent);
  // Slot 0 matches the local side set above and is the slot pollLoaded reads. The car program is
  // set up after the actor is in place.
  race.addActor(0, new cActor(s->pPlayer, car));
  race.initCarProgram();
}

// Meant to be called again until it returns true. The car model gets no update until the course is
// built, so the two loads run one after the other.
bool pollLoaded(cRace& race) {
  auto* course = dynamic_cast<cCourse*>(race.pCourse);
  // A missing course, one of another type or one without a model counts as built; otherwise the
  // loading would never end.
  const bool courseBuilt = course == nullptr || course->pModel == nullptr || course->pModel->createPolling();
  if (!courseBuilt) return false;
  cActor* actor = race.getActor(0);
  iCarModel* model = actor != nullptr ? actor->pCarModel : nullptr;
  if (model == nullptr) return true;
  model->update(nullptr, false);
  // Being loaded is not enough: build commands may still wait, and finishLoading combines the
  // car's textures and objects next.
  return model->isCompletedLoading() && model->getUnprocessedCommandNumber() == 0;
}

void stopLoadingScreen() {
  if (cVostManager* m = cVostManager::g_pVostManager) {
    m->stopLoadingScreen();
    m->clearFontCacheAll();
  }
  // Pairs with the servoOff of startLoadingScreen, so a path that leaves the loading early must
  // come through here too.
  if (cFeedback* f = feedback()) f->servoOn();
}

void finishLoading(cRace& race) {
  stopLoadingScreen();
  race.combineTexture();
  race.combineCarObject();
  race.initEffect(false);
}

}  // namespace taloading
