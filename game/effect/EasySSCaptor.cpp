// cEasySSCaptor: the four automatic photos of a finished race.
#include "game/effect/EasySSCaptor.h"

#include <cfloat>
#include <cstdlib>
#include <utility>

#include "engine/database/opengl/zirn_texture_gl.h"
#include "game/app/Actor.h"
#include "game/app/GameSession.h"
#include "game/app/Race.h"
#include "game/camera/LibRepCam.h"
#include "game/carmodel/CarModel.h"
#include "game/carmodel/CarState.h"
#include "game/carsim/GhostResource.h"
#include "game/course/Course.h"
#include "game/util/PathUtil.h"
#include "kormelin/Serializer.h"

namespace {

using Vec = _sSerial::_sVector3d;

}  // namespace

// Position i - 1 is swapped with a j drawn from i to n - 1, so strictly behind it; drawing from i
// - 1 would let entries stay put. With n = 4 the first pass picks j from 1 to 3 and the last can
// only pick 3. A list of two is therefore swapped every time, and a list of none or one is left
// alone.
void cEasySSCaptor::shuffle(std::vector<unsigned long>& list) const {
  const size_t n = list.size();
  for (size_t i = 1; i < n; ++i) {
    const size_t j = i + static_cast<size_t>(static_cast<unsigned>(std::rand())) % (n - i);
    std::swap(list[j], list[i - 1]);
  }
}

// Without a camera or a current frame the result is a default-constructed _sCamera with no look-at
// or lens set, so a caller must have evaluated the camera first.
_sCamera cEasySSCaptor::makeCamera(const LibRepCam::cCam* camera) {
  _sCamera out;
  const LibRepCam::sFrame* frame = camera != nullptr ? camera->_pCurrentFrame : nullptr;
  if (frame == nullptr) return out;
  out.vPosition = frame->v3Pos;
  out.vInterest = frame->v3Target;
  out.vDirection = {frame->v3Target.x - frame->v3Pos.x, frame->v3Target.y - frame->v3Pos.y,
                    frame->v3Target.z - frame->v3Pos.z};
  // The frame stores up as a point in space, not as a direction, so the eye is subtracted before
  // normalising.
  const Vec up = unitOr({frame->v3Up.x - frame->v3Pos.x, frame->v3Up.y - frame->v3Pos.y, frame->v3Up.z - frame->v3Pos.z},
                        {0.0f, 1.0f, 0.0f});
  out.vUp = up;
  out.setLookAt();
  float nearDistance = kNear;
  // The camera's own near distance can only push the plane outwards: a flagged 0.5 is used, while
  // a flagged 0.05 leaves kNear at 0.1.
  if ((camera->_ulFlags & LibRepCam::cCam::kFLAG_FIX_NEAR) != 0 && frame->fNear > kNear) nearDistance = frame->fNear;
  out.setPerspective(frame->fFovY, static_cast<float>(kWidth) / static_cast<float>(kHeight), nearDistance, kFar);
  return out;
}

bool cEasySSCaptor::initialize(cGameSession* session) {
  cRace* race = session != nullptr ? session->pRace : nullptr;
  if (race == nullptr) return false;
  // 1. The race's course, its actors' car models in order and its recording.
  auto* course = dynamic_cast<cCourse*>(race->pCourse);
  auto* recording = dynamic_cast<cGhostResource*>(race->pGhost);
  std::vector<cCarModel*> models;
  for (int32_t a = 0; a < race->slActorCount; ++a) {
    const cActor* actor = race->getActor(a);
    auto* model = actor != nullptr ? dynamic_cast<cCarModel*>(actor->pCarModel) : nullptr;
    if (model != nullptr) models.push_back(model);
  }
  // The casts give null for a course or recording of another class, and nothing has been touched
  // in the session by then.
  if (course == nullptr || recording == nullptr) return false;
  // 2.
  cSSCaptor::initialize(course, models, recording, kWidth, kHeight);

  // 3. The camera set.
  char name[LibRepCam::cExecutor::kPathSize];
  LibRepCam::cExecutor::createFileName(course->getCourseKey(), kUseName, name);
  if (name[0] == '\0') return false;
  kormelin::Object* root = nullptr;
  {
    kormelin::Serializer reader;
    root = reader.deserialize(name, nullptr);
  }
  if (root == nullptr) return false;
  // The set is the same object as root seen through its class, so releasing root is enough. From
  // here on each way out has to unlink root.
  LibRepCam::cExecutor* set = LibRepCam::cExecutor::dynamicCast(root);
  if (set == nullptr) {
    root->unlink();
    return false;
  }

  // 4. Portrait and landscape cameras.
  std::vector<unsigned long> portrait;
  std::vector<unsigned long> landscape;
  for (uint32_t i = 0; i < set->getCameraCount(); ++i) {
    const LibRepCam::cCam* c = set->getCamera(i);
    // The lists hold camera indices of the set rather than pointers, and an empty slot is passed
    // over without shifting the numbers of the others.
    if (c == nullptr) continue;
    ((c->_ulFlags & LibRepCam::cCam::kFLAG_VERTICAL) != 0 ? portrait : landscape).push_back(i);
  }
  if (portrait.size() < 2 || landscape.size() < 2) {
    root->unlink();
    return false;
  }
  // 5, 6.
  shuffle(landscape);
  shuffle(portrait);
  // The lists were shuffled, so their first two entries are a random pair without repeats. This
  // needs the check for two entries in each list above.
  const unsigned long chosen[4] = {landscape[0], landscape[1], portrait[0], portrait[1]};
  // 7. Earlier photos go only now that new ones will be made.
  session->destroySSTextures();

  // 8. One shot per camera.
  const cPathUtil* path = course->getCenterPath();
  // This is the player's index in the recording, which is not an index into models, since actors
  // without a car model were left out there.
  const long focus = recording->slPlayerIndex;
  for (unsigned long index : chosen) {
    LibRepCam::cCam* camera = set->getCamera(static_cast<uint32_t>(index));
    const float t = camera->_fBegin;
    const Vec point = path != nullptr ? path->getPointEx(t) : Vec{0.0f, 0.0f, 0.0f};
    // The search keeps the recorded frame with the smallest squared distance to the section's
    // start. The strict comparison lets the earliest of equally near frames win, and frame 0 stays
    // chosen when no frame has a record.
    long best = 0;
    float bestDistance = FLT_MAX;
    for (long f = 0; f < recording->getFrameCount(); ++f) {
      const cGhostResource::RECORD* r = recording->record(focus, f);
      if (r == nullptr) continue;
      const float dx = r->v3Pos.x - point.x, dy = r->v3Pos.y - point.y, dz = r->v3Pos.z - point.z;
      const float d = dx * dx + dy * dy + dz * dz;
      if (d < bestDistance) {
        bestDistance = d;
        best = f;
      }
    }
    const cGhostResource::RECORD* r = recording->record(focus, best);
    const uint32_t time = r != nullptr ? static_cast<uint32_t>(r->slTime) : 0u;
    cCarState state;
    state.init();
    // The car's state is read back from the recording at the found time, so the camera is aimed at
    // the same moment that captureScene is given.
    recording->get(focus, static_cast<long>(time), &state);
    // This has to come before makeCamera, which reads nothing but the camera's current frame.
    camera->update(state.position, t);
    const _sCamera shot = makeCamera(camera);
    const bool vertical = (camera->_ulFlags & LibRepCam::cCam::kFLAG_VERTICAL) != 0;
    _sSerial::_sTexture* texture =
        session->createSSTexture(vertical ? kHeight : kWidth, vertical ? kWidth : kHeight);
    if (texture != nullptr) texture->setName(camera->_name.getText());
    captureScene(&shot, time, texture);
  }
  // 9.
  root->unlink();
  return true;
}
