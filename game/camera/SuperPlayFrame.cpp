// The race director's set-up and its frame: where the cars are, how far the first one has to
// go, which corner lies ahead, whether the running shot has had its time, the cut to the next
// one (tried first on a scratch camera), the shot itself, the near clip over the ground, the
// repair of a shot a car blocks, and the depth of field on the filmed car.
#include <cmath>
#include <cstdlib>

#include "engine/scene/zirn_camera.h"
#include "engine/scene/zirn_scene_manager.h"
#include "engine/system/System.h"
#include "game/app/Actor.h"
#include "game/app/GameSession.h"
#include "game/app/Race.h"
#include "game/app/seam/RaceCourse.h"
#include "game/camera/SuperPlayCamera.h"
#include "game/carmodel/CarState.h"
#include "game/playerdata/CourseDB.h"
#include "game/renderer/Renderer.h"

// terminate runs first so that nothing from an earlier course is still pointed at, and
// slCourseDirection is read only after setCourse. The opening shot is started by hand at the end:
// current and requested mode are equal there, so cutToRequested would never call its init.
void cSuperPlayCamera::initialize(const iRaceCourse* course, cActor* car0, cActor* car1, const char* useName,
                                  int32_t focus) {
  terminate();
  setFocus(focus);
  setCourse(course);

  const cCourseDB* db = cCourseDB::getInstance();
  const cCourseData* data =
      course != nullptr && db != nullptr ? db->getCourse(static_cast<int32_t>(course->getCourseKey() & 0xFFu)) : nullptr;
  if (data != nullptr) {
    if (data->szSidePathL[0] != '\0') sidePathL.load(data->szSidePathL);
    if (data->szSidePathR[0] != '\0') sidePathR.load(data->szSidePathR);
    if (data->szCornerSegment[0] != '\0') cornerSegment.load(data->szCornerSegment);
  }
  // Sides are meant as seen in the driving direction, so on a course run backwards sidePathR
  // serves as the left path.
  pLeftPath = slCourseDirection > 0 ? &sidePathL : &sidePathR;
  pRightPath = slCourseDirection > 0 ? &sidePathR : &sidePathL;
  selectCourse(data != nullptr ? data->szIdentifier : nullptr, slCourseDirection);

  pCurrentCorner = nullptr;
  pCornerAtCut = nullptr;
  bCornerChanged = true;
  slFramesSinceCorner = 99999;
  slPathIndexToGo = -1;
  slLastPathIndex = -1;
  slFramesInShot = 0;
  bForceCut = false;
  bShotChanged = false;

  setCars(car0, car1);
  buildBoxes();

  for (cMode* mode : apModeTbl)
    if (mode != nullptr) mode->setOwner(this);
  manualMode.initialize(course, useName);

  fillCandidateSets();
  slCurrentMode = slRequestedMode = kPATH_REAR_00;
  afPathPos[0] = afPathPos[1] = 0.0f;
  if (cMode* first = getModeSlot(kPATH_REAR_00)) first->init(this);
}

void cSuperPlayCamera::terminate() {
  sidePathL.unload();
  sidePathR.unload();
  pLeftPath = pRightPath = nullptr;
  // The corners go with their list: nothing may point into it afterwards.
  cornerSegment.loadFromMemory(nullptr, 0);
  pCurrentCorner = nullptr;
  pCornerAtCut = nullptr;
}

// Falls back from the attached scene camera to the window, then to 4:3. The result is finite and
// above zero in each case, so it can be used as a divisor.
float cSuperPlayCamera::getSceneAspect() {
  const _sSceneManager* manager = _sSceneManager::get(10);
  const _sCamera* scene = manager != nullptr ? manager->getAttachedCamera() : nullptr;
  if (scene != nullptr && scene->fAspect > 0.0f && std::isfinite(scene->fAspect)) return scene->fAspect;
  if (_sSystem::ulWindowSizeX > 0 && _sSystem::ulWindowSizeY > 0)
    return static_cast<float>(_sSystem::ulWindowSizeX) / static_cast<float>(_sSystem::ulWindowSizeY);
  return 4.0f / 3.0f;
}

int32_t cSuperPlayCamera::getRaceState() {
  const cGameSession* session = tSingletonSupport<cGameSession>::_pInstance;
  const cRace* race = session != nullptr ? session->pRace : nullptr;
  return race != nullptr ? static_cast<int32_t>(race->slState) : 0;
}

// The order of the tests is the priority: a hand-made shot that covers the car wins, then the car
// circling once no path is left to go, and only then the question whether the running shot has
// ended. Reaching the third step in kMANUAL means that execute found no camera, so that shot is
// over.
void cSuperPlayCamera::decideShot() {
  const int32_t focus = getFocusSlot();
  const float position = afPathPos[focus == 1 ? 1 : 0];
  if (manualMode.getExecutor() != nullptr && manualMode.execute()) {
    slRequestedMode = kMANUAL;
    return;
  }
  if (slPathIndexToGo <= 0) {
    slRequestedMode = kFIX_AROUNDCAR;
    return;
  }
  const int32_t p = static_cast<int32_t>(position);
  const bool corner = cornerSet.count(slCurrentMode) != 0;
  bool ends = false;
  if (slCurrentMode == kMANUAL) {
    ends = true;
  } else {
    ends = corner ? bCornerChanged : slFramesInShot > 180;
    if (ends) {
      // Held near the boundary of a hand-made window, so that the hand-made shot takes over
      // without a short shot in between.
      const float count = pCoursePath != nullptr ? static_cast<float>(pCoursePath->getCount()) : 0.0f;
      // At p = 100 with a window end at 108, d * d is 64: an open road shot is held, since its
      // limit is 100, but a corner shot, with a limit of 16, is not. A negative b means there is
      // no window.
      const float b = manualMode.getNearestEnd(static_cast<float>(p), count);
      const float d = b - static_cast<float>(p);
      if (b >= 0.0f && d * d <= (corner ? 16.0f : 100.0f)) ends = false;
    }
  }
  // A forced cut overrides the hold above. The flag is cleared only here, so a request made during
  // a hand-made shot waits until this point is reached.
  if (bForceCut) {
    ends = true;
    bForceCut = false;
  }
  if (!ends) {
    slRequestedMode = slCurrentMode;
    return;
  }
  const cCornerSegment::CORNER* c = pCurrentCorner;
  if (c != nullptr) {
    const int32_t entry = slCourseDirection > 0 ? c->ssStart : c->ssEnd;
    // The corner sets are used only within 19 path points of the end the car enters by. Driving
    // forward at p = 185, a corner from 200 to 240 is 15 away, and its span of 40 picks
    // longCornerSet.
    if (std::abs(entry - p) <= 19) {
      const std::set<int32_t>* modes = std::abs(c->ssEnd - c->ssStart) > 31 ? &longCornerSet : &cornerSet;
      slRequestedMode = findNextMode(*modes, c->ssStart, c->ssEnd);
      pDrawnFromSet = modes;
      return;
    }
  }
  slRequestedMode = findNextMode(openRoadSet, p, -1);
  pDrawnFromSet = &openRoadSet;
}

void cSuperPlayCamera::cutToRequested(float aspect) {
  const int32_t requested = slRequestedMode;
  if (requested == slCurrentMode) return;
  cMode* next = getModeSlot(requested);
  if (next == nullptr) {
    slRequestedMode = slCurrentMode;
    return;
  }
  unsigned long sub = 0;
  if (requested != kMANUAL) {
    const unsigned long count = next->getSubModeNumber();
    if (count >= 2) sub = static_cast<unsigned long>(std::rand()) % count;
    bool clear = true;
    // Only a trial that was placed and found blocked refuses the cut. The running shot then stays,
    // and the request is dropped rather than kept for the next frame.
    if (tryPlacement(*next, sub, aspect, focusBoxes, clear) && !clear) {
      slRequestedMode = slCurrentMode;
      return;
    }
  }
  if (pCornerAtCut != pCurrentCorner) {
    pCornerAtCut = pCurrentCorner;
    bCornerChanged = true;
  }
  if (cMode* current = getModeSlot(slCurrentMode)) current->term();
  slCurrentMode = requested;
  next->init(this);
  next->setSubMode(sub);
  bShotChanged = true;
}

void cSuperPlayCamera::update(bool bPause) {
  cMode* mode = getModeSlot(slCurrentMode);
  if (bPause) {
    if (mode != nullptr && !mode->isNearFix()) trimNearClip(this);
    return;
  }
  bShotChanged = false;
  updateCarPositions();
  const int32_t focus = getFocusSlot();
  if (focus < 0) {
    // Nothing to film: the view follows whatever pose the camera holds.
    cRinCamera::update(false);
    return;
  }

  const int32_t state = getRaceState();
  if (state > 2) calcPathIndexToGo();
  trackCorner();
  // States 2 and 3 get the camera ahead of the car, 4 to 6 the full choice, and the rest kFIX,
  // including the 0 that getRaceState gives without a race.
  if (state < 2 || state > 6) {
    slRequestedMode = kFIX;
  } else if (state <= 3) {
    slRequestedMode = kPATH_FRONT_00;
  } else {
    decideShot();
  }

  const float aspect = getSceneAspect();
  // The boxes must be at this frame's car positions before cutToRequested tests a trial shot
  // against them.
  moveBoxes();
  cutToRequested(aspect);

  mode = getModeSlot(slCurrentMode);
  if (mode != nullptr) {
    mode->update(this, false);
    // A mode can jump within itself, as a corner camera does between its stands, and that counts
    // as a new shot too.
    if (mode->isChanged()) bShotChanged = true;
  }
  if (slCurrentMode != kMANUAL) cRinCamera::update(false);
  if (mode != nullptr && !mode->isNearFix()) trimNearClip(this);
  repairBlockedShot(aspect);

  slFramesInShot = bShotChanged ? 0 : slFramesInShot + 1;
  if (slFramesSinceCorner < 99999) ++slFramesSinceCorner;
  if (cRenderer* renderer = cRenderer::getInstance()) {
    renderer->bEnableDOF = true;
    if (bShotChanged) renderer->bCameraCut = true;
  }
  setDOFParams(*appCarState[getFocusSlot()], v3Position, fNear, fFar, fFovY);
}
