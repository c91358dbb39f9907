// seqRaceTest: the race it builds, its phases, cameras and keys.
#include "game/devtests/SeqRaceTest.h"
#include "game/devtools/ShaderConfigBlenderEditor.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/scene/zirn_scene_manager.h"
#include "engine/system/Interface.h"
#include "engine/system/System.h"
#include "game/app/Actor.h"
#include "game/app/Application.h"
#include "game/app/GameSession.h"
#include "game/app/Race.h"
#include "game/app/Timer.h"
#include "game/app/seam/CarModel.h"
#include "game/camera/CameraChannel.h"
#include "game/camera/CarCameras.h"
#include "game/camera/ViewerCamera.h"
#include "game/carsim/PathCars.h"
#include "game/course/Course.h"
#include "game/course/CourseCollision.h"
#include "game/course/CourseModel.h"
#include "game/scenery/ToneEditor.h"
#include "game/devtests/DevCamera.h"
#include "game/devtools/SimpleCarSelector.h"
#include "game/devtools/SimpleCourseSelect.h"
#include "game/devviewers/SimpleCharacter.h"
#include "game/input/Ui.h"
#include "game/playerdata/CarDB.h"
#include "game/playerdata/CarData.h"
#include "game/race_screens/RaceScreensUtil.h"
#include "game/race_screens/Vost2DTacho.h"
#include "game/race_screens/VostGamePack.h"
#include "game/renderer/Renderer.h"
#include "game/renderer/seam/RendererDebugger.h"
#include "game/screens2d/VostPack.h"
#include "game/util/ui/UIBasicControls.h"

seqRaceTest::cTestCarProg::cTestCarProg(CAR_DRIVE_MODE mode, cCharacter* character) : cKelmCar(mode, character) {
  slKind = kKIND_TEST_CAR;
  bDriving = true;
}

seqRaceTest::cTestCarProg::~cTestCarProg() = default;

// A car with bDriving off skips the whole driving model for that tick, so a parked car is not
// advanced here.
void seqRaceTest::cTestCarProg::tick(unsigned long time) {
  if (bDriving) cKelmCar::tick(time);
}

seqRaceTest::seqRaceTest() = default;

seqRaceTest::~seqRaceTest() {
  releaseCharacters();
  destroyUI();
  // Once the card page has taken the radio group it is no longer owned here, and deleting it as
  // well would free it twice.
  if (bCarSlotOwned) delete pCarSlot;
  pCarSlot = nullptr;
}

cSimpleCharacter* seqRaceTest::makeCharacter() {
  auto* c = new cSimpleCharacter;
  std::strncpy(c->szName, "SIMPLE", cSimpleCharacter::kNameSize - 1);
  c->car.nCarID = kCarCode;
  const cCarDB* cars = cCarDB::_pInstance;
  const cCarData* data = cars != nullptr ? cars->getCarByID(kCarCode) : nullptr;
  // Without a car table or a record for the code, the character keeps just its name and car id.
  // With a record, the parts come from its first parts set and the flags from its default spec,
  // each only if present.
  if (data == nullptr) return c;
  if (!data->partsSets.empty() && data->partsSets[0] != nullptr) c->car.setPartsList(data->partsSets[0]->tail.aMembers);
  if (data->pDefaultSpec != nullptr) c->car.CarFlags = data->pDefaultSpec->CarFlags;
  return c;
}

void seqRaceTest::onCreate(void*) {
  auto* session = new cGameSession;  // publishes itself as the session
  session->initialize();
  session->slLocalSide = 0;
  // A handle of -1 means no camera yet, and switchCamera() ignores negative handles, so these stay
  // harmless until makeCameras() fills them.
  slOnboardCamera = slBackViewCamera = slViewerCamera = slOrbitCamera = -1;
  slViewToggle = 0;
  bTexturesCombined = false;
  session->createRace(slHandle, cGameSession::kSESSION_MODE_DEVELOP, 0, nullptr);
  pRace = session->pRace;
  if (cRenderer* renderer = cRenderer::getInstance()) renderer->bDrawBackMirror = false;
  if (cSequenceManager* manager = cSequenceManager::_pInstance) {
    auto* picker = new seqSimpleCourseSelect;
    // A negative result means the manager did not take the picker, so it is still owned here and
    // has to be deleted.
    if (manager->regist(picker, slHandle, false) < 0) delete picker;
  }
  setPhase(kPHASE_COURSE_SELECT);
  card.initialize();
  bCardReady = false;
  pCarSlot = new cRadioButtonUI;
  updateCarSlot();
  updateCardIFInfo();
}

void seqRaceTest::childTerminationHandler(long, long code) {
  // The picker's exit code is the chosen course. A child that ends in a later phase is ignored, so
  // the course and cars are not built a second time.
  if (slPhase != kPHASE_COURSE_SELECT) return;
  createResource(static_cast<uint32_t>(code));
  setPhase(kPHASE_BUILD);
}

void seqRaceTest::createResource(unsigned long course) {
  if (pRace == nullptr) return;
  // The course's and the cars' textures are waited for once, before the first frame.
  const cRenderer::cUploadBatch uploads;
  // The course comes before the cars because each test car is given its collision as the road. If
  // the course is not a cCourse, the road stays null.
  pRace->createCourse(static_cast<uint32_t>(course), true);
  auto* crs = dynamic_cast<cCourse*>(pRace->pCourse);
  cCourseCollision* road = crs != nullptr ? crs->getCollision() : nullptr;

  const cUi* ui = tInterfaceSupport<cUi>::pInstance;
  // The button state is read once, at this moment: held, the own car follows the path; otherwise
  // it is a test car driven by the player.
  const bool pathTrace = ui != nullptr && (ui->ulSts & cUi::kBTN_VIEW) != 0;
  iCarProgram* program = nullptr;
  if (pathTrace) {
    program = new cPathTraceCar;
  } else {
    auto* car = new cTestCarProg(kCAR_DRIVE_MODE_PLAYER, nullptr);
    car->pRoad = road;
    program = car;
  }
  pRace->addActor(0, new cActor(makeCharacter(), program));

  // Ctrl is tested first, so holding both keys gives the path-point car and no parked one. With
  // neither key, slot 1 gets no actor.
  if (_sInterface::checkStsOn(_sInterface::kPORT_1, _sInterface::kKEY_CTRL)) {
    pRace->addActor(1, new cActor(makeCharacter(), new cPathPointCar));
  } else if (_sInterface::checkStsOn(_sInterface::kPORT_1, _sInterface::kKEY_TAB)) {
    auto* parked = new cTestCarProg(kCAR_DRIVE_MODE_PLAYER, nullptr);
    parked->pRoad = road;
    parked->bDriving = false;
    pRace->addActor(1, new cActor(makeCharacter(), parked));
  }
  // Both actors have to be in the race by now, so that one call covers their programs. The cameras
  // follow, since makeCameras() needs the local actor.
  pRace->initCarProgram();
  makeCameras();
  switchCamera(slBackViewCamera);
  if (cActor* own = ownActor()) own->slDrawMode = 0;
  // A free race: the race clock starts now, with no countdown lead (a new race's clock is
  // unarmed and would never reach the start).
  pRace->slStartBase = static_cast<int32_t>(cTimer::getGameTime());
  pRace->slClockOffset = 0;
  pRace->slRaceTime = static_cast<int32_t>(cTimer::getGameTime()) - pRace->slStartBase;
  pRace->slState = cRace::kRACE_STATE_START_READY;
}

void seqRaceTest::makeCameras() {
  cCameraChannel* channel = devcamera::current();
  cActor* own = ownActor();
  if (channel == nullptr || own == nullptr) return;
  auto* crs = dynamic_cast<cCourse*>(pRace->pCourse);
  cCourseCollision* collision = crs != nullptr ? crs->getCollision() : nullptr;
  auto* back = new cBackViewCamera;
  // The camera gets the address of the actor's state pointer, not the state itself, so it follows
  // when the actor switches to another state. It also means that the actor must outlive this link.
  back->ppCarState = &own->pCurrentCarState;
  back->pCollision = collision;
  auto* onboard = new cOnboardCamera;
  onboard->ppCarState = &own->pCurrentCarState;
  onboard->pCollision = collision;
  auto* viewer = new cViewerCamera;
  // The viewer and orbit cameras start disabled; switchCamera() enables them when they are first
  // chosen.
  viewer->bEnable = false;
  viewer->setMinLength(2.0f);
  auto* orbit = new cOrbitCamera;
  orbit->bEnable = false;
  orbit->setMinLength(2.0f);
  slBackViewCamera = channel->addCamera(back);
  slOnboardCamera = channel->addCamera(onboard);
  slViewerCamera = channel->addCamera(viewer);
  slOrbitCamera = channel->addCamera(orbit);
  // A camera the full channel gave no slot still lives in it: it must not follow the actor,
  // which goes before the channel does.
  if (slBackViewCamera < 0) back->ppCarState = nullptr;
  if (slOnboardCamera < 0) onboard->ppCarState = nullptr;
}

cActor* seqRaceTest::ownActor() const { return pRace != nullptr ? pRace->getLocalActor() : nullptr; }

bool seqRaceTest::ownIsTestCar() const {
  const cActor* own = ownActor();
  // The cast gives null both for a missing program and for another kind, so a path-following own
  // car answers false.
  return own != nullptr && dynamic_cast<const cTestCarProg*>(own->pCarProgram) != nullptr;
}

bool seqRaceTest::cameraBlending() const {
  const cCameraChannel* channel = devcamera::current();
  // No channel counts as not blending, so its absence cannot hold up the end of the test in
  // tickEscape().
  return channel != nullptr && channel->bInterpolating;
}

// Makes the camera with this handle the active one, by a blend of kBlendMs when possible and by a
// direct cut otherwise. A negative handle or an empty slot changes nothing.
void seqRaceTest::switchCamera(long handle) {
  cCameraChannel* channel = devcamera::current();
  if (channel == nullptr || handle < 0) return;
  cCamera* target = channel->getCamera(static_cast<int32_t>(handle));
  if (target == nullptr) return;
  // A disabled camera is updated once right after it is enabled, before the blend or cut uses it.
  // This happens even if it is already the active one.
  if (!target->bEnable) {
    target->bEnable = true;
    target->update(false);
  }
  if (channel->slActive == handle) return;
  cCamera* active = channel->getCamera(channel->slActive);
  const cApplication* app = cApplication::pInst;
  const bool paused = app != nullptr && app->bPause;
  // While the application is paused, or with no camera to blend from, the switch is a cut: the
  // channel's handles are set directly and the projection is marked for an update.
  if (active != nullptr && !paused) {
    channel->interpolate(static_cast<int32_t>(handle), kBlendMs);
    // Moving to the viewer or orbit camera disables the camera being left. Moving to a car camera
    // leaves the old one enabled.
    if (handle == slViewerCamera || handle == slOrbitCamera) active->bEnable = false;
    return;
  }
  channel->slPrevious = channel->slActive;
  channel->slActive = static_cast<int32_t>(handle);
  channel->bUpdateProjection = true;
}

void seqRaceTest::setViewerCamera() {
  cCameraChannel* channel = devcamera::current();
  const cActor* own = ownActor();
  if (channel == nullptr || own == nullptr || own->pCurrentCarState == nullptr) return;
  // The panel's camera choice; the plain viewer camera without one.
  const int32_t handle = cameraChoice() >= 0 ? cameraChoice() : slViewerCamera;
  cCamera* camera = channel->getCamera(handle);
  if (camera == nullptr) return;
  const _sSerial::_sVector3d at = own->pCurrentCarState->position;
  camera->v3Interest = at;
  // The camera is placed straight above the car and looks down at it: a car at (10, 2, 5) puts it
  // at (10, 32, 5). This is done before the switch so that the blend heads for the new place.
  camera->v3Position = {at.x, at.y + 30.0f, at.z};
  switchCamera(handle);
}

// Ending can take more than one request. With a card loaded, a request only ejects it, and only if
// the stub is idle or waiting; the test runs on until a later request finds no card. A key press
// that comes during a blend or a busy stub is not remembered.
bool seqRaceTest::tickEscape() {
  const bool escape = _sInterface::checkTrgOn(_sInterface::kPORT_1, _sInterface::kKEY_ESCAPE) ||
                      (_sSystem::ulFlags & _sSystem::kFLAG_ABORT) != 0;
  if (!escape) return false;
  const bool idle = card.getState() == cCard::kSTATE_IDLE || card.getState() == cCard::kSTATE_WAITING;
  if (cCard::isCardLoaded()) {
    if (idle) card.eject();
    return false;
  }
  if (cameraBlending() || !idle) return false;
  kill();
  return true;
}

void seqRaceTest::makeGamePack() {
  // The game pack is made current before it is fetched and initialized; without one, the race goes
  // on with no meter set up here.
  cVostPackManager::setCurrent(cVostPackManager::kAP_TYPE_GAME);
  cVostGamePack* pack = cVostPackManager::getGamePack();
  if (pack == nullptr) return;
  pack->initialize(kGamePackMode, false);
  // This race has no standing start that would show the meter.
  if (cVost2DTacho* tacho = pack->pTacho) {
    tacho->bHidden = false;
    racescreens::show(tacho->meterFor(tacho->bLight));
  }
}

// Runs once, when the course model is ready. The panel is built before the lights, parameters and
// card status are written to it, and the run phase is set near the end, so onTick() does not tick
// the race before all of this is in place.
void seqRaceTest::startRunning() {
  const cRenderer::cUploadBatch uploads;
  makeGamePack();
  initializeUI();
  registCourseLightToUI();
  setParamToUI();
  updateCardIFInfo();
  const cActor* own = ownActor();
  if (pSelector != nullptr && own != nullptr && own->pCharacter != nullptr) {
    pSelector->initializePartsList(own->pCharacter->getCurrentCar());
  }
  if (cRenderer* renderer = cRenderer::getInstance()) renderer->bDrawNaviMap = true;
  pRace->raceReady();
  makeToneEditor();
  // The effects are built on the renderer's drawing objects: without a renderer (no window)
  // there are none to build.
  if (cRenderer::getInstance() != nullptr) pRace->initEffect(false);
  setPhase(kPHASE_RUN);
  switchCamera(slBackViewCamera);
}

void seqRaceTest::onTick(void*) {
  // The end is checked first and in every phase, so the test can also be left during course
  // selection or building. After kill() nothing more of the tick runs.
  if (tickEscape()) return;
  if (slPhase == kPHASE_BUILD) {
    auto* crs = dynamic_cast<cCourse*>(pRace != nullptr ? pRace->pCourse : nullptr);
    // The model is polled once per tick. The tick that finds it ready only does the setup, and the
    // race itself first ticks on the next one.
    if (crs == nullptr || crs->waitCreateAsyncModel()) startRunning();
    return;
  }
  if (slPhase != kPHASE_RUN) return;
  pRace->tick();
  // The meter from the own car, as the race's own 2D step copies it.
  pRace->tickVost2D();
  // The race's time counter (its race time) on the frame the own car's trip counter passes the
  // course's goal (the laps of a circuit, the end of a road), for whoever drives the race from
  // outside (the flow log: "time <ms>"). A developer race has no goal of its own and runs on.
  const int32_t slot = pRace->slLocalSlot;
  // The slot is checked against the table's range before it is used as an index, and the flag
  // keeps the time from being logged again on later ticks.
  if (!bGoalLogged && slot >= 0 && slot < cRace::kSlots && pRace->aProgress[slot].lapShot.bGoal) {
    bGoalLogged = true;
    char shown[40];
    // A race time of 83250 gives "time 83250". Even a 64-bit long needs at most 20 characters, so
    // 26 bytes with the prefix and terminator fit in the 40.
    std::snprintf(shown, sizeof shown, "time %ld", static_cast<long>(pRace->slRaceTime));
    logFlowStep(shown);
  }
}

void seqRaceTest::makeToneEditor() {
  auto* crs = dynamic_cast<cCourse*>(pRace->pCourse);
  auto* model = crs != nullptr ? dynamic_cast<cCourseModel*>(crs->pModel) : nullptr;
  // Without a course model no editor is made, and updateToneEditor() then returns at once.
  if (model == nullptr) return;
  const uint32_t key = pRace->getCourseKey();
  pTone = std::make_unique<cToneEditor>();
  // Two four-bit fields of the course key are passed on, bits 24-27 and then bits 20-23: a key of
  // 0x02300000 gives 2 and 3.
  pTone->initialize(model, crs->getCenterPath(), (key >> 24) & 0xFu, (key >> 20) & 0xFu);
}

void seqRaceTest::updateToneEditor() {
  if (pTone == nullptr) return;
  // The editor is updated before its buttons are read, so that a release is handled in the same
  // tick.
  pTone->update();
  auto* crs = dynamic_cast<cCourse*>(pRace->pCourse);
  auto* model = crs != nullptr ? dynamic_cast<cCourseModel*>(crs->pModel) : nullptr;
  if (model == nullptr) return;
  if (pTone->isOnReleased(cToneEditor::kLOAD)) {
    // Loading changes the model's tone events, so the editor's list is refreshed after it.
    model->deserializeToneAdjuster();
    pTone->refleshEventList();
  }
  if (pTone->isOnReleased(cToneEditor::kSAVE)) {
    if (!model->serializeToneAdjuster()) {
      // The message says that writing the tone settings failed and that COURSE_DATA.ini may name
      // no file for them. It is printed only if there is a debugger; the list is refreshed whether
      // or not the save worked.
      if (iRendererDebugger* debugger = cRenderer::getDebugger()) {
        debugger->printf(_sSerial::_sColor8{0xFFFF0000u},
                         "色調調整設定の書き込みに失敗しました。COURSE_DATA.iniにファイル名が指定されていない可能性があります。");
      }
    }
    pTone->refleshEventList();
  }
}
