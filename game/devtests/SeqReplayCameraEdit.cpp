// seqReplayCameraEdit: its life, the race and cameras it builds, and the camera switch.
#include "game/devtests/SeqReplayCameraEdit.h"

#include <cstring>

#include "engine/system/Interface.h"
#include "engine/system/System.h"
#include "game/app/Actor.h"
#include "game/app/Application.h"
#include "game/app/GameSession.h"
#include "game/app/Race.h"
#include "game/app/Timer.h"
#include "game/camera/CameraChannel.h"
#include "game/camera/CarCameras.h"
#include "game/camera/LibRepCam.h"
#include "game/camera/ViewerCamera.h"
#include "game/carsim/KelmCar.h"
#include "game/course/Course.h"
#include "game/devtests/DevCamera.h"
#include "game/devtests/RegMarker.h"
#include "game/devtests/RepCamUI.h"
#include "game/devtests/RepCapTester.h"
#include "game/devtools/SimpleCourseSelect.h"
#include "game/devviewers/SimpleCharacter.h"
#include "game/playerdata/CarDB.h"
#include "game/playerdata/CarData.h"
#include "game/playerdata/CourseDB.h"
#include "game/renderer/Renderer.h"
#include "game/util/CornerSegment.h"
#include "game/util/PathUtil.h"
#include "game/util/ui/UIBasicControls.h"
#include "game/util/ui/UISlider.h"

// Lets the user pick a course, builds a one-car race on it and then edits replay cameras while the
// race runs. Control moves through three phases: the picker child ends and its code starts the
// building, the update waits for the course model, and the race phase then takes the ticks,
// updates and draws. Cameras live in the shared channel and are known here by slot number, with -1
// for none. Building and teardown mirror each other, and a new start first clears what the last
// one left.
seqReplayCameraEdit::seqReplayCameraEdit() = default;

// The selector and the resource are released only here; destroy() leaves them alone, so they
// survive a restart through initialize().
seqReplayCameraEdit::~seqReplayCameraEdit() {
  destroy();
  selector.destroy();
  resource.destroy();
}

cCourse* seqReplayCameraEdit::getCourse() const {
  return pRace != nullptr ? dynamic_cast<cCourse*>(pRace->pCourse) : nullptr;
}

cCamera* seqReplayCameraEdit::channelCamera(int32_t slot) const {
  const cCameraChannel* channel = devcamera::current();
  return channel != nullptr ? channel->getCamera(slot) : nullptr;
}

// True while the channel is moving between two cameras; without a channel nothing blends.
bool seqReplayCameraEdit::blending() const {
  const cCameraChannel* channel = devcamera::current();
  return channel != nullptr && channel->bInterpolating;
}

void seqReplayCameraEdit::onCreate(void*) { initialize(); }

void seqReplayCameraEdit::onTick(void*) {
  if (slPhase == kPHASE_RACE && pRace != nullptr) pRace->tick();
  // Tells the next update that at least one tick has passed. Several ticks before one update count
  // as one mark.
  bTicked = true;
}

void seqReplayCameraEdit::onExit(void*) { destroy(); }

// Handles the end request first, then the work of the phase, with the frame time kept up to date
// around it.
void seqReplayCameraEdit::onUpdate(void*) {
  const bool end = _sInterface::checkTrgOn(_sInterface::kPORT_1, _sInterface::kKEY_ESCAPE) ||
                   (_sSystem::ulFlags & _sSystem::kFLAG_ABORT) != 0;
  // The sequence does not end in the middle of a camera blend; in that case the update goes on as
  // usual.
  if (end && !blending()) {
    kill();
    return;
  }
  // Without a tick the stored time is brought up to now before the phase work, so no time seems to
  // have passed. After a tick it is renewed only at the end: with 1000 stored and 1016 now, the
  // work in between can still see the 16.
  if (!bTicked) ulPrevFrameTime = _sSystem::getFrameTime();
  if (slPhase == kPHASE_LOADING) {
    cCourse* course = getCourse();
    // With no course there is nothing to wait for, so loading ends at once. The phase changes
    // after the resources are made, which means the first race update comes one update later.
    if (course == nullptr || course->waitCreateAsyncModel()) {
      onLoadResource();
      setPhase(kPHASE_RACE);
    }
  } else if (slPhase == kPHASE_RACE) {
    onUpdateRace();
  }
  if (bTicked) {
    ulPrevFrameTime = _sSystem::getFrameTime();
    bTicked = false;
  }
}

void seqReplayCameraEdit::onDraw(void*) {
  if (slPhase == kPHASE_RACE) onDrawRace();
}

// The child's termination code is used as the course id. Outside the selection phase the call is
// ignored, so a late child cannot build the race a second time.
void seqReplayCameraEdit::childTerminationHandler(long, long code) {
  if (slPhase != kPHASE_COURSE_SELECT) return;
  createResource(static_cast<uint32_t>(code));
  setPhase(kPHASE_LOADING);
}

// Can be called again at any point of the sequence's life, since it begins by tearing down the
// previous run.
void seqReplayCameraEdit::initialize() {
  destroy();
  // Has to follow destroy(), which needs the old slot numbers to take the cameras out of the
  // channel.
  slOnboardCamera = slChaseCamera = slViewerCamera = slReplayCamera = slSavedCamera = -1;
  pActor = nullptr;
  pCharacter = nullptr;
  ulPrevFrameTime = _sSystem::getFrameTime();
  auto* session = new cGameSession;  // publishes itself as the session
  session->initialize();
  session->slLocalSide = 0;
  session->createRace(slHandle, cGameSession::kSESSION_MODE_DEVELOP, 0, nullptr);
  pRace = session->pRace;
  if (cSequenceManager* manager = cSequenceManager::_pInstance) {
    auto* picker = new seqSimpleCourseSelect;
    // A negative result means the manager did not take the picker, so it is deleted here; once
    // registered it must not be.
    if (manager->regist(picker, slHandle, false) < 0) delete picker;
  }
  setPhase(kPHASE_COURSE_SELECT);
}

// Builds the course, corners, car, cameras and panel, in that order because later steps borrow
// from earlier ones: the car program and the cameras need the collision, the cameras need the
// actor, and the panel needs the viewer camera.
void seqReplayCameraEdit::createResource(unsigned long courseId) {
  if (pRace == nullptr) return;
  // 1.
  pRace->createCourse(static_cast<uint32_t>(courseId), true);
  cCourse* course = getCourse();
  // 2. A missing file leaves no corners.
  delete pCorners;
  pCorners = new cCornerSegment;
  if (course != nullptr && course->getData() != nullptr && course->getData()->szCornerSegment[0] != '\0') {
    pCorners->load(course->getData()->szCornerSegment);
  }
  // 3.
  if (pCharacter == nullptr) pCharacter = new cSimpleCharacter;
  pCharacter->car = cCarSpec{};
  pCharacter->slClassCode = 0;
  std::memset(pCharacter->szName, 0, sizeof pCharacter->szName);
  // The buffer is zeroed first and one byte is held back from the copy, so the name stays
  // terminated.
  std::strncpy(pCharacter->szName, "SIMPLE", cSimpleCharacter::kNameSize - 1);
  pCharacter->car.nCarID = kCarCode;
  const cCarDB* cars = cCarDB::_pInstance;
  // A car without a record keeps a default spec with only its id set. Parts come from the first
  // set and flags from the default spec, each only if present.
  if (const cCarData* data = cars != nullptr ? cars->getCarByID(kCarCode) : nullptr) {
    if (!data->partsSets.empty() && data->partsSets[0] != nullptr) {
      pCharacter->car.setPartsList(data->partsSets[0]->tail.aMembers);
    }
    if (data->pDefaultSpec != nullptr) pCharacter->car.CarFlags = data->pDefaultSpec->CarFlags;
  }
  // 4.
  auto* program = new cKelmCar(kCAR_DRIVE_MODE_PLAYER, nullptr);
  // The road is set before the actor joins the race and initCarProgram() runs, so the program has
  // it from its first initialisation.
  program->pRoad = course != nullptr ? course->getCollision() : nullptr;
  pActor = new cActor(pCharacter, program);
  pRace->addActor(0, pActor);
  pRace->initCarProgram();
  // 5.
  if (cCameraChannel* channel = devcamera::current()) {
    cCourseCollision* collision = course != nullptr ? course->getCollision() : nullptr;
    auto* chase = new cBackViewCamera;
    // The camera follows the actor's pointer by address, so it keeps up if the actor changes its
    // state object.
    chase->ppCarState = &pActor->pCurrentCarState;
    chase->pCollision = collision;
    auto* onboard = new cOnboardCamera;
    onboard->ppCarState = &pActor->pCurrentCarState;
    onboard->pCollision = collision;
    auto* viewer = new cViewerCamera;
    // The viewer and replay cameras start disabled; switchCamera() enables them when they are
    // first chosen.
    viewer->bEnable = false;
    viewer->setMinLength(2.0f);
    auto* replay = new cCamera;
    replay->bEnable = false;
    slChaseCamera = channel->addCamera(chase);
    slOnboardCamera = channel->addCamera(onboard);
    slViewerCamera = channel->addCamera(viewer);
    slReplayCamera = channel->addCamera(replay);
    // A camera the full channel gave no slot still lives in it: it must not follow the actor,
    // which goes before the channel does.
    if (slChaseCamera < 0) chase->ppCarState = nullptr;
    if (slOnboardCamera < 0) onboard->ppCarState = nullptr;
  }
  // 6, 7.
  switchCamera(slChaseCamera, kBlendMs);
  pActor->slDrawMode = 0;
  // 8. Ready, the race clock reading 0 now.
  pRace->slStartBase = static_cast<int32_t>(cTimer::getGameTime());
  pRace->slClockOffset = 0;
  pRace->slRaceTime = 0;
  pRace->slState = cRace::kRACE_STATE_START_READY;
  // 9.
  pKeyPanel = new cRepCamUI;
  pKeyPanel->initialize(dynamic_cast<cViewerCamera*>(channelCamera(slViewerCamera)));
  for (const char* use : kFileUses) {
    char name[LibRepCam::cExecutor::kPathSize];
    // Makes one file name per use from the course id and the use's text, and gives it to the
    // panel.
    LibRepCam::cExecutor::createFileName(static_cast<uint32_t>(courseId), use, name, sizeof name);
    pKeyPanel->addFileName(name);
  }
  pKeyPanel->getSlider(cRepCamUI::kPLAY_VELOCITY)->setEnableVisible(false);
  // 10, 11.
  selector.initialize(course);
  resource.initialize(course);
  // 12. The container is invisible: the box is not shown.
  auto* misc = new cNullUI;
  misc->setName("misc");
  misc->setEnableVisible(false);
  pKeyPanel->addChild(misc);
  pCornerBox = new cCheckBoxUI;
  pCornerBox->setText("show corner segment");
  pCornerBox->setPosition({8.0f, 16.0f});
  pCornerBox->setCheck(false);
  // The box belongs to the panel's tree. pCornerBox is only a shortcut to it and must not be
  // deleted on its own.
  misc->addChild(pCornerBox, iUIControl::kAPPEND);
  // 13.
  pRegMarker = new cRegMarker;
  const cPathUtil* path = course != nullptr ? course->getCenterPath() : nullptr;
  // The marker starts at the path point nearest the first starting position, or at 0 when there is
  // no course or centre path.
  float at = 0.0f;
  if (course != nullptr && path != nullptr) {
    _sSerial::_sVector3d position{0, 0, 0};
    _sSerial::_sVector3d direction{0, 0, 0};
    course->getStartPosition(0, position, direction);
    at = path->searchPointEx(position, 0);
  }
  pRegMarker->initialize(path, at, 10.0f);
}

// Runs once the course model has finished loading, as the last step before the race phase. The
// capture tester is created once and initialised again on later calls.
void seqReplayCameraEdit::onLoadResource() {
  if (pRace == nullptr) return;
  pRace->raceReady();
  // The effects are built on the renderer's drawing objects: without a renderer there are none.
  if (cRenderer::getInstance() != nullptr) pRace->initEffect(false);
  if (pCapTester == nullptr) pCapTester = new cRepCapTester;
  pCapTester->initialize(getCourse());
}

// Can be called repeatedly: each pointer is cleared and each slot set to -1 after its release, so
// a second call finds nothing to do.
void seqReplayCameraEdit::destroy() {
  if (pCapTester != nullptr) {
    pCapTester->destroy();
    delete pCapTester;
    pCapTester = nullptr;
  }
  if (pKeyPanel != nullptr) {
    pKeyPanel->destroy();
    delete pKeyPanel;
    pKeyPanel = nullptr;
    pCornerBox = nullptr;  // died with the panel's tree
  }
  delete pCorners;
  pCorners = nullptr;
  if (pRace != nullptr) {
    cGameSession* session = cGameSession::_pInstance;
    // The race is exited before the session destroys it. The session is kept in a local variable
    // because it can be deleted only after that.
    pRace->exit();
    if (session != nullptr) session->destroyRace();
    pRace = nullptr;
    delete session;
  }
  pActor = nullptr;
  // The character is deleted by this class, and only after the race whose actor used it is gone.
  // The actor's pointer was merely dropped above.
  delete pCharacter;
  pCharacter = nullptr;
  delete pRegMarker;
  pRegMarker = nullptr;
  cCameraChannel* channel = devcamera::current();
  for (int32_t* slot : {&slOnboardCamera, &slChaseCamera, &slViewerCamera, &slReplayCamera}) {
    if (*slot == -1) continue;
    if (channel != nullptr) channel->remove(*slot);
    *slot = -1;
  }
}

// Makes the camera in the slot active, by a blend or by a direct cut. A negative slot, a missing
// channel or an empty slot changes nothing.
void seqReplayCameraEdit::switchCamera(long slot, long milliseconds) {
  cCameraChannel* channel = devcamera::current();
  if (channel == nullptr || slot < 0) return;
  cCamera* target = channel->getCamera(static_cast<int32_t>(slot));
  if (target == nullptr) return;
  cCamera* active = channel->getCamera(channel->slActive);
  // A disabled camera is enabled and updated once right away, so that the blend does not head for
  // an outdated pose.
  if (!target->bEnable) {
    target->bEnable = true;
    target->update(false);
  }
  if (target == active) return;
  const cApplication* app = cApplication::pInst;
  // With no active camera there is nothing to blend from, and while the application is paused the
  // change is a cut as well. The old slot is remembered and the projection is marked for renewal
  // by hand, because interpolate() is not called on this path.
  if (active == nullptr || (app != nullptr && app->bPause)) {
    channel->slPrevious = channel->slActive;
    channel->slActive = static_cast<int32_t>(slot);
    channel->bUpdateProjection = true;
    return;
  }
  channel->interpolate(static_cast<int32_t>(slot), static_cast<int32_t>(milliseconds));
  // Only a blend to the viewer camera disables the one being left; in other blends it stays
  // enabled. This comes after interpolate(), so the blend is set up while that camera is still
  // enabled.
  if (slot == slViewerCamera) active->bEnable = false;
}
