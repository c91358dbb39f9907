// The game modules' frame.
#include "game/kit2d_modules/VelmModule.h"

#include "game/vostmodules/seam/GlobalSpace.h"

_velmMotionModule::_velmMotionModule(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf,
                                     uint32_t layoutBytes, Filing filing)
    : _velmVostModule(trunk, branch, leaf, layoutBytes), _filing(filing) {
  // The derived module is not yet constructed here, so a virtual call on the entry during Insert
  // reaches this class's overrides, not the module's own.
  if (_filing == Filing::kFiled) iVostGlobalSpace::current().Insert(trunk, this);
}

_velmMotionModule::~_velmMotionModule() {
  // Runs after the derived part is destroyed but before the base goes, so _pTrunkStatus can still
  // be read.
  if (_filing == Filing::kFiled) iVostGlobalSpace::current().Remove(_pTrunkStatus, this);
}

void _velmMotionModule::ExecCalling1st(QetMatrix*, float) { setStarted(); }

void _velmMotionModule::ExecCallingAfter(QetMatrix*, float) { applyKeepAffection(); }

