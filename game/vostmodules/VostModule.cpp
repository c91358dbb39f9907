// The game modules' base.
#include "game/vostmodules/VostModule.h"

#include "game/util/Utility.h"

// Marks a module inert when its parameter block is shorter than the layout it needs, and converts
// kit matrices to the engine's 3 x 4 form, with the identity standing in for null.
_velmVostModule::_velmVostModule(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf,
                                 uint32_t layoutBytes)
    : _velkMomBase(trunk, branch, leaf, layoutBytes) {
  if (GetParamSize() < layoutBytes) {
    _bShortBlock = true;
    _flags |= kVelkFlagError;
  }
}

_sSerial::_sMatrix34 _velmVostModule::matrix34Of(const QetMatrix* m) {
  if (m == nullptr) return _sSerial::_sMatrix34::unit;
  _sSerial::_sMatrix44 full;
  QetMatrixToEngine(&full, *m);
  _sSerial::_sMatrix34 out;
  CopyMatrix44ToMatrix34(&out, &full);
  return out;
}
