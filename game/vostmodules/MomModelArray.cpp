// The array of model sets.
#include "game/vostmodules/MomModelArray.h"

// Fills the array with sets over one database and lets them go again: destroy() files each for
// deferred deletion and empties the list, so the destructor's call after an explicit one finds
// none.
cMomModelArray::~cMomModelArray() { destroy(); }

void cMomModelArray::initialize(_sSerial::_sSceneDatabase* database, unsigned long n) {
  pDatabase = database;
  models.reserve(models.size() + n);
  for (unsigned long i = 0; i < n; ++i) {
    auto* set = new cMomModel();
    set->initialize(database);
    models.push_back(set);
  }
}

void cMomModelArray::destroy() {
  for (cMomModel* set : models) {
    set->_deleteDelay = 1;
    set->XolContainer::Destroy();
    cMomModel::detachShaderDrivers(pDatabase);
  }
  models.clear();
  pDatabase = nullptr;
}
