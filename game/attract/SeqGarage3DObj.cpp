// seqGarage::c3DObj: the floor of the garage and the player's cars on it. The car models are
// built one at a time in load order (the current car first); a re-initialisation keeps every
// car whose record is unchanged, and a new sticker texture rebuilds them all.
#include <algorithm>
#include <cstring>

#include "engine/scene/zirn_camera.h"
#include "engine/scene/zirn_scene_manager.h"
#include "game/app/AppModules.h"
#include "game/attract/SeqGarage.h"
#include "game/carmodel/CarModel.h"
#include "game/course/CourseModel.h"
#include "game/playerdata/CarDB.h"
#include "game/playerdata/CourseDB.h"
#include "game/renderer/Renderer.h"

namespace {

// Every stored field of the two records is equal (the plate and the 32 part ids included).
bool sameSpec(const cCarSpec& a, const cCarSpec& b) {
  // Both records are serialized with write() and compared as bytes, so padding inside the struct
  // plays no part. Two garage slots holding identical records count as equal, which reinitialize
  // has to allow for.
  uint8_t x[cCarSpec::kStoredSize];
  uint8_t y[cCarSpec::kStoredSize];
  a.write(x);
  b.write(y);
  return std::memcmp(x, y, sizeof x) == 0;
}

// -1 stands for both a missing course database and no matching name; reinitialize then leaves
// pFloor null. With duplicates the first record wins.
int32_t floorRecord(const cCourseDB* courses) {
  if (courses == nullptr) return -1;
  for (int32_t i = 0; i < courses->getCourseCount(); ++i) {
    const cCourseData* c = courses->getCourse(i);
    if (c != nullptr && std::strncmp(c->szName, seqGarage::c3DObj::kFloorName, sizeof c->szName) == 0) return i;
  }
  return -1;
}

}  // namespace

seqGarage::c3DObj::c3DObj() = default;

seqGarage::c3DObj::~c3DObj() {
  destroy();
  cars.clear();
  loadOrder.clear();
}

// Accepts null. The model goes first, while the state and the car's own spec it was made from
// still exist.
void seqGarage::c3DObj::deleteCar(sCar* car) {
  if (car == nullptr) return;
  if (car->pModel != nullptr) {
    car->pModel->destroy();
    delete car->pModel;
  }
  delete car->pState;
  delete car;
}

// Deletes the cars and the floor but only forgets the sticker texture, which this class does not
// own. The object can be filled again afterwards.
void seqGarage::c3DObj::destroy() {
  for (sCar* car : cars) deleteCar(car);
  cars.clear();
  delete pFloor;
  pFloor = nullptr;
  pStickerTexture = nullptr;
  loadOrder.clear();
}

// Clearing first leaves reinitialize no old car or floor to keep, so everything is built anew.
void seqGarage::c3DObj::initialize(const std::vector<const cCarSpec*>& specs, _sSerial::_sTexture* texture, unsigned long current) {
  destroy();
  reinitialize(specs, texture, current);
}

// Returns the first match; a null spec matches nothing.
std::list<seqGarage::c3DObj::sCar*>::iterator seqGarage::c3DObj::findBySpec(std::list<sCar*>& list, const cCarSpec* spec) {
  if (spec == nullptr) return list.end();
  return std::find_if(list.begin(), list.end(), [spec](const sCar* car) { return car != nullptr && sameSpec(car->spec, *spec); });
}

// The caller owns the result, which is never null, though its pModel is null when no car creator
// is registered. The other methods therefore test pModel before using it, while pState can be
// relied on.
seqGarage::c3DObj::sCar* seqGarage::c3DObj::makeCar(const cCarSpec& spec) const {
  auto* car = new sCar;
  // The model reads the record it was made from: the car's own copy.
  car->spec = spec;
  auto* make = cAppModules::get().race.newCarModel;
  car->pModel = make != nullptr ? make(&car->spec) : nullptr;
  // The model takes the sticker texture here, so pStickerTexture must already hold the new one.
  // Loading is not finished on return; update() carries it on.
  if (car->pModel != nullptr) car->pModel->create(0, 0, true, false, false, nullptr, pStickerTexture, 0, false);
  car->pState = new cCarState;
  car->pState->init();
  // A car the database does not hold (card data) stands with zero offsets and height.
  float p[cCarData::kSoftParamCount] = {};
  const cCarDB* db = cCarDB::getInstance();
  const cCarData* data = db != nullptr ? db->getCarByID(spec.nCarID) : nullptr;
  if (data != nullptr && data->pSoftParam != nullptr) std::copy_n(data->pSoftParam.get(), cCarData::kSoftParamCount, p);
  // p[0] and p[2] place the wheel pair at +z, p[1] and p[3] the pair at -z, each pair mirrored in
  // x. With p starting 0.75, 0.74, 1.3, 1.2 the wheels stand at (0.75, 0, 1.3), (-0.75, 0, 1.3),
  // (0.74, 0, -1.2) and (-0.74, 0, -1.2).
  const _sSerial::_sVector3d offsets[cCarState::kWheels] = {{p[0], 0.0f, p[2]}, {-p[0], 0.0f, p[2]}, {p[1], 0.0f, -p[3]}, {-p[1], 0.0f, -p[3]}};
  for (int32_t w = 0; w < cCarState::kWheels; ++w) car->pState->tireOffset[w] = offsets[w];
  // Half of the larger value: 0.62 and 0.64 give 0.32. setCarMatrix raises the car by this much.
  car->fHeightOffset = std::max(p[8], p[9]) / 2.0f;
  return car;
}

void seqGarage::c3DObj::reinitialize(const std::vector<const cCarSpec*>& specs, _sSerial::_sTexture* texture, unsigned long current) {
  // 1.
  refPosition = {0.0f, 0.0f, 0.0f};
  // 2. Without a "Selector" record the floor is skipped; the cars are still built and drawn.
  if (pFloor == nullptr) {
    const cCourseDB* courses = cCourseDB::getInstance();
    const int32_t index = floorRecord(courses);
    if (index >= 0) {
      pFloor = new cCourseModel;
      // The low byte carries the course index and bit 28 marks the floor, so index 5 gives
      // 0x10000005.
      pFloor->initialize(courses->getCourse(index), nullptr, (static_cast<uint32_t>(index) & 0xFFu) | kFloorCodeBit, 0, false, nullptr);
    }
  }
  // 3.
  if (texture != pStickerTexture) {
    // Models received the old texture when they were created, so none can be kept. This must come
    // before the matching below, which would otherwise carry them over.
    for (sCar* car : cars) deleteCar(car);
    cars.clear();
    pStickerTexture = texture;
  }
  // 4.
  if (!specs.empty()) {
    // The new list follows the order of specs. A null entry is skipped, so later cars move down
    // one index.
    std::list<sCar*> built;
    for (const cCarSpec* spec : specs) {
      auto kept = findBySpec(cars, spec);
      if (kept != cars.end()) {
        built.push_back(*kept);
        // Taking the match out of the old list keeps a second identical record from claiming the
        // same car, which would later be deleted twice. It also leaves only the unwanted cars
        // behind for the loop below.
        cars.erase(kept);
      } else if (spec != nullptr) {
        built.push_back(makeCar(*spec));
      }
    }
    for (sCar* car : cars) deleteCar(car);
    cars = std::move(built);
  }
  // 5.
  loadOrder.clear();
  if (!cars.empty()) {
    const unsigned long n = getCarNumber();
    // A current index past the end falls to the last car. With three cars, current 1 gives the
    // order 1, 0, 2 and current 7 gives 2, 0, 1.
    const unsigned long f = std::min(current, n - 1);
    loadOrder.push_back(f);
    for (unsigned long i = 0; i < n; ++i) {
      if (i != f) loadOrder.push_back(i);
    }
  }
}

seqGarage::c3DObj::sCar* seqGarage::c3DObj::at(unsigned long index) const {
  if (index >= cars.size()) return nullptr;
  auto it = cars.begin();
  std::advance(it, static_cast<long>(index));
  return *it;
}

// A missing floor counts as built, so the cars are drawn without it.
bool seqGarage::c3DObj::floorBuilt() const { return pFloor == nullptr || pFloor->_bCompleted; }

void seqGarage::c3DObj::setCarMatrix(unsigned long index, const _sSerial::_sMatrix34& m) {
  sCar* car = at(index);
  if (car == nullptr) return;
  // The height is added to the stored copy, so repeated calls with the same matrix do not lift the
  // car further.
  car->pState->matrix = m;
  car->pState->matrix.m[1][3] += car->fHeightOffset;
  car->pState->updateTireMatrix(&car->spec);
}

iCarModel* seqGarage::c3DObj::getCarModel(int index) const {
  const sCar* car = index >= 0 ? at(static_cast<unsigned long>(index)) : nullptr;
  return car != nullptr ? car->pModel : nullptr;
}

// A bad index or a car without a model reads the same as one still loading: false.
bool seqGarage::c3DObj::isCompletedLoading(long index) const {
  const sCar* car = index >= 0 ? at(static_cast<unsigned long>(index)) : nullptr;
  return car != nullptr && car->pModel != nullptr && car->pModel->isCompletedLoading();
}

void seqGarage::c3DObj::update() {
  // 1.
  if (pFloor != nullptr) {
    if (!pFloor->_bCompleted) {
      // While the floor is still being built the cars get no update, so their loading waits for
      // it.
      pFloor->createPolling();
      return;
    }
    pFloor->update();
  }
  cRenderer* renderer = cRenderer::getInstance();
  // 2.
  if (!cars.empty() && renderer != nullptr) {
    // The shadow caster position is the mean of all car positions, cars still loading included: x
    // of -3, 0 and 6 gives 1.
    _sSerial::_sVector3d mean{0.0f, 0.0f, 0.0f};
    for (const sCar* car : cars) {
      mean.x += car->pState->matrix.m[0][3];
      mean.y += car->pState->matrix.m[1][3];
      mean.z += car->pState->matrix.m[2][3];
    }
    const float n = static_cast<float>(cars.size());
    renderer->setShadowCasterPos(0, {mean.x / n, mean.y / n, mean.z / n});
  }
  // 3.
  for (unsigned long index : loadOrder) {
    sCar* car = at(index);
    if (car == nullptr || car->pModel == nullptr) continue;
    car->pModel->update(car->pState, false);
    // Stopping at the first unfinished car is what makes the models load one after another. A car
    // without a model is passed over above and does not hold up the rest.
    if (!car->pModel->isCompletedLoading()) break;
    // The person is switched off only once the model has loaded, and again on each update. Other
    // model classes take the same setting as a command.
    if (auto* model = dynamic_cast<cCarModel*>(car->pModel)) {
      model->setEnableDrawPerson(false, false);
    } else {
      car->pModel->postCommand(iCarModel::kCOMMAND_ID_SET_ENABLE_DRAW_PERSON, 0, 0);
    }
  }
  // 4.
  if (renderer != nullptr) renderer->setCarSpecularCameraPosition(refPosition);
}

// The distance is the offset from the eye projected on the direction. With the eye at z 10 looking
// along -z, cars at z 0 and z 4 give 10 and 6, so the second is in front. A car behind the eye
// gives a negative value and would win.
int32_t seqGarage::c3DObj::frontCar(const _sSerial::_sVector3d& eye, const _sSerial::_sVector3d& direction) const {
  int32_t front = 0;
  bool found = false;
  float nearest = 0.0f;
  int32_t i = 0;
  for (const sCar* car : cars) {
    if (car->pModel != nullptr && car->pModel->isCompletedLoading()) {
      const float d = (car->pState->matrix.m[0][3] - eye.x) * direction.x + (car->pState->matrix.m[1][3] - eye.y) * direction.y +
                      (car->pState->matrix.m[2][3] - eye.z) * direction.z;
      if (!found || d < nearest) {
        nearest = d;
        front = i;
        found = true;
      }
    }
    // Unloaded cars are counted too, so the result is a position in the whole list.
    ++i;
  }
  return front;
}

void seqGarage::c3DObj::draw() {
  // 1.
  if (!floorBuilt()) return;
  if (pFloor != nullptr) pFloor->draw();
  if (cars.empty()) return;
  // 2.
  _sSerial::_sVector3d eye{0.0f, 0.0f, 0.0f};
  // Without a scene camera the view is taken from the origin along -z.
  _sSerial::_sVector3d direction{0.0f, 0.0f, -1.0f};
  if (const _sSceneManager* m = _sSceneManager::get(kFloorScene); m != nullptr && m->getAttachedCamera() != nullptr) {
    const _sCamera* camera = m->getAttachedCamera();
    eye = camera->vPosition;
    // The third row of the view matrix is the camera's backward axis; negated it is the viewing
    // direction.
    direction = {-camera->mtxView.m[2][0], -camera->mtxView.m[2][1], -camera->mtxView.m[2][2]};
  }
  const int32_t front = frontCar(eye, direction);
  int32_t i = 0;
  for (sCar* car : cars) {
    // The group is rewritten for every cCarModel on each draw, so a car that is no longer in front
    // loses its raised group. The cast gives null for a car without a model.
    if (auto* model = dynamic_cast<cCarModel*>(car->pModel)) model->raisedSortGroup = i == front ? 1 : 0;
    ++i;
  }
  // 3.
  for (sCar* car : cars) {
    if (car->pModel != nullptr && car->pModel->isCompletedLoading()) car->pModel->draw();
  }
}
