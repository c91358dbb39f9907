// seqRaceTest: the frame's keys and switches, the draw step, the car rebuild and the exit.
#include <cmath>
#include <cstdio>

#include "engine/scene/zirn_scene_manager.h"
#include "engine/system/Interface.h"
#include "game/app/Actor.h"
#include "game/app/GameSession.h"
#include "game/app/Race.h"
#include "game/app/seam/CarModel.h"
#include "game/camera/CameraChannel.h"
#include "game/camera/CarCameras.h"
#include "game/camera/ViewerCamera.h"
#include "game/carmodel/CarModel.h"
#include "game/carsim/PathCars.h"
#include "game/course/Course.h"
#include "game/course/CourseCollision.h"
#include "game/course/CourseModel.h"
#include "game/util/PathUtil.h"
#include "game/util/ui/UIBasicControls.h"
#include "game/util/ui/UISlider.h"
#include "game/util/ui/UITextBox.h"
#include "game/devtests/DevCamera.h"
#include "game/devtests/SeqRaceTest.h"
#include "game/devviewers/SimpleCharacter.h"
#include "game/input/Ui.h"
#include "game/playerdata/CarDB.h"
#include "game/playerdata/CarData.h"
#include "game/renderer/Renderer.h"
#include "game/scenery/ToneEditor.h"
#include "game/screens2d/VostPack.h"

namespace {

// Runs the race test while its phase is kPHASE_RUN: an update turns key presses and panel widgets
// into changes to cars, cameras and lights, steps the race, then refreshes the panels. Drawing
// goes the same way, the race first and the overlays after it. The cameras keep the address of the
// own actor's state pointer, so swapping the driven car has to re-aim them. Rebuilding a car
// replaces its model but leaves it standing where it was. The exit takes the pieces down in
// dependency order: panels, cameras, race, drivers and finally the session.
constexpr unsigned long kKeyT = 84;
constexpr unsigned long kKeyH = 72;
constexpr unsigned long kKeyS = 83;
constexpr unsigned long kKeyF = 70;
constexpr unsigned long kKeyV = 86;
constexpr unsigned long kKeyB = 66;
constexpr unsigned long kKeyN = 78;
constexpr unsigned long kKeyR = 82;
constexpr unsigned long kKeyW = 87;

// Tests whether Ctrl is down now, not whether it was just pressed, so it can modify another key's
// press in the same frame.
bool ctrlHeld() { return _sInterface::checkStsOn(_sInterface::kPORT_1, _sInterface::kKEY_CTRL); }

// The normalised direction from the eye to the point of interest; false when they coincide.
bool cameraDirection(const cCamera* camera, _sSerial::_sVector3d& dir) {
  if (camera == nullptr) return false;
  const float x = camera->v3Interest.x - camera->v3Position.x;
  const float y = camera->v3Interest.y - camera->v3Position.y;
  const float z = camera->v3Interest.z - camera->v3Position.z;
  // An offset of (3, 0, 4) has length 5 and gives (0.6, 0, 0.8). With a length of zero the
  // division is never reached and dir keeps what the caller put there.
  const float length = std::sqrt(x * x + y * y + z * z);
  if (length <= 0.0f) return false;
  dir = {x / length, y / length, z / length};
  return true;
}

}  // namespace

// Order matters here: input and panel values are applied first, pRace->update() then steps with
// them, and the light keys and panel refreshes follow. The pointers and the active slot are read
// once at the top, so a camera switch made below does not change what active means for the rest of
// this frame.
void seqRaceTest::onUpdate(void*) {
  if (slPhase != kPHASE_RUN || pRace == nullptr) return;
  cCameraChannel* channel = devcamera::current();
  cRenderer* renderer = cRenderer::getInstance();
  cActor* own = ownActor();
  cActor* other = pRace->getOtherActor();
  const int32_t active = channel != nullptr ? channel->slActive : -1;

  // T acts only while the orbit camera is the chosen one, and it changes the checkbox rather than
  // a separate flag, so the panel and the key cannot disagree.
  if (_sInterface::checkKeyboardTrg(kKeyT) && pTracePosition != nullptr && cameraChoice() == slOrbitCamera) {
    pTracePosition->setCheck(!pTracePosition->isChecked());
  }
  // Trace the own car with the orbit camera.
  if (active == slOrbitCamera && own != nullptr && own->pCurrentCarState != nullptr) {
    if (auto* orbit = dynamic_cast<cOrbitCamera*>(channel->getCamera(slOrbitCamera))) {
      // A missing checkbox counts as checked: without the panel the camera traces both position
      // and yaw.
      if (pTracePosition == nullptr || pTracePosition->isChecked()) orbit->v3Interest = own->pCurrentCarState->position;
      if (pTraceRotation == nullptr || pTraceRotation->isChecked()) orbit->setRotY(own->pCurrentCarState->rotation.y);
    }
  }
  if (_sInterface::checkKeyboardTrg(kKeyH)) {
    cActor* lit = ctrlHeld() ? other : own;
    // The exclusive or flips just the headlight bit and leaves the other state flags alone. With
    // Ctrl the other car is meant, otherwise the own one.
    if (lit != nullptr && lit->pCurrentCarState != nullptr) lit->pCurrentCarState->flags ^= cCarState::kFLAG_HEADLIGHT;
  }
  if (_sInterface::checkKeyboardTrg(kKeyS) && renderer != nullptr) renderer->setEnableDrawSun(!renderer->isEnableDrawSun());
  if (_sInterface::checkKeyboardTrg(kKeyF) && (active == slViewerCamera || active == slOrbitCamera) && own != nullptr &&
      own->pCurrentCarState != nullptr) {
    if (auto* viewer = dynamic_cast<cViewerCamera*>(channel->getCamera(active))) {
      const _sSerial::_sVector3d& p = own->pCurrentCarState->position;
      // The fourth component is the radius: the view is framed on a ball of 3.5 units around the
      // car's position.
      const _sSerial::_sVector4d sphere{p.x, p.y, p.z, 3.5f};
      viewer->focus(&sphere);
    }
  }

  // Combine the car textures once every car model has loaded.
  if (!bTexturesCombined) {
    bool loaded = true;
    for (int32_t i = 0; i < cRace::kSlots; ++i) {
      const cActor* a = pRace->getActor(i);
      // Empty slots and actors without a model do not hold the step back, so a race with one car
      // need not wait for a second.
      if (a == nullptr || a->pCarModel == nullptr) continue;
      // A model that has loaded but still has queued commands counts as unfinished, since
      // combining before they are processed would work on a model about to change.
      if (!a->pCarModel->isCompletedLoading() || a->pCarModel->getUnprocessedCommandNumber() != 0) loaded = false;
    }
    if (loaded && renderer != nullptr) {
      pRace->combineTexture();
      pRace->combineCarObject();
      pRace->initEffect(false);
      bTexturesCombined = true;
    }
  }
  // The test for active >= 0 matters when the onboard camera has no slot: both values would then
  // be -1 and would match without any onboard view.
  if (own != nullptr) own->slDrawMode = active == slOnboardCamera && active >= 0 ? 2 : 0;

  const cUi* ui = tInterfaceSupport<cUi>::pInstance;
  // A press during a camera blend is dropped, not queued, so slViewToggle stays in step with the
  // camera that was actually requested.
  if (ui != nullptr && (ui->ulTrg & cUi::kBTN_VIEW) != 0 && !cameraBlending()) {
    if (ctrlHeld()) {
      setViewerCamera();
    } else {
      ++slViewToggle;
      // The lowest bit of the counter picks the view: from 0 the first press gives 1 and the
      // onboard camera, the second gives 2 and the back view.
      const bool onboard = (slViewToggle & 1) != 0;
      if (renderer != nullptr) {
        renderer->bDrawBackMirror = onboard;
        // The back view turns the specular map on again. The onboard view turns it off only when a
        // single car is racing; with more cars the setting stays as it was.
        if (!onboard) {
          renderer->setEnableDrawCarSpecularMap(true);
        } else if (pRace->slActorCount == 1) {
          renderer->setEnableDrawCarSpecularMap(false);
        }
      }
      switchCamera(onboard ? slOnboardCamera : slBackViewCamera);
    }
  }

  // The direction is taken before the race step and reused by the V and B keys after it, so those
  // keys record the view as it was at the start of this update. The +Z default is not applied to a
  // light, because the uses below also ask for haveDir.
  _sSerial::_sVector3d dir{0.0f, 0.0f, 1.0f};
  const bool haveDir = channel != nullptr && cameraDirection(channel->getCamera(channel->slActive), dir);

  if (isNightCourse()) {
    const bool viewer = active >= 0 && active == slViewerCamera;
    // On a night course the relighting by the course pauses while the viewer camera is active, and
    // light 0 follows the view direction instead. Leaving that camera sets the flag again on the
    // next update.
    pRace->bCourseRelight = !viewer;
    if (viewer && haveDir && renderer != nullptr) renderer->setLightDirection(cRenderer::kLIGHT_0, dir);
  }
  // Must come before pRace->update(), so that the step below works with the path points and
  // positions the panel asked for.
  followPanelPath(own, other);
  if (pCulling != nullptr && pCulling->isOnReleased()) {
    if (auto* model = courseModel()) model->setEnableCulling(pCulling->isChecked());
  }

  pRace->update();

  if (haveDir && _sInterface::checkKeyboardTrg(kKeyV)) {
    if (isNightCourse()) {
      if (cCourseLight::sLight* light = selectedLight()) {
        // Working on a copy leaves the selected light as it is: V adds a new light with the same
        // settings, aimed along the view. On a day course the key aims light 1 instead.
        cCourseLight::sLight copy = *light;
        copy.v3Direction = dir;
        courseLights()->appendLight(copy);
      }
    } else if (renderer != nullptr) {
      renderer->setLightDirection(cRenderer::kLIGHT_1, dir);
    }
  }
  if (haveDir && renderer != nullptr && _sInterface::checkKeyboardTrg(kKeyB)) renderer->setLightDirection(cRenderer::kLIGHT_0, dir);
  if (isNightCourse() && pLightList != nullptr && pLightList->getItemNumber() > 0) {
    const bool back = _sInterface::checkKeyboardTrg(kKeyS);
    // S moves by -1 and W by +1. If both are pressed in the same frame, S wins.
    if (back || _sInterface::checkKeyboardTrg(kKeyW)) moveSelectedLight(back ? -1 : 1);
  }

  updateUI();
  updateToneEditor();
  updateCardPage();

  if (_sInterface::checkKeyboardTrg(kKeyN)) swapDrivenCar();
  if (_sInterface::checkKeyboardTrg(kKeyR)) {
    const cActor* first = pRace->getActor(0);
    // R always addresses the car in slot 0, even after N has handed the driving to slot 1. bWet
    // flips only when there is a model to receive it, so the flag matches what was last sent.
    if (auto* model = first != nullptr ? dynamic_cast<cCarModel*>(first->pCarModel) : nullptr) {
      bWet = !bWet;
      model->setEnableWet(bWet);
    }
  }
}

// Hands the driving over between slots 0 and 1. Both cars must run a cTestCarProg; otherwise it
// returns before changing anything.
void seqRaceTest::swapDrivenCar() {
  cActor* a = pRace->getActor(0);
  cActor* b = pRace->getActor(1);
  auto* pa = a != nullptr ? dynamic_cast<cTestCarProg*>(a->pCarProgram) : nullptr;
  auto* pb = b != nullptr ? dynamic_cast<cTestCarProg*>(b->pCarProgram) : nullptr;
  if (pa == nullptr || pb == nullptr) return;
  pa->bDriving = !pa->bDriving;
  // The second flag is derived from the first, already flipped one, not flipped itself. Exactly
  // one car therefore drives afterwards, even if both flags were equal before.
  pb->bDriving = !pa->bDriving;
  // Swaps 0 and 1, as 1 - 0 = 1 and 1 - 1 = 0. The own actor is looked up only after this, for the
  // cameras to be given the new one.
  pRace->slLocalSlot = 1 - pRace->slLocalSlot;
  cActor* own = ownActor();
  cCameraChannel* channel = devcamera::current();
  if (channel == nullptr || own == nullptr) return;
  // The camera gets the address of the actor's pointer, not the state itself, so it still finds
  // the car if the actor switches to another state object. The actor must outlive this link.
  if (auto* back = dynamic_cast<cBackViewCamera*>(channel->getCamera(slBackViewCamera))) back->ppCarState = &own->pCurrentCarState;
  if (auto* onboard = dynamic_cast<cOnboardCamera*>(channel->getCamera(slOnboardCamera))) onboard->ppCarState = &own->pCurrentCarState;
}

// The race is drawn first and the overlays after it. The C key is handled here rather than in the
// update, so its switch takes effect in the same draw.
void seqRaceTest::onDraw(void*) {
  if (slPhase != kPHASE_RUN || pRace == nullptr) return;
  pRace->draw();
  const cActor* own = ownActor();
  // C with Ctrl held is left alone. The checkbox is set from the flag, which keeps the panel right
  // when the key is used instead of the mouse.
  if (_sInterface::checkTrgOn(_sInterface::kPORT_1, _sInterface::kKEY_C) && !ctrlHeld()) {
    bShowCollisionPolygon = !bShowCollisionPolygon;
    if (pShowCollision != nullptr) pShowCollision->setCheck(bShowCollisionPolygon);
  }
  if (bShowCollisionPolygon && own != nullptr && own->pCurrentCarState != nullptr) {
    const auto* crs = dynamic_cast<const cCourse*>(pRace->pCourse);
    if (crs != nullptr && crs->getCollision() != nullptr) {
      crs->getCollision()->drawColliPoly(_sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_MAIN), own->pCurrentCarState->position);
    }
  }
  if (ownIsTestCar() && own->pCurrentCarState != nullptr) {
    // Five results with their letter, the last four only on ground.
    for (int32_t i = 0; i < cCarState::kCollisions; ++i) {
      const char* text = makeColliAttrString(&own->pCurrentCarState->collision[i], i >= 5);
      // The text goes through "%s", so a percent sign in it is not read as a format, and a text
      // that is too long is cut to fit and still terminated.
      std::snprintf(aszColliText[i], kColliTextSize, "%s", text);
    }
  }
  drawShaderPages();
  drawHeadLightFields();
  if (pTone != nullptr) pTone->draw(_sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_MAIN));
}

// Returns null when there is no race, when the course is not a cCourse or when its model is of
// another type, so callers have to test the result.
cCourseModel* seqRaceTest::courseModel() const {
  auto* crs = dynamic_cast<cCourse*>(pRace != nullptr ? pRace->pCourse : nullptr);
  return crs != nullptr ? dynamic_cast<cCourseModel*>(crs->pModel) : nullptr;
}

// Links cars and panel in two independent steps: the second car is placed relative to the own one,
// then the own car and the path slider are kept in agreement. Needs pRace to be set.
void seqRaceTest::followPanelPath(cActor* own, cActor* other) {
  // A path-point car beside the own one keeps the panel's offset and the own brake.
  if (other != nullptr && own != nullptr && pOtherOffset != nullptr && pRace->slActorCount >= 2) {
    if (auto* beside = dynamic_cast<cPathPointCar*>(other->pCarProgram)) {
      // With the own car at 120 and an offset of 5 on the panel, the car beside it is put at path
      // point 125.
      beside->setPathPoint(own->fCoursePosition + pOtherOffset->getValue());
      if (own->pCurrentCarState != nullptr && other->pCurrentCarState != nullptr) {
        other->pCurrentCarState->brake = own->pCurrentCarState->brake;
      }
    }
  }
  const auto* crs = dynamic_cast<const cCourse*>(pRace->pCourse);
  const cPathUtil* path = crs != nullptr ? crs->getCenterPath() : nullptr;
  if (pCarPathPoint == nullptr || path == nullptr || path->getCount() <= 0 || own == nullptr ||
      own->pCurrentCarState == nullptr) {
    return;
  }
  // The slider's focus decides the direction. While it has the focus, its value moves the car;
  // otherwise the car's position sets the value. Without this split the two would overwrite each
  // other.
  if (pCarPathPoint->isEnableFocus()) {
    const _sSerial::_sVector3d p = path->getPointEx(pCarPathPoint->getValue());
    // The car is set one unit above the path point and stopped. Its program is then initialised
    // again, so that it starts from the new place rather than carrying on from the old motion.
    own->pCurrentCarState->position = {p.x, p.y + 1.0f, p.z};
    own->pCurrentCarState->speed = 0.0f;
    if (own->pCarProgram != nullptr) own->pCarProgram->init(static_cast<unsigned long>(pRace->slRaceTime));
    own->setCondition(cActor::kCONDITION_RACING, pRace->slRaceTime);
  } else {
    pCarPathPoint->setValue(path->searchPointEx(own->pCurrentCarState->position, 0));
  }
}

// Rebuilds a car in place from its character's current spec. The checks come before anything is
// torn down, so a false result leaves the actor unchanged. The actor must already have a current
// state.
bool seqRaceTest::reloadActor(cActor* actor) const {
  if (actor == nullptr || actor->pCharacter == nullptr || pRace == nullptr) return false;
  cCarSpec* spec = actor->pCharacter->getCurrentCar();
  const cCarDB* cars = cCarDB::_pInstance;
  // A car without a record has no geometry or flags to build from.
  if (spec == nullptr || cars == nullptr || cars->getCarByID(spec->nCarID) == nullptr) return false;
  if (actor->pCarProgram != nullptr) actor->pCarProgram->exit();
  // Position and rotation are copied by value, because the actor is initialised again below and
  // they have to be put back afterwards.
  const _sSerial::_sVector3d position = actor->pCurrentCarState->position;
  const _sSerial::_sVector3d rotation = actor->pCurrentCarState->rotation;
  uint32_t shadowMap = 0;
  if (actor->pCarModel != nullptr) {
    // The shadow map index has to be read before the model is deleted. It stays 0 if there was no
    // model or it was of another type.
    if (const auto* model = dynamic_cast<const cCarModel*>(actor->pCarModel)) shadowMap = model->getShadowMapIndex();
    actor->pCarModel->destroy();
    delete actor->pCarModel;
    actor->pCarModel = nullptr;
  }
  actor->init(actor->slSlot, pRace->slRaceTime);
  if (actor->pCarModel != nullptr) {
    actor->pCarModel->setEnableDrawShadow(true);
    actor->pCarModel->postCommand(iCarModel::kCOMMAND_ID_SET_SHADOW_MAP_INDEX, shadowMap, 0);
    // Handles the queue at once, so the shadow map index just posted is in place before the car is
    // next drawn.
    if (auto* model = dynamic_cast<cCarModel*>(actor->pCarModel)) model->processAllCommands();
  }
  actor->pCurrentCarState->position = position;
  // kYawTurn is added to the saved yaw on each rebuild; pitch and roll return as they were. The
  // tyre matrices come next because they must fit the restored pose.
  actor->pCurrentCarState->rotation = {rotation.x, rotation.y + kYawTurn, rotation.z};
  actor->pCurrentCarState->updateTireMatrix(spec);
  if (actor->pCarProgram != nullptr) actor->pCarProgram->init(static_cast<unsigned long>(pRace->slRaceTime));
  actor->setCondition(cActor::kCONDITION_RACING, pRace->slRaceTime);
  return true;
}

void seqRaceTest::releaseCharacters() {}

// The order follows who points at whom: the cameras go while the actors they follow still exist,
// the drivers only after the race that uses them, and the session last because it is needed to
// destroy the race.
void seqRaceTest::onExit(void*) {
  card.destroy();
  pTone.reset();
  destroyUI();
  cVostPackManager::destroyCurrent();
  cVostPackManager::resetCurrent();
  cCameraChannel* channel = devcamera::current();
  devcamera::remove(channel, slOnboardCamera);
  devcamera::remove(channel, slBackViewCamera);
  devcamera::remove(channel, slViewerCamera);
  devcamera::remove(channel, slOrbitCamera);
  cGameSession* session = cGameSession::_pInstance;
  if (pRace != nullptr) {
    // The drivers are collected first, since the actors that lead to them go with the race. Two
    // slots must not share a character, as each pointer found here is deleted.
    cCharacter* drivers[cRace::kSlots] = {};
    for (int32_t i = 0; i < cRace::kSlots; ++i) {
      const cActor* a = pRace->getActor(i);
      drivers[i] = a != nullptr ? a->pCharacter : nullptr;
    }
    // The race is exited only if the run phase was reached; an earlier stop goes straight to
    // destroying it.
    if (slPhase == kPHASE_RUN) pRace->exit();
    if (session != nullptr) session->destroyRace();
    for (cCharacter* d : drivers) delete d;
  } else if (session != nullptr) {
    session->destroyRace();
  }
  pRace = nullptr;
  if (cRenderer* renderer = cRenderer::getInstance()) {
    renderer->bDrawBackMirror = false;
    renderer->setEnableDrawSun(false);
    renderer->bDrawNaviMap = false;
  }
  for (const uint32_t id : {cRenderer::kSCENE_MANAGER_ID_PROJ_SHADOW_0, cRenderer::kSCENE_MANAGER_ID_PROJ_SHADOW_1}) {
    if (_sSceneManager* manager = _sSceneManager::get(id)) {
      const _sSerial::_sColor8 c = manager->getBackgroundColor();
      // Sets one byte of the packed colour and keeps the rest: 0x12345678 becomes 0x1234FF78.
      manager->setBackgroundColor(_sSerial::_sColor8{c.ulColor | 0x0000FF00u});
    }
  }
  delete session;
}
