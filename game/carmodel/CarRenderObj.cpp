/*
 * Builds one drawable car from a spec and keeps everything it is made of until destroy. initialize
 * clears any earlier car, takes or loads a storage, then lets the builder fill the node tree, the
 * object lists and the tyre model from it. update passes a car state's matrix into that tree, and
 * draw walks the lists that initialize filled. Before initialize and after destroy, update returns
 * at once and draw has nothing to draw.
 */
#include "game/carmodel/CarRenderObj.h"

#include "game/carmodel/CarBuilder.h"
#include "game/carmodel/CarState.h"
#include "game/carmodel/CarTireModel.h"
#include "game/playerdata/CarPartsChangeManager.h"
#include "game/playerdata/CarSpec.h"
#include "game/renderer/CarObject.h"
#include "game/renderer/RenderNode.h"
#include "game/renderer/ResourceStorage.h"

namespace {

constexpr unsigned long kLoadStepMs = 10;

}  // namespace

cCarRenderObj::cCarRenderObj() = default;

cCarRenderObj::~cCarRenderObj() { destroy(); }

void cCarRenderObj::addResource(unsigned short carId, const unsigned short* parts, cResourceList* list,
                                bool withLights) {
  cCarBuilder::addResource(carId, parts, list, withLights);
}

void cCarRenderObj::initialize(const cCarSpec& spec, cResourceStorage* storage) {
  // Freeing the old car first makes a repeated call possible. It also deletes an owned storage, so
  // the storage passed in must not be this object's own.
  destroy();
  pSpec = std::make_unique<cCarSpec>(spec);
  pRoot = new cRenderNullNode;
  pRoot->setName("root");
  if (storage != nullptr) {
    pStorage = storage;
    bOwnStorage = false;
  } else {
    pStorage = new cResourceStorage;
    bOwnStorage = true;
    cCarPartsChangeManager manager;
    manager.initialize(spec.nCarID, spec.partsInfo, spec.OptionFlags);
    cResourceList list;
    addResource(spec.nCarID, manager.dispList, &list, true);
    pStorage->initialize(&list);
    pStorage->load(true);
    while (!pStorage->isCompletedLoad()) pStorage->updateLoadingState(kLoadStepMs);
  }
  pTireModel = new cCarTireModel;
  pBuilder = new cCarBuilder;
  pBuilder->initialize(*pSpec, 0, nullptr);
  pBuilder->createTree(pStorage, pRoot);
  pBuilder->createPartsObj(pStorage, pRoot, partsObjects, pTireModel);
  pBuilder->createLightObj(pStorage, pRoot, lightConeObjects, plateLightObjects, kCOURSE_WEATHER_DRY);
}

void cCarRenderObj::update(const cCarState* state) {
  if (state == nullptr || pRoot == nullptr) return;
  bodyMatrix = state->matrix;
  pRoot->update(&bodyMatrix);
  if (pTireModel != nullptr) pTireModel->update(state);
}

void cCarRenderObj::draw() {
  for (cCarObject* object : partsObjects) object->draw();
  if (pTireModel != nullptr) pTireModel->draw();
  for (cCarObject* object : plateLightObjects) object->draw();
}

void cCarRenderObj::destroy() {
  delete pTireModel;
  pTireModel = nullptr;
  for (std::vector<cCarObject*>* objects : {&partsObjects, &lightConeObjects, &plateLightObjects}) {
    for (cCarObject* object : *objects) delete object;
    objects->clear();
  }
  // The flag tells an owned storage from a borrowed one, which stays alive for the caller. The
  // objects built from the storage are already deleted here.
  if (bOwnStorage) delete pStorage;
  pStorage = nullptr;
  bOwnStorage = false;
  delete pBuilder;
  pBuilder = nullptr;
  delete pRoot;
  pRoot = nullptr;
  pSpec.reset();
}
