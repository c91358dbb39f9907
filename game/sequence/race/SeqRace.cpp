/*
 * Runs the parts that are common to a race sequence, from binding to the session's race until the
 * closing fade and photos. The three cameras are kept as slot numbers of the main camera channel,
 * where -1 means no slot, so each use tests the slot first. Per frame, onTick advances the race
 * and poses the goal camera, onUpdate picks the player's draw mode, and onDraw passes on to the
 * race. All three stand still while the photo captor works. onCreate must come before
 * tickInitialize, which needs pRace, and beginFinalize before tickFinalize, which needs the fade
 * and the captor it sets up.
 */
#include "game/sequence/race/SeqRace.h"

#include <cstdlib>
#include <cstring>

#include "engine/system/System.h"
#include "game/app/Actor.h"
#include "game/app/GameDB.h"
#include "game/app/GameSession.h"
#include "game/app/Race.h"
#include "game/app/seam/AppRenderer.h"
#include "game/app/seam/RaceCourse.h"
#include "game/carmodel/CarState.h"
#include "game/camera/CameraChannel.h"
#include "game/camera/CameraInterface.h"
#include "game/camera/CarCameras.h"
#include "game/camera/LibRepCam.h"
#include "game/course/Course.h"
#include "game/effect/EasySSCaptor.h"
#include "game/input/Ui.h"
#include "game/playerdata/CourseDB.h"
#include "game/race_screens/Vost2DBackMirror.h"
#include "game/race_screens/VostGamePack.h"
#include "game/renderer/AsyncResource.h"
#include "game/screens2d/VostManager.h"
#include "game/screens2d/VostPack.h"
#include "kormelin/ClassObject.h"
#include "kormelin/Serializer.h"

// Repeats two releases of onExit for a sequence destroyed without it. Both helpers null their
// pointer, so running them twice is harmless.
seqRace::~seqRace() {
  deleteCaptor();
  releaseGoalCameraSet();
}

cGameSession* seqRace::session() { return cGameSession::_pInstance; }

cCameraChannel* seqRace::mainChannel() {
  cCameraInterface* cameras = cCameraInterface::_pInstance;
  return cameras != nullptr ? cameras->getMainChannel() : nullptr;
}

void seqRace::onCreate(void*) {
  slOnboardCamera = slBackViewCamera = slGoalCamera = -1;
  slViewMode = kVIEW_BACK;
  cGameSession* s = session();
  pRace = s != nullptr ? s->pRace : nullptr;
}

// Keeps the low byte of the course key and adds bit 28 for a reverse course: low byte 0x05 driven
// in reverse gives 0x10000005. Without a race or course the result is 0.
uint32_t seqRace::courseId() const {
  if (pRace == nullptr || pRace->pCourse == nullptr) return 0;
  const uint32_t key = pRace->pCourse->getCourseKey();
  return (key & 0xFFu) | (iRaceCourse::direction(key) != 0 ? kCOURSE_REVERSE : 0u);
}

void seqRace::goalCameraFile(uint32_t id, char* out, size_t outSize) {
  if (out == nullptr || outSize == 0) return;
  LibRepCam::cExecutor::createFileName(id, kGoalCameraUse, out, outSize);
  const cCourseDB* db = cCourseDB::_pInstance;
  const char* volume = db != nullptr ? db->getVolumeName() : nullptr;
  if (out[0] == '\0' || volume == nullptr || volume[0] == '\0') return;
  // The first seven characters (the data folder's "./data/") become "<volume>:", in the buffer.
  const size_t length = std::strlen(out);
  const size_t cut = length < 7 ? length : 7;
  const size_t head = std::strlen(volume) + 1;
  // The size is checked before anything moves. "./data/a.bin" (12 characters) with volume "vol"
  // becomes "vol:a.bin" and needs 12 - 7 + 4 + 1 = 10 bytes. A result that does not fit is
  // emptied, which loadGoalCameraSet takes as no file.
  if (length - cut + head + 1 > outSize) {
    out[0] = '\0';
    return;
  }
  // The tail moves first, because a volume name longer than six characters would overwrite its
  // start. The ranges overlap, hence memmove; the extra byte carries the terminator.
  std::memmove(out + head, out + cut, length - cut + 1);
  std::memcpy(out, volume, head - 1);
  out[head - 1] = ':';
}

void seqRace::tickInitialize() {
  cActor* actor = pRace != nullptr ? pRace->getLocalActor() : nullptr;
  cCameraChannel* channel = mainChannel();
  if (actor == nullptr || channel == nullptr) return;
  // A course that is not a cCourse gives null here, and both driving cameras then get a null
  // collision.
  auto* course = dynamic_cast<cCourse*>(pRace->pCourse);
  cCourseCollision* collision = course != nullptr ? course->getCollision() : nullptr;

  // 1. The back view, active at once.
  auto* back = new cBackViewCamera;
  // The camera gets the address of the actor's pointer, not the car state itself, so it follows
  // when the actor switches to another state. In return it must not be used after the actor is
  // gone.
  back->ppCarState = &actor->pCurrentCarState;
  back->pCollision = collision;
  slBackViewCamera = channel->addCamera(back);
  // A camera the full channel gave no slot still lives in its update list until the channel
  // goes: it must not follow the actor, which goes first.
  if (slBackViewCamera < 0) back->ppCarState = nullptr;
  if (slBackViewCamera >= 0) channel->setActive(slBackViewCamera);
  // 2. The onboard view.
  auto* onboard = new cOnboardCamera;
  onboard->ppCarState = &actor->pCurrentCarState;
  onboard->pCollision = collision;
  slOnboardCamera = channel->addCamera(onboard);
  if (slOnboardCamera < 0) onboard->ppCarState = nullptr;
  // 3. The goal camera.
  slGoalCamera = channel->addCamera(new cCamera);
  // 4, 5.
  loadGoalCameraSet();
}

// Every early return leaves pGoalCameraSet null, and onTick then keeps the driving view at the
// goal. The old set is released first, so a repeated call does not leak a reference.
void seqRace::loadGoalCameraSet() {
  releaseGoalCameraSet();
  char name[LibRepCam::cExecutor::kPathSize];
  goalCameraFile(courseId(), name, sizeof name);
  if (name[0] == '\0') return;
  cAsyncBinary file;
  file.initialize(name);
  if (!file.load(true)) return;
  const auto* bytes = static_cast<const unsigned char*>(file.getBuffer());
  const int32_t size = file.getBufferBytes();
  if (bytes == nullptr || size <= 0) return;
  kormelin::Object* root = nullptr;
  {
    kormelin::Serializer reader;
    root = reader.deserializeFromMemory(bytes, static_cast<unsigned int>(size), kormelin::Serializer::kBUFFER_TYPE_IMAGE);
  }
  if (root == nullptr) return;
  const kormelin::ClassObject* kind = root->getRTTI();
  // The type must be checked before the static_cast below, since the file decides what the root
  // object is. A root of another class is unlinked here because nothing else will release it.
  if (kind == nullptr || !kind->isSubClassOf(LibRepCam::cExecutor::getClassObject())) {
    root->unlink();
    return;
  }
  pGoalCameraSet = static_cast<LibRepCam::cExecutor*>(root);
}

void seqRace::releaseGoalCameraSet() {
  if (pGoalCameraSet == nullptr) return;
  pGoalCameraSet->unlink();
  pGoalCameraSet = nullptr;
}

void seqRace::setViewMode(long mode, long blendTime) {
  slViewMode = static_cast<int32_t>(mode & 1);
  onChangeView(mode, blendTime);
}

void seqRace::checkViewChange() {
  const cUi* ui = tInterfaceSupport<cUi>::pInstance;
  if (ui == nullptr || (ui->ulTrg & cUi::kBTN_VIEW) == 0) return;
  const cCameraChannel* channel = mainChannel();
  // A press during a blend is dropped, not queued, so slViewMode stays in step with the view the
  // channel is heading for.
  if (channel == nullptr || channel->bInterpolating) return;
  const int32_t previousMode = slViewMode;
  slViewMode ^= 1;
  // Only bit 0 of the mode counts, so adding 1 names the other view: 0 becomes 1 (onboard), and 1
  // becomes 2, whose bit 0 is clear (back view).
  onChangeView(previousMode + 1, kViewBlendMs);
}

void seqRace::onChangeView(long mode, long blendTime) const {
  const bool onboard = (mode & 1) != 0;
  // The mirror needs the onboard view and at least one other actor. Renderer and 2D frame are set
  // together, even when the camera switch below is skipped.
  const bool mirror = onboard && pRace != nullptr && pRace->slActorCount > 1;
  if (iAppRenderer* renderer = iAppRenderer::get()) renderer->setEnableBackMirror(mirror);
  if (cVostGamePack* pack = cVostPackManager::getGamePack(); pack != nullptr && pack->pBackMirror != nullptr) {
    pack->pBackMirror->effect()->bVisible = mirror;
  }
  cCameraChannel* channel = mainChannel();
  if (channel == nullptr) return;
  const int32_t target = onboard ? slOnboardCamera : slBackViewCamera;
  if (target < 0) return;
  if (blendTime > 0) {
    channel->interpolate(target, static_cast<int32_t>(blendTime));
  } else {
    channel->setActive(target);
  }
}

// Asks the channel rather than slViewMode: while the goal camera is active this is false even if
// the player chose the onboard view, so onUpdate draws the car from outside.
bool seqRace::isOnboardCamera() const {
  const cCameraChannel* channel = mainChannel();
  return channel != nullptr && slOnboardCamera >= 0 && channel->slActive == slOnboardCamera;
}

bool seqRace::isCompleteSS() const { return pSSCaptor == nullptr || pSSCaptor->isCompleted(); }

// The captor already exists during the fade, but the race keeps running until tickFinalize sets
// step 1.
bool seqRace::isCaptorBusy() const { return pSSCaptor != nullptr && slFinalizeStep == 1 && !pSSCaptor->isCompleted(); }

void seqRace::deleteCaptor() {
  delete pSSCaptor;
  pSSCaptor = nullptr;
}

void seqRace::onTick(void*) {
  if (isCaptorBusy() || pRace == nullptr) return;
  // The state before the tick is kept so the goal is noticed only on the tick that reaches it.
  // Otherwise the camera would be drawn anew every frame.
  const cRace::RACE_STATE before = pRace->slState;
  pRace->tick();
  cCameraChannel* channel = mainChannel();
  cActor* actor = pRace->getLocalActor();
  if (channel == nullptr || actor == nullptr) return;
  if (before != cRace::kRACE_STATE_GOAL && pRace->slState == cRace::kRACE_STATE_GOAL && actor->slRank == 0 &&
      pGoalCameraSet != nullptr && pGoalCameraSet->getCameraCount() > 0 && slGoalCamera >= 0) {
    channel->setActive(slGoalCamera);
    // The cast to unsigned keeps a negative draw in range: -1 with 4 cameras gives 4294967295 % 4
    // = 3. The count was tested above, so the division is never by zero.
    const int draw = _pRandom != nullptr ? _pRandom() : std::rand();
    ulGoalCameraIndex = static_cast<uint32_t>(draw) % pGoalCameraSet->getCameraCount();
  }
  if (pGoalCameraSet != nullptr && slGoalCamera >= 0 && channel->slActive == slGoalCamera) {
    const cPathUtil* path = pRace->pCourse != nullptr ? pRace->pCourse->getCenterPath() : nullptr;
    const _sSerial::_sVector3d position =
        actor->pCurrentCarState != nullptr ? actor->pCurrentCarState->position : _sSerial::_sVector3d{0.0f, 0.0f, 0.0f};
    pGoalCameraSet->update(path, position, actor->fCoursePosition, (courseId() & kCOURSE_REVERSE) != 0,
                           ulGoalCameraIndex);
    pGoalCameraSet->load(channel->getCamera(slGoalCamera));
  }
}

void seqRace::onUpdate(void*) {
  if (isCaptorBusy() || pRace == nullptr) return;
  if (cActor* actor = pRace->getLocalActor()) {
    actor->slDrawMode = isOnboardCamera() ? kDRAW_MODE_INSIDE : cActor::kDRAW_MODE_ACTOR;
  }
  pRace->update();
}

void seqRace::onDraw(void*) {
  if (isCaptorBusy() || pRace == nullptr) return;
  pRace->draw();
}

void seqRace::beginFinalize(bool takePhoto) {
  if (cVostManager* vost = cVostManager::g_pVostManager) vost->FadeOut(kFadeFrames);
  deleteCaptor();
  if (cGameSession* s = session()) {
    const uint32_t flags = s->flagsWord();
    if ((flags & kFLAG_PHOTO_WANTED) != 0 && (flags & kFLAG_SCREENSHOT_REQUESTED) == 0) {
      if (takePhoto) {
        pSSCaptor = new cEasySSCaptor;
      } else {
        // No photos will be taken this time, so a flag left from before must not claim otherwise.
        s->flagsWord() &= ~kFLAG_PHOTO_TAKEN;
      }
    }
  }
  slFinalizeStep = 0;
}

void seqRace::tickFinalize() {
  if (slFinalizeStep == 0) {
    const cVostManager* vost = cVostManager::g_pVostManager;
    // Nothing ends before the screen is black. Without a captor the sequence dies here; with one,
    // step 1 starts in this same call and goes straight on to the captor's first update.
    if (vost != nullptr && !vost->isFadeFinish()) return;
    if (pSSCaptor == nullptr) {
      kill();
      return;
    }
    if (pRace != nullptr) pRace->termGhost();
    if (!pSSCaptor->initialize(session())) {
      deleteCaptor();
      kill();
      return;
    }
    slFinalizeStep = 1;
  }
  if (pSSCaptor != nullptr && !pSSCaptor->isCompleted()) {
    pSSCaptor->onUpdate();
    return;
  }
  // Set only once the captor reports completion; a failed initialize has already left without it.
  if (cGameSession* s = session()) s->flagsWord() |= kFLAG_PHOTO_TAKEN;
  deleteCaptor();
  kill();
}

void seqRace::drawFinalize() {
  if (slFinalizeStep == 1 && pSSCaptor != nullptr && !pSSCaptor->isCompleted()) pSSCaptor->onDraw();
}

void seqRace::onExit(void*) {
  deleteCaptor();
  releaseGoalCameraSet();
  // The cameras go before pRace->exit() because they point into the actor. Clearing each slot to
  // -1 keeps a later call from using a slot that was given back.
  if (cCameraChannel* channel = mainChannel()) {
    for (int32_t* slot : {&slGoalCamera, &slOnboardCamera, &slBackViewCamera}) {
      if (*slot >= 0) channel->remove(*slot);
      *slot = -1;
    }
    channel->bUpdateProjection = true;
    if (_sSystem::ulWindowSizeY != 0) {
      channel->fAspect = static_cast<float>(_sSystem::ulWindowSizeX) / static_cast<float>(_sSystem::ulWindowSizeY);
    }
  }
  if (cGameSession* s = session(); s != nullptr && s->pGameConfig != nullptr) {
    uint8_t& byte = s->pGameConfig->ucData[2];
    // Only bit 3 changes and the other settings in the byte stay: 0x05 becomes 0x0D for onboard,
    // and 0x0D becomes 0x05 for the back view.
    byte = static_cast<uint8_t>(slViewMode != 0 ? (byte | kCONFIG_ONBOARD) : (byte & ~kCONFIG_ONBOARD));
  }
  if (pRace != nullptr) pRace->exit();
}
