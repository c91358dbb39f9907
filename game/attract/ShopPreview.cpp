/*
 * Shows the shop's car and the model of the chosen tuning part. setUp makes two car selectors, one
 * for the car with its parts and one for trying paint, and puts the preview's camera on the parts
 * window; createResource then gives both selectors one shared storage and requests their first
 * models. Once isLoaded is true, update and draw take turns each frame, while the reload calls
 * request changed models. The request counters, the hold count and the turning angle carry over
 * between frames. release gives back the camera and frees the rest in dependency order.
 */
#include "game/attract/ShopPreview.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/database/common/zirn_Scene_database.h"
#include "engine/database/zirn_shapde_header.h"
#include "engine/math/zirn_matrix34.h"
#include "engine/math/zirn_matrix44.h"
#include "engine/scene/zirn_scene_manager.h"
#include "game/app/AppModules.h"
#include "game/carmodel/CarSelector.h"
#include "game/course/CourseModel.h"
#include "game/playerdata/CarDB.h"
#include "game/playerdata/CarData.h"
#include "game/playerdata/CarPartsChangeManager.h"
#include "game/playerdata/CarSpec.h"
#include "game/playerdata/CourseDB.h"
#include "game/renderer/ModelObject.h"
#include "game/renderer/Renderer.h"
#include "game/renderer/ResourceStorage.h"
#include "game/screens2d/VostTuneShop.h"
#include "game/util/Utility.h"
#include "kit2d/math/qet_matrix.h"

namespace shop_preview {

// Degrees at which the car stops for each parts category, indexed by the category number: wheels
// (4) are shown at 270, the bonnet (10) at 10.
const int32_t rotY_pos[19] = {343, 343, 190, 343, 270, -1, 343, 270, 167, 167, 343, 10, 167, 343, 343, 343, -1, -1, -1};
// The same for the functional shop, indexed by the tuning category and not by its display
// position.
const int32_t rotY_pos_func[5] = {0, 0, 343, 0, 0};

namespace {

constexpr float kDegree = 0.017453292f;
// Id ranges these masks select: 0xFE00 and up is a set of parts, 0xFC00 to 0xFDFF has no model,
// and other ids with one of the top two bits set have a single model. Ids below 0x4000 have a
// left-hand model and perhaps a right-hand one.
constexpr uint16_t kSetBits = 0xFE00;
constexpr uint16_t kNoModelBits = 0xFC00;
constexpr uint16_t kSingleModelBits = 0xC000;
constexpr uint32_t kTwoSided = 0x100;  // the part record's attribute bit of a part with its right-hand model
constexpr int32_t kSetDepth = 8;
constexpr const char* kBackdropFile = "/SHOP_MODEL/TUNING/TUNE_BG.zfo";
constexpr const char* kTuningFolder = "/SHOP_MODEL/TUNING/";
constexpr uint32_t kFloorCodeBit = 1u << 28;
const _sSerial::_sVector3d kEye{0.0f, 5.0f, 10.0f};

// The first record of the id in the list; null when none.
const cCarParts* firstIn(const std::vector<std::unique_ptr<cCarParts>>& list, uint16_t id) {
  for (const auto& p : list) {
    if (p != nullptr && p->getPartID() == id) return p.get();
  }
  return nullptr;
}

// The model name of a part (its fixed-size field, cut at its end).
std::string modelName(const cCarParts& p) { return std::string(p.szName, strnlen(p.szName, sizeof p.szName)); }

void addFile(std::vector<std::string>& out, const char* form, const char* root, const char* folder, const std::string& name,
             const char* corner) {
  char path[kPathSize];
  const int n = std::snprintf(path, sizeof path, form, root, folder, name.c_str(), corner);
  // snprintf returns the length the full path needs, so a path that does not fit is left out
  // instead of being listed cut short.
  if (n > 0 && static_cast<size_t>(n) < sizeof path) out.emplace_back(path);
}

void addPart(const cCarData& car, const char* root, const char* folder, uint16_t id, std::vector<std::string>& out, int32_t depth) {
  const cCarParts* part = firstIn(car.parts, id);
  if (part == nullptr) part = firstIn(car.partsSets, id);
  if (part == nullptr) return;
  // Sets are tested first because their ids also match the mask of parts without a model.
  if ((id & kSetBits) == kSetBits) {
    // Ends the recursion for sets that contain each other or themselves.
    if (depth >= kSetDepth) return;
    // A member whose high byte is 0xFF ends the list.
    for (int32_t i = 0; i < cCarParts::kMembersMax && (part->tail.aMembers[i] >> 8) != 0xFF; ++i) {
      const uint16_t member = part->tail.aMembers[i];
      // A low byte of 0xFF marks an empty place: 0x12FF is passed over, while 0xFEFF is still
      // followed as a set.
      if ((member & 0xFF) == 0xFF && (member & kNoModelBits) != kNoModelBits) continue;
      addPart(car, root, folder, member, out, depth + 1);
    }
    return;
  }
  if ((id & kNoModelBits) == kNoModelBits) return;
  const std::string name = modelName(*part);
  if ((id & kSingleModelBits) != 0) {
    addFile(out, "%s/%s/%s%s.zfo", root, folder, name, "");
    return;
  }
  addFile(out, "%s/%s/%s%s.zfo", root, folder, name, "_FL");
  if ((part->ulAttribute & kTwoSided) != 0) addFile(out, "%s/%s/%s%s.zfo", root, folder, name, "_FR");
}

_sSerial::_sMatrix34 rotationY(float radians) {
  _sSerial::_sMatrix34 m = _sSerial::_sMatrix34::unit;
  const float c = std::cos(radians);
  const float s = std::sin(radians);
  m.m[0][0] = c;
  m.m[0][2] = s;
  m.m[2][0] = -s;
  m.m[2][2] = c;
  return m;
}

_sSerial::_sMatrix34 rotationX(float radians) {
  _sSerial::_sMatrix34 m = _sSerial::_sMatrix34::unit;
  const float c = std::cos(radians);
  const float s = std::sin(radians);
  m.m[1][1] = c;
  m.m[1][2] = -s;
  m.m[2][1] = s;
  m.m[2][2] = c;
  return m;
}

// The translation sits in the last column and is not scaled.
_sSerial::_sMatrix34 scaleMove(float scale, float x, float y, float z) {
  _sSerial::_sMatrix34 m = _sSerial::_sMatrix34::unit;
  for (int r = 0; r < 3; ++r) m.m[r][r] = scale;
  m.m[0][3] = x;
  m.m[1][3] = y;
  m.m[2][3] = z;
  return m;
}

void lookAt(_sCamera& camera, const _sSerial::_sVector3d& eye) {
  camera.vPosition = eye;
  camera.vInterest = {0.0f, 0.0f, 0.0f};
  camera.vUp = {0.0f, 1.0f, 0.0f};
  camera.setLookAt();
}

}  // namespace

int32_t targetAngle(shop_catalogue::SHOP_KIND kind, int32_t category, int32_t tuningCategory) {
  // The exit entry has nothing to show, so the car keeps turning. In the functional shop the
  // category serves only for this test; the angle comes from the tuning category.
  if (category == shop_catalogue::kCategoryExit) return kKeepTurning;
  if (kind == shop_catalogue::kFUNCTIONAL) {
    return tuningCategory >= 0 && tuningCategory < 5 ? rotY_pos_func[tuningCategory] : kKeepTurning;
  }
  return category >= 0 && category < 19 ? rotY_pos[category] : kKeepTurning;
}

float stepCarAngle(float angle, int32_t target, float turnStep) {
  if (target == kKeepTurning) {
    angle += turnStep;
  } else {
    const float t = static_cast<float>(target);
    // d is how far the angle lies above the target, counted round the circle. From 10 to 343 it is
    // 27, so the angle falls through 0; from 200 to 343 it is 217, so it rises. Both are the
    // shorter way.
    float d = angle - t + 360.0f;
    if (d > 360.0f) d -= 360.0f;
    angle += d > 180.0f ? kSeekStep : -kSeekStep;
    float gap = std::fabs(angle - t);
    // Measured across the wrap as well: 359 and 1 are 2 apart, not 358.
    gap = std::min(gap, 360.0f - gap);
    // At the target itself d is 360, so the angle steps up once and is snapped back in the same
    // call. The car therefore rests only while kSeekStep is smaller than kSnap.
    if (gap < kSnap) angle = t;
  }
  if (angle > 360.0f) angle -= 360.0f;
  if (angle < 0.0f) angle += 360.0f;
  return angle;
}

int32_t poseKindOf(const char* name) {
  if (name == nullptr) return 0;
  struct Pose {
    const char* name;
    int32_t kind;
  };
  static const Pose kPoses[] = {{"LIGHTWEIGHT_LV2", 1}, {"SPOT", 1},          {"PORT_POLISH", 2}, {"PORT_POLISH_ROTARY", 3},
                                {"BOA_UP", 4},          {"LIGHTWEIGHT_LV1", 5}, {"SIDE_PORT_TUNING", 6}, {"RACE_ENGINE", 7},
                                {"SUPER_CHARGER", 8}};
  // The name has to match exactly, case included. An unknown or null name gets pose 0, the slowly
  // turning one.
  for (const Pose& p : kPoses) {
    if (std::strcmp(p.name, name) == 0) return p.kind;
  }
  return 0;
}

// The angle that just fits a sphere of the given radius. The square root of 125 is the distance
// from kEye (0, 5, 10) to the origin, so the two must change together. Radius 5 gives about 48
// degrees.
float fieldOfViewFor(float radius) { return 2.0f * std::atan(radius / std::sqrt(125.0f)); }

void addResourceList(const cCarData& car, const char* root, const char* folder, uint16_t partId, std::vector<std::string>& out) {
  addPart(car, root != nullptr ? root : "", folder != nullptr ? folder : "", partId, out, 0);
}

std::vector<std::string> shopModelFiles(const cCarData& car, const char* root, const char* folder, shop_catalogue::SHOP_KIND kind) {
  std::vector<std::string> out;
  root = root != nullptr ? root : "";
  folder = folder != nullptr ? folder : "";
  if (kind == shop_catalogue::kFUNCTIONAL) {
    for (int32_t g = 0; g < cCarData::kTuningGroups; ++g) {
      for (const auto& step : car.tuning[g]) {
        if (step == nullptr || step->nValue9 == cCarSpec::kEmptyCarID) continue;
        const cCarParts* part = firstIn(car.parts, step->nValue9);
        // A step whose part has no record ends its whole group, while the continue cases pass over
        // a single step.
        if (part == nullptr) break;
        if ((step->nValue9 & kNoModelBits) == kNoModelBits) continue;
        addFile(out, "%s/%s/%s%s.zfo", root, folder, modelName(*part), "");
      }
    }
    return out;
  }
  // The accessory shop's categories without transmission (15) and paint (16), which have no part
  // models to load.
  static const int32_t kAccessory[] = {2, 4, 11, 12, 17};
  const int32_t* categories = kind == shop_catalogue::kAERO ? shop_catalogue::aeroShopCategoryTbl : kAccessory;
  const size_t n = kind == shop_catalogue::kAERO ? std::size(shop_catalogue::aeroShopCategoryTbl) : std::size(kAccessory);
  for (size_t c = 0; c < n; ++c) {
    for (const auto& offer : car.shop) {
      if (offer == nullptr || static_cast<int32_t>(offer->ulValue1) != categories[c]) continue;
      bool inFirst = false;
      for (const auto& p : car.parts) {
        if (p != nullptr && p->getPartID() == offer->nPartID) {
          addPart(car, root, folder, offer->nPartID, out, 0);
          inFirst = true;
          break;
        }
      }
      if (!inFirst) addPart(car, root, folder, offer->nPartID, out, 0);
    }
  }
  return out;
}

cShopPreview::cShopPreview() = default;

cShopPreview::~cShopPreview() { release(); }

void cShopPreview::setUp() {
  // 1.
  for (std::unique_ptr<cCarSelector>* s : {&pMain, &pColour}) {
    *s = std::make_unique<cCarSelector>();
    (*s)->initialize(3, 4, true, nullptr);
    (*s)->ucBlendWipeStart = 0;
    (*s)->ucBorerWipeStart = 255;
  }
  // 2.
  createCourse();
  for (const int32_t id : {cRenderer::kSCENE_MANAGER_ID_PROJ_SHADOW_0, cRenderer::kSCENE_MANAGER_ID_PROJ_SHADOW_1}) {
    // Fills the second-lowest colour byte and keeps the other three: 0x12345678 would become
    // 0x1234FF78.
    if (_sSceneManager* m = _sSceneManager::get(static_cast<unsigned long>(id))) {
      m->setBackgroundColor(_sSerial::_sColor8{m->getBackgroundColor().ulColor | 0x0000FF00u});
    }
  }
  // 3.
  const cCarDB* db = cCarDB::getInstance();
  const std::string root = db != nullptr ? db->getRoot() : "";
  pBackdrop = std::make_unique<cModelObject>();
  pBackdrop->ulSceneManagerID = cRenderer::kSCENE_MANAGER_ID_SUB_WINDOW;
  pBackdrop->load((root + kBackdropFile).c_str(), nullptr);
  // 4.
  if (cRenderer* r = cRenderer::getInstance()) {
    // The window's place is given in pixels of a 1360 by 768 design screen.
    _sScreenCoord rect;
    rect.slX = 20;
    rect.slY = 100;
    rect.slWidth = 170;
    rect.slHeight = 170;
    _sScreenCoord design;
    design.slWidth = 1360;
    design.slHeight = 768;
    r->setPartsWindowViewPort(rect, &design);
  }
  // 5.
  lookAt(camera, kEye);
  // A 45 degree view whose aspect matches the square window set above. reloadTuningModel later
  // changes only the view angle.
  camera.setPerspective(0.7853982f, 170.0f / 170.0f, 0.1f, 10000.0f);
  if (_sSceneManager* m = _sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_SUB_WINDOW)) {
    // Kept for release to put back. A second setUp without a release in between would save this
    // object's own camera here.
    pSavedCamera = m->getAttachedCamera();
    m->attachCamera(&camera);
    bCameraAttached = true;
  }
}

void cShopPreview::createCourse() {
  // A showroom that already exists is kept, so calling again is harmless.
  if (pCourse != nullptr) return;
  // Without a "Selector" record the car stands without the showroom.
  if (const cCourseDB* courses = cCourseDB::getInstance()) {
    for (int32_t i = 0; i < courses->getCourseCount(); ++i) {
      const cCourseData* c = courses->getCourse(i);
      if (c == nullptr || std::strncmp(c->szName, "Selector", sizeof c->szName) != 0) continue;
      pCourse = new cCourseModel;
      // The course index goes into the low byte beside the floor bit: index 3 gives 0x10000003.
      pCourse->initialize(c, nullptr, (static_cast<uint32_t>(i) & 0xFFu) | kFloorCodeBit, 0, false, nullptr);
      break;
    }
  }
}

void cShopPreview::request(cCarSelector& selector, uint32_t& counter, const cCarSpec& car) {
  // The selector takes a changeable spec, so it gets a copy and the caller's car stays as it is.
  cCarSpec copy = car;
  // The request carries the counter's value from before the increment, which is why updateCarModel
  // finds the newest key at the counter minus 1.
  selector.requestCreateModel(counter++, &copy, 0);
}

void cShopPreview::createResource(const cCarSpec& car, shop_catalogue::SHOP_KIND kind) {
  usCar = car.nCarID;
  const cCarDB* db = cCarDB::getInstance();
  const cCarData* record = db != nullptr ? db->getCarByID(car.nCarID) : nullptr;
  // 1.
  cResourceList list;
  list.initialize();
  if (auto* make = cAppModules::get().race.createCarResourceList) {
    const bool accessory = kind == shop_catalogue::kACCESSORY;
    make(&car, !accessory, accessory, true, false, kind != shop_catalogue::kFUNCTIONAL, &list);
  }
  // 2.
  if (record != nullptr && db != nullptr) {
    for (const std::string& f : shopModelFiles(*record, db->getRoot(), db->getCarCode(car.nCarID), kind)) {
      // The models the shop may offer are loaded along with the car, so trying one on finds its
      // file in the storage.
      list.addFile(f.c_str(), cResourceList::kTYPE_SCENE_DATA_BASE);
    }
  }
  // 3. The garage's storage of this car, when it handed one over, is taken over.
  if (cResourceStorageManager::_pMyCarResourceStorage != nullptr) {
    // From here on the storage belongs to the preview: release destroys it and clears the
    // manager's pointer.
    pStorage = cResourceStorageManager::_pMyCarResourceStorage;
    pStorage->add(&list);
  } else {
    pStorage = new cResourceStorage;
    pStorage->initialize(&list);
  }
  pStorage->load(false);
  list.destroy();
  // 4.
  for (cCarSelector* s : {pMain.get(), pColour.get()}) {
    // Set before the requests below. The selectors only borrow the storage, so it has to outlive
    // both.
    if (s != nullptr) s->pCarStorage = pStorage;
  }
  if (pMain != nullptr) request(*pMain, aulRequests[0], car);
  if (pColour != nullptr) request(*pColour, aulRequests[1], car);
}

bool cShopPreview::isLoaded() const {
  // A selector that does not exist does not hold up loading, but without a storage the answer is
  // false; it therefore stays false until createResource has run.
  return pStorage != nullptr && pStorage->isCompletedLoad() && (pMain == nullptr || pMain->isAvailable()) &&
         (pColour == nullptr || pColour->isAvailable());
}

void cShopPreview::reloadCar(cCarSpec& car, cCarPartsChangeManager& parts, bool commit, bool paintCategory, int32_t rememberedColour) {
  // 1.
  if (!paintCategory) car.nColorIdx = static_cast<uint16_t>(rememberedColour);
  // 2.
  if (commit) {
    // A purchase concerns both selectors, since the paint view has to show the car with its new
    // parts too.
    std::copy_n(parts.testList, cCarSpec::kPartsMax, car.partsInfo);
    if (pMain != nullptr) request(*pMain, aulRequests[0], car);
    if (pColour != nullptr) request(*pColour, aulRequests[1], car);
    // The next two calls of updateCarModel leave the request waiting, and the third one pumps it.
    slHold = 2;
    return;
  }
  // 3.
  const bool same = cCarPartsChangeManager::evalSamePartsList(car.partsInfo, parts.testList);
  // The comparison has to come before this copy, which makes the two lists equal.
  std::copy_n(parts.testList, cCarSpec::kPartsMax, car.partsInfo);
  if (same) return;
  // Trying a part on renews only the main model; the paint selector keeps the car as last
  // committed.
  if (pMain != nullptr) request(*pMain, aulRequests[0], car);
  slHold = 2;
}

void cShopPreview::reloadTuningModel(const char* name) {
  // 1.
  pTuning.reset();
  // The old model is already gone, so a path that is too long or a file that fails to load leaves
  // the window without a tuning model.
  const cCarDB* db = cCarDB::getInstance();
  char path[kPathSize];
  const int n = std::snprintf(path, sizeof path, "%s%s%s.zfo", db != nullptr ? db->getRoot() : "", kTuningFolder, name != nullptr ? name : "");
  if (n > 0 && static_cast<size_t>(n) < sizeof path) {
    pTuning = std::make_unique<cModelObject>();
    pTuning->ulSceneManagerID = cRenderer::kSCENE_MANAGER_ID_SUB_WINDOW;
    if (!pTuning->load(path, nullptr)) pTuning.reset();
  }
  // 2.
  slPose = poseKindOf(name);
  // 3. A model that did not load leaves the camera and the backdrop as they were.
  const _sSerial::_sSceneDatabase* db2 = pTuning != nullptr ? pTuning->getSceneDatabase() : nullptr;
  if (db2 == nullptr || db2->getShapeHeaderNumber() < 1 || db2->getShapeHeader(0) == nullptr) return;
  // The bounding sphere's radius sets both the view angle and the backdrop's size. Radius 5 gives
  // about 48 degrees and a scale of 20.
  const float r = db2->getShapeHeader(0)->BSphere.w;
  camera.setPerspective(fieldOfViewFor(r), camera.fAspect, camera.fNear, camera.fFar);
  fBackdropScale = 4.0f * r;
  if (pBackdrop != nullptr) {
    // The tilt equals the eye's height angle, about 26.6 degrees, which turns the backdrop towards
    // the camera.
    _sSerial::_sMatrix34 m = rotationX(-std::atan(5.0f / 10.0f)) * scaleMove(fBackdropScale, 0.0f, 0.0f, 0.0f);
    // The position is written after the product so that the tilt does not move it. (0, -5, -10) is
    // the point opposite kEye, as far behind the model as the eye is in front.
    m.m[0][3] = 0.0f;
    m.m[1][3] = -5.0f;
    m.m[2][3] = -10.0f;
    pBackdrop->getOwnWorldMatrix() = m;
  }
}

void cShopPreview::update(const cCarSpec& car, shop_catalogue::SHOP_KIND kind, int32_t category, int32_t tuningCategory,
                          bool paintCategory, int32_t paintCursor, int32_t rememberedColour, const cVostTuneShop* screen) {
  // 1.
  _sSerial::_sVector3d eye = kEye;
  _sSerial::_sMatrix34 pose = _sSerial::_sMatrix34::unit;
  switch (slPose) {
    case 0:
      // A quarter of a degree per call, so a full turn takes 1440 calls.
      pose = rotationY(static_cast<float>(ulSpin) * kDegree * 0.25f);
      ++ulSpin;
      break;
    case 1:
      // This pose is seen from level height instead of from above, with the model moved 2 units
      // towards the eye.
      eye = {0.0f, 0.0f, 10.0f};
      pose = scaleMove(1.0f, 0.0f, 0.0f, 2.0f);
      if (pBackdrop != nullptr) pBackdrop->getOwnWorldMatrix() = scaleMove(fBackdropScale, 0.0f, 0.0f, 2.0f);
      break;
    // The fixed poses give their angles in radians; 1.1170107 is 64 degrees.
    case 2: pose = rotationY(1.1170107f) * scaleMove(2.0f, 0, 0, 0); break;
    case 3: pose = rotationY(0.97738439f) * scaleMove(2.0f, 2.6f, -1.65f, 0.0f); break;
    case 4: pose = rotationY(5.7805305f) * rotationX(0.094247781f) * scaleMove(1.3f, 0, 0, 0); break;
    case 5: pose = rotationY(5.8119464f) * rotationX(0.25132740f); break;
    case 6: pose = rotationY(0.81506878f) * scaleMove(1.89f, 1.95f, -1.45f, 0.0f); break;
    case 7: pose = rotationY(4.2097340f); break;
    case 8: pose = rotationY(0.87964594f); break;
    default: break;
  }
  if (pTuning != nullptr) pTuning->getOwnWorldMatrix() = pose;
  // Set on each call because the eye depends on the pose and has to return to kEye after pose 1.
  lookAt(camera, eye);
  // 2.
  if (pCourse != nullptr) {
    // The showroom is built in pieces over several calls. Until it is complete it is only polled,
    // and draw leaves it out by the same flag.
    if (pCourse->_bCompleted) {
      pCourse->update();
    } else {
      pCourse->createPolling();
    }
  }
  // 3.
  updateCarModel(car, kind, category, tuningCategory, paintCategory, paintCursor, rememberedColour, screen);
}

void cShopPreview::updateCarModel(const cCarSpec& car, shop_catalogue::SHOP_KIND kind, int32_t category, int32_t tuningCategory,
                                  bool paintCategory, int32_t paintCursor, int32_t rememberedColour, const cVostTuneShop* screen) {
  // 1.
  if (slHold > 0) {
    // While the hold runs only new requests wait; the models already there are still updated
    // below.
    --slHold;
  } else {
    for (cCarSelector* s : {pMain.get(), pColour.get()}) {
      if (s != nullptr) s->pumpRequest();
    }
  }
  if (pMain == nullptr || pColour == nullptr) return;
  // The key of the newest request: after three requests the counter is 3 and the key 2. Before the
  // first request it is 0.
  const uint16_t mainKey = static_cast<uint16_t>(aulRequests[0] > 0 ? aulRequests[0] - 1 : 0);
  const uint16_t colourKey = static_cast<uint16_t>(aulRequests[1] > 0 ? aulRequests[1] - 1 : 0);
  // The pump calls take a changeable spec, so they work on a copy of the car.
  cCarSpec shown = car;
  // 2.
  if (pColour->isAvailable()) {
    // In the paint category the colour under the cursor is tried on; anywhere else the paint model
    // goes back to the remembered colour.
    if (paintCategory) {
      pColour->setColor(colourKey, static_cast<unsigned long>(paintCursor));
    } else {
      pColour->resetColorIndex(static_cast<unsigned long>(rememberedColour));
    }
  }
  // 3.
  pColour->pumpColorChanger(colourKey, colourKey, &shown);
  pColour->pumpCarChanger(colourKey, colourKey, &shown);
  // Both selectors are pumped although only one is shown, so switching to or from paint finds the
  // other up to date.
  pMain->pumpCarChanger(mainKey, mainKey, &shown);
  // 4.
  _sSerial::_sMatrix34 place = _sSerial::_sMatrix34::unit;
  // A fixed place for the car until the screen's camera is ready to supply its matrix.
  place.m[0][3] = -0.7f;
  place.m[1][3] = -1.05f;
  place.m[2][3] = 3.0f;
  if (screen != nullptr && screen->isReadyCamera()) {
    const QetMatrix m = screen->getCarMatrix();
    _sSerial::_sMatrix44 full;
    // Copies the bytes as they are, which relies on both 4x4 types storing their elements in the
    // same order.
    std::memcpy(full.m, m.m, sizeof full.m);
    CopyMatrix44ToMatrix34(&place, &full);
  }
  // 5, 6.
  fAngle = stepCarAngle(fAngle, targetAngle(kind, category, tuningCategory), fTurnStep);
  // The turn is multiplied on the right, so the car turns about its own upright axis and its
  // position stays put.
  place = place * rotationY(fAngle * kDegree);
  // 7.
  if ((car.CarFlags & 0x200000u) != 0) {
    // Column 1 is the car's own up axis, so this lowers the car by 0.01 along it even when the
    // matrix is tilted. The flag is bit 21, one of those a tuning purchase can set.
    for (int r = 0; r < 3; ++r) place.m[r][3] -= 0.01f * place.m[r][1];
  }
  // 8.
  (paintCategory ? pColour : pMain)->update(place, false);
}

void cShopPreview::draw(bool exitEntry, bool paintCategory) {
  cRenderer* r = cRenderer::getInstance();
  // 1.
  if (r != nullptr) r->bDrawSubWindow = !exitEntry;
  if (!exitEntry) {
    const _sSceneManager* sub = _sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_SUB_WINDOW);
    // Models are drawn only while the window's scene manager has its packet list open; the main
    // scene below is tested likewise.
    if (sub != nullptr && sub->isBeginPacketList() && pTuning != nullptr) {
      pTuning->draw();
      if (slPose != 1 && pBackdrop != nullptr) pBackdrop->draw();
    }
  }
  // 2.
  const _sSceneManager* main = _sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_MAIN);
  if (main != nullptr && main->isBeginPacketList() && pCourse != nullptr && pCourse->_bCompleted) pCourse->draw();
  // 3.
  cCarSelector* s = paintCategory ? pColour.get() : pMain.get();
  // The choice must match the one in updateCarModel, because only that selector received this
  // frame's matrix.
  if (s != nullptr) s->draw();
}

// May run more than once, since each step tests or clears what it frees; the destructor calls it
// again.
void cShopPreview::release() {
  pTuning.reset();
  pBackdrop.reset();
  if (pCourse != nullptr) pCourse->destroy();
  delete pCourse;
  pCourse = nullptr;
  if (bCameraAttached) {
    // The scene manager still points at the camera inside this object, so the former one has to be
    // back before the object goes.
    if (_sSceneManager* m = _sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_SUB_WINDOW)) m->attachCamera(pSavedCamera);
    bCameraAttached = false;
  }
  for (std::unique_ptr<cCarSelector>* s : {&pMain, &pColour}) {
    // The selectors go before the storage they point to.
    if (*s != nullptr) (*s)->destroy();
    s->reset();
  }
  // The parts window goes off with the shop, whatever entry it ended on.
  if (cRenderer* r = cRenderer::getInstance()) r->bDrawSubWindow = false;
  if (pStorage != nullptr) {
    // Clears the shared pointer when it names this storage, so that it does not outlive the
    // deletion below.
    if (cResourceStorageManager::_pMyCarResourceStorage == pStorage) cResourceStorageManager::_pMyCarResourceStorage = nullptr;
    pStorage->destroy();
    delete pStorage;
    pStorage = nullptr;
  }
}

}  // namespace shop_preview
