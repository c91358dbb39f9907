// _velmVostModule: what the game's draw modules add to the kit's module base. A module names
// the bytes its parameter block must hold; a shorter block (the kit's GetParamSize) leaves it
// inert for its whole life, which no state reset undoes (a reset clears the error flag of the
// flags word). Every slot of such a module returns at once, as for a module whose error flag
// is set.
#pragma once

#include <cstdint>

#include "engine/math/zirn_math.h"
#include "game/vostmodules/VostBlock.h"
#include "kit2d/velk_mom_base.h"

class _velmVostModule : public _velkMomBase {
public:
  // The module base; a block shorter than layoutBytes sets the error flag and the inert mark.
  _velmVostModule(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf, uint32_t layoutBytes);

  // The block shorter than its layout, or the error flag set.
  bool isInert() const { return _bShortBlock || (_flags & kVelkFlagError) != 0; }
  bool isShortBlock() const { return _bShortBlock; }
  // The parameter block, read and written in place.
  cVostBlock block() const { return cVostBlock(_pMomParam); }
  // Joins the leaf's draw pass (call-state 0x40).
  void joinDrawPass() { _callState |= kVelkMomDraws; }
  // The module's own started mark (0x10000000 of the flags word).
  void setStarted() { _flags |= kVelkFlagStarted; }
  void clearStarted() { _flags &= ~kVelkFlagStarted; }
  bool isStarted() const { return (_flags & kVelkFlagStarted) != 0; }

  // The top three rows of a slot's matrix (the identity for none).
  static _sSerial::_sMatrix34 matrix34Of(const QetMatrix* m);

private:
  bool _bShortBlock = false;
};
