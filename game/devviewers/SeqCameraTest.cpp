// seqCameraTest: the race it makes, its cameras and what it shows.
#include "game/devviewers/SeqCameraTest.h"

#include "engine/system/Fix.h"
#include "engine/system/Interface.h"
#include "game/app/Actor.h"
#include "game/app/GameSession.h"
#include "game/app/Race.h"
#include "game/app/seam/CarModel.h"
#include "game/camera/CameraChannel.h"
#include "game/camera/CarCameras.h"
#include "game/camera/ViewerCamera.h"
#include "game/carsim/KelmCar.h"
#include "game/carsim/PathCars.h"
#include "game/course/Course.h"
#include "game/devtests/DevCamera.h"
#include "game/devtests/SeqTimer.h"
#include "game/devtools/CameraEdit.h"
#include "game/devviewers/SimpleCharacter.h"
#include "game/input/Ui.h"
#include "game/playerdata/CarDB.h"
#include "game/playerdata/CarData.h"
#include "game/playerdata/CourseDB.h"
#include "game/race_screens/RaceScreensUtil.h"
#include "game/race_screens/Vost2DTacho.h"
#include "game/race_screens/VostGamePack.h"
#include "game/screens2d/VostPack.h"

// The members are raw pointers, so destruction frees nothing; onExit is what releases the race,
// driver, session and editor.
seqCameraTest::~seqCameraTest() = default;

unsigned long seqCameraTest::courseKey() {
  const cCourseDB* courses = cCourseDB::_pInstance;
  const int32_t type = courses != nullptr ? courses->getCourseType(kCourseIndex) : 0;
  // Course 3 with type 2 gives 0x20003. The direction, time and weather bits stay 0, and without a
  // course database the type is taken as 0.
  return (static_cast<uint32_t>(type & 0xF) << 16) | static_cast<uint32_t>(kCourseIndex);
}

void seqCameraTest::onCreate(void*) {
  slTimer = seqtimer::create();
  if (sTimerData* t = seqtimer::get(slTimer)) t->start = seqtimer::now();
  slPausePresses = 0;

  auto* session = new cGameSession;  // publishes itself as the session
  session->initialize();
  session->createRace(slHandle, cGameSession::kSESSION_MODE_DEVELOP, 0, nullptr);
  pRace = session->pRace;

  pRace->createCourse(courseKey(), true);
  // The course model reads its files through the frame loop's loader: it is polled once a
  // frame (onTick) until it is built, and the race starts then.
  if (!courseBuilt()) return;
  startRace();
}

bool seqCameraTest::courseBuilt() {
  auto* course = dynamic_cast<cCourse*>(pRace != nullptr ? pRace->pCourse : nullptr);
  // A missing course, or one that is not a cCourse, counts as built; otherwise onTick would wait
  // forever and the race would never start.
  return course == nullptr || course->waitCreateAsyncModel();
}

void seqCameraTest::startRace() {
  // The order matters: the actor is built on the driver, the cameras take the actor's car state,
  // and the editor is given the camera handles that makeCameras obtained.
  makeDriver();
  makeActor();
  makeCameras();

  pCameraEdit = new cCameraEdit;
  pCameraEdit->slOnboardCamera = slOnboardCamera;
  pCameraEdit->slBackViewCamera = slBackViewCamera;
  pCameraEdit->initializeUI();

  makeGamePack();

  // The start time is taken here rather than in onCreate, since loading the course may have used
  // up many frames in between.
  pRace->slStartBase = cTimer::getGameTime();
  pRace->slState = cRace::kRACE_STATE_START_READY;
  pRace->raceReady();
  // Set last, because onTick, onUpdate, onDraw and onExit take this flag to mean that the actor,
  // cameras and editor have been set up.
  bStarted = true;
}

void seqCameraTest::makeGamePack() {
  // The game pack must be made current first, as getGamePack is then asked for it.
  cVostPackManager::setCurrent(cVostPackManager::kAP_TYPE_GAME);
  cVostGamePack* pack = cVostPackManager::getGamePack();
  if (pack == nullptr) return;
  pack->initialize(kGamePackMode, false);
  // The pack builds its meter hidden until a race's standing start; this race has none, and
  // the meter shows from the first frame.
  if (cVost2DTacho* tacho = pack->pTacho) {
    tacho->bHidden = false;
    racescreens::show(tacho->meterFor(tacho->bLight));
  }
}

cVost2DTacho* seqCameraTest::getTacho() const {
  const cVostGamePack* pack = cVostPackManager::getGamePack();
  return pack != nullptr ? pack->pTacho : nullptr;
}

void seqCameraTest::makeDriver() {
  pDriver = new cSimpleCharacter;
  pDriver->car.nCarID = kCarCode;
  const cCarDB* cars = cCarDB::_pInstance;
  const cCarData* data = cars != nullptr ? cars->getCarByID(kCarCode) : nullptr;
  // For a car the table lacks, the driver keeps just the car number, with no parts list or flags
  // set from the table.
  if (data == nullptr) return;
  if (!data->partsSets.empty() && data->partsSets[0] != nullptr) pDriver->car.setPartsList(data->partsSets[0]->tail.aMembers);
  if (data->pDefaultSpec != nullptr) pDriver->car.CarFlags = data->pDefaultSpec->CarFlags;
}

void seqCameraTest::makeActor() {
  const cUi* ui = tInterfaceSupport<cUi>::pInstance;
  // The held state is read, not the press, and it is read when the race starts. If the course
  // loads over several frames, the view button has to be down at the end of loading to get the
  // path-following car.
  const bool pathTrace = ui != nullptr && (ui->ulSts & cUi::kBTN_VIEW) != 0;
  auto* course = dynamic_cast<cCourse*>(pRace->pCourse);
  iCarProgram* program = nullptr;
  if (pathTrace) {
    program = new cPathTraceCar;
  } else {
    const cGameSession* session = cGameSession::_pInstance;
    auto* car = new cKelmCar(kCAR_DRIVE_MODE_PLAYER, session != nullptr ? session->pOpponent : nullptr);
    car->pRoad = course != nullptr ? course->getCollision() : nullptr;
    program = car;
  }
  pActor = new cActor(pDriver, program);
  // The actor joins the race before initCarProgram, so that the race already has it when the
  // programs are initialised. It then goes straight to the racing condition, without a countdown.
  pRace->addActor(0, pActor);
  pRace->initCarProgram();
  pActor->setCondition(cActor::kCONDITION_RACING, cTimer::getGameTime());
  if (pActor->pCarModel != nullptr) pActor->pCarModel->setEnableDrawShadow(true);
}

void seqCameraTest::makeCameras() {
  cCameraChannel* channel = devcamera::current();
  auto* course = dynamic_cast<cCourse*>(pRace->pCourse);
  cCourseCollision* collision = course != nullptr ? course->getCollision() : nullptr;
  auto* chase = new cBackViewCamera;
  // The camera gets the address of the actor's pointer, not the state itself, so it follows when
  // the actor switches to another state. That address is good only while the actor lives.
  chase->ppCarState = &pActor->pCurrentCarState;
  chase->pCollision = collision;
  auto* driver = new cOnboardCamera;
  driver->ppCarState = &pActor->pCurrentCarState;
  driver->pCollision = collision;
  // With no channel nobody takes the cameras over, so they are freed here and the handles stay at
  // -1.
  if (channel == nullptr) {
    delete chase;
    delete driver;
    return;
  }
  const int32_t before = channel->slActive;
  slBackViewCamera = channel->addCamera(chase);
  slOnboardCamera = channel->addCamera(driver);
  slViewerCamera = channel->addCamera(new cViewerCamera);
  // A camera the full channel gave no slot still lives in it: it must not follow the actor,
  // which goes before the channel does.
  if (slBackViewCamera < 0) chase->ppCarState = nullptr;
  if (slOnboardCamera < 0) driver->ppCarState = nullptr;
  // The earlier active camera is put back first, so it stays in use if the chase camera got no
  // slot.
  channel->slActive = before;
  if (slBackViewCamera >= 0) channel->setActive(slBackViewCamera);
  slViewMode = kViewModeChase;
}

void seqCameraTest::onTick(void*) {
  if (_sInterface::checkTrgOn(_sInterface::kPORT_1, _sInterface::kKEY_END)) seqtimer::press(slTimer, slPausePresses);
  const cUi* ui = tInterfaceSupport<cUi>::pInstance;
  const uint32_t pressed = ui != nullptr ? ui->ulTrg : 0u;
  if (_sInterface::checkTrgOn(_sInterface::kPORT_1, _sInterface::kKEY_BACKSPACE) || (pressed & cUi::kBTN_ESCAPE) != 0) {
    // kill does not return from this function; the rest of the tick still runs.
    kill();
  }
  // This wait comes after the key handling, so the viewer can be left while the course is still
  // loading.
  if (!bStarted) {
    if (courseBuilt()) startRace();
    return;
  }
  cCameraChannel* channel = devcamera::current();
  if ((pressed & cUi::kBTN_VIEW) != 0 && channel != nullptr) {
    // The choice rests on the channel's active camera, not on slViewMode. From the chase camera it
    // goes to the driver's view; from any other, such as the free viewer, it goes back to chase.
    if (channel->slActive == slBackViewCamera) {
      slViewMode = kViewModeDriver;
      channel->interpolate(slOnboardCamera, kBlendMs);
    } else {
      slViewMode = kViewModeChase;
      channel->interpolate(slBackViewCamera, kBlendMs);
    }
  }
  // The meter's values from the actor's car state, through the pack's meter block, which the
  // pack moves into its meter at its tick (clearing the cached drawings of the changed ones).
  pRace->tickVost2D();
  if (pCameraEdit != nullptr) pCameraEdit->tick();
  pRace->tick();
}

void seqCameraTest::onUpdate(void*) {
  if (bStarted) pRace->update();
}

void seqCameraTest::onDraw(void*) {
  if (bStarted) pRace->draw();
  _sFix::put(2, 2, _sFix::kFIX_COLOR_WHITE, "SysTimer : %010d[ms]", cTimer::getGameTime());
  _sFix::put(2, 3, _sFix::kFIX_COLOR_WHITE, "SeqTimer : %010d[ms]", seqtimer::elapsed(slTimer));
  if (pCameraEdit != nullptr) pCameraEdit->draw();
}

void seqCameraTest::onExit(void*) {
  seqtimer::release(slTimer);
  cVostPackManager::destroyCurrent();
  cVostPackManager::resetCurrent();
  cCameraChannel* channel = devcamera::current();
  // The cameras leave the channel before the race is destroyed, because two of them hold an
  // address inside the actor.
  devcamera::remove(channel, slOnboardCamera);
  devcamera::remove(channel, slBackViewCamera);
  devcamera::remove(channel, slViewerCamera);
  cGameSession* session = cGameSession::_pInstance;
  // The race's exit is called only if it was started, but destroyRace runs either way, since
  // onCreate makes the race before the course is ready.
  if (bStarted) pRace->exit();
  if (session != nullptr) session->destroyRace();
  pRace = nullptr;
  bStarted = false;
  pActor = nullptr;  // the race owned it
  // The driver is made here and not by the race, so it is freed here, after the actor that was
  // built on it has gone with the race.
  delete pDriver;
  pDriver = nullptr;
  delete session;
  delete pCameraEdit;
  pCameraEdit = nullptr;
}
