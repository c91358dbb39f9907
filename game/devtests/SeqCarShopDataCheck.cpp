// seqCarShopDataCheck: the panel's choices applied to the car, the tuning model in the parts
// window, and the drive-train and parts-list lines.
#include "game/devtests/SeqCarShopDataCheck.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "engine/database/common/zirn_Scene_database.h"
#include "engine/database/zirn_shapde_header.h"
#include "engine/scene/zirn_camera.h"
#include "engine/scene/zirn_scene_manager.h"
#include "engine/system/Fix.h"
#include "engine/system/Interface.h"
#include "game/app/Timer.h"
#include "game/camera/CameraChannel.h"
#include "game/camera/CameraInterface.h"
#include "game/camera/ViewerCamera.h"
#include "game/carmodel/CarModel.h"
#include "game/course/CourseModel.h"
#include "game/devtests/DevCamera.h"
#include "game/devtests/SeqTimer.h"
#include "game/devtools/CarPartsShopDataCheckController.h"
#include "game/input/Ui.h"
#include "game/playerdata/CarDB.h"
#include "game/playerdata/CarData.h"
#include "game/playerdata/CarPartsChangeManager.h"
#include "game/playerdata/CourseDB.h"
#include "game/renderer/ModelObject.h"
#include "game/renderer/Renderer.h"
#include "game/renderer/ResourceStorage.h"
#include "game/util/LittleEndian.h"

namespace {

constexpr float kDegree = 0.017453292f;
constexpr float kFov45 = 0.7853982f;
// The panel reports this from getChangedPartsID in a frame without a part choice, so onUpdate
// skips the parts step.
constexpr uint16_t kNoPart = 0xFFFF;
// As a tuning word this is group 0 with both nibbles 15, so that combination cannot stand for a
// real item.
constexpr uint16_t kNoTuning = 255;

}  // namespace

// The placement for tabs without a view of their own: interest at the origin, eye 20 units down
// the negative z axis.
#define CAM_DEFAULT {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, -20.0f}, 0.0f, 0.0f, 0.0f}
// Indexed by the panel's tab number, so the order of the rows matters and there must be
// kCategories of them. resetCamera reads everything but the last float.
const seqCarShopDataCheck::sCameraEntry seqCarShopDataCheck::vCam[kCategories] = {
    CAM_DEFAULT,
    CAM_DEFAULT,
    {{0.68f, 0.4f, -0.5f}, {-0.205f, 0.028f, -2.79f}, -0.15f, 3.5f, 0.0f},
    CAM_DEFAULT,
    {{0.0f, 0.0f, 0.0f}, {3.46f, 0.8f, 1.467f}, 0.21f, 1.17f, 0.0f},
    {{0.0f, 0.0f, 0.0f}, {2.58f, 1.32f, 4.02f}, 0.27f, 0.57f, 0.0f},
    {{0.0f, 0.0f, 0.0f}, {-0.098f, 0.295f, 3.26f}, 0.09f, -0.03f, 0.0f},
    {{0.0f, 0.0f, 0.0f}, {2.765f, 1.0f, 2.33f}, 0.27f, 0.87f, 0.0f},
    {{0.0f, 0.0f, 0.0f}, {0.18f, 0.322f, -3.57f}, 0.09f, 3.09f, 0.0f},
    {{-0.42f, 0.45f, -0.09f}, {0.43f, 1.18f, -3.3f}, 0.33f, 2.88f, 0.0f},
    {{-0.41f, 0.09f, 0.23f}, {1.5f, 1.0f, 3.03f}, 0.27f, 0.6f, 0.0f},
    {{0.12f, -0.05f, -0.045f}, {1.852f, 1.6f, 1.41f}, 0.63f, 0.87f, 0.0f},
    {{-0.11f, 0.51f, -0.165f}, {1.7f, 0.92f, 1.19f}, 0.18f, 0.93f, 0.0f},
    CAM_DEFAULT,
    CAM_DEFAULT,
    CAM_DEFAULT,
    CAM_DEFAULT,
    CAM_DEFAULT,
};
#undef CAM_DEFAULT

// Indexed by the result of changeEquipParts. Entry 0 only keeps the codes aligned, since onDraw
// prints codes 1 to 4.
const char* const seqCarShopDataCheck::kMessages[5] = {"", "PARTS CHANGE.", "PARTS CHANGE AND REMOVE CUSTOM.",
                                                       "PARTS STOCKER OVERFLOW.", "PARTS CHANGE AND STOCKER OVERFLOW."};

seqCarShopDataCheck::seqCarShopDataCheck() { carState.init(); }

seqCarShopDataCheck::~seqCarShopDataCheck() = default;

// Copies the stock record by writing it to its 96 stored bytes and reading these back into out.
// When the car or its record is missing, out keeps what it held before.
bool seqCarShopDataCheck::baseSpec(unsigned short carId, cCarSpec& out) {
  const cCarDB* db = cCarDB::getInstance();
  const cCarData* car = db != nullptr ? db->getCarByID(carId) : nullptr;
  if (car == nullptr || car->pDefaultSpec == nullptr) return false;
  uint8_t bytes[96];
  car->pDefaultSpec->write(bytes);
  return out.read(bytes, sizeof bytes);
}

// Places the four wheels from the first four floats of the car's soft parameters: d[0] and d[1]
// are the x distances of the two pairs, d[2] and d[3] their z distances, the latter negated. With
// {0.7, 0.72, 1.2, 1.3}, wheel 0 stands at (0.7, 0, 1.2) and wheel 3 at (-0.72, 0, -1.3). Without
// the data the previous positions stay.
void seqCarShopDataCheck::setWheels(unsigned short carId) {
  const cCarDB* db = cCarDB::getInstance();
  const cCarData* car = db != nullptr ? db->getCarByID(carId) : nullptr;
  if (car == nullptr || car->pSoftParam == nullptr) return;
  const float* d = car->pSoftParam.get();
  carState.tirePosition[0] = {d[0], 0.0f, d[2]};
  carState.tirePosition[1] = {-d[0], 0.0f, d[2]};
  carState.tirePosition[2] = {d[1], 0.0f, -d[3]};
  carState.tirePosition[3] = {-d[1], 0.0f, -d[3]};
}

void seqCarShopDataCheck::resetCamera(int32_t tab) {
  // The camera is null when its channel did not take it, and the tab comes from the panel, so both
  // are checked before the table is indexed.
  if (pViewerCamera == nullptr || tab < 0 || tab >= kCategories) return;
  const sCameraEntry& e = vCam[tab];
  pViewerCamera->reset({e.afInterest[0], e.afInterest[1], e.afInterest[2]}, {e.afEye[0], e.afEye[1], e.afEye[2]}, e.fFirst,
                       e.fSecond);
}

// ---- Creation ----

void seqCarShopDataCheck::onCreateCourse() {
  if (const cCourseDB* courses = cCourseDB::getInstance()) {
    for (int32_t i = 0; i < courses->slCourseCount; ++i) {
      const cCourseData* record = courses->getCourse(i);
      // The comparison covers the whole identifier field, so a longer name that merely begins with
      // "Selector" does not match. Without a match pCourseModel stays null, which the later code
      // tests for.
      if (record == nullptr || std::strncmp(record->szIdentifier, "Selector", sizeof record->szIdentifier) != 0) continue;
      pCourseModel = new cCourseModel;
      // The course's index is offset to form the id passed here: index 3 gives 0x10000003.
      pCourseModel->initialize(record, nullptr, static_cast<uint32_t>(i) + 0x10000000u, 0, false, nullptr);
      break;
    }
  }
  if (cRenderer* renderer = cRenderer::getInstance()) {
    renderer->setEnableDrawCarSpecularMap(true);
    renderer->setEnableProjLight(0, true);
    renderer->setEnableProjLight(1, false);
    renderer->bDrawSubWindow = true;
  }
  for (int32_t id : {cRenderer::kSCENE_MANAGER_ID_PROJ_SHADOW_0, cRenderer::kSCENE_MANAGER_ID_PROJ_SHADOW_1}) {
    if (_sSceneManager* m = _sSceneManager::get(id)) {
      // Fills bits 8 to 15 of the clear colour and keeps the others, for example 0x80102030
      // becomes 0x8010FF30.
      m->setBackgroundColor(_sSerial::_sColor8{m->getBackgroundColor().ulColor | 0x0000FF00u});
    }
  }
}

void seqCarShopDataCheck::onDrawCourse() {
  if (pCourseModel != nullptr) pCourseModel->draw();
}

void seqCarShopDataCheck::onCreate(void*) {
  // 1.
  slTimer = seqtimer::create();
  if (sTimerData* t = seqtimer::get(slTimer)) t->start = seqtimer::now();
  // 2.
  if (_sSceneManager* main = _sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_MAIN)) {
    main->setViewportClearMode(true, true, _sSerial::_sColor8{0xE6404040u});
  }
  // 3. and 4.
  onCreateCourse();
  setPhase(0);
  // 5.
  pPanel = new cCarPartsShopDataCheckController;
  // Creation uses car 0 throughout, matching the initial usCarId, so onUpdate goes through its car
  // change only once the panel reports another number.
  pPanel->initialize(0);
  // 6. and 7.
  setWheels(0);
  pTuningModel = new cModelObject;
  // 8.
  pViewerCamera = new cViewerCamera;
  pViewerCamera->fFovY = kFov45;
  pViewerCamera->bUpdateProjection = true;
  slViewerCamera = devcamera::addActive(devcamera::current(), pViewerCamera);
  // A negative id means the camera was not registered. Clearing the pointer makes resetCamera and
  // onDraw pass over it.
  if (slViewerCamera < 0) pViewerCamera = nullptr;
  resetCamera(slSelectedTab);
  // 9.
  if (cCameraInterface* cameras = cCameraInterface::_pInstance) {
    slSubChannel = cameras->attach(cRenderer::kSCENE_MANAGER_ID_SUB_WINDOW);
    if (cCameraChannel* sub = cameras->getChannel(slSubChannel)) {
      pSubCamera = new cCamera;
      pSubCamera->v3Position = {0.0f, 5.0f, 10.0f};
      pSubCamera->v3Interest = {0.0f, 0.0f, 0.0f};
      slSubCamera = devcamera::addActive(sub, pSubCamera);
      if (slSubCamera < 0) pSubCamera = nullptr;
      // 11.
      sub->bUpdateProjection = true;
      // The parts window set up below is square, 231 by 231, so the aspect is 1. Change both
      // together.
      sub->fAspect = 1.0f;
    }
  }
  // 10.
  if (cRenderer* renderer = cRenderer::getInstance()) {
    _sScreenCoord window{};
    // The main viewport is read first so that the fields not overwritten below keep its values;
    // only position and size are replaced.
    if (const _sSceneManager* main = _sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_MAIN)) main->getViewport(&window);
    window.slX = 72;
    window.slY = 194;
    window.slWidth = 231;
    window.slHeight = 231;
    const _sScreenCoord frame{0, 0, 1360, 768, 1360, 768};
    renderer->setPartsWindowViewPort(window, &frame);
  }
  // 11.
  pSubWindowCamera = new _sCamera;
  // The scene manager keeps a pointer to this camera, which this class owns, so onExit has to
  // detach it before deleting it.
  if (_sSceneManager* sub = _sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_SUB_WINDOW)) sub->attachCamera(pSubWindowCamera);
  // 12.
  baseSpec(0, spec);
  // 13.
  createResourceList(0);
  pCarStorage = new cResourceStorage;
  // The order counts from here on: spec must be filled before the list is built from it, and the
  // storage must be loaded from the list before the car model is created on top of it.
  pCarStorage->initialize(pResourceList);
  pCarStorage->load(true);
  pCarStorage->completeDependency();
  // 14.
  pCarModel = new cCarModel(&spec);
  pCarModel->create(0, 0, true, false, true, pCarStorage, nullptr, 0, false);
  // 15.
  pParts = new cCarPartsChangeManager;
  // The parts rules start from the stock car's parts and options; from then on their equippedList
  // is what reloadCar puts on the car.
  pParts->initialize(0, spec.partsInfo, spec.OptionFlags);
  // 16.
  pPanel->setSelectedBodyColor(spec.nColorIdx);
  pCarModel->setEnableDrawPerson(false, false);
  if (cRenderer* renderer = cRenderer::getInstance()) renderer->bDrawSubWindow = true;
}

// Refills the one list object with the model files of the car's parts, then with what the car
// model needs for spec. The caller must therefore have loaded the same car into spec first. An
// unknown car leaves the list empty.
void seqCarShopDataCheck::createResourceList(unsigned short carId) {
  if (pResourceList == nullptr) pResourceList = new cResourceList;
  pResourceList->destroy();
  pResourceList->initialize();
  const cCarDB* db = cCarDB::getInstance();
  const cCarData* car = db != nullptr ? db->getCarByID(carId) : nullptr;
  if (car == nullptr) return;
  const char* folder = car->pszCode != nullptr ? car->pszCode.get() : "";
  char path[512];
  for (const auto& part : car->parts) {
    const uint16_t id = part->getPartID();
    // Part ids fall into three ranges: below 0x4000 a part has a "_FL" file and perhaps a "_FR"
    // one, from 0x4000 to 0xFBFF it has a single file without a suffix, and from 0xFC00 it adds no
    // file. A part named "abc" with id 0x0012 gives "abc_FL.zfo", with id 0x4012 "abc.zfo".
    if (id >= 0xFC00u) continue;
    if (id < 0x4000u) {
      std::snprintf(path, sizeof path, "%s/%s/%s%s.zfo", db->getRoot(), folder, part->szName, "_FL");
      pResourceList->addFile(path, cResourceList::kTYPE_SCENE_DATA_BASE);
      // Bit 0 of the record's sixth byte: the part has its right-hand model.
      if (((part->ulAttribute >> 8) & 1u) != 0) {
        std::snprintf(path, sizeof path, "%s/%s/%s%s.zfo", db->getRoot(), folder, part->szName, "_FR");
        pResourceList->addFile(path, cResourceList::kTYPE_SCENE_DATA_BASE);
      }
    } else {
      std::snprintf(path, sizeof path, "%s/%s/%s.zfo", db->getRoot(), folder, part->szName);
      pResourceList->addFile(path, cResourceList::kTYPE_SCENE_DATA_BASE);
    }
  }
  cCarModel::createResourceList(&spec, true, true, false, false, false, pResourceList);
}

// Rebuilds the car model from spec after a change of car, part or colour. It loads nothing itself:
// the files have to be in pCarStorage already, which is why the car change in onUpdate loads them
// before calling this.
void seqCarShopDataCheck::reloadCar() {
  // The equipped list overwrites the parts in spec, so pParts must already belong to the current
  // car; otherwise the previous car's parts would end up on the new one.
  if (pParts != nullptr) spec.setPartsList(pParts->equippedList);
  if (pCarModel != nullptr) {
    pCarModel->destroy();
    delete pCarModel;
  }
  pCarModel = new cCarModel(&spec);
  pCarModel->create(0, 0, true, false, true, pCarStorage, nullptr, 0, false);
  // This setting belongs to the model object, so it is applied again to each new one.
  pCarModel->setEnableDrawPerson(false, false);
}

// ---- The frame ----

void seqCarShopDataCheck::onTick(void*) {
  const cUi* ui = tInterfaceSupport<cUi>::pInstance;
  if (ui != nullptr && (ui->ulTrg & 0x8u) != 0) kill();
}

// Builds rotation times scale, with the offset (x, y, 0) turned by the rotation but not scaled.
// With rotZ 90, x 1 and y 0 the model moves to (0, 1, 0), whether the scale is 1 or 2. Angles are
// in degrees.
_sSerial::_sMatrix34 seqCarShopDataCheck::tuningMatrix(float rotX, float rotY, float rotZ, float scale, float x, float y) {
  const float ax = rotX * kDegree, ay = rotY * kDegree, az = rotZ * kDegree;
  const float cx = std::cos(ax), sx = std::sin(ax), cy = std::cos(ay), sy = std::sin(ay), cz = std::cos(az), sz = std::sin(az);
  // R = Rz x Ry x Rx: the X rotation reaches the model first.
  const float rx[3][3] = {{1, 0, 0}, {0, cx, -sx}, {0, sx, cx}};
  const float ry[3][3] = {{cy, 0, sy}, {0, 1, 0}, {-sy, 0, cy}};
  const float rz[3][3] = {{cz, -sz, 0}, {sz, cz, 0}, {0, 0, 1}};
  float zy[3][3] = {}, r[3][3] = {};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      for (int k = 0; k < 3; ++k) zy[i][j] += rz[i][k] * ry[k][j];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      for (int k = 0; k < 3; ++k) r[i][j] += zy[i][k] * rx[k][j];
  _sSerial::_sMatrix34 m = _sSerial::_sMatrix34::unit;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) m.m[i][j] = r[i][j] * scale;
    m.m[i][3] = r[i][0] * x + r[i][1] * y;
  }
  return m;
}

// Applies the panel's choices in a fixed order: the car first, because parts, tuning and colour
// refer to it, then the state and models that onDraw shows. One frame can rebuild the car more
// than once.
void seqCarShopDataCheck::onUpdate(void*) {
  if (pPanel == nullptr) return;
  // 1.
  pPanel->update();
  const cCarDB* db = cCarDB::getInstance();
  // 2.
  if (pPanel->getCarID() != usCarId) {
    usCarId = pPanel->getCarID();
    pPanel->arrange(db != nullptr ? db->getCarByID(usCarId) : nullptr);
    baseSpec(usCarId, spec);
    setWheels(usCarId);
    createResourceList(usCarId);
    // The new car's files go into the storage, read at once as at creation, so that the
    // rebuilt car finds them.
    if (pCarStorage != nullptr) {
      pCarStorage->add(pResourceList);
      pCarStorage->load(true);
      pCarStorage->completeDependency();
    }
    // Has to come before reloadCar, which copies equippedList into spec.
    if (pParts != nullptr) pParts->initialize(usCarId, spec.partsInfo, spec.OptionFlags);
    pPanel->setSelectedBodyColor(spec.nColorIdx);
    reloadCar();
  }
  // 3.
  if (pPanel->getChangedPartsID() != kNoPart && pParts != nullptr) {
    const int32_t r = pParts->changeEquipParts(pPanel->getChangedPartsID(), true, false);
    // A result of 0 leaves the previous message on screen; the car is rebuilt in either case.
    if (r != 0) slMessage = r;
    reloadCar();
  }
  // 4.
  const uint16_t tuning = pPanel->getChangedTuningID();
  if (tuning != kNoTuning) {
    const cCarData* car = db != nullptr ? db->getCarByID(usCarId) : nullptr;
    // The word packs the group in its high byte and the record's first two values in the two low
    // nibbles: 0x0312 is group 3 with values 1 and 2. If several records match, the last one is
    // used.
    const int32_t group = tuning >> 8;
    const cCarTuning* record = nullptr;
    if (car != nullptr && group >= 0 && group < cCarData::kTuningGroups) {
      for (const auto& t : car->tuning[group]) {
        if (t != nullptr && t->ulValue[0] == ((tuning >> 4) & 15u) && t->ulValue[1] == (tuning & 15u)) record = t.get();
      }
    }
    // The shown model is replaced only when a record was found, so an unmatched choice leaves the
    // old one standing. A record also implies that db is not null.
    if (record != nullptr) {
      delete pTuningModel;
      pTuningModel = new cModelObject;
      pTuningModel->ulSceneManagerID = cRenderer::kSCENE_MANAGER_ID_SUB_WINDOW;
      char path[512];
      std::snprintf(path, sizeof path, "%s%s%s.zfo", db->getRoot(), "/SHOP_MODEL/TUNING/",
                    record->pszText10 != nullptr ? record->pszText10.get() : "");
      pTuningModel->load(path, nullptr);
    }
  }
  // 5.
  if (pPanel->getSelectedBodyColor() != spec.nColorIdx) {
    spec.nColorIdx = pPanel->getSelectedBodyColor();
    reloadCar();
  }
  // 6. The A and D keys' nudge is undone in the same frame.
  carState.rotation = {0.0f, 0.0f, 0.0f};
  carState.position = {0.38f, 0.2f, -1.0f};
  // The matrices must be current before pCarModel->update reads carState below. The position is
  // set afresh each frame, so no movement builds up.
  carState.updateMatrix(&spec);
  // 7.
  if (pCourseModel != nullptr) pCourseModel->update();
  if (pCarModel != nullptr) pCarModel->update(&carState, false);
  // 8.
  if (pPanel->getSelectedTabNumber() != slSelectedTab) {
    // The view is reset only when the tab changes, so the developer's own camera movement lasts
    // until then.
    slSelectedTab = pPanel->getSelectedTabNumber();
    resetCamera(slSelectedTab);
  }
  // 9.
  if (pTuningModel != nullptr) {
    // Set each frame, so a model loaded in step 4 has its matrix before its first draw. The
    // getters' names do not match their use: getTrsX supplies the scale, getTrsY the x offset and
    // getTrsZ the y offset.
    pTuningModel->getOwnWorldMatrix() = tuningMatrix(pPanel->getRotX(), pPanel->getRotY(), pPanel->getRotZ(),
                                                     pPanel->getTrsX(), pPanel->getTrsY(), pPanel->getTrsZ());
  }
}

// Decodes the two words into five lines, so the caller must supply five buffers of 96 characters.
// The make is the high byte of the car id: w0 0x00010203 prints makeID 2 and carID 515.
void seqCarShopDataCheck::driveLines(uint32_t w0, uint32_t w8, char (*lines)[96]) {
  std::snprintf(lines[0], 96, "makeID:%d carID:%d", static_cast<int>((w0 >> 8) & 0xFFu), static_cast<int>(w0 & 0xFFFFu));
  // Bit 20 chooses which nibble holds the number: 0x00100035 gives 5, 0x00000035 gives 3.
  std::snprintf(lines[1], 96, "tachoID:%d", static_cast<int>((w8 & 0x100000u) != 0 ? (w8 & 0xFu) : ((w8 >> 4) & 0xFu)));
  std::snprintf(lines[2], 96, "%s", (w8 & 0x800u) != 0 ? "6 MISSION" : "5 MISSION");
  int fourWd = 0, fr = 0, ff = 0;
  const int mr = (w8 & 0x100u) != 0 ? 1 : 0;
  // Bits 9 and 10 together mean 4WD, so they must be tested as a pair before being read singly as
  // FF and FR. Bit 8 (MR) suppresses those two: 0x400 prints FR, 0x500 only MR.
  if ((w8 & 0x600u) == 0x600u) {
    fourWd = 1;
  } else if (mr == 0) {
    fr = (w8 & 0x400u) != 0 ? 1 : 0;
    ff = (w8 & 0x200u) != 0 ? 1 : 0;
  }
  std::snprintf(lines[3], 96, "4WD:%1d, FR:%1d, FF:%1d, MR:%1d", fourWd, fr, ff, mr);
  std::snprintf(lines[4], 96, "TURBO:%1d, SUPERCHARGER:%1d, MISSFIRING:%1d", (w8 & 0x10000u) != 0 ? 1 : 0,
                (w8 & 0x20000u) != 0 ? 1 : 0, (w8 & 0x40000u) != 0 ? 1 : 0);
}

namespace {

// Prints the ids up to the first one of 0xFF00 or above, or until the array's room runs out, then
// the total on the next row. {16, 32, 0xFFFF} at row 13 puts the ids on rows 14 and 15 and
// "total:2" on row 16. A null or empty list shows a total of 0.
void putList(int32_t column, int32_t row, const char* heading, const uint16_t* list, size_t room) {
  _sFix::put(column, row, _sFix::kFIX_COLOR_WHITE, "%s", heading);
  int32_t n = 0;
  for (size_t i = 0; list != nullptr && i < room && list[i] < 0xFF00u; ++i, ++n) {
    _sFix::put(column, row + 1 + n, _sFix::kFIX_COLOR_WHITE, "pid:%d", static_cast<int>(list[i]));
  }
  _sFix::put(column, row + 1 + n, _sFix::kFIX_COLOR_WHITE, "total:%d", n);
}

}  // namespace

void seqCarShopDataCheck::onDraw(void*) {
  // 1. and 2.
  onDrawCourse();
  if (pPanel != nullptr) pPanel->draw(_sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_2D));
  if (pCarModel != nullptr) pCarModel->draw();
  // 3.
  if ((cTimer::getGameTime() & 0x600) != 0) {
    _sFix::put(2, 1, _sFix::kFIX_COLOR_WHITE, "Car Shop DataCheck : Press Escape to exit");
    if (slMessage > 0 && slMessage < 5) _sFix::put(100, 1, _sFix::kFIX_COLOR_WHITE, "%s", kMessages[slMessage]);
  }
  // 4.
  if (pViewerCamera != nullptr) {
    _sFix::put(2, 2, _sFix::kFIX_COLOR_WHITE, "Camera Target:   %f, %f, %f", static_cast<double>(pViewerCamera->v3Interest.x),
               static_cast<double>(pViewerCamera->v3Interest.y), static_cast<double>(pViewerCamera->v3Interest.z));
    _sFix::put(2, 3, _sFix::kFIX_COLOR_WHITE, "Camera Position:   %f, %f, %f", static_cast<double>(pViewerCamera->v3Position.x),
               static_cast<double>(pViewerCamera->v3Position.y), static_cast<double>(pViewerCamera->v3Position.z));
  }
  // 5.
  const cCarDB* db = cCarDB::getInstance();
  const cCarData* car = db != nullptr ? db->getCarByID(usCarId) : nullptr;
  if (car != nullptr && car->pDefaultSpec != nullptr) {
    uint8_t bytes[96];
    // These lines come from the stock record, not from spec, so changing parts or colour does not
    // affect them.
    car->pDefaultSpec->write(bytes);
    char lines[5][96];
    driveLines(le::get32(bytes), le::get32(bytes + 8), lines);
    for (int32_t i = 0; i < 5; ++i) _sFix::put(2, 5 + i, _sFix::kFIX_COLOR_WHITE, "%s", lines[i]);
  }
  // 6.
  if (pParts != nullptr) {
    putList(128, 13, "disp parts list", pParts->dispList, std::size(pParts->dispList));
    putList(148, 27, "tmp parts list", pParts->testList, std::size(pParts->testList));
    putList(148, 13, "bought parts list", pParts->equippedList, std::size(pParts->equippedList));
  }
  // 7.
  _sSceneManager* sub = _sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_SUB_WINDOW);
  // A newly made tuning model has no scene database until a file is loaded, so nothing is drawn in
  // the window before the first tuning choice.
  if (sub != nullptr && sub->isBeginPacketList() && pTuningModel != nullptr && pTuningModel->getSceneDatabase() != nullptr) {
    if (pSubCamera != nullptr) {
      const _sSerial::_sShapeHeader* shape = pTuningModel->getSceneDatabase()->getShapeHeader(0);
      // Fits the field of view to the shape's bounding sphere. 11.18034 is the distance from the
      // sub camera at (0, 5, 10) to the origin, the square root of 125, so it must follow any
      // change to that position. A radius of 2 gives about 0.354 radians, or 20 degrees.
      pSubCamera->fFovY = shape != nullptr ? 2.0f * std::atan2(shape->BSphere.w, 11.18034f) : kFov45;
      pSubCamera->bUpdateProjection = true;
    }
    pTuningModel->draw();
  }
}

// Releases what onCreate made, users before the things they use: the car model goes before its
// storage, and the storage before the resource list it was initialized with.
void seqCarShopDataCheck::onExit(void*) {
  seqtimer::release(slTimer);
  if (pPanel != nullptr) {
    pPanel->destroy();
    delete pPanel;
    pPanel = nullptr;
  }
  if (pCarModel != nullptr) {
    pCarModel->destroy();
    delete pCarModel;
    pCarModel = nullptr;
  }
  devcamera::remove(devcamera::current(), slViewerCamera);
  // The channel owns the camera, so the pointer is only cleared here; deleting it as well would
  // free it twice.
  pViewerCamera = nullptr;
  if (cCameraInterface* cameras = cCameraInterface::_pInstance; cameras != nullptr && slSubChannel >= 0) {
    cameras->release(slSubChannel);
  }
  slSubChannel = slSubCamera = -1;
  pSubCamera = nullptr;
  if (_sSceneManager* sub = _sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_SUB_WINDOW);
      sub != nullptr && sub->getAttachedCamera() == pSubWindowCamera) {
    sub->attachCamera(nullptr);
  }
  delete pSubWindowCamera;
  pSubWindowCamera = nullptr;
  delete pParts;
  pParts = nullptr;
  delete pTuningModel;
  pTuningModel = nullptr;
  if (pCourseModel != nullptr) {
    pCourseModel->destroy();
    delete pCourseModel;
    pCourseModel = nullptr;
  }
  if (pCarStorage != nullptr) {
    pCarStorage->destroy();
    delete pCarStorage;
    pCarStorage = nullptr;
  }
  if (pResourceList != nullptr) {
    pResourceList->destroy();
    delete pResourceList;
    pResourceList = nullptr;
  }
  if (cRenderer* renderer = cRenderer::getInstance()) renderer->bDrawSubWindow = false;
}
