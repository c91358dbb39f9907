/*
 * Lets a model switch between the shape headers of one scene database, starting from header 0. The
 * database is borrowed: destroy only forgets it.
 */
#include "game/effect/SwitchModel.h"

#include "engine/database/common/zirn_Scene_database.h"

cSwitchModel::~cSwitchModel() {
  pDatabase = nullptr;
  ulShapeHeaderIndex = 0;
}

void cSwitchModel::initialize(_sSerial::_sSceneDatabase* db) {
  pDatabase = db;
  ulShapeHeaderIndex = 0;
  _sModel::initialize(db, 0);
}

cSwitchModel* cSwitchModel::destroy() {
  pDatabase = nullptr;
  ulShapeHeaderIndex = 0;
  return this;
}

int16_t cSwitchModel::getShapeHeaderNumber() const { return pDatabase != nullptr ? pDatabase->getShapeHeaderNumber() : 0; }

void cSwitchModel::setShapeHeaderIndex(unsigned long n) {
  ulShapeHeaderIndex = static_cast<uint32_t>(n);
  // A negative count is taken as 0, otherwise it would become huge in the unsigned comparison.
  if (pDatabase != nullptr && n < static_cast<unsigned long>(pDatabase->shapeHeader._size > 0 ? pDatabase->shapeHeader._size : 0)) {
    pShapeHeader = pDatabase->getShapeHeader(static_cast<int32_t>(n));
  }
}
