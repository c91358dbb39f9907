// cPlayerCarViewer: the player's car on the stand of the matching search.
#include "game/battle/PlayerCarViewer.h"

#include <cmath>
#include <cstring>

#include "game/camera/Camera.h"
#include "game/camera/CameraChannel.h"
#include "game/camera/CameraInterface.h"
#include "game/carmodel/CarModel.h"
#include "game/course/CourseModel.h"
#include "game/playerdata/CourseDB.h"
#include "game/playerdata/Player.h"
#include "game/renderer/Renderer.h"

namespace {

// Builds a small scene, one car on a stand seen by its own camera, and runs it from draw().
// create() makes the camera, the course model and the car model, but both models may still be
// loading when it returns. draw() therefore does two jobs: it moves the loading on and it shows
// what is ready, so it has to be called repeatedly before isLoaded() can turn true. create() and
// the destructor look up the camera channel and the renderer anew and pass over either one that is
// absent.
cCameraChannel* mainChannel() {
  cCameraInterface* cameras = cCameraInterface::getInstance();
  return cameras != nullptr ? cameras->getMainChannel() : nullptr;
}

// The compare covers the 8 letters and the terminating zero, so a longer name that merely begins
// with "Selector" does not match. The first match wins; a null table or no match gives -1.
int32_t findStage(const cCourseDB* courses) {
  if (courses == nullptr) return -1;
  for (int32_t i = 0; i < courses->getCourseCount(); ++i) {
    const cCourseData* c = courses->getCourse(i);
    if (c != nullptr && std::memcmp(c->szName, cPlayerCarViewer::kStageName, sizeof cPlayerCarViewer::kStageName) == 0) {
      return i;
    }
  }
  return -1;
}

void projectedLightsOff(cRenderer* renderer) {
  if (renderer == nullptr) return;
  renderer->setEnableProjLight(0, false);
  renderer->setEnableProjLight(1, false);
}

}  // namespace

cPlayerCarViewer::cPlayerCarViewer() { carState.init(); }

bool cPlayerCarViewer::create(cPlayer* player) { return create(player != nullptr ? player->getCurrentCar() : nullptr); }

bool cPlayerCarViewer::create(const cCarSpec* spec) {
  const cCourseDB* courses = cCourseDB::getInstance();
  const int32_t index = findStage(courses);
  // Tested before anything is allocated, so a refusal leaves the viewer as it was. An existing
  // course model also refuses, which keeps a second create() from overwriting the pointers the
  // destructor must free.
  if (index < 0 || spec == nullptr || pCourseModel != nullptr) return false;
  // 1. The camera.
  if (cCameraChannel* channel = mainChannel()) {
    auto* camera = new cCamera();
    camera->v3Position = {0.0f, 2.0f, 5.0f};
    camera->v3Interest = {0.0f, 0.0f, 0.0f};
    camera->fFovY = 3.14159265f / 4.0f;
    slCamera = channel->addCamera(camera);
    if (slCamera >= 0) channel->setActive(slCamera);
  }
  // 2. The stand: its record as the course, direction 1, day and fine weather.
  const uint32_t code = (static_cast<uint32_t>(index) & 0xFFu) | kStageDirection;
  // The code holds the record's index in its low byte and the direction in bit 28: index 5 gives
  // 0x10000005.
  pCourseModel = new cCourseModel;
  pCourseModel->initialize(courses->getCourse(index), nullptr, code, 0, false, nullptr);
  // 3. The car.
  if (_pMakeCarModel != nullptr) {
    pCarModel = _pMakeCarModel(spec);
  } else {
    pCarModel = new cCarModel(spec);
    pCarModel->create(0, 0, true, false, true, nullptr, nullptr, 0, false);
  }
  // 4. The renderer.
  if (cRenderer* renderer = cRenderer::getInstance()) {
    renderer->bDrawCarSpecularMap = true;
    projectedLightsOff(renderer);
    renderer->bDrawBackMirror = false;
    renderer->bDrawSubWindow = false;
  }
  return true;
}

bool cPlayerCarViewer::isLoaded() const {
  return pCourseModel != nullptr && pCourseModel->_bCompleted && pCarModel != nullptr && pCarModel->isCompletedLoading();
}

void cPlayerCarViewer::draw() {
  if (pCourseModel == nullptr) return;
  carState.position = {0.0f, 0.0f, 4.0f};
  // The angle advances per draw and not per elapsed time: a full turn takes about 628 draws.
  fYaw += kTurnStep;
  carState.rotation = {0.0f, fYaw, 0.0f};
  // The matrix is built from the position and rotation set above, so it comes after them and
  // before the car model takes the state.
  carState.updateMatrix(pCarModel != nullptr ? pCarModel->spec : nullptr);
  if (pCarModel != nullptr) pCarModel->update(&carState, false);
  if (pCourseModel->_bCompleted) {
    pCourseModel->update();
  } else {
    pCourseModel->createPolling();
  }
  // Runs once, at the first draw that finds both models loaded.
  if (!bPrepared && isLoaded()) {
    bPrepared = true;
    pCarModel->setEnableDrawPerson(false, false);
    pCarModel->setEnableCombinedObject(true);
    pCarModel->setEnableDrawShadow(true);
    pCarModel->updateAttachedMaterial();
  }
  pCourseModel->draw();
  // The car waits for the stand as well as for its own loading, so it does not appear before there
  // is something under it.
  if (pCourseModel->_bCompleted && pCarModel != nullptr && pCarModel->isCompletedLoading()) pCarModel->draw();
}

cPlayerCarViewer::~cPlayerCarViewer() {
  delete pCarModel;
  pCarModel = nullptr;
  delete pCourseModel;
  pCourseModel = nullptr;
  if (cCameraChannel* channel = mainChannel(); channel != nullptr && slCamera >= 0) channel->remove(slCamera);
  slCamera = -1;
  if (cRenderer* renderer = cRenderer::getInstance()) {
    projectedLightsOff(renderer);
    renderer->bDrawSubWindow = false;
    renderer->setTone(1.0f, 1.0f, 1.0f);
  }
}
