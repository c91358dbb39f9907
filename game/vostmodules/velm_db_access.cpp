// The database access placeholder module.
#include "game/vostmodules/velm_db_access.h"

#include <new>

#include "game/renderer/ModelObject.h"
#include "game/vostmodules/seam/GlobalSpace.h"

// Keeps two block values, a car state and the leaf's latest matrix, and draws nothing. A full
// block files the module in the global space and joins the draw pass; each run then copies the
// matrix.
_velmDBAccess::_velmDBAccess(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf)
    : _velmVostModule(trunk, branch, leaf, kLayoutBytes) {
  carState.init();
  if (isShortBlock()) return;
  iVostGlobalSpace::current().Insert(trunk, this);
  joinDrawPass();
  usFirst = static_cast<uint16_t>(block().s32(0));
  slSecond = block().s32(4);
}

_velmDBAccess::~_velmDBAccess() {
  // Needs the full type from ModelObject.h, since the header only declares the class.
  delete pObject;
  pObject = nullptr;
  iVostGlobalSpace::current().Remove(_pTrunkStatus, this);
}

_velkMomBase* _velmDBAccess::SetUp(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf) {
  return new (std::nothrow) _velmDBAccess(trunk, branch, leaf);
}

void _velmDBAccess::ExecCalling1st(QetMatrix*, float) {
  if (!isInert()) setStarted();
}

void _velmDBAccess::ExecCallingNow(QetMatrix* m, float) {
  if (!isInert()) mtx = matrix34Of(m);
}

void _velmDBAccess::DrawCallingNow(QetMatrix*, float) {}
