// The model object's container.
#include "game/vostmodules/VyntModel.h"

#include "game/renderer/ModelObject.h"

// Destruction and replacement both go through _release, which calls the object's destroy before
// deleting it and nulls the pointer, so a repeated release does nothing.
cVyntModel::~cVyntModel() { _release(); }

void cVyntModel::_release() {
  if (pModelObject == nullptr) return;
  pModelObject->destroy();
  delete pModelObject;
  pModelObject = nullptr;
}

void cVyntModel::initialize(cModelObject* object) {
  // Without this test, handing in the held object again would delete it and keep a dangling
  // pointer.
  if (object == pModelObject) return;
  _release();
  pModelObject = object;
}

void cVyntModel::destroy() {
  _deleteDelay = 1;
  XolContainer::Destroy();
}
