// Module 602: detaches the leaf from its coordinate.
#include "kit2d/momentum/velm_detach_coordinate.h"

#include <new>

#include "kit2d/momentum/velm_laws.h"

// Waits in Exec for a counter to reach a time, then calls DetachCoordinate and shuts itself off
// through _done and the ended flag.
_velkMomBase* _velmDetachCoordinate::SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l) {
  return new (std::nothrow) _velmDetachCoordinate(t, b, l);
}

_velmDetachCoordinate::_velmDetachCoordinate(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l)
    : _velkMomBase(t, b, l, kBlockBytes) {
  VelmCheckBlock(*this, kBlockBytes);
}

void _velmDetachCoordinate::Exec(QetMatrix*, float) {
  if (VelmBadData(*this) || _done != 0) return;
  const float c = GetGTCounter(static_cast<GT_COUNTER>(_pMomParam.wordS32(4)));
  // The negated comparison makes a NaN counter or time keep waiting; c < time would be false for
  // NaN and let the detach happen.
  if (!(c >= _pMomParam.wordF32(0))) return;
  DetachCoordinate();
  _done = 1;
  _flags |= kVelkFlagEnded;
}
