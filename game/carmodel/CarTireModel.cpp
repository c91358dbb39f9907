/*
 * Loads, places, merges and draws the tyre and caliper models of a car's four wheels. The objects
 * are given the addresses of this class's spin and hub matrices, so update moves them by rewriting
 * those matrices from a cCarState. Drawing takes one of two paths, chosen by enableCombinedObject:
 * the separately loaded objects, or the merged ones that combine builds through iCarPartsSeam. The
 * order is initialize, optionally combine and the switch, then update before draw for each frame.
 * The objects and combiners are owned here and freed by destroy.
 */
#include "game/carmodel/CarTireModel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/carmodel/CarObjectCombiner.h"
#include "game/carmodel/CarState.h"
#include "game/carmodel/seam/CarPartsSeam.h"
#include "game/playerdata/CarDB.h"
#include "game/playerdata/CarData.h"
#include "game/renderer/CarObject.h"
#include "game/renderer/Renderer.h"
#include "game/renderer/ResourceStorage.h"
#include "game/renderer/ShadowingObject.h"

// Indexed by wheel, but the file names built below use only entries 0 and 1: the rear wheels share
// the models of the front ones.
const char* const cCarTireModel::s_szBodySuffix[kWheels] = {"FL", "FR", "RL", "RR"};

namespace {

constexpr uint16_t kTIRE_PARTS_END = 0x4000;
constexpr uint16_t kCALIPER_CATEGORY = 0x94;
constexpr size_t kPathSize = 512;

bool isTireParts(uint16_t id) { return id < kTIRE_PARTS_END; }
// Compares the high byte only: 0x9412 >> 8 is 0x94, so it matches, while 0x9512 does not. These
// ids lie above the tyre range, so a part is never both kinds.
bool isCaliperParts(uint16_t id) { return (id >> 8) == kCALIPER_CATEGORY; }
bool isRightWheel(int32_t wheel) { return wheel == 1 || wheel == 3; }

// The file is listed only when the car data holds it.
void addIfAvailable(cResourceList* list, const char* path) {
  // Without a car database nothing is listed, just as for a file it does not report.
  const cCarDB* db = tSingletonSupport<cCarDB>::_pInstance;
  if (db == nullptr || !db->isAvailable(path)) return;
  list->addFile(path, cResourceList::kTYPE_UNKNOWN);
}

// Moves the placement by distance along its own x axis.
void pushAlongX(_sSerial::_sMatrix34& m, float distance) {
  // Column 0 is the placement's x axis in the outer space, so the shift follows the wheel's
  // steering and the car's heading. With a unit rotation and distance 0.03 only the x translation
  // grows, by 0.03.
  for (int32_t r = 0; r < 3; ++r) m.m[r][3] += m.m[r][0] * distance;
}

}  // namespace

cCarTireModel::cCarTireModel() {
  for (int32_t i = 0; i < kWheels; ++i) {
    hubMatrix[i] = _sSerial::_sMatrix34::unit;
    spinMatrix[i] = _sSerial::_sMatrix34::unit;
  }
}

cCarTireModel::~cCarTireModel() { destroy(); }

bool cCarTireModel::isHandledParts(uint16_t partId) { return isTireParts(partId) || isCaliperParts(partId); }

void cCarTireModel::getResourceFileName(const cCarParts* parts, const char* baseDirectory, cResourceList* list) {
  if (parts == nullptr || baseDirectory == nullptr || list == nullptr) return;
  const uint16_t id = parts->getPartID();
  char path[kPathSize];
  if (isTireParts(id)) {
    std::snprintf(path, sizeof path, "%s/%s_%s.zfo", baseDirectory, parts->szName, s_szBodySuffix[0]);
    addIfAvailable(list, path);
    // Without this flag the one left-hand file serves all four wheels, so there is no second file
    // to list.
    if ((parts->ulAttribute & kFLAG_RIGHT_MODEL) != 0) {
      std::snprintf(path, sizeof path, "%s/%s_%s.zfo", baseDirectory, parts->szName, s_szBodySuffix[1]);
      addIfAvailable(list, path);
    }
  } else if (isCaliperParts(id)) {
    std::snprintf(path, sizeof path, "%s/%s.zfo", baseDirectory, parts->szName);
    addIfAvailable(list, path);
  }
}

// Overwrites the object pointers without freeing them, so destroy must have run first. The objects
// keep following these matrix members by address, which ties them to this instance.
void cCarTireModel::makeObjects() {
  for (int32_t i = 0; i < kWheels; ++i) {
    hubMatrix[i] = _sSerial::_sMatrix34::unit;
    spinMatrix[i] = _sSerial::_sMatrix34::unit;
    tireObjects[i] = new cCarObject;
    tireObjects[i]->entryWorldMatrix(&spinMatrix[i]);
    caliperObjects[i] = new cCarObject;
    caliperObjects[i]->entryWorldMatrix(&hubMatrix[i]);
  }
}

void cCarTireModel::initialize() {
  destroy();
  frontFenderOffset = 0;
  rearFenderOffset = 0;
  makeObjects();
}

// Unlike the overload without arguments, this one keeps fender offsets already set unless a part
// brings a new code. Objects are made only for the kinds of part in the list: without a tyre part
// the four tyre pointers stay null, which the other methods allow for.
void cCarTireModel::initialize(const std::vector<const cCarParts*>& parts, cResourceStorage* storage,
                               const char* carDirectory, unsigned char shadowMapIndex, const tShaderOptions* options) {
  destroy();
  const char* directory = carDirectory != nullptr ? carDirectory : "";
  char path[kPathSize];
  for (const cCarParts* part : parts) {
    if (part == nullptr) continue;
    const uint16_t id = part->getPartID();
    if (isTireParts(id)) {
      const bool ownRight = (part->ulAttribute & kFLAG_RIGHT_MODEL) != 0;
      for (int32_t i = 0; i < kWheels; ++i) {
        // A later tyre part replaces the earlier one's objects: those are freed, not leaked.
        delete tireObjects[i];
        tireObjects[i] = new cCarObject;
        tireObjects[i]->entryWorldMatrix(&spinMatrix[i]);
        // With an own right-hand model, wheels 1 and 3 load the "FR" file and wheels 0 and 2 the
        // "FL" file; otherwise all four load "FL". The half turn in update is applied to wheels 1
        // and 3 in both cases.
        const char* suffix = ownRight && isRightWheel(i) ? s_szBodySuffix[1] : s_szBodySuffix[0];
        std::snprintf(path, sizeof path, "%s/%s_%s.zfo", directory, part->szName, suffix);
        _sSerial::_sSceneDatabase* db = storage != nullptr ? storage->getSceneDatabase(path) : nullptr;
        // The object stays in place, empty but already tied to its matrix, so a missing model does
        // not stop the remaining wheels or parts.
        if (db == nullptr) continue;
        tireObjects[i]->load(db, options);
        tireObjects[i]->createShadowModel(shadowMapIndex);
        tireObjects[i]->ulShadowSceneManagerID = cRenderer::kSCENE_MANAGER_ID_SHADOW_0 + shadowMapIndex;
        // The models and the shadow model made by the load follow the wheel too.
        tireObjects[i]->entryWorldMatrix(&spinMatrix[i]);
      }
    } else if (isCaliperParts(id)) {
      std::snprintf(path, sizeof path, "%s/%s.zfo", directory, part->szName);
      // One file holds the calipers of both axles, so it is looked up once and loaded into each
      // wheel's object.
      _sSerial::_sSceneDatabase* db = storage != nullptr ? storage->getSceneDatabase(path) : nullptr;
      for (int32_t i = 0; i < kWheels; ++i) {
        delete caliperObjects[i];
        caliperObjects[i] = new cCarObject;
        caliperObjects[i]->entryWorldMatrix(&hubMatrix[i]);
        if (db == nullptr) continue;
        caliperObjects[i]->load(db, options);
        caliperObjects[i]->entryWorldMatrix(&hubMatrix[i]);
        // Each wheel shows the caliper of its own axle.
        caliperObjects[i]->hideModelByFooter(i < 2 ? "CALIPER_Rr_Shape" : "CALIPER_Fr_Shape", true);
      }
    }
    // Checked for every part, not just tyres and calipers. One code sets one axle, so front and
    // rear offsets come from different parts, and a later code for the same axle wins.
    if ((part->ulAttribute & 0xFu) != 0) setFenderOffset(part->ulAttribute);
  }
}

// The index is not checked, so callers must pass 0 to 3. The pointers are cleared because null is
// what tells the getters there is nothing combined and tells fill to create a new combiner.
void cCarTireModel::destroyCombiners(int32_t wheel) {
  delete tireCombiners[wheel];
  tireCombiners[wheel] = nullptr;
  delete tireShadowCombiners[wheel];
  tireShadowCombiners[wheel] = nullptr;
  delete caliperCombiners[wheel];
  caliperCombiners[wheel] = nullptr;
}

// May be called repeatedly, since deleting null does nothing and each pointer is cleared. The
// matrices, fender offsets and switches keep their values.
void cCarTireModel::destroy() {
  removeMaterialFromDebugger();
  for (int32_t i = 0; i < kWheels; ++i) {
    delete tireObjects[i];
    tireObjects[i] = nullptr;
    destroyCombiners(i);
    delete caliperObjects[i];
    caliperObjects[i] = nullptr;
  }
}

// The combined object is asked for through the seam on each call and not stored here, so null is a
// normal answer that callers have to test for.
cCarObject* cCarTireModel::getCombinedTireObject(int32_t wheel) const {
  const iCarPartsSeam* seam = iCarPartsSeam::get();
  if (seam == nullptr || wheel < 0 || wheel >= kWheels || tireCombiners[wheel] == nullptr) return nullptr;
  return seam->getCombinedObject(tireCombiners[wheel]);
}

cCarObject* cCarTireModel::getCombinedCaliperObject(int32_t wheel) const {
  const iCarPartsSeam* seam = iCarPartsSeam::get();
  if (seam == nullptr || wheel < 0 || wheel >= kWheels || caliperCombiners[wheel] == nullptr) return nullptr;
  return seam->getCombinedObject(caliperCombiners[wheel]);
}

cShadowModelObject* cCarTireModel::getCombinedShadowObject(int32_t wheel) const {
  const iCarPartsSeam* seam = iCarPartsSeam::get();
  if (seam == nullptr || wheel < 0 || wheel >= kWheels || tireShadowCombiners[wheel] == nullptr) return nullptr;
  return seam->getCombinedShadowObject(tireShadowCombiners[wheel]);
}

namespace {

// The headers an object draws now, in its model order, each once.
std::vector<_sSerial::_sShapeHeader*> currentHeaders(const cCarObject* object) {
  std::vector<_sSerial::_sShapeHeader*> out;
  if (object == nullptr) return out;
  for (const _sModel* model : object->getModels()) {
    _sSerial::_sShapeHeader* header = model->getShapeHeader();
    // Hidden models are left out, so a merge holds what was visible when combine ran; later
    // changes of visibility reach the combined object only through another combine.
    if ((model->getFlags() & _sModel::kFLAG_HIDE) != 0 || header == nullptr) continue;
    if (std::find(out.begin(), out.end(), header) == out.end()) out.push_back(header);
  }
  return out;
}

// Empties the combiner (made through the seam when there is none) and lists the object's headers.
iCarObjectCombiner* fill(iCarObjectCombiner*& combiner, iCarObjectCombiner* (iCarPartsSeam::*create)() const,
                         const iCarPartsSeam* seam, cCarObject* object) {
  // The combiner is taken by reference, so a new one lands in the caller's array slot, where it is
  // reused by the next combine and freed by destroyCombiners. The member pointer lets the same
  // code make object and shadow combiners.
  if (combiner == nullptr) combiner = (seam->*create)();
  if (combiner == nullptr) return nullptr;
  combiner->initialize();
  // A missing object still yields a combiner, only with no sources; whether that counts as success
  // is up to the seam's combine call.
  if (object == nullptr) return combiner;
  for (_sSerial::_sShapeHeader* header : currentHeaders(object)) {
    iCarObjectCombiner::sSource source;
    source.pShapeHeader = header;
    source.ulFirst = 0;
    // A negative size becomes 0 before the conversion; cast directly, -1 would turn into
    // 4294967295 shapes.
    source.ulCount = static_cast<uint32_t>(header->shape._size < 0 ? 0 : header->shape._size);
    // During combine this is the address of combineMatrix, because the objects were pointed at it
    // just before.
    source.pOwnerMatrix = object->getWorldMatrixPtr();
    source.usSortGroup = object->getSortGroup();
    combiner->sources.push_back(source);
  }
  return combiner;
}

}  // namespace

bool cCarTireModel::combine(const tShaderOptions* options, iTextureCombiner* textures, unsigned long shadowMapIndex) {
  const iCarPartsSeam* seam = iCarPartsSeam::get();
  // Returns before anything is changed, so the objects keep following their wheels.
  if (seam == nullptr) return false;
  combineMatrix = _sSerial::_sMatrix34::unit;
  // All objects share one unit matrix during the merge. With their wheel matrices still attached,
  // the wheel's placement could enter the merged shapes and then be applied again when the result
  // follows the wheel.
  forEachObject([this, options](cCarObject* object) {
    object->updateAttachedMaterial(options);
    object->entryWorldMatrix(&combineMatrix);
  });
  const auto shadowManager = static_cast<uint32_t>(cRenderer::kSCENE_MANAGER_ID_SHADOW_0 + shadowMapIndex);
  int32_t succeeded = 0;
  for (int32_t i = 0; i < kWheels; ++i) {
    iCarObjectCombiner* c = fill(tireCombiners[i], &iCarPartsSeam::createObjectCombiner, seam, tireObjects[i]);
    // A failure only lowers the count: the other wheels are still merged, and the loop at the end
    // still has to return the objects to their own matrices.
    if (c != nullptr && seam->combineObject(c, options, textures)) {
      ++succeeded;
      if (cCarObject* combined = seam->getCombinedObject(c)) {
        // The scene manager is copied at this moment, so a later setSceneManager, which reaches
        // only the separate objects, does not change the combined one.
        if (tireObjects[i] != nullptr) combined->ulSceneManagerID = tireObjects[i]->ulSceneManagerID;
        combined->entryWorldMatrix(&spinMatrix[i]);
        // The wheel's shadow comes from its own shadow combiner, which draw handles separately;
        // leaving this on would have the combined tyre draw one too.
        combined->setEnableDrawShadow(false);
      }
    }
  }
  for (int32_t i = 0; i < kWheels; ++i) {
    iCarObjectCombiner* c = fill(caliperCombiners[i], &iCarPartsSeam::createObjectCombiner, seam, caliperObjects[i]);
    if (c != nullptr && seam->combineObject(c, options, textures)) {
      ++succeeded;
      if (cCarObject* combined = seam->getCombinedObject(c)) {
        if (caliperObjects[i] != nullptr) combined->ulSceneManagerID = caliperObjects[i]->ulSceneManagerID;
        combined->entryWorldMatrix(&hubMatrix[i]);
        combined->setEnableDrawShadow(false);
      }
    }
  }
  for (int32_t i = 0; i < kWheels; ++i) {
    // Shadows are built from the tyre objects only; calipers contribute none.
    iCarObjectCombiner* c = fill(tireShadowCombiners[i], &iCarPartsSeam::createShadowCombiner, seam, tireObjects[i]);
    if (c != nullptr && seam->combineShadow(c, options)) {
      ++succeeded;
      if (cShadowModelObject* shadow = seam->getCombinedShadowObject(c)) {
        shadow->setShadowMapIndex(shadowMapIndex);
        shadow->ulSceneManagerID = shadowManager;
        shadow->entryWorldMatrix(&spinMatrix[i]);
      }
    }
  }
  for (int32_t i = 0; i < kWheels; ++i) {
    if (tireObjects[i] != nullptr) tireObjects[i]->entryWorldMatrix(&spinMatrix[i]);
    if (caliperObjects[i] != nullptr) caliperObjects[i]->entryWorldMatrix(&hubMatrix[i]);
  }
  // Three merges for each of four wheels make 12. With 11 the result is false, yet the combined
  // objects that were made can still be fetched.
  return succeeded == 3 * kWheels;
}

template <class F>
void cCarTireModel::forEachObject(F&& f) const {
  for (cCarObject* object : tireObjects) {
    if (object != nullptr) f(object);
  }
  for (cCarObject* object : caliperObjects) {
    if (object != nullptr) f(object);
  }
}

template <class F>
void cCarTireModel::forEachCombinedObject(F&& f) const {
  for (int32_t i = 0; i < kWheels; ++i) {
    if (cCarObject* object = getCombinedTireObject(i)) f(object);
  }
  for (int32_t i = 0; i < kWheels; ++i) {
    if (cCarObject* object = getCombinedCaliperObject(i)) f(object);
  }
}

template <class F>
void cCarTireModel::forEachDrawnObject(F&& f) const {
  // Settings passed through here reach only the set being drawn. After the switch changes, an
  // effect colour or sort offset has to be applied again to show on the other set.
  if (enableCombinedObject) {
    forEachCombinedObject(f);
  } else {
    forEachObject(f);
  }
}

// Copies the state's finished wheel matrices, so the state must have rebuilt them for this frame
// first. A null state leaves the last placement standing.
void cCarTireModel::update(const cCarState* state) {
  if (state == nullptr) return;
  // Half a turn about y, so that the left-hand model faces outward on the right.
  const float angle = static_cast<float>(M_PI);
  const float c = std::cos(angle);
  const float s = std::sin(angle);
  _sSerial::_sMatrix34 halfTurn = _sSerial::_sMatrix34::unit;
  halfTurn.m[0][0] = c;
  halfTurn.m[0][2] = s;
  halfTurn.m[2][0] = -s;
  halfTurn.m[2][2] = c;
  for (int32_t i = 0; i < kWheels; ++i) {
    spinMatrix[i] = state->tireMatrix[i];
    hubMatrix[i] = state->tireHubMatrix[i];
    // Multiplying on the right turns the model in its own space, before spin, steering and
    // position apply, so the wheel stays at its mount.
    if (isRightWheel(i)) spinMatrix[i] = spinMatrix[i] * halfTurn;
    // A front offset of 3 gives 0.03 and a rear offset of 2 gives 0.04. An offset of 0 gives
    // exactly 0, so the comparison below is reliable.
    const float push = i < 2 ? static_cast<float>(frontFenderOffset) * 0.01f : static_cast<float>(rearFenderOffset) * 0.02f;
    if (push == 0.0f) continue;
    // The turned spin matrix's x already points outward on the right; the hub's does not.
    pushAlongX(spinMatrix[i], push);
    // For wheel 1 on an unturned car with a push of 0.03, both matrices move by -0.03 in x, so the
    // caliper stays with its tyre. Spin is about x and does not change the direction.
    pushAlongX(hubMatrix[i], isRightWheel(i) ? -push : push);
  }
  if (enableCombinedObject) {
    for (int32_t i = 0; i < kWheels; ++i) {
      if (cCarObject* tire = getCombinedTireObject(i)) {
        // The opacity is kept within 0 to 1 even if the state's heat runs outside: 1.3 is shown as
        // 1.
        tire->getDynamicMaterialGroup(cCarObject::kDYNAMIC_HEAT).fOpacity = std::clamp(state->brakeHeat[i], 0.0f, 1.0f);
        tire->update();
      }
      if (cCarObject* caliper = getCombinedCaliperObject(i)) caliper->update();
    }
    if (enableDrawShadow) {
      for (int32_t i = 0; i < kWheels; ++i) {
        if (cShadowModelObject* shadow = getCombinedShadowObject(i)) shadow->update();
      }
    }
    return;
  }
  for (int32_t i = 0; i < kWheels; ++i) {
    if (tireObjects[i] != nullptr) {
      tireObjects[i]->getDynamicMaterialGroup(cCarObject::kDYNAMIC_HEAT).fOpacity =
          std::clamp(state->brakeHeat[i], 0.0f, 1.0f);
      // The separate objects draw their own shadows, so the switches are handed down on each
      // update and a change shows only after the next one. The combined path reads them directly
      // in draw.
      tireObjects[i]->setEnableDrawShadow(enableDrawShadow);
      tireObjects[i]->setEnableClipShadow(enableClipShadow);
      tireObjects[i]->update();
    }
    if (caliperObjects[i] != nullptr) caliperObjects[i]->update();
  }
}

void cCarTireModel::draw() {
  if (enableCombinedObject) {
    for (int32_t i = 0; i < kWheels; ++i) {
      if (cCarObject* tire = getCombinedTireObject(i)) tire->draw();
      if (cCarObject* caliper = getCombinedCaliperObject(i)) caliper->draw();
    }
    // Shadows follow once all tyres and calipers are drawn. Drawing a shadow includes the clip
    // step whatever enableClipShadow says; that switch alone runs the clip without drawing.
    for (int32_t i = 0; i < kWheels; ++i) {
      cShadowModelObject* shadow = getCombinedShadowObject(i);
      if (shadow == nullptr) continue;
      if (enableDrawShadow) {
        shadow->clip();
        shadow->draw();
      } else if (enableClipShadow) {
        shadow->clip();
      }
    }
    return;
  }
  for (int32_t i = 0; i < kWheels; ++i) {
    if (tireObjects[i] != nullptr) tireObjects[i]->draw();
    if (caliperObjects[i] != nullptr) caliperObjects[i]->draw();
  }
}

void cCarTireModel::drawBackMirrorModel() {
  for (int32_t i = 0; i < kWheels; ++i) {
    // Only tyres are passed on to the mirror view; calipers are left out on both paths.
    cCarObject* object = enableCombinedObject ? getCombinedTireObject(i) : tireObjects[i];
    if (object != nullptr) object->drawBackMirrorModel();
  }
}

void cCarTireModel::setFenderOffset(unsigned long code) {
  // The code shares its word with other part flags, so the upper bits are dropped: 0x105 gives 5,
  // which sets the rear offset to 2 and leaves the front one alone. The largest code, 15, gives a
  // rear offset of 12.
  const auto value = static_cast<uint8_t>(code & 0xFu);
  if (value == 0) return;
  if (value <= 3) {
    frontFenderOffset = value;
  } else {
    rearFenderOffset = static_cast<uint8_t>(value - 3);
  }
}

// Updates the separate tyres and the combined shadows alike, whichever set is drawn, so changing
// the switch later needs no second call.
void cCarTireModel::setShadowMapIndex(unsigned long slot) {
  const auto manager = static_cast<uint32_t>(cRenderer::kSCENE_MANAGER_ID_SHADOW_0 + slot);
  for (int32_t i = 0; i < kWheels; ++i) {
    if (cCarObject* object = tireObjects[i]) {
      object->setShadowMapIndex(slot);
      object->ulShadowSceneManagerID = manager;
    }
    if (cShadowModelObject* shadow = getCombinedShadowObject(i)) {
      shadow->setShadowMapIndex(slot);
      shadow->ulSceneManagerID = manager;
    }
  }
}

void cCarTireModel::setSceneManager(unsigned long id) {
  forEachObject([id](cCarObject* object) { object->ulSceneManagerID = static_cast<uint32_t>(id); });
}

void cCarTireModel::setEnableEffectColor(bool on) {
  forEachDrawnObject([on](cCarObject* object) { object->setEnableEffectColor(on); });
}

void cCarTireModel::setEffectColor(const _sSerial::_sColor8& colour) {
  forEachDrawnObject([&colour](cCarObject* object) { object->setEffectColor(colour); });
}

void cCarTireModel::setSortGroupOffset(unsigned short offset) {
  forEachDrawnObject([offset](cCarObject* object) { object->setSortGroupOffset(offset); });
}

// Unlike the colour and sort settings, this reaches both sets, so the one not being drawn stays
// current too.
void cCarTireModel::updateAttachedMaterial(const tShaderOptions* options) {
  forEachObject([options](cCarObject* object) { object->updateAttachedMaterial(options); });
  forEachCombinedObject([options](cCarObject* object) { object->updateAttachedMaterial(options); });
}

// Counts the objects that exist, which is not an upper bound for getCarObject: with only calipers
// made the result is 4, but they sit at indices 4 to 7.
unsigned long cCarTireModel::getCarObjectNumber() const {
  unsigned long n = 0;
  forEachObject([&n](cCarObject*) { ++n; });
  return n;
}

cCarObject* cCarTireModel::getCarObject(unsigned long i) const {
  // Indices are fixed slots, so 5 is the caliper of wheel 1. A slot without an object gives null,
  // as does an index from 8 on.
  if (i < kWheels) return tireObjects[i];
  if (i < 2 * kWheels) return caliperObjects[i - kWheels];
  return nullptr;
}

void cCarTireModel::addMaterialToDebugger(const std::string&) {
  if (pMaterialDebugger == nullptr) return;
}

void cCarTireModel::removeMaterialFromDebugger() {
  if (pMaterialDebugger == nullptr) return;
}
